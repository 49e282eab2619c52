// Helpers for saved-scan tests: a progress window that cancels on request, and a builder of
// qmf files byte by byte (any format, sealed with a correct CRC) for readers to be fed
// old formats and crafted records.
#pragma once

#include "core/streams/CRC32.h"
#include "core/scanning/ProgressManager.h"
#include "core/savedscans/SavedScanFormat.h"

#include <QByteArray>

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace qm {

// Cancels once the worker has stepped `cancelAfter` times (never when negative).
class CancellingWindow : public TUnseenProgressWindow {
  public:
    bool IsCancelled() const override { return cancelAfter >= 0 && manager->Position() >= cancelAfter; }

    TProgressManager* manager = nullptr;
    int64_t cancelAfter = -1;
};

// Installs a progress manager (and window) for the life of the object.
class ProgressScope {
  public:
    explicit ProgressScope(int64_t cancelAfter = -1) {
        window.manager = &manager;
        window.cancelAfter = cancelAfter;
        manager.SetForm(&window);
        ProgressManager = &manager;
    }
    ~ProgressScope() { ProgressManager = nullptr; }
    TProgressManager manager;
    CancellingWindow window;
};

// Little-endian record bytes.
class Bytes {
  public:
    Bytes& U8(uint8_t v) { return Raw(&v, 1); }
    Bytes& U16(uint16_t v) { return LE(v, 2); }
    Bytes& U24(uint32_t v) { return LE(v, 3); }
    Bytes& U32(uint32_t v) { return LE(v, 4); }
    Bytes& U64(uint64_t v) { return LE(v, 8); }
    Bytes& F64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return U64(bits);
    }
    Bytes& Str(const std::string& s) {
        if (s.size() < 127)
            U8(static_cast<uint8_t>(s.size()));
        else
            U8(127).U16(static_cast<uint16_t>(s.size()));
        return Raw(s.data(), s.size());
    }
    Bytes& Raw(const void* p, size_t n) {
        data.append(static_cast<const char*>(p), static_cast<qsizetype>(n));
        return *this;
    }
    Bytes& LE(uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            U8(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    QByteArray data;
};

// The data as a zlib stream, the way a saved scan holds its tree and owner table.
inline QByteArray Compressed(const QByteArray& plain) {
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plain.constData()),
              static_cast<uLong>(plain.size()), 9);
    out.resize(static_cast<qsizetype>(size));
    return out;
}

// A whole qmf file of the given format around a tree body and (format 6 on) an owner table.
struct QmfFile {
    int version = qmf::kFormatVersion;
    uint32_t versionCode = qmf::kVersionCode;
    bool compressed = true;
    int64_t fileCount = 0;
    QByteArray tree;   // plain record bytes
    QByteArray owners; // plain owner-table bytes (count and pairs)

    QByteArray Build() const {
        QByteArray body = compressed ? Compressed(tree) : tree;
        const uint32_t ownerOffset = static_cast<uint32_t>(qmf::kHeaderSize + body.size());
        if (version >= 6) body += Compressed(owners);
        Bytes header;
        header.U32(qmf::kMagic1).U32(qmf::kMagic2).U64(0).U32(versionCode).U32(0).U64(0);
        header.U32(compressed ? qmf::kCompressionMarker : 0).U32(ownerOffset);
        header.data.append(18, '\0');
        header.U32(qmf::kHeaderKind).U32(static_cast<uint32_t>(version));
        QByteArray file = header.data;
        file.append(qmf::kHeaderSize - file.size(), '\0');
        file += body;
        Seal(file, version);
        const int countAt = version <= 4 ? qmf::kOffFileCountOld : qmf::kOffFileCount;
        for (int i = 0; i < 8; ++i)
            file[countAt + i] = static_cast<char>(fileCount >> (8 * i));
        return file;
    }

    // Writes the CRC-32 of everything after the header where the format keeps it.
    static void Seal(QByteArray& file, int version) {
        const uint32_t crc =
            CRC32Of(file.constData() + qmf::kHeaderSize, static_cast<size_t>(file.size() - qmf::kHeaderSize));
        const int at = version <= 4 ? qmf::kOffCRCOld : qmf::kOffCRC;
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<char>(crc >> (8 * i));
    }
};

inline void WriteBytes(const std::string& path, const QByteArray& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.constData(), bytes.size());
}

inline QByteArray ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return QByteArray(all.data(), static_cast<qsizetype>(all.size()));
}

} // namespace qm
