// Reading a saved scan: checks the header and the body's CRC-32, reads the owner table, then
// streams the records to the caller's tree reader. Nothing is trusted because the CRC is
// right: every record read is bounds-checked and nesting is capped.
#include "core/savedscans/SavedScanReader.h"

#include "core/streams/CRCFileStream.h"
#include "core/items/OwnerList.h"
#include "core/scanning/ProgressManager.h"
#include "core/savedscans/SavedScanFile.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/savedscans/SavedScanInput.h"
#include "core/streams/StreamUtils.h"
#include "core/topitems/TopItem.h"
#include "core/streams/ZDecompressionStream.h"

#include <QFile>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace qm {

int ReadSavedScan(const QString& fileName, const TSavedScanTreeReader& readTree, mode_t* foundKind) {
    bool headerRead = false;
    try {
        TCRCFileStream file(QFile::encodeName(fileName).toStdString(), FileMode::OpenRead);
        TSavedScanHeader header;
        const int checked = CheckSavedScanHeader(file, header);
        headerRead = true;
        if (checked != kLoadOK) return checked;
        const int32_t version = header.Version;
        if (version >= 3 && ProgressManager) ProgressManager->SetMax(std::max<int64_t>(header.FileCount, 0));

        TOwnerTable owners;
        if (version >= 6) owners = ReadOwnerTable(file, header.OwnerOffset);
        if (ProgressCancelled()) return kLoadCancelled;

        // Owner indices of this file land after the owners already in the table.
        const int32_t ownerBase = OwnerList ? OwnerList->GetCount() : 1;
        const int32_t ownerCount = OwnerList ? static_cast<int32_t>(owners.size()) : 0;
        file.Seek(qmf::kHeaderSize, SeekOrigin::Begin);
        // The tree is streamed: a scan of millions of files inflates to far more than the
        // language files' cap, and is never held whole in memory.
        std::unique_ptr<TZDecompressionStream> inflater;
        if (header.Compressed)
            inflater = std::make_unique<TZDecompressionStream>(file, std::numeric_limits<qint64>::max() - 1);
        TSavedScanInput input(inflater ? static_cast<TStream&>(*inflater) : file, version, ownerBase,
                              ownerCount);
        const uint8_t flags = input.Byte();
        readTree(input, flags);
        if (input.Cancelled || ProgressCancelled()) return kLoadCancelled;

        if (OwnerList)
            for (const auto& [name, domain] : owners)
                OwnerList->AddOwner(name, domain);
        return kLoadOK;
    } catch (const ECorruptRecord&) {
        return kLoadCorrupted;
    } catch (const EReadError&) {
        return LoadResultOfEarlyEnd(headerRead);
    } catch (const EFOpenError& refused) {
        if (foundKind) *foundKind = refused.FoundKind();
        return kLoadCannotOpen;
    } catch (const EStreamError&) {
        return kLoadCannotOpen;
    } catch (const std::bad_alloc&) {
        return kLoadCannotOpen;
    }
}

int TFileRootItem::LoadFromFile(const QString& fileName, mode_t* foundKind) {
    return ReadSavedScan(
        fileName,
        [this](TSavedScanInput& input, uint8_t flags) { LoadFromStream(input, flags, input.Version()); },
        foundKind);
}

} // namespace qm
