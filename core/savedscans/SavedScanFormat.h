// The layout of a saved scan (qmf file): a 128-byte header, then a zlib stream with the item
// records and, from format 6 on, a second zlib stream with the owner table. The constants
// here are shared by the writer, the reader and the tests that build files by hand.
#pragma once

#include <QString>

#include <cstdint>

#include <sys/types.h>

namespace qm {

namespace qmf {

inline constexpr uint32_t kMagic1 = 154344;
inline constexpr uint32_t kMagic2 = 989812;
// The version code this program writes, and the ones whose files it accepts (format 5 on).
inline constexpr uint32_t kVersionCode = 3120;
// The version code the report generator writes into the saved scans it makes.
inline constexpr uint32_t kReportVersionCode = 3160;
inline constexpr uint32_t kKnownVersionCodes[] = {3120, 3140, 3150, 3160};
inline constexpr uint32_t kCompressionMarker = 4532;
inline constexpr uint32_t kHeaderKind = 3;
inline constexpr int kFormatVersion = 8;
inline constexpr int kOldestFormat = 1;

inline constexpr int kHeaderSize = 128;
// Header offsets.
inline constexpr int kOffMagic1 = 0;
inline constexpr int kOffMagic2 = 4;
inline constexpr int kOffVersionCode = 16;
inline constexpr int kOffReserved20 = 20;
inline constexpr int kOffCompression = 32;
inline constexpr int kOffOwnerTable = 36;
inline constexpr int kOffHeaderKind = 58;
inline constexpr int kOffFormat = 62;
inline constexpr int kOffCRC = 74;
inline constexpr int kOffFileCount = 78;
// Formats 1 to 4 kept the CRC and the file count eight bytes earlier.
inline constexpr int kOffCRCOld = 66;
inline constexpr int kOffFileCountOld = 70;

// Record flags: kind in the low three bits.
enum TRecordKind : uint8_t {
    kRecRoot = 1,
    kRecDrive = 2,
    kRecFolder = 3,
    kRecFile = 4,
    kRecFolderRoot = 5,
    kRecCompressedFile = 6,
};
inline constexpr uint8_t kKindMask = 0x07;
// Owner index width (formats 6 on).
inline constexpr uint8_t kOwnerWidthMask = 0x18;
inline constexpr uint8_t kOwner1 = 0x08, kOwner2 = 0x10, kOwner3 = 0x18, kOwner8 = 0x00;
// Size width of file records.
inline constexpr uint8_t kSizeWidthMask = 0x60;
inline constexpr uint8_t kSize1 = 0x20, kSize2 = 0x40, kSize3 = 0x60, kSize8 = 0x00;
// Formats 1 to 3: which dates are four-byte packed dates.
inline constexpr uint8_t kPackedModified = 0x08, kPackedAccessed = 0x10, kPackedCreated = 0x80;
// Ends a list of child records; any byte equal to it under kEndMask ends it too.
inline constexpr uint8_t kEndOfList = 99;
inline constexpr uint8_t kEndMask = 0x67;

// The deepest nesting of folder records a reader accepts; deeper files are corrupt. The item
// tree lets folders lie up to kMaxItemDepth (4096) below their root; the root and top records
// above them fit in the margin, so every tree this program saves can be read back.
inline constexpr int kMaxRecordDepth = 4096 + 8;

// The largest size a file record holds: 4 EiB, more than any volume. The reader takes a
// larger or negative size for a sign of corruption; the writer stores a larger size (a
// sparse file can claim up to 2^63-1 bytes) as this bound, so every saved scan reads back.
inline constexpr int64_t kMaxSavedSize = int64_t{1} << 62;
// A size as a file record stores it: between 0 and kMaxSavedSize.
int64_t SavedSize(int64_t size);

// Width flags and byte counts for owner indices and sizes.
uint8_t OwnerWidthFlag(int64_t ownerIndex);
int OwnerWidthBytes(uint8_t flags);
uint8_t SizeWidthFlag(int64_t size);
int SizeWidthBytes(uint8_t flags);

} // namespace qmf

// Result codes of the saved-scan readers.
enum TLoadResult : int {
    kLoadOK = 0,
    kLoadCannotOpen = -1,
    kLoadBadMagic = -2,
    kLoadBadFormat = -3,
    kLoadCorrupted = -4,
    kLoadCancelled = -5,
    kLoadBadVersionCode = -6,
};

// The result of data that ended early: a file too short to hold a header is no saved scan
// (-2); one whose header was read and checked is corrupted (-4).
inline int LoadResultOfEarlyEnd(bool headerRead) {
    return headerRead ? kLoadCorrupted : kLoadBadMagic;
}

// The translated message a caller shows for a load result; empty for 0 and -5. A file that
// could not be opened because its name holds no regular file (foundKind, as ReadSavedScan
// gives it) says what it holds, in the words a write of it would use.
QString LoadResultMessage(int result, mode_t foundKind = 0);

// The error box's text for a file that could not be loaded: the reason, then the file's
// name, so a failure among several files says which one it was. Empty for 0 and -5.
QString LoadFailureMessage(int result, const QString& fileName, mode_t foundKind = 0);

} // namespace qm
