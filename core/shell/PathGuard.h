// The paths no file operation may delete, trash, move or rename away, whoever asks: the root
// folder, mount roots, the home folders (see ProtectedHomes) and the folders above them, and paths that are empty,
// relative or hold "." or ".." steps (they may name any of the others).
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <sys/types.h>
#include <vector>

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

// A user's home folder from the password database; empty when the user is unknown.
QByteArray HomeOfUser(uid_t uid);

// The home folders the guard keeps: $HOME and the running user's; when the program runs as
// root on behalf of another user (pkexec or sudo, whose HOME is root's), that user's
// (PKEXEC_UID, SUDO_UID); and /home, which holds the users' homes.
std::vector<QByteArray> ProtectedHomes(uid_t uid, const std::function<QByteArray(uid_t)>& homeOf);

// The reason in words, for messages.
QString RefusalText(PathRefusal refusal);

// The tidy path starts at the root and has no "." or ".." steps and no NUL.
bool IsPlainAbsolutePath(const QByteArray& tidy);

// The path without trailing '/' and with runs of '/' made one; "/" stays "/".
QByteArray TidyPath(const QByteArray& path);

} // namespace qm
