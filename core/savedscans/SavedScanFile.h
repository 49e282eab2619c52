// The parts of a saved-scan file around its records, shared by every writer and reader of
// the format: the header, the owner table, the seal (CRC-32, file count, owner-table offset)
// and the temporary file a new scan is built in beside its target.
#pragma once

#include "core/streams/Stream.h"
#include "platform/writes/FileReplacement.h"

#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qm {

class TCRCFileStream;

// What the header of a saved scan says.
struct TSavedScanHeader {
    uint32_t VersionCode = 0;
    bool Compressed = false;
    qint64 OwnerOffset = 0;
    int32_t Version = 0;
    uint32_t CRC = 0;
    int64_t FileCount = 0;
};

using TOwnerTable = std::vector<std::pair<QString, QString>>;

// Writes the 128-byte header with the version code of the writing program; the seal fields
// are written later by FinishSavedScan.
void WriteSavedScanHeader(TStream& file, uint32_t versionCode);
// Ends a saved scan whose tree stream ends at the file's position: writes the owner table of
// OwnerList there (all but owner 0, name and domain each, in a zlib stream of its own), then
// the CRC-32 of everything after the header, the file count and the owner table's offset into
// the header, and syncs and closes the file. The header holds that offset in 32 bits, so a
// tree stream ending beyond 4 GiB throws EStreamError before anything is written.
void FinishSavedScan(TCRCFileStream& file, int64_t fileCount);

// Reads the header at the start of the file and checks magic numbers, header kind, format,
// version code and the CRC-32 of the rest; kLoadOK or the load result that fails.
int CheckSavedScanHeader(TCRCFileStream& file, TSavedScanHeader& header);
// The owners of the file, read from their own zlib stream at offset.
TOwnerTable ReadOwnerTable(TCRCFileStream& file, qint64 offset);

// The file a scan is saved in: a file replacement (platform/writes/FileReplacement.h) whose temporary
// file the scan's stream writes through the replacement's own descriptor, never opening a name
// again (a name can be swapped for a link to another file meanwhile); removed unless Commit
// gives it the target's name.
class TTempFile {
  public:
    // Throws EFOpenError with the reason (naming the folder or link when that is what failed)
    // when the target is refused or no temporary file can be made.
    explicit TTempFile(const std::string& target);
    // The temporary file, owned by the replacement (Commit closes it): for a TCRCFileStream
    // over a borrowed descriptor, and for fstat.
    int Descriptor() const { return FFile.Descriptor(); }
    // The file the user chose, which the stream's messages name.
    const std::string& Target() const { return FFile.Target(); }
    // Gives the file the target's name once it is on the disk; false with Reason().
    bool Commit() { return FFile.Commit(); }
    QString Reason() const { return FFile.Reason(); }
    // The stream's own reason for a failed write, saying so when an old file is kept.
    QString WriterFailure(const QString& reason) const { return FFile.WriterFailure(reason); }

  private:
    TFileReplacement FFile;
};

} // namespace qm
