// Keeping a descriptor off the numbers of standard input, output and error. A program started
// with one of those closed (`<&-`, `>&-`, as some scripts and daemons start programs) gets
// that number for its next pipe or file; a process that then puts /dev/null on its standard
// streams would lose the pipe under it.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace qm {

// Moves `fd` to the lowest free number above 2, close-on-exec, and closes its old number.
// Gives the number it now has: `fd` itself when it is already above 2, is -1, or cannot be
// moved (no free number).
inline int AboveStandardStreams(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (moved < 0) return fd;
    close(fd);
    return moved;
}

} // namespace qm
