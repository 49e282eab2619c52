// Appending to an existing file in place (a text export added to an earlier one). The file is
// found by the same walk as a replacement's, with the same refusals, and opened for appending
// (O_APPEND) as `>>` opens it: every write lands at the end the file has then, so lines another
// program appends meanwhile are kept, and an append-only file takes it. It is locked against our
// other writers while appended to. A failure, a cancel or an interrupt takes back this run's bytes
// (so no run leaves half a report behind) only while the file holds nothing else new: a file that
// grew by more than this run wrote, or that cannot be cut back (append-only), is left as it is.
#pragma once

#include "platform/writes/WriteFailure.h"

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

class TFileAppend {
  public:
    enum class TOpen { Opened, NoFile, Failed };

    // target: the path the user named, as raw file-system bytes.
    explicit TFileAppend(std::string target);
    // Takes this run's bytes back, as Abandon does, unless Commit succeeded.
    ~TFileAppend();
    TFileAppend(const TFileAppend&) = delete;
    TFileAppend& operator=(const TFileAppend&) = delete;

    // Opens the regular file at the end of the target's links for appending: NoFile when
    // nothing is there yet (the caller creates the file), Failed with Reason() when the target
    // is refused (not a regular file, a link loop or a planted link, a file the user may not
    // write, another user's file in a shared folder, a file locked by another program or by
    // another of our writers).
    TOpen Open();
    // Appends all bytes; false with Reason() when the system refused them.
    bool Write(std::string_view bytes);
    // Makes the appended bytes durable and closes the file; false with Reason().
    bool Commit();
    // Cuts the file back to its old length when nothing but this run's bytes were added, and
    // closes it; nothing once committed.
    void Abandon();

    // The reason alone, for messages that name the file themselves; the file (or the folder
    // or link that failed) and the reason together.
    QString Reason() const;
    QString ErrorMessage() const;

  private:
    bool Fail(int error) { return FFailure.Set(TWriteFailure::TKind::File, error, FTarget); }
    void Close();

    std::string FTarget;
    int FFd = -1;
    off_t FOldLength = 0;
    off_t FAppended = 0; // bytes this run wrote
    int FSlot = -1;
    TWriteFailure FFailure;
};

} // namespace qm
