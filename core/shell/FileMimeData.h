// The data files travel in between programs, on the clipboard and in drags: "text/uri-list"
// with every path, the cut-or-copy marks the desktop file managers read
// ("x-special/gnome-copied-files" and "application/x-kde-cutselection") while the files sit
// on the clipboard, and the paths as plain text for programs that take text only.
#pragma once

#include <QByteArrayList>

#include <memory>

class QMimeData;

namespace qm {

// What the giver wants done with the files: nothing said (a drag), copy or move (cut).
enum class FileHandover { Unsaid, Copy, Move };

inline const char* const kUriListMime = "text/uri-list";
inline const char* const kGnomeCopiedFilesMime = "x-special/gnome-copied-files";
inline const char* const kKdeCutSelectionMime = "application/x-kde-cutselection";

// The data for the paths. Unsaid (a drag) carries no cut-or-copy mark.
std::unique_ptr<QMimeData> MakeFileMimeData(const QByteArrayList& paths, FileHandover handover);

struct ReceivedFiles {
    QByteArrayList paths;                         // local paths, whole, in order
    FileHandover handover = FileHandover::Unsaid; // from the cut-or-copy marks
    int rejected = 0;                             // URIs that were not local files
};

// The local files the data offers ("text/uri-list", else the GNOME list) and what the giver
// wants done with them.
ReceivedFiles ReadFileMimeData(const QMimeData& data);

// The data offers a file list at all (without reading it).
bool OffersFiles(const QMimeData& data);

} // namespace qm
