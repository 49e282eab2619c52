/*
 * Builds and reads the data that carries file paths on the clipboard and in drags.
 * MakeFileMimeData always writes the URI list and the plain text, and adds the GNOME list, plus
 * the KDE mark for a cut, only when a handover is said. ReadFileMimeData takes the handover from
 * the GNOME mark first, then the KDE mark, and the paths from the URI list, falling back to the
 * GNOME lines.
 */
#include "core/shell/FileMimeData.h"

#include "core/shell/FileUris.h"

#include <QMimeData>
#include <QString>

namespace qm {

std::unique_ptr<QMimeData> MakeFileMimeData(const QByteArrayList& paths, FileHandover handover) {
    auto data = std::make_unique<QMimeData>();
    data->setData(kUriListMime, UriListOfPaths(paths));
    if (handover != FileHandover::Unsaid) {
        // The first line is "cut" or "copy", then each path's URI on a line of its own.
        QByteArray gnome = handover == FileHandover::Move ? "cut" : "copy";
        for (const QByteArray& path : paths)
            gnome += '\n' + FileUriOfPath(path);
        data->setData(kGnomeCopiedFilesMime, gnome);
        if (handover == FileHandover::Move) data->setData(kKdeCutSelectionMime, "1");
    }
    // Text is for people: names that are not UTF-8 show with replacement characters here,
    // while the URI list keeps their bytes.
    QStringList lines;
    for (const QByteArray& path : paths)
        lines.append(QString::fromUtf8(path));
    data->setText(lines.join(QLatin1Char('\n')));
    return data;
}

ReceivedFiles ReadFileMimeData(const QMimeData& data) {
    ReceivedFiles files;
    QByteArrayList gnome;
    if (data.hasFormat(kGnomeCopiedFilesMime)) {
        gnome = data.data(kGnomeCopiedFilesMime).split('\n');
        for (QByteArray& line : gnome)
            if (line.endsWith('\r')) line.chop(1);
        // Only an exact "cut" or "copy" sets the handover; any other first line leaves it Unsaid.
        const QByteArray mark = gnome.isEmpty() ? QByteArray() : gnome.takeFirst();
        if (mark == "cut") files.handover = FileHandover::Move;
        if (mark == "copy") files.handover = FileHandover::Copy;
        // Empty lines, such as one left by a trailing newline, are not paths.
        gnome.removeAll(QByteArray());
    }
    if (files.handover == FileHandover::Unsaid && data.hasFormat(kKdeCutSelectionMime))
        files.handover = data.data(kKdeCutSelectionMime).startsWith('1') ? FileHandover::Move : FileHandover::Copy;
    // The GNOME lines serve as the URIs only when there is no URI list.
    const QByteArrayList uris = data.hasFormat(kUriListMime) ? UriListLines(data.data(kUriListMime)) : gnome;
    files.paths = PathsOfUris(uris, &files.rejected);
    return files;
}

bool OffersFiles(const QMimeData& data) {
    return data.hasFormat(kUriListMime) || data.hasFormat(kGnomeCopiedFilesMime);
}

} // namespace qm
