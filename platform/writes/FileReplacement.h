// The one way this product replaces a file: the new content goes to a temporary file beside
// the file a write to the target lands in, and takes that file's name only once every byte is
// on the disk. Until Commit the old file stays byte-identical; any failure removes the
// temporary file. Symbolic links stay links (the file at the end of the chain is replaced),
// and anything that is not a regular file (FIFO, socket, device, folder) is never touched.
#pragma once

#include "platform/writes/WriteFailure.h"
#include "platform/writes/WriteTarget.h"

#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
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

    // Follows the target's links and creates the temporary file beside the file they end at,
    // private to the writer while it is written (a new file's follows the umask). False with
    // ErrorMessage() when the target is refused (not a regular file, a link loop, a link
    // another user planted in a shared folder, a file the user may not write or, in a sticky
    // folder, not replace, a folder that is append-only) or the temporary file cannot be
    // created.
    bool Open();
    // Appends bytes; false once any write failed (the first failure is kept).
    bool Write(const char* data, size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    // Overwrites bytes already written at offset (a header whose sizes became known later).
    bool WriteAt(uint64_t offset, const char* data, size_t size);
    // Gives the file this mode instead of the old file's (a new file's instead of the umask's);
    // set-user-id and set-group-id are never given. Call before Open.
    void SetMode(mode_t mode) { FMode = mode & 0777; }
    // Writes what is buffered, syncs, gives the file the access of the file at the name as it
    // stands now (owner, group, mode, ACL and user attributes; see FileAccess.h), closes and
    // renames over that file. A FIFO, device, socket or folder that took the name meanwhile is
    // refused, as is another program's file that Open would have refused. False with
    // ErrorMessage() on any failure (of an earlier write, too); the old file is then as it was
    // and the temporary file is gone. The folder is synced as well as it can be: once the
    // rename succeeded, the file is saved.
    bool Commit();
    // Drops the temporary file; the target stays as it was. Nothing once committed.
    void Discard();

    bool IsOpen() const { return FFd >= 0; }
    // The temporary file's descriptor (open for reading and writing) while open, else -1: for
    // fstat, or for a writer that writes the whole file through it itself (then nothing goes
    // through Write). It stays the primitive's: Commit and Discard close it.
    int Descriptor() const { return FFd; }
    bool Failed() const { return FFailure.Failed(); }
    // errno of the first failure (0 when none); EINVAL for a target that is not a regular file.
    int Error() const { return FFailure.Error(); }
    // Names the file (or the folder) and gives the system's reason; empty when nothing failed.
    QString ErrorMessage() const;
    // The reason alone, for messages that name the file themselves: the system's text, or what
    // was refused (naming the folder or link when that is what failed).
    QString Reason() const;
    // A writer's own reason for a failed write through Descriptor(), with the note that the old
    // file is kept when there is one.
    QString WriterFailure(const QString& reason) const {
        return ReplacesAFile() ? WithOldFileKept(reason) : reason;
    }
    // After Open: whether a regular file is there to be replaced (false for a new file).
    bool ReplacesAFile() const { return FKind == S_IFREG; }
    // After Open, when ReplacesAFile: the file being replaced, as the walk found it.
    const struct stat& OldFile() const { return FPlace.Info; }
    // The file the content lands in, as a path: the target, or the end of its chain of links.
    const std::string& ResolvedPath() const { return FPlace.Path; }
    const std::string& Target() const { return FTarget; }

  private:
    using TFailure = TWriteFailure::TKind;

    bool Resolve();
    // Whether this process may replace file, the regular file at the target's name (it has
    // Fail()ed with the reason where not).
    bool MayReplace(const struct stat& file);
    bool CreateTemp();
    // Reads the file at the name again and gives the temporary file its access; false (failed)
    // where that file must not be replaced. A file that appeared at a new file's name is
    // treated as the file to replace.
    bool TakeAccessAtRename();
    // renameat over the file; a new file only where the name is still free. False with errno.
    bool RenameIntoPlace();
    std::optional<mode_t> OwnMode() const {
        return FMode != static_cast<mode_t>(-1) ? std::optional<mode_t>(FMode) : std::nullopt;
    }
    bool Flush();
    bool Fail(TFailure kind, int error, const std::string& where);
    void RemoveTemp();
    // The temporary file as a path, for the message when it cannot be removed.
    std::string TempPath() const;

    std::string FTarget;
    TWriteTarget FPlace;
    std::string FTempName;
    std::string FBuffer;
    int FFd = -1;
    int FSlot = -1;
    TWriteFailure FFailure;
    mode_t FKind = 0;
    mode_t FMode = static_cast<mode_t>(-1);
    bool FCommitted = false;
};

// Replaces the content of target (raw bytes) with bytes. False with *message (when given)
// naming the file and the reason. With mode, the file gets that mode instead of the old file's
// (or the umask's for a new one).
bool ReplaceFileContents(const std::string& target, std::string_view bytes, QString* message,
                         std::optional<mode_t> mode = std::nullopt);

} // namespace qm
