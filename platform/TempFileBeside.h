// A new hidden file beside a target path, for writers that build a file completely before
// it takes the target's name (so a failed or cancelled save never destroys the old file).
#pragma once

#include <string>

namespace qm {

// Creates ".<name>.<random>.tmp" in the target's folder with O_EXCL and returns its
// write-only descriptor, or -1 with errno set; tempPath receives the file's path. A new
// target gets mode 0666 (the umask then gives the permissions a direct create would); a file
// that replaces an existing target takes its mode, owner and group first (TakeModeOf).
int CreateTempBeside(const std::string& target, std::string& tempPath);

// Gives the open file the permission bits (rwx for owner, group and others) of the existing
// file at target, and its owner and group where the process may set them, so that replacing
// a private file never leaves the new one readable by more people. Nothing when target does
// not exist or is not a regular file. False when the mode could not be set.
bool TakeModeOf(int fd, const std::string& target);

// The file a write to path lands in: path itself, or where its chain of symlinks ends (the
// last link's target when that does not exist yet). A replacement is made beside that file
// and renamed over it, so the links stay links. Gives up after 40 links, as the system does,
// and then answers path.
std::string LinkTarget(const std::string& path);

} // namespace qm
