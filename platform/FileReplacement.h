// The one way this product replaces a file: the new content goes to a temporary file beside
// the file a write to the target lands in, and takes that file's name only once every byte is
// on the disk. Until Commit the old file stays byte-identical; any failure removes the
// temporary file. Symbolic links stay links (the file at the end of the chain is replaced),
// and anything that is not a regular file (FIFO, socket, device, folder) is never touched.
#pragma once

#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

class TFileReplacement {
  public:
    // target: the path the user named, as raw file-system bytes.
    explicit TFileReplacement(std::string target);
    // Removes the temporary file unless Commit succeeded.
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // Follows the target's links and creates the temporary file beside the file they end at
    // (with the old file's mode, owner and group). False with ErrorMessage() when the target
    // is refused (not a regular file, a link loop, a link another user planted in a shared
    // folder) or the temporary file cannot be created.
    bool Open();
    // Appends bytes; false once any write failed (the first failure is kept).
    bool Write(const char* data, size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    // Writes what is buffered, syncs, closes, renames over the file and syncs its folder.
    // False with ErrorMessage() on any failure (of an earlier write, too); the old file is
    // then as it was and the temporary file is gone.
    bool Commit();
    // Drops the temporary file; the target stays as it was. Nothing once committed.
    void Discard();

    bool IsOpen() const { return FFd >= 0; }
    bool Failed() const { return FError != 0; }
    // errno of the first failure (0 when none); EINVAL for a target that is not a regular file.
    int Error() const { return FError; }
    // Names the file (or the folder) and gives the system's reason; empty when nothing failed.
    QString ErrorMessage() const;
    // The system's reason alone (as strerror), for messages that name the file themselves.
    QString Reason() const;
    // The file the content lands in: the target, or the end of its chain of links.
    const std::string& ResolvedPath() const { return FResolved; }
    const std::string& Target() const { return FTarget; }

  private:
    enum class TFailure { None, File, Folder, NotRegular, PlantedLink, FolderSync };

    bool Resolve();
    bool CreateTemp();
    bool Flush();
    bool Fail(TFailure kind, int error, const std::string& where);
    void RemoveTemp();

    std::string FTarget;
    std::string FResolved;
    std::string FTempPath;
    std::string FBuffer;
    int FFd = -1;
    int FSlot = -1;
    int FError = 0;
    TFailure FFailure = TFailure::None;
    std::string FWhere;
    mode_t FKind = 0;
    struct stat FOld {};
    bool FCommitted = false;
};

// Replaces the content of target (raw bytes) with bytes. False with *message (when given)
// naming the file and the reason.
bool ReplaceFileContents(const std::string& target, std::string_view bytes, QString* message);

} // namespace qm
