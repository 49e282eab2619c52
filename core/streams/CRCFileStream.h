// A file stream that keeps a running CRC-32 of what is written once StartCRC was called, and
// computes the CRC-32 of the rest of a file; saved scans and language files use it to seal
// and check their bodies.
#pragma once

#include "core/streams/FileStream.h"

#include <cstdint>
#include <utility>

namespace qm {

class TCRCFileStream : public TFileStream {
  public:
    // Create: a new or emptied file; OpenRead: read-only with others denied writing.
    TCRCFileStream(const std::string& path, FileMode mode) : TFileStream(path, mode) {}
    // Over a borrowed descriptor, named in messages as name (see TFileStream).
    TCRCFileStream(int descriptor, std::string name) : TFileStream(descriptor, std::move(name)) {}

    // Resets the running CRC-32 and counts every byte written from now on.
    void StartCRC();
    qint64 Write(const void* buffer, qint64 count) override;
    // The CRC-32 of the bytes written since StartCRC.
    uint32_t GetCRC() const { return ~FCRC; }
    // The CRC-32 of the bytes from the current position to the end (which becomes the position).
    uint32_t ComputeRestCRC();

  private:
    uint32_t FCRC = 0xFFFFFFFFu;
    bool FCounting = false;
};

} // namespace qm
