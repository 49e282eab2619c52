/*
 * Gives item records a byte-level reader over the tree stream, which may be inflating or plain. A
 * 64 KB window holds unread bytes between FStart and FEnd and is refilled from the source as
 * records ask for more. FConsumed counts every byte handed out, so Position and Seek(0, Current)
 * can report it. Records read their fields through Byte, Unsigned, Date, String and ItemPart, and
 * their layout depends on the format version. MapOwner shifts the file's owner indices onto
 * OwnerList, and EnterFolder/LeaveFolder bound how deep records may nest.
 */
#include "core/savedscans/SavedScanInput.h"

#include "core/items/Item.h"
#include "core/scanning/ProgressManager.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/streams/StreamUtils.h"
#include "core/items/TypeList.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qm {

namespace {
constexpr size_t kBufferSize = 65536;
// Folders lie up to kMaxItemDepth below their root, and root and top records add a few levels, so
// a smaller cap would reject trees this program itself saved.
static_assert(qmf::kMaxRecordDepth >= kMaxItemDepth + 4, "saved trees must load back");

// The coded attribute byte of formats 2 to 7, bit by bit.
constexpr uint32_t kCodedAttributes[8] = {kAttrArchive, kAttrCompressed, kAttrHidden, kAttrNormal,
                                          kAttrOffline, kAttrReadOnly,   kAttrSystem, kAttrTemporary};

// Bit n of the coded byte adds kCodedAttributes[n]; for example 0x05 gives kAttrArchive plus
// kAttrHidden.
uint32_t DecodeAttributes(uint8_t coded) {
    uint32_t attributes = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (coded & (1u << bit)) attributes += kCodedAttributes[bit];
    return attributes;
}
} // namespace

TSavedScanInput::TSavedScanInput(TStream& source, int version, int32_t ownerBase, int32_t ownerCount)
    : FSource(source), FBuffer(kBufferSize), FVersion(version), FOwnerBase(ownerBase),
      FOwnerCount(ownerCount) {}

bool TSavedScanInput::Fill() {
    // Keep what is left at the front, then top the buffer up.
    const size_t left = FEnd - FStart;
    // Unread bytes move to the front so the whole rest of the buffer can be refilled in one read.
    if (left > 0 && FStart > 0) std::memmove(FBuffer.data(), FBuffer.data() + FStart, left);
    FStart = 0;
    FEnd = left;
    const qint64 got = FSource.Read(FBuffer.data() + FEnd, static_cast<qint64>(FBuffer.size() - FEnd));
    // False also when the buffer is already full, since the read then asks for zero bytes.
    if (got <= 0) return false;
    FEnd += static_cast<size_t>(got);
    return true;
}

// Loops on Fill until count bytes are buffered; an early end of data throws EReadError, which the
// reader reports as corrupted once the header was read.
const char* TSavedScanInput::Take(size_t count) {
    // count is at most 65535 + 2 (a string), well inside the buffer.
    while (FEnd - FStart < count)
        if (!Fill()) throw EReadError("Saved scan ends inside a record");
    const char* at = FBuffer.data() + FStart;
    FStart += count;
    FConsumed += static_cast<qint64>(count);
    return at;
}

qint64 TSavedScanInput::Read(void* buffer, qint64 count) {
    auto* out = static_cast<char*>(buffer);
    qint64 done = 0;
    while (done < count) {
        // Unlike Take, an early end only shortens the result: the count actually copied is
        // returned and added to FConsumed.
        if (FStart == FEnd && !Fill()) break;
        const size_t n = std::min<size_t>(FEnd - FStart, static_cast<size_t>(count - done));
        std::memcpy(out + done, FBuffer.data() + FStart, n);
        FStart += n;
        done += static_cast<qint64>(n);
    }
    FConsumed += done;
    return done;
}

qint64 TSavedScanInput::Write(const void*, qint64) {
    throw EStreamError("A saved-scan input cannot be written");
}

qint64 TSavedScanInput::Seek(qint64 offset, SeekOrigin origin) {
    // Only Seek(0, Current) is allowed, and it just reports the position.
    if (offset != 0 || origin != SeekOrigin::Current) throw EStreamError("A saved-scan input cannot seek");
    return FConsumed;
}

qint64 TSavedScanInput::Size() {
    throw EStreamError("A saved-scan input has no known size");
}

uint8_t TSavedScanInput::Byte() {
    // Fast path for a byte already buffered, with the same FConsumed accounting as Take.
    if (FStart < FEnd) {
        ++FConsumed;
        return static_cast<uint8_t>(FBuffer[FStart++]);
    }
    return static_cast<uint8_t>(*Take(1));
}

uint64_t TSavedScanInput::Unsigned(int bytes) {
    const auto* raw = reinterpret_cast<const unsigned char*>(Take(static_cast<size_t>(bytes)));
    uint64_t value = 0;
    // Little-endian: bytes 0x34 0x12 give 0x1234.
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | raw[i];
    return value;
}

int64_t TSavedScanInput::Sized(int bytes) {
    return static_cast<int64_t>(Unsigned(bytes));
}

int64_t TSavedScanInput::Space() {
    // Values above 2^63-1 come back negative from Sized(8) and are clamped to 0.
    return std::max<int64_t>(Sized(8), 0);
}

double TSavedScanInput::Date() {
    const uint64_t bits = Unsigned(8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return BoundedDateTime(value);
}

std::string_view TSavedScanInput::String() {
    size_t length = Byte();
    // 127 is an escape: the real length follows in two bytes, so strings run up to 65535 bytes.
    if (length == 127) length = static_cast<size_t>(Unsigned(2));
    return {Take(length), length};
}

TRecordItemPart TSavedScanInput::ItemPart(uint8_t flags) {
    auto date = [&](uint8_t packedFlag) {
        // Only formats up to 3 have 4-byte packed dates, and only for the dates whose flag bit is
        // set.
        if (FVersion <= 3 && (flags & packedFlag))
            return TStreamUtils::DecodePackedDate(static_cast<uint32_t>(Unsigned(4)));
        return Date();
    };
    TRecordItemPart part;
    part.Created = date(qmf::kPackedCreated);
    part.Accessed = date(qmf::kPackedAccessed);
    part.Modified = date(qmf::kPackedModified);
    // Formats 1 and 8 on store the full 32-bit attributes; formats 2 to 7 store the coded byte.
    part.Attributes =
        FVersion == 1 || FVersion >= 8 ? static_cast<uint32_t>(Unsigned(4)) : DecodeAttributes(Byte());
    // Before format 6 there is no owner table, so owners stay 0 (unknown).
    part.OwnerIndex = FVersion >= 6 ? MapOwner(Sized(qmf::OwnerWidthBytes(flags))) : 0;
    return part;
}

int32_t TSavedScanInput::MapOwner(int64_t fileIndex) const {
    if (fileIndex <= 0 || fileIndex > FOwnerCount) return 0;
    // Table index 1 maps to FOwnerBase; for example, with base 5 and count 3, indices 1 to 3
    // become 5 to 7.
    return static_cast<int32_t>(FOwnerBase - 1 + fileIndex);
}

int64_t TSavedScanInput::FileSize(int bytes) {
    const int64_t size = Sized(bytes);
    if (size < 0 || size > qmf::kMaxSavedSize) throw ECorruptRecord("Saved scan holds an impossible size");
    return size;
}

bool TSavedScanInput::CheckCancelled() {
    // Sticky: once set, the progress window is no longer polled.
    if (!Cancelled && ProgressManager && ProgressManager->IsCancelled()) Cancelled = true;
    return Cancelled;
}

void TSavedScanInput::EnterFolder() {
    if (++FDepth > qmf::kMaxRecordDepth) {
        // The depth is restored before throwing, so it still counts only the folders that were
        // entered.
        --FDepth;
        throw ECorruptRecord("Saved scan nests its folders too deeply");
    }
}

} // namespace qm
