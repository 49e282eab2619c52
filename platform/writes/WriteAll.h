// Writing a whole buffer to a descriptor, so that a failed write reports what the system
// said (a full disk, a file-size limit) instead of a short count with no reason.
#pragma once

#include <cstddef>

namespace qm {

// Writes all count bytes, resuming after short writes and interrupts. Returns 0, or the
// errno of the write that failed (EIO when the system took nothing and gave no reason).
int WriteAll(int fd, const char* data, size_t count);

} // namespace qm
