// A stream over bytes held in memory: building records before they go to a file, and
// reading decompressed data.
#pragma once

#include "core/streams/Stream.h"

#include <QByteArray>

namespace qm {

class TMemoryStream : public TStream {
  public:
    TMemoryStream() = default;
    explicit TMemoryStream(QByteArray data) : FData(std::move(data)) {}

    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    // Any position from 0 to the size; writing at the end appends.
    qint64 Seek(qint64 offset, SeekOrigin origin) override;
    qint64 Position() override { return FPosition; }
    qint64 Size() override { return FData.size(); }

    const QByteArray& Data() const { return FData; }

  private:
    QByteArray FData;
    qint64 FPosition = 0;
};

} // namespace qm
