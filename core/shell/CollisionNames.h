// Free names for copies and moves that must not replace anything: "name.ext", then
// "name (2).ext", "name (3).ext"... Creation itself decides what is free (O_EXCL, mkdirat,
// symlinkat, renameat2 without replace), so no other program can slip in between.
#pragma once

#include <QByteArray>

#include <functional>

namespace qm {

// The name for the given attempt (1 = the name itself). Folders keep dots in their names;
// files get the number before their extension. A result longer than a file name may be is
// shortened in the stem, never inside a UTF-8 sequence.
QByteArray CollisionName(const QByteArray& name, int attempt, bool isFolder);

// Calls create(candidate) with the names of CollisionName until it returns something other
// than EEXIST (errno values; 0 is success), at most kMaxCollisionAttempts times. `chosen`
// receives the last name tried. Returns create's last answer.
inline constexpr int kMaxCollisionAttempts = 10000;
int CreateUnderFreeName(const QByteArray& name, bool isFolder, const std::function<int(const QByteArray&)>& create,
                        QByteArray& chosen);

} // namespace qm
