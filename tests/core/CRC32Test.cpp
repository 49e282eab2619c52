/*
 * Checks CRC32Of against the standard check value, that split UpdateCRC32 calls seeded with all
 * ones and inverted at the end give the same value, and that null or empty input changes nothing.
 */
#include "core/streams/CRC32.h"

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

TEST(CRC32, StandardCheckValueAndSplitUpdates) {
    const std::string data = "123456789";
    EXPECT_EQ(CRC32Of(data.data(), data.size()), 0xCBF43926u);
    uint32_t crc = 0xFFFFFFFFu;
    crc = UpdateCRC32(crc, data.data(), 4);
    crc = UpdateCRC32(crc, data.data() + 4, 5);
    EXPECT_EQ(~crc, 0xCBF43926u);
    EXPECT_EQ(UpdateCRC32(0x12345678u, nullptr, 10), 0x12345678u);
    EXPECT_EQ(CRC32Of("", 0), 0u);
}

} // namespace
} // namespace qm
