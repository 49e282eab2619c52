// Runs with the process's file size limit lowered, so that writes fail as on a full disk
// (also for root, whom no folder permission stops).
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace qm::test {

// Lowers the limit for the rest of the process's life, leaving SIGXFSZ as it is: for a child
// process that shows what the programs do at the limit, with their own handling of the signal.
inline bool LowerFileSizeLimit(rlim_t bytes) {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Lowers the limit for a scope and ignores SIGXFSZ meanwhile, so that a write over the limit
// fails with EFBIG instead of ending the test program.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        LowerFileSizeLimit(bytes);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

} // namespace qm::test
