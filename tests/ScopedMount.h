// A file system mounted on a folder of a test's scratch tree for the length of a test: a
// small tmpfs (another device) or a bind mount of a folder (a mount root on the same
// device). Mounting needs root, as CI runs; elsewhere Mounted() is false and Why() says so,
// for the test's skip message. The mount is always taken down again, even when the test fails.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace qm::test {

class ScopedMount {
  public:
    // A tmpfs when bindSource is empty, else a bind mount of that folder (read-only when asked).
    explicit ScopedMount(const std::string& target, const std::string& bindSource = {},
                         bool readOnly = false) {
        if (geteuid() != 0) {
            FWhy = "mounting needs root";
            return;
        }
        const int result = bindSource.empty()
                               ? mount("qmtest", target.c_str(), "tmpfs", 0, "size=1m")
                               : mount(bindSource.c_str(), target.c_str(), nullptr, MS_BIND, nullptr);
        if (result != 0) {
            FWhy = std::string("cannot mount here: ") + std::strerror(errno);
            return;
        }
        FTarget = target;
        if (readOnly &&
            mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            FWhy = std::string("cannot make the bind mount read-only: ") + std::strerror(errno);
            umount2(target.c_str(), MNT_DETACH);
            FTarget.clear();
        }
    }
    ~ScopedMount() {
        if (!FTarget.empty()) umount2(FTarget.c_str(), MNT_DETACH);
    }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;

    bool Mounted() const { return !FTarget.empty(); }
    const std::string& Why() const { return FWhy; }

  private:
    std::string FTarget;
    std::string FWhy;
};

} // namespace qm::test
