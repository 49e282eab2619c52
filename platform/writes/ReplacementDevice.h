// The QIODevice face of a file replacement (platform/writes/FileReplacement.h), for writers that
// want a device (the PDF writer): nothing reaches the target until Commit, and the first
// failure is kept with its reason in errorString(). Write-only.
#pragma once

#include "platform/writes/FileReplacement.h"

#include <QIODevice>
#include <QString>

namespace qm {

class TReplacementDevice : public QIODevice {
  public:
    explicit TReplacementDevice(const QString& target);
    // Removes the file written unless Commit succeeded.
    ~TReplacementDevice() override;
    TReplacementDevice(const TReplacementDevice&) = delete;
    TReplacementDevice& operator=(const TReplacementDevice&) = delete;

    // Creates the temporary file; false with errorString() when the target is refused or
    // nothing can be created beside it.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }
    // Puts the file in the target's place; false with errorString() on any failure (of any
    // write before, too), and then the target is as it was.
    bool Commit();
    // Drops the file written; the target stays as it was.
    void Discard();
    // True once a write failed; errorString() says why.
    bool Failed() const { return FFile.Failed(); }

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

  private:
    bool Fail();

    TFileReplacement FFile;
};

} // namespace qm
