// The paths no file operation may delete, trash, move or rename away, whoever asks: the root
// folder, mount roots, the home folder and the folders above it, and paths that are empty,
// relative or hold "." or ".." steps (they may name any of the others).
#pragma once

#include <QByteArray>
#include <QString>

namespace qm {

enum class PathRefusal {
    None,
    Empty,
    NotAbsolute, // relative, or with "." or ".." steps
    Root,
    MountRoot,
    Home, // the home folder or a folder that holds it
};

// Why the path may not be taken away; None when it may. A trailing '/' is allowed.
PathRefusal CheckRemovablePath(const QByteArray& path);

// The reason in words, for messages.
QString RefusalText(PathRefusal refusal);

// The tidy path starts at the root and has no "." or ".." steps and no NUL.
bool IsPlainAbsolutePath(const QByteArray& tidy);

// The path without trailing '/' and with runs of '/' made one; "/" stays "/".
QByteArray TidyPath(const QByteArray& path);

} // namespace qm
