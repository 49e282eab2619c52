// The archive being written, as a file replacement (platform/writes/FileReplacement.h): it only
// takes the target's name once it is complete, so a failed or cancelled run leaves no archive
// and never destroys an earlier file of that name; a full disk is an error, not a short
// archive, and a target that is not a regular file is refused.
#pragma once

#include "output/zip/WriteStream.h"
#include "platform/writes/FileReplacement.h"

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace qm {

class TArchiveFile : public TWriteStream {
  public:
    // Creates the temporary file beside the target; throws TStreamError.
    explicit TArchiveFile(std::string targetPath);
    // Removes the temporary file unless Commit succeeded.
    ~TArchiveFile() override;
    TArchiveFile(const TArchiveFile&) = delete;
    TArchiveFile& operator=(const TArchiveFile&) = delete;

    void Write(const void* buffer, size_t count) override;
    // Overwrites bytes already written (a header whose sizes became known later).
    void WriteAt(uint64_t offset, const void* buffer, size_t count);
    uint64_t Position() const { return FPosition; }

    // Makes the file durable and gives it the target's name; throws TStreamError.
    void Commit();

    // True when the given file is the archive (its temporary file or the file it replaces).
    bool IsArchive(dev_t device, ino_t inode) const;

  private:
    [[noreturn]] void Fail() const;

    TFileReplacement FFile;
    uint64_t FPosition = 0;
    dev_t FDevice = 0;
    ino_t FInode = 0;
    bool FTargetExisted = false;
    dev_t FTargetDevice = 0;
    ino_t FTargetInode = 0;
};

} // namespace qm
