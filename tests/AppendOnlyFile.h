// A file or folder with the append-only attribute (as `chattr +a` sets it), or the immutable one
// (`chattr +i`), for the length of a test. The attribute is taken away again at the end, since a
// file that keeps it cannot be removed with its scratch folder. Setting it needs root
// (CAP_LINUX_IMMUTABLE) and a file system that keeps it; elsewhere Set() is false and Why() says
// so, for the test's skip message.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace qm::test {

class AppendOnlyFile {
  public:
    // flag: FS_APPEND_FL or FS_IMMUTABLE_FL.
    explicit AppendOnlyFile(std::string path, int flag = FS_APPEND_FL) : FPath(std::move(path)), FFlag(flag) {
        if (const int error = Change(true))
            FWhy = "cannot make " + FPath + (flag == FS_APPEND_FL ? " append-only" : " immutable") +
                   " here: " + std::strerror(error);
        else
            FSet = true;
    }
    ~AppendOnlyFile() {
        if (FSet) Change(false);
    }
    AppendOnlyFile(const AppendOnlyFile&) = delete;
    AppendOnlyFile& operator=(const AppendOnlyFile&) = delete;

    bool Set() const { return FSet; }
    const std::string& Why() const { return FWhy; }

  private:
    // Answers 0 or the errno that refused the change.
    int Change(bool on) const {
        const int fd = ::open(FPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return errno;
        int flags = 0; // the kernel reads and writes an int, whatever the request's type says
        int error = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 ? 0 : errno;
        if (error == 0) {
            flags = on ? flags | FFlag : flags & ~FFlag;
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) error = errno;
        }
        ::close(fd);
        return error;
    }

    std::string FPath;
    int FFlag;
    std::string FWhy;
    bool FSet = false;
};

} // namespace qm::test
