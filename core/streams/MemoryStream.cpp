/*
 * Keeps the bytes in one QByteArray and one position shared by Read, Write and Seek; reads copy
 * bytes out, and writes overwrite the array or grow it.
 */
#include "core/streams/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace qm {

qint64 TMemoryStream::Read(void* buffer, qint64 count) {
    // E.g. size 10, position 7 and count 5 read 3 bytes; at the end, or with a negative count,
    // nothing is read.
    const qint64 n = std::clamp<qint64>(FData.size() - FPosition, 0, std::max<qint64>(count, 0));
    if (n > 0) std::memcpy(buffer, FData.constData() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

qint64 TMemoryStream::Write(const void* buffer, qint64 count) {
    if (count <= 0) return 0;
    if (FPosition + count > FData.size()) FData.resize(FPosition + count);
    std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
    FPosition += count;
    return count;
}

qint64 TMemoryStream::Seek(qint64 offset, SeekOrigin origin) {
    const qint64 base = origin == SeekOrigin::Begin     ? 0
                        : origin == SeekOrigin::Current ? FPosition
                                                        : FData.size();
    // With size 10, End with -3 gives position 7, and End with +1 throws.
    if (offset < -base || offset > FData.size() - base) throw EStreamError("Stream seek out of range");
    FPosition = base + offset;
    return FPosition;
}

} // namespace qm
