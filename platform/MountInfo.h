// The mount table of /proc/self/mountinfo as plain records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// One line of /proc/self/mountinfo, with its escapes (\040 and the like) undone.
struct MountEntry {
    int mountId = 0;
    int parentId = 0;
    unsigned major = 0; // device numbers of the mounted file system
    unsigned minor = 0;
    std::string root;       // the folder of the file system that is mounted ("/" for all of it)
    std::string mountPoint; // bytes
    std::string fsType;     // "ext4", "nfs4", "fuse.sshfs"...
    std::string source;     // "/dev/sda1", "server:/export", "//server/share", "tmpfs"...
};

// The lines of a mountinfo text in their order (the order of mounting). Lines that do not
// have the form are skipped.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// A mountinfo field with its three-digit octal escapes undone; any other backslash stays.
std::string UnescapeMountField(std::string_view field);

// The mount points of this process's mount table (/proc/self/mountinfo), as bytes; empty
// when the table cannot be read.
std::vector<std::string> ReadMountPoints();

} // namespace qm
