/*
 * Calls write until every byte is taken, retrying on EINTR; a write that takes nothing counts as
 * EIO, so the loop cannot spin forever.
 */
#include "platform/writes/WriteAll.h"

#include <cerrno>
#include <unistd.h>

namespace qm {

int WriteAll(int fd, const char* data, size_t count) {
    while (count > 0) {
        const ssize_t done = ::write(fd, data, count);
        if (done < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (done == 0) return EIO;
        data += done;
        count -= static_cast<size_t>(done);
    }
    return 0;
}

} // namespace qm
