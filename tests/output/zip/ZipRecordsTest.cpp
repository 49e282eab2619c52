#include "output/zip/ZipRecords.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Reads size bytes at offset as little-endian, starting from the last byte: bytes 0x34 0x12 give
// 0x1234. at() throws past the end instead of reading outside.
uint64_t ReadLE(const std::string& bytes, size_t offset, int size) {
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + i));
    return value;
}

time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    struct tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // With -1, mktime decides daylight saving itself, so the result is the given wall-clock time
    // in the local zone.
    local.tm_isdst = -1;
    return mktime(&local);
}

TEST(ZipRecords, DosDateTimeKeepsLocalTimeAndClampsEarlyDates) {
    // Time packs as hour<<11 | minute<<5 | second/2, and date as (year-1980)<<9 | month<<5 | day.
    // So 13:45:31 gives a seconds field of 15, dropping the odd second, and 2021 gives 41. The
    // year 1979 and time 0 clamp to 1980-01-01. 2107-12-31 sets the top year field, 127, and 2108
    // no longer fits, so the call fails.
    struct Case {
        time_t Time;
        bool Ok;
        uint16_t DosTime, DosDate;
    } cases[] = {
        {LocalTime(2021, 6, 15, 13, 45, 31), true, (13 << 11) | (45 << 5) | 15, (41 << 9) | (6 << 5) | 15},
        {LocalTime(1980, 1, 1, 0, 0, 0), true, 0, (1 << 5) | 1},
        {LocalTime(1979, 12, 31, 23, 59, 58), true, 0, (1 << 5) | 1},
        {0, true, 0, (1 << 5) | 1},
        {LocalTime(2107, 12, 31, 23, 59, 58), true, (23 << 11) | (59 << 5) | 29, (127 << 9) | (12 << 5) | 31},
        {LocalTime(2108, 1, 1, 0, 0, 0), false, 0, 0},
    };
    for (const auto& c : cases) {
        uint16_t dosTime = 0, dosDate = 0;
        ASSERT_EQ(ToDosDateTime(c.Time, dosTime, dosDate), c.Ok) << c.Time;
        if (!c.Ok) continue;
        EXPECT_EQ(dosTime, c.DosTime) << c.Time;
        EXPECT_EQ(dosDate, c.DosDate) << c.Time;
    }
}

TEST(ZipRecords, LocalHeaderLayout) {
    TLocalFile entry;
    entry.Name = "Folder/Grüße.txt";
    entry.Flags = 0x0806;
    entry.Time = 0x1234;
    entry.Date = 0x5678;
    entry.CRC = 0xCBF43926;
    entry.CompressedSize = 11;
    entry.UncompressedSize = 9;
    const std::string bytes = LocalHeaderBytes(entry);
    // 30 fixed bytes followed by the name, with no extra field.
    ASSERT_EQ(bytes.size(), 30 + entry.Name.size());
    EXPECT_EQ(ReadLE(bytes, 0, 4), 0x04034B50u);
    EXPECT_EQ(ReadLE(bytes, 4, 2), 20u);
    EXPECT_EQ(ReadLE(bytes, 6, 2), 0x0806u);
    EXPECT_EQ(ReadLE(bytes, 8, 2), 8u);
    EXPECT_EQ(ReadLE(bytes, 10, 2), 0x1234u);
    EXPECT_EQ(ReadLE(bytes, 12, 2), 0x5678u);
    EXPECT_EQ(ReadLE(bytes, 14, 4), 0xCBF43926u);
    EXPECT_EQ(ReadLE(bytes, 18, 4), 11u);
    EXPECT_EQ(ReadLE(bytes, 22, 4), 9u);
    // The name has 16 characters but 18 bytes, since ü and ß take two bytes each in UTF-8.
    EXPECT_EQ(ReadLE(bytes, 26, 2), 18u); // bytes, not characters
    EXPECT_EQ(ReadLE(bytes, 28, 2), 0u);
    EXPECT_EQ(bytes.substr(30), entry.Name);
    // The central record repeats the 26 bytes from "version needed" on.
    const std::string central = CentralHeaderBytes(entry);
    // Central bytes 6 to 31 must equal local bytes 4 to 29, because the central record inserts
    // "version made by" before them.
    EXPECT_EQ(central.substr(6, 26), bytes.substr(4, 26));
}

TEST(ZipRecords, Zip64FieldsOnlyForValuesBeyondTheClassicFields) {
    TLocalFile entry;
    entry.Name = "big";
    entry.UncompressedSize = 5;
    entry.CompressedSize = 7;
    entry.HeaderOffset = 0x100000000ull;
    std::string central = CentralHeaderBytes(entry);
    // Host 3 in the high byte, version 45 for ZIP64 in the low byte. Only the offset overflows, so
    // the sizes keep their 32-bit fields and only offset 42 holds 0xFFFFFFFF.
    EXPECT_EQ(ReadLE(central, 4, 2), (3u << 8) | 45u);
    EXPECT_EQ(ReadLE(central, 20, 4), 7u);
    EXPECT_EQ(ReadLE(central, 24, 4), 5u);
    EXPECT_EQ(ReadLE(central, 42, 4), 0xFFFFFFFFu);
    // Extra length 12 is a 2-byte id, a 2-byte size and one 8-byte offset, starting after the
    // 3-byte name at 46 + 3.
    ASSERT_EQ(ReadLE(central, 30, 2), 12u);
    EXPECT_EQ(ReadLE(central, 46 + 3, 2), 1u);
    EXPECT_EQ(ReadLE(central, 46 + 5, 2), 8u);
    EXPECT_EQ(ReadLE(central, 46 + 7, 8), 0x100000000ull);

    entry.HeaderOffset = 10;
    central = CentralHeaderBytes(entry);
    // An offset of 10 fits, so the version falls to 20 and no extra field is added.
    EXPECT_EQ(ReadLE(central, 4, 2), (3u << 8) | 20u);
    EXPECT_EQ(central.size(), 46u + 3u);

    // Zip64Local forces ZIP64 sizes even for 5 and 7. Both size fields hold 0xFFFFFFFF, and the
    // 20-byte extra starts at 30 + 3, uncompressed size first.
    entry.Zip64Local = true;
    const std::string local = LocalHeaderBytes(entry);
    EXPECT_EQ(ReadLE(local, 4, 2), 45u);
    EXPECT_EQ(ReadLE(local, 18, 4), 0xFFFFFFFFu);
    EXPECT_EQ(ReadLE(local, 22, 4), 0xFFFFFFFFu);
    ASSERT_EQ(ReadLE(local, 28, 2), 20u);
    EXPECT_EQ(ReadLE(local, 33 + 4, 8), 5u);
    EXPECT_EQ(ReadLE(local, 33 + 12, 8), 7u);
}

TEST(ZipRecords, EndRecords) {
    // Arguments are entry count, central directory size and central directory offset; 3 entries
    // fit the 22-byte classic record.
    const std::string classic = EndRecordBytes(3, 150, 1000);
    ASSERT_EQ(classic.size(), 22u);
    EXPECT_EQ(ReadLE(classic, 0, 4), 0x06054B50u);
    EXPECT_EQ(ReadLE(classic, 8, 2), 3u);
    EXPECT_EQ(ReadLE(classic, 10, 2), 3u);
    EXPECT_EQ(ReadLE(classic, 12, 4), 150u);
    EXPECT_EQ(ReadLE(classic, 16, 4), 1000u);

    // 70000 entries exceed 65535, giving a ZIP64 record (56 bytes), a locator (20) and then the
    // classic record. The locator points at 1150 = 1000 + 150, just after the central directory.
    // The classic record keeps counts of 0xFFFF but the real size, 150.
    const std::string wide = EndRecordBytes(70000, 150, 1000);
    ASSERT_EQ(wide.size(), 56u + 20u + 22u);
    EXPECT_EQ(ReadLE(wide, 0, 4), 0x06064B50u);
    EXPECT_EQ(ReadLE(wide, 24, 8), 70000u);
    EXPECT_EQ(ReadLE(wide, 32, 8), 70000u);
    EXPECT_EQ(ReadLE(wide, 40, 8), 150u);
    EXPECT_EQ(ReadLE(wide, 48, 8), 1000u);
    EXPECT_EQ(ReadLE(wide, 56, 4), 0x07064B50u);
    EXPECT_EQ(ReadLE(wide, 64, 8), 1150u);
    EXPECT_EQ(ReadLE(wide, 76 + 8, 2), 0xFFFFu);
    EXPECT_EQ(ReadLE(wide, 76 + 12, 4), 150u);
}

} // namespace
} // namespace qm
