// TRootItem::SaveToFile: the header, the compressed tree, the owner table and the seal.
// The file is built beside the target under a temporary name and takes the target's name
// only once it is complete and on disk, so a full disk, an error or a cancel leaves any
// earlier file of that name as it was.
#include "core/CRCFileStream.h"
#include "core/DateTime.h"
#include "core/OwnerList.h"
#include "core/ProgressManager.h"
#include "core/SavedScanFormat.h"
#include "core/StreamUtils.h"
#include "core/TopItem.h"
#include "core/ZCompressionStream.h"
#include "platform/TempFileBeside.h"

#include <QFile>

#include <cstring>
#include <unistd.h>

namespace qm {

namespace {

using namespace qmf;

void Put32(unsigned char* header, int offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        header[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

void WriteOwnerTable(TStream& stream) {
    const int count = OwnerList ? OwnerList->GetCount() - 1 : 0;
    stream.WriteU32(static_cast<uint32_t>(std::max(count, 0)));
    for (int i = 1; i <= count; ++i) {
        TStreamUtils::WriteWideString(stream, OwnerList->GetOwnerName(i));
        TStreamUtils::WriteWideString(stream, OwnerList->GetOwnerDomain(i));
    }
}

bool Cancelled() {
    return ProgressManager && ProgressManager->IsCancelled();
}

// Removes the temporary file unless it was renamed to the target.
class TTempFile {
  public:
    explicit TTempFile(const std::string& target) {
        const int fd = CreateTempBeside(target, FPath);
        if (fd < 0) throw EFOpenError("Cannot create a file beside \"" + target + "\"");
        ::close(fd);
    }
    ~TTempFile() {
        if (!FKept) ::unlink(FPath.c_str());
    }
    const std::string& Path() const { return FPath; }
    void Keep() { FKept = true; }

  private:
    std::string FPath;
    bool FKept = false;
};

} // namespace

bool TRootItem::SaveToFile(const QString& fileName) {
    SetCreated(DateTimeNow());
    const std::string target = QFile::encodeName(fileName).toStdString();
    try {
        TTempFile temp(target);
        TCRCFileStream file(temp.Path(), FileMode::Create);
        unsigned char header[kHeaderSize] = {};
        Put32(header, kOffMagic1, kMagic1);
        Put32(header, kOffMagic2, kMagic2);
        Put32(header, kOffVersionCode, kVersionCode);
        Put32(header, kOffCompression, kCompressionMarker);
        Put32(header, kOffHeaderKind, kHeaderKind);
        Put32(header, kOffFormat, kFormatVersion);
        file.WriteBuffer(header, kHeaderSize);

        file.StartCRC();
        {
            TZCompressionStream tree(file, 9);
            SaveToStream(tree);
            if (Cancelled()) return false;
            tree.Finish();
        }
        const qint64 ownerOffset = file.Position();
        {
            TZCompressionStream owners(file, 9);
            WriteOwnerTable(owners);
            owners.Finish();
        }
        if (Cancelled()) return false;

        const uint32_t crc = file.GetCRC();
        const int64_t fileCount = GetMarkedFileCount();
        file.Seek(kOffCRC, SeekOrigin::Begin);
        file.WriteU32(crc);
        file.WriteU64(static_cast<uint64_t>(fileCount));
        file.Seek(kOffOwnerTable, SeekOrigin::Begin);
        file.WriteU32(static_cast<uint32_t>(ownerOffset));
        file.Sync();
        file.Close();
        if (::rename(temp.Path().c_str(), target.c_str()) != 0) return false;
        temp.Keep();
        return true;
    } catch (const EStreamError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace qm
