/*
 * Reads and writes the frame of a saved-scan file: a fixed-size header of little-endian fields and
 * a zlib-compressed owner table after the tree stream. A writer calls WriteSavedScanHeader, writes
 * the records through the CRC stream, then calls FinishSavedScan. That call appends the owners and
 * goes back to fill the CRC, file count and owner offset into the header. A reader calls
 * CheckSavedScanHeader, which fails on a CRC mismatch, then ReadOwnerTable at the stored offset.
 */
#include "core/savedscans/SavedScanFile.h"
#include "core/streams/FileStream.h"

#include "core/items/OwnerList.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/savedscans/SavedScanInput.h"
#include "core/streams/CRCFileStream.h"
#include "core/streams/StreamUtils.h"
#include "core/streams/ZCompressionStream.h"
#include "core/streams/ZDecompressionStream.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace qm {

namespace {

using namespace qmf;

// Little-endian: byte offset + i takes bits 8i to 8i+7, so 0x01020304 is stored as 04 03 02 01.
void Put32(unsigned char* header, int offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        header[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t Get32(const unsigned char* header, int offset) {
    uint32_t value = 0;
    // Starts at the highest byte and shifts each earlier one up, the reverse of Put32.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | header[offset + i];
    return value;
}

uint64_t Get64(const unsigned char* header, int offset) {
    // The high half follows the low half, so 64-bit fields are little-endian too.
    return uint64_t{Get32(header, offset + 4)} << 32 | Get32(header, offset);
}

} // namespace

void WriteSavedScanHeader(TStream& file, uint32_t versionCode) {
    // Zero-filled: the CRC, file count and owner-offset fields stay zero until SealSavedScan
    // overwrites them.
    unsigned char header[kHeaderSize] = {};
    Put32(header, kOffMagic1, kMagic1);
    Put32(header, kOffMagic2, kMagic2);
    Put32(header, kOffVersionCode, versionCode);
    Put32(header, kOffCompression, kCompressionMarker);
    Put32(header, kOffHeaderKind, kHeaderKind);
    Put32(header, kOffFormat, kFormatVersion);
    file.WriteBuffer(header, kHeaderSize);
}

namespace {

void WriteOwnerTable(TStream& stream) {
    // Owner 0 is not written: the count is one less than the list's, and the loop starts at 1.
    // With no OwnerList or an empty one, 0 is written.
    const int count = OwnerList ? OwnerList->GetCount() - 1 : 0;
    stream.WriteU32(static_cast<uint32_t>(std::max(count, 0)));
    for (int i = 1; i <= count; ++i) {
        TStreamUtils::WriteWideString(stream, OwnerList->GetOwnerName(i));
        TStreamUtils::WriteWideString(stream, OwnerList->GetOwnerDomain(i));
    }
}

void SealSavedScan(TCRCFileStream& file, qint64 ownerOffset, int64_t fileCount) {
    // The file count is written straight after the CRC, at kOffCRC + 4, which must be where
    // readers find kOffFileCount.
    const uint32_t crc = file.GetCRC();
    file.Seek(kOffCRC, SeekOrigin::Begin);
    file.WriteU32(crc);
    file.WriteU64(static_cast<uint64_t>(fileCount));
    file.Seek(kOffOwnerTable, SeekOrigin::Begin);
    file.WriteU32(static_cast<uint32_t>(ownerOffset));
    // Synced before closing, so the data is on the disk before a commit gives the file the
    // target's name.
    file.Sync();
    file.Close();
}

} // namespace

void FinishSavedScan(TCRCFileStream& file, int64_t fileCount) {
    // The tree stream ends here, so this position is both where the owner table starts and the
    // offset the header stores.
    const qint64 ownerOffset = file.Position();
    if (ownerOffset > qint64{UINT32_MAX})
        throw EStreamError(
            "The scan is too large to save: its data passes the 4 GB the file format can address");
    {
        // A zlib stream of its own at level 9; its scope ends after Finish, before the header is
        // patched through the same file.
        TZCompressionStream owners(file, 9);
        WriteOwnerTable(owners);
        owners.Finish();
    }
    SealSavedScan(file, ownerOffset, fileCount);
}

int CheckSavedScanHeader(TCRCFileStream& file, TSavedScanHeader& header) {
    unsigned char bytes[kHeaderSize];
    file.ReadBuffer(bytes, kHeaderSize);
    // Magic numbers are checked first, so a file of another kind gives kLoadBadMagic rather than a
    // format error.
    if (Get32(bytes, kOffMagic1) != kMagic1 || Get32(bytes, kOffMagic2) != kMagic2) return kLoadBadMagic;
    header.VersionCode = Get32(bytes, kOffVersionCode);
    header.Compressed = Get32(bytes, kOffCompression) == kCompressionMarker;
    header.OwnerOffset = Get32(bytes, kOffOwnerTable);
    header.Version = static_cast<int32_t>(Get32(bytes, kOffFormat));
    if (Get32(bytes, kOffHeaderKind) != kHeaderKind || header.Version < kOldestFormat ||
        header.Version > kFormatVersion)
        return kLoadBadFormat;
    // Version codes are checked only from format 5 on; older formats accept any code.
    if (header.Version >= 5 && std::find(std::begin(kKnownVersionCodes), std::end(kKnownVersionCodes),
                                         header.VersionCode) == std::end(kKnownVersionCodes))
        return kLoadBadVersionCode;
    // Formats up to 4 keep the CRC and file count at the old offsets.
    const bool oldHeader = header.Version <= 4;
    header.CRC = Get32(bytes, oldHeader ? kOffCRCOld : kOffCRC);
    header.FileCount = static_cast<int64_t>(Get64(bytes, oldHeader ? kOffFileCountOld : kOffFileCount));
    // The header struct is already filled when this or the format checks above fail.
    if (file.ComputeRestCRC() != header.CRC) return kLoadCorrupted;
    return kLoadOK;
}

TOwnerTable ReadOwnerTable(TCRCFileStream& file, qint64 offset) {
    // An offset equal to the file size passes this check.
    if (offset < kHeaderSize || offset > file.Size()) throw ECorruptRecord("Owner table outside the file");
    file.Seek(offset, SeekOrigin::Begin);
    TZDecompressionStream owners(file);
    // Read as unsigned and cast, so a count above INT32_MAX turns negative and is rejected.
    const int32_t count = static_cast<int32_t>(owners.ReadU32());
    if (count < 0) throw ECorruptRecord("Negative owner count");
    TOwnerTable table;
    // Grows as pairs are read, so a made-up count cannot reserve memory the data lacks.
    for (int32_t i = 0; i < count; ++i) {
        QString name = TStreamUtils::ReadWideString(owners);
        QString domain = TStreamUtils::ReadWideString(owners);
        table.emplace_back(std::move(name), std::move(domain));
    }
    return table;
}

TTempFile::TTempFile(const std::string& target) : FFile(target) {
    if (!FFile.Open()) throw EFOpenError(FFile.Reason().toLocal8Bit().toStdString());
}

} // namespace qm
