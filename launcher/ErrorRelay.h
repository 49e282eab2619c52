// Passing the elevated program's standard error on to the launcher's. pkexec, the program it
// becomes and everything that program starts write to one pipe. A relay process of its own
// reads that pipe for as long as anything holds it open, so neither the launcher's end nor
// its death leaves the program without a reader (its next warning would kill it with
// SIGPIPE). The launcher only gets the start of the stream, once pkexec's process has ended:
// that is where pkexec says why it did not run the program.
#pragma once

#include <sys/types.h>

#include <string>

namespace qm {

// Passes `stream` (a pipe's read end, which this takes over) on to standard error from now
// until every writer has closed it, and gives the start of the stream as soon as the child
// `tool`, which writes to it, has ended and all it wrote has been passed on (or the stream
// has ended first). Does not reap `tool`.
std::string RelayErrorsUntilEnded(int stream, pid_t tool);

} // namespace qm
