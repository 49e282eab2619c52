// TRootTopItem::SaveToFile: the header, the compressed tree, the owner table and the seal.
// The file is a replacement (platform/writes/FileReplacement.h): it takes the target's name only
// once it is complete and on disk, so a full disk, an error or a cancel leaves any earlier
// file of that name as it was, and a target that is not a regular file is refused.
#include "core/formatting/DateTime.h"
#include "core/savedscans/SavedScanFile.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/scanning/ProgressManager.h"
#include "core/streams/CRCFileStream.h"
#include "core/streams/ZCompressionStream.h"
#include "core/topitems/TopItem.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <optional>

namespace qm {

bool TRootTopItem::SaveToFile(const QString& fileName) {
    SetCreated(DateTimeNow());
    FLastSaveError.clear();
    const std::string target = QFile::encodeName(fileName).toStdString();
    std::optional<TTempFile> temp;
    try {
        temp.emplace(target);
        TCRCFileStream file(temp->Descriptor(), temp->Target());
        WriteSavedScanHeader(file, qmf::kVersionCode);
        file.StartCRC();
        {
            TZCompressionStream tree(file, 9);
            SaveToStream(tree);
            if (ProgressCancelled()) return false;
            tree.Finish();
        }
        if (ProgressCancelled()) return false;
        FinishSavedScan(file, GetMarkedFileCount());
        if (temp->Commit()) return true;
        FLastSaveError = temp->Reason();
        return false;
    } catch (const EStreamError& error) {
        // A refusal comes before the temporary file exists; a failed write after it.
        const QString reason = QString::fromLocal8Bit(error.what());
        FLastSaveError = temp ? temp->WriterFailure(reason) : reason;
        return false;
    } catch (const std::bad_alloc&) {
        FLastSaveError = QString::fromLocal8Bit(std::strerror(ENOMEM));
        return false;
    }
}

} // namespace qm
