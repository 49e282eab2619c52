// The stream that item records are read from: a 64 KB read buffer over the tree stream
// (inflating or plain), with the state that records need while they read themselves: the
// format version, where this file's owners land in OwnerList, and how deep the records nest.
// Every read is bounds-checked (EReadError at the end of the data).
#pragma once

#include "core/formatting/DateTime.h"
#include "core/streams/Stream.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace qm {

// A file whose records make no sense even though its checksum is right.
class ECorruptRecord : public EStreamError {
  public:
    using EStreamError::EStreamError;
};

// The values every record ends with: its dates, attributes and owner (as an OwnerList index).
struct TRecordItemPart {
    TDateTime Created = 0;
    TDateTime Accessed = 0;
    TDateTime Modified = 0;
    uint32_t Attributes = 0;
    int32_t OwnerIndex = 0;
};

class TSavedScanInput : public TStream {
  public:
    TSavedScanInput(TStream& source, int version, int32_t ownerBase, int32_t ownerCount);

    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, SeekOrigin origin) override;
    qint64 Position() override { return FConsumed; }
    qint64 Size() override;

    int Version() const { return FVersion; }

    uint8_t Byte();
    // An unsigned little-endian value of 1 to 8 bytes.
    uint64_t Unsigned(int bytes);
    // A size or owner index in the width its flags give (8 bytes = signed 64-bit).
    int64_t Sized(int bytes);
    // A drive's free or total space (8 bytes); a negative value, which no volume reports,
    // reads as 0, so used space (total - free) cannot overflow.
    int64_t Space();
    // A date-time; values outside the years a date may hold, and non-finite ones, read as 0.
    double Date();
    // A length-prefixed string; the view stays valid until the next read.
    std::string_view String();

    // The item part of a record with these flags, in the layout of this file's format.
    TRecordItemPart ItemPart(uint8_t flags);

    // The owner index of this file's table turned into an OwnerList index; indices outside
    // the table read as 0 (unknown).
    int32_t MapOwner(int64_t fileIndex) const;

    // A file size in the width its flags give; a negative size or one above
    // qmf::kMaxSavedSize, which no writer produces, throws ECorruptRecord.
    int64_t FileSize(int bytes);

    // Folder records call these around their children; too deep a nesting throws.
    void EnterFolder();
    void LeaveFolder() { --FDepth; }

    // Set when the user cancelled, so every level stops reading.
    bool Cancelled = false;
    // Notes a cancel of the progress window; true once cancelled.
    bool CheckCancelled();

  private:
    bool Fill();
    const char* Take(size_t count);

    TStream& FSource;
    std::vector<char> FBuffer;
    size_t FStart = 0;
    size_t FEnd = 0;
    qint64 FConsumed = 0;
    int FVersion;
    int32_t FOwnerBase;
    int32_t FOwnerCount;
    int FDepth = 0;
};

} // namespace qm
