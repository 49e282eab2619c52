// A stream over a file descriptor, opened by a raw path (file names are bytes), or borrowed
// from its owner (the temporary file of a file replacement, written without opening any name
// again). Windows share modes become advisory locks: a reader holds a shared flock, so our own
// writers, which take an exclusive one, cannot change a file while it is read.
#pragma once

#include "core/streams/Stream.h"

#include <string>

#include <sys/types.h>

namespace qm {

class EFOpenError : public EStreamError {
  public:
    using EStreamError::EStreamError;
    // A file to read that is there but is no regular file: foundKind is what it is (the type
    // bits of st_mode, S_IFIFO...), so that the reader's message can say so.
    EFOpenError(const std::string& message, mode_t foundKind)
        : EStreamError(message), FFoundKind(foundKind) {}
    // What is there instead of a regular file; 0 when that is not why the open failed.
    mode_t FoundKind() const { return FFoundKind; }

  private:
    mode_t FFoundKind = 0;
};

enum class FileMode {
    Create,  // created or emptied, read and write, exclusive lock
    OpenRead // existing regular file, read-only, shared lock (others denied writing)
};

class TFileStream : public TStream {
  public:
    // Throws EFOpenError when the file cannot be opened or locked.
    TFileStream(const std::string& path, FileMode mode);
    // Reads and writes through descriptor, which stays its owner's: neither Close nor the
    // destructor closes it. Messages name the file as name (the file the user chose).
    TFileStream(int descriptor, std::string name);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, SeekOrigin origin) override;
    qint64 Position() override;
    qint64 Size() override;

    const std::string& FileName() const { return FFileName; }

    // Makes what was written durable; throws EStreamError.
    void Sync();
    // Closes the file now and reports a failed close (a full disk may show only there); a
    // borrowed descriptor is only let go, its owner closes it.
    void Close();

  private:
    std::string FFileName;
    int FHandle = -1;
    bool FBorrowed = false;
};

} // namespace qm
