// Where a write to a path lands. The path is walked one name at a time from descriptors, the
// way the kernel would walk it, but with the links followed here: every link met (the last
// name's or a folder's) obeys the shared-folder rule, and what is found is held by its
// folder's descriptor, so a folder renamed or swapped for a link afterwards cannot redirect
// the write. /proc's own links are opened through the kernel: a folder they refer to is walked
// on from the kernel's descriptor, and a file only where the link's text leads to that very
// file. Used by the replacement of a file and by the append to one.
#pragma once

#include "platform/FileDescriptor.h"

#include <sys/stat.h>

#include <string>

namespace qm {

enum class TWriteTargetFailure {
    None,
    File,          // the system refused the file's own name (Where names it)
    Folder,        // the system refused a folder of the path (Where names it)
    NotRegular,    // the path ends at a FIFO, socket, device or folder (Kind tells which)
    PlantedLink,   // a link another user planted in a sticky, world-writable folder
    LinkElsewhere, // a /proc link to a file whose text leads elsewhere (Where: the path given)
};

struct TWriteTarget {
    // The folder the file is or will be in, opened O_PATH: the base of every later *at call.
    FileDescriptor Folder;
    // The file's name in that folder (never empty, never "." or "..").
    std::string Name;
    // The same place as a path, for messages and for readers that need a name (a folder
    // reached through a /proc link is named by that link, as the user gave it).
    std::string Path;
    std::string FolderPath;
    // A regular file is there (Info describes it); false when the file is still to be created.
    bool Exists = false;
    struct stat Info {};

    TWriteTargetFailure Failure = TWriteTargetFailure::None;
    int Error = 0;
    std::string Where;
    mode_t Kind = 0;
};

// Resolves path (raw bytes). On failure, Failure, Error and Where say why and Folder is closed.
// More than 40 links, or a loop, fail with ELOOP as the system's own walk would.
TWriteTarget ResolveWriteTarget(const std::string& path);

// The same folder as a path as the resolver shows it: the folder part of path, "." for a bare
// name and "/" for the root.
std::string FolderOfPath(const std::string& path);

} // namespace qm
