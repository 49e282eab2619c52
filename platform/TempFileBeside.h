// A new hidden file beside a target path, for writers that build a file completely before
// it takes the target's name (so a failed or cancelled save never destroys the old file).
#pragma once

#include <string>

namespace qm {

// Creates ".<name>.<random>.tmp" in the target's folder with O_EXCL and mode 0666 (the
// umask then gives the permissions a direct create would) and returns its write-only
// descriptor, or -1 with errno set; tempPath receives the file's path.
int CreateTempBeside(const std::string& target, std::string& tempPath);

} // namespace qm
