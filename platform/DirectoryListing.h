// Listing a folder on Linux: descriptors opened relative to the parent's descriptor,
// entries read with getdents64, one statx per entry that neither follows symlinks nor
// triggers automounts. No file is ever opened.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace qm {

// Opens a folder for listing (O_DIRECTORY, close-on-exec); -1 with errno on failure.
// OpenDirectory follows a symlink in the path itself (the user named it); OpenDirectoryAt
// never follows the last component.
int OpenDirectory(const char* path);
int OpenDirectoryAt(int parentFd, const char* name);
void CloseDirectory(int fd);
// The folder's own statx (device and inode, to recognise it again).
bool StatDirectory(int fd, struct statx& info);

struct DirEntry {
    std::string_view name;
    struct statx info;
};

// Reads the entries of a folder through a descriptor it does not own, skipping "." and
// "..". Entries whose statx fails (removed meanwhile) are skipped too.
class DirectoryReader {
  public:
    explicit DirectoryReader(int fd);
    bool Next(DirEntry& entry);
    // Once Next has returned false: 0 at the end of the folder, else the errno of the read
    // that failed (the listing is incomplete).
    int Error() const { return FError; }

  private:
    bool Fill();

    int FFd;
    std::unique_ptr<char[]> FBuffer;
    long FPos = 0;
    long FEnd = 0;
    bool FDone = false;
    int FError = 0;
};

// Whether the folder `info` is where a file system is mounted: the root of a mount (a bind
// mount of a folder too, which keeps its source's device) or on another device than its
// parent folder `parent`. Nothing walks into such a folder.
bool IsMountPoint(const struct statx& info, const struct statx& parent);
// The same for the entry `name` of the folder open on dirFd (not following a symlink); false
// when either status cannot be read.
bool IsMountPointAt(int dirFd, const char* name);

// Windows attribute bits for an entry, as files and filters store them. `parent` is the
// statx of the folder holding the entry: a folder on another device is a reparse point.
uint32_t AttributesFromStatx(const struct statx& info, std::string_view name, const struct statx& parent);

// Sizes as the kernel reports them are unsigned; a file system (a FUSE driver, say) may
// report more than a signed 64-bit size holds. Both stop at the largest signed value.
inline int64_t ClampedBytes(uint64_t bytes) {
    return bytes > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(bytes);
}

// The length of a file.
inline int64_t FileBytes(const struct statx& info) {
    return ClampedBytes(info.stx_size);
}

// The bytes a file really takes (allocated blocks).
inline int64_t AllocatedBytes(const struct statx& info) {
    return info.stx_blocks > UINT64_MAX / 512 ? INT64_MAX : ClampedBytes(info.stx_blocks * 512);
}

} // namespace qm
