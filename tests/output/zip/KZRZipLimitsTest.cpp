// Archives beyond the classic ZIP limits (more than 65,535 entries, entries and archives
// past 4 GB) get ZIP64 records that every reader accepts.
#include "output/zip/KZRZip.h"
#include "output/ZipTestSupport.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

namespace qm {
namespace {

using namespace ziptest;

void ExpectReadersAccept(const std::string& archive) {
    for (const auto& command : IntegrityCommands(archive)) {
        std::string output;
        EXPECT_EQ(RunTool(command, output), 0) << command[0] << "\n" << output.substr(0, 2000);
        EXPECT_EQ(output.find("corrupted"), std::string::npos);
    }
}

TEST(KZRZipLimits, MoreThan65535Entries) {
    if (!AllReadersPresent()) GTEST_SKIP() << "unzip, python3, 7z or bsdtar missing";
    QTemporaryDir folder;
    const std::string root = folder.path().toStdString();
    constexpr int Count = 65536 + 10;
    TKZRZip zip;
    for (int i = 0; i < Count; ++i) {
        const std::string name = "f" + std::to_string(i);
        WriteFile(root + "/" + name, i % 1000 == 0 ? name : std::string());
        ASSERT_EQ(zip.AddFile(root + "/" + name, "d/" + name), 0);
    }
    const std::string archive = root + "/many.zip";
    ASSERT_EQ(zip.WriteArchive(archive, TKZRZip::LevelFastest), 0) << zip.ErrorMessage().toStdString();
    const QJsonArray info = ZipInfoList(archive);
    ASSERT_EQ(info.size(), Count);
    EXPECT_EQ(info[Count - 1].toArray()[0].toString(), QString("d/f%1").arg(Count - 1));
    ExpectReadersAccept(archive);
}

// A sparse source of 4 GB and a little more, stored at level 0, makes an entry, an archive
// and a following entry's offset all larger than the 32-bit fields can hold.
TEST(KZRZipLimits, EntryAndArchiveBeyond4GB) {
    if (!AllReadersPresent()) GTEST_SKIP() << "unzip, python3, 7z or bsdtar missing";
    QTemporaryDir folder;
    const std::string root = folder.path().toStdString();
    // The stored archive really takes 4 GB of disk; a small CI disk must not fill up.
    struct statvfs space {};
    if (::statvfs(root.c_str(), &space) != 0 ||
        static_cast<uint64_t>(space.f_bavail) * space.f_frsize < (uint64_t{10} << 30))
        GTEST_SKIP() << "needs 10 GiB free in the temporary folder";
    const uint64_t bigSize = (uint64_t{1} << 32) + 100;
    const std::string big = root + "/big.bin";
    {
        const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(bigSize - 5)), 0);
        ASSERT_EQ(::pwrite(fd, "tail!", 5, static_cast<off_t>(bigSize - 5)), 5);
        ::close(fd);
    }
    WriteFile(root + "/after.txt", "after the big one");
    TKZRZip zip;
    ASSERT_EQ(zip.AddFile(big, "big.bin"), 0);
    ASSERT_EQ(zip.AddFile(root + "/after.txt", "after.txt"), 0);
    const std::string archive = root + "/big.zip";
    ASSERT_EQ(zip.WriteArchive(archive, TKZRZip::LevelNone), 0) << zip.ErrorMessage().toStdString();
    ::unlink(big.c_str());
    const QJsonArray info = ZipInfoList(archive);
    ASSERT_EQ(info.size(), 2);
    EXPECT_EQ(info[0].toArray()[1].toInteger(), static_cast<qint64>(bigSize));
    EXPECT_GT(info[0].toArray()[2].toInteger(), static_cast<qint64>(bigSize));
    EXPECT_EQ(info[1].toArray()[0].toString(), "after.txt");
    EXPECT_GT(info[1].toArray()[9].toInteger(), static_cast<qint64>(bigSize));
    // Python's own test would inflate the 4 GB again at a crawl; unzip and 7z check every CRC.
    for (const auto& command : IntegrityCommands(archive)) {
        if (command[0].find("python") != std::string::npos) continue;
        std::string output;
        EXPECT_EQ(RunTool(command, output), 0) << command[0] << "\n" << output;
    }
}

} // namespace
} // namespace qm
