// Reading a saved scan: checks the header and the body's CRC-32, reads the owner table, then
// streams the records to the caller's tree reader. Nothing is trusted because the CRC is
// right: every record read is bounds-checked and nesting is capped.
#include "core/SavedScanReader.h"

#include "core/CRCFileStream.h"
#include "core/OwnerList.h"
#include "core/ProgressManager.h"
#include "core/SavedScanFormat.h"
#include "core/SavedScanInput.h"
#include "core/StreamUtils.h"
#include "core/TopItem.h"
#include "core/ZDecompressionStream.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace qm {

namespace {

using namespace qmf;

uint32_t Get32(const unsigned char* header, int offset) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | header[offset + i];
    return value;
}

uint64_t Get64(const unsigned char* header, int offset) {
    return uint64_t{Get32(header, offset + 4)} << 32 | Get32(header, offset);
}

bool Cancelled() {
    return ProgressManager && ProgressManager->IsCancelled();
}

using TOwnerTable = std::vector<std::pair<QString, QString>>;

// The owners of the file, read from their own zlib stream at offset.
TOwnerTable ReadOwnerTable(TCRCFileStream& file, qint64 offset) {
    if (offset < kHeaderSize || offset > file.Size()) throw ECorruptRecord("Owner table outside the file");
    file.Seek(offset, SeekOrigin::Begin);
    TZDecompressionStream owners(file);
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

} // namespace

int ReadSavedScan(const QString& fileName, const TSavedScanTreeReader& readTree) {
    try {
        TCRCFileStream file(QFile::encodeName(fileName).toStdString(), FileMode::OpenRead);
        unsigned char header[kHeaderSize];
        file.ReadBuffer(header, kHeaderSize);
        if (Get32(header, kOffMagic1) != kMagic1 || Get32(header, kOffMagic2) != kMagic2)
            return kLoadBadMagic;
        const uint32_t versionCode = Get32(header, kOffVersionCode);
        const bool compressed = Get32(header, kOffCompression) == kCompressionMarker;
        const qint64 ownerOffset = Get32(header, kOffOwnerTable);
        const int32_t version = static_cast<int32_t>(Get32(header, kOffFormat));
        if (Get32(header, kOffHeaderKind) != kHeaderKind || version < kOldestFormat ||
            version > kFormatVersion)
            return kLoadBadFormat;
        if (version >= 5 && std::find(std::begin(kKnownVersionCodes), std::end(kKnownVersionCodes),
                                      versionCode) == std::end(kKnownVersionCodes))
            return kLoadBadVersionCode;

        const bool oldHeader = version <= 4;
        const uint32_t crc = Get32(header, oldHeader ? kOffCRCOld : kOffCRC);
        const int64_t fileCount =
            static_cast<int64_t>(Get64(header, oldHeader ? kOffFileCountOld : kOffFileCount));
        if (version >= 3 && ProgressManager) ProgressManager->SetMax(std::max<int64_t>(fileCount, 0));
        if (file.ComputeRestCRC() != crc) return kLoadCorrupted;

        TOwnerTable owners;
        if (version >= 6) owners = ReadOwnerTable(file, ownerOffset);
        if (Cancelled()) return kLoadCancelled;

        // Owner indices of this file land after the owners already in the table.
        const int32_t ownerBase = OwnerList ? OwnerList->GetCount() : 1;
        const int32_t ownerCount = OwnerList ? static_cast<int32_t>(owners.size()) : 0;
        file.Seek(kHeaderSize, SeekOrigin::Begin);
        // The tree is streamed: a scan of millions of files inflates to far more than the
        // language files' cap, and is never held whole in memory.
        std::unique_ptr<TZDecompressionStream> inflater;
        if (compressed)
            inflater = std::make_unique<TZDecompressionStream>(file, std::numeric_limits<qint64>::max() - 1);
        TSavedScanInput input(inflater ? static_cast<TStream&>(*inflater) : file, version, ownerBase,
                              ownerCount);
        const uint8_t flags = input.Byte();
        readTree(input, flags);
        if (input.Cancelled || Cancelled()) return kLoadCancelled;

        if (OwnerList)
            for (const auto& [name, domain] : owners)
                OwnerList->AddOwner(name, domain);
        return kLoadOK;
    } catch (const ECorruptRecord&) {
        return kLoadCorrupted;
    } catch (const EStreamError&) {
        return kLoadCannotOpen;
    } catch (const std::bad_alloc&) {
        return kLoadCannotOpen;
    }
}

int TFileRootItem::LoadFromFile(const QString& fileName) {
    return ReadSavedScan(fileName, [this](TSavedScanInput& input, uint8_t flags) {
        LoadFromStream(input, flags, input.Version());
    });
}

} // namespace qm
