// The buffered output file of the character-based exports. A new file is a replacement
// (platform/writes/FileReplacement.h) that takes its target's place only at Commit, so an export
// that fails or is cancelled leaves any earlier file of that name as it was. Appending writes at the end of
// the existing file (platform/writes/FileAppend.h), which loses only this run's bytes when abandoned.
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace qm {

class TFileAppend;
class TFileReplacement;

class TExportFile {
  public:
    TExportFile();
    // Abandons the file unless it was committed.
    ~TExportFile();
    TExportFile(const TExportFile&) = delete;
    TExportFile& operator=(const TExportFile&) = delete;

    // A new file that replaces fileName at Commit. False, with ErrorMessage, when it cannot be
    // created (a folder, FIFO or device of that name, no permission, no such folder).
    bool Create(const QString& fileName);
    // The existing regular file, positioned at its end; Create when there is none.
    bool OpenAppend(const QString& fileName);

    // Buffered; a write the file system refuses throws EWriteError.
    void Write(std::string_view bytes);
    // The pending bytes, for writers that encode straight into them; call Written after.
    std::string& Buffer() { return FBuffer; }
    void Written() {
        if (FBuffer.size() >= kFlushSize) Flush();
    }

    // Writes what is pending and puts the file in place; throws EWriteError.
    void Commit();
    // Leaves the disk as it was before: a new file is dropped, an appended one loses the bytes
    // this run added (unless another program appended to it meanwhile).
    void Abandon();

    bool IsAppending() const { return FAppend != nullptr; }
    QString ErrorMessage;

  private:
    static constexpr size_t kFlushSize = 1 << 18;
    void Flush();

    std::unique_ptr<TFileReplacement> FNew;
    std::unique_ptr<TFileAppend> FAppend;
    std::string FBuffer;
};

} // namespace qm
