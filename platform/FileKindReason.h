// The words that say why something at a path is no file to read or write: what kind of file
// it is. One text for the writers' refusals and the readers' errors, so they never drift apart.
#pragma once

#include <QString>

#include <sys/types.h>

namespace qm {

// "it is a FIFO, not a regular file" for S_IFIFO, and likewise for a folder, a socket, a
// character or block device; kind is the type bits of st_mode (st_mode & S_IFMT).
QString NotRegularFileReason(mode_t kind);

} // namespace qm
