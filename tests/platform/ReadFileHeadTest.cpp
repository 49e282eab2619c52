// The start of a file a window reads before writing to it: a FIFO, socket or device by that
// name is told by its kind without being opened, since opening a FIFO lets a writer waiting on
// it go on and opening a device can change it (a tape rewinds, a serial line drops its lines).
#include "platform/RegularFile.h"

#include "WaitingFifoWriter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

namespace qm {
namespace {

class ReadFileHeadTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    std::string Path(const char* name) const {
        return FDir.filePath(QString::fromLatin1(name)).toStdString();
    }

    QTemporaryDir FDir;
};

// Read through a link, as the writer follows it, the FIFO is the same FIFO.
TEST_F(ReadFileHeadTest, AWriterWaitingOnAFifoIsNotLetGo) {
    const std::string fifo = Path("pipe.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink(fifo.c_str(), Path("link.csv").c_str()), 0);
    for (const char* name : {"pipe.csv", "link.csv"}) {
        SCOPED_TRACE(name);
        test::WaitingFifoWriter writer(fifo);
        if (!writer.Waiting()) GTEST_SKIP() << writer.Why();
        const TFileHead head = ReadFileHead(Path(name), 16);
        EXPECT_EQ(head.Kind, mode_t(S_IFIFO));
        EXPECT_TRUE(head.NotRegular());
        EXPECT_EQ(head.Bytes, "");
        EXPECT_FALSE(writer.Finish()) << "the check let the writer waiting on the FIFO go on";
    }
    // A small file a setting names (a skin) is read the same way.
    for (const char* name : {"pipe.csv", "link.csv"}) {
        SCOPED_TRACE(std::string("small file: ") + name);
        test::WaitingFifoWriter writer(fifo);
        if (!writer.Waiting()) GTEST_SKIP() << writer.Why();
        EXPECT_EQ(ReadSmallRegularFile(Path(name), 1024), std::nullopt);
        EXPECT_FALSE(writer.Finish()) << "the read let the writer waiting on the FIFO go on";
    }
}

// What refuses to be opened is still told by its kind, so the writer refuses it by its kind.
TEST_F(ReadFileHeadTest, WhatCannotBeOpenedIsToldByItsKind) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> make; // returns why the case is skipped
        mode_t kind;
    };
    const Case cases[] = {
        {"a socket",
         [](const std::string& path) -> std::string {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             if (path.size() >= sizeof address.sun_path) return "the scratch path is too long for a socket";
             std::strcpy(address.sun_path, path.c_str());
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound =
                 fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             if (fd >= 0) ::close(fd);
             return bound ? std::string() : std::string("bind refused: ") + std::strerror(errno);
         },
         S_IFSOCK},
        {"a device without a driver",
         [](const std::string& path) -> std::string {
             if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(0, 0)) != 0)
                 return std::string("mknod refused: ") + std::strerror(errno);
             return {};
         },
         S_IFCHR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(c.name);
        if (const std::string skip = c.make(path); !skip.empty()) {
            std::cout << "skipped: " << c.name << ": " << skip << "\n";
            continue;
        }
        const TFileHead head = ReadFileHead(path, 16);
        EXPECT_EQ(head.Kind, c.kind);
        EXPECT_EQ(head.Bytes, "");
    }
}

} // namespace
} // namespace qm
