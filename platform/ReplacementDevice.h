// A file written whole beside its target that takes the target's name only when every byte
// is on the disk: each write, the sync and the close are checked, and the first failure is
// kept with the system's reason. Until Commit the old file stays as it was; the new one gets
// its mode, owner and group, and a target that is a symlink keeps its link (the file the link
// points to is replaced). Write-only; for writers that want a QIODevice (the PDF writer).
#pragma once

#include <QIODevice>
#include <QString>

#include <string>

namespace qm {

class TReplacementDevice : public QIODevice {
  public:
    explicit TReplacementDevice(const QString& target);
    // Removes the file written unless Commit succeeded.
    ~TReplacementDevice() override;
    TReplacementDevice(const TReplacementDevice&) = delete;
    TReplacementDevice& operator=(const TReplacementDevice&) = delete;

    // Creates the file beside the target; false with errorString() the system's reason.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }
    // Writes what is buffered, syncs, closes and renames over the target; false with the
    // reason of the first failure (of any write before, too), and then nothing is renamed.
    bool Commit();
    // Drops the file written; the target stays as it was.
    void Discard();
    // True once a write failed; errorString() says why.
    bool Failed() const { return FError != 0; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

  private:
    bool Flush();
    bool Fail(int error);

    std::string FTarget;
    std::string FTempPath;
    std::string FBuffer;
    int FFd = -1;
    int FError = 0;
};

} // namespace qm
