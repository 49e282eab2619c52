// A POSIX file descriptor owned by one scope: closed on every way out unless released.
// -1 stands for none, so the result of a failed open() can be held and tested alike.
#pragma once

#include <unistd.h>

#include <utility>

namespace qm {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : FFd(fd) {}
    ~FileDescriptor() {
        if (FFd >= 0) ::close(FFd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : FFd(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            if (FFd >= 0) ::close(FFd);
            FFd = other.Release();
        }
        return *this;
    }

    int Get() const { return FFd; }
    // Hands the descriptor over (to a close whose result matters, say); the object then holds none.
    int Release() { return std::exchange(FFd, -1); }

  private:
    int FFd;
};

} // namespace qm
