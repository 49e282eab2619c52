// Arms the fault shim (FaultShim.c) for the life of a scope: the calls it names fail while the
// scope lasts. The shim is linked into this test program ahead of the C library, so it sees the
// calls of every library the program links.
#pragma once

#include <cstdlib>
#include <string>

extern "C" int qm_fault_hits(void);

namespace qm::test {

class TArmedFault {
  public:
    // setting: as QM_FAULT takes it, e.g. "fsync:EIO:file".
    explicit TArmedFault(const std::string& setting) : FBefore(qm_fault_hits()) {
        ::setenv("QM_FAULT", setting.c_str(), 1);
    }
    ~TArmedFault() { Disarm(); }
    TArmedFault(const TArmedFault&) = delete;
    TArmedFault& operator=(const TArmedFault&) = delete;

    void Disarm() { ::unsetenv("QM_FAULT"); }
    // How many calls failed since the scope began: a test whose fault never struck proves nothing.
    int Hits() const { return qm_fault_hits() - FBefore; }

  private:
    int FBefore;
};

} // namespace qm::test
