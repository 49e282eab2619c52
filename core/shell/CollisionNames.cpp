/*
 * CollisionName builds the candidate name for each attempt. CreateUnderFreeName asks `create` for
 * each candidate in turn and stops at the first answer other than EEXIST.
 */
#include "core/shell/CollisionNames.h"

#include <cerrno>
#include <climits>

namespace qm {

namespace {

// Cuts `text` to at most `length` bytes without splitting a UTF-8 sequence.
QByteArray CutAtCharacter(const QByteArray& text, qsizetype length) {
    if (text.size() <= length) return text;
    qsizetype end = std::max<qsizetype>(length, 0);
    // Continuation bytes have the form 10xxxxxx, so stepping back over them lands the cut at the
    // start of a character. `end` is below size here, so text[end] exists.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.left(end);
}

} // namespace

QByteArray CollisionName(const QByteArray& name, int attempt, bool isFolder) {
    if (attempt <= 1) return name;
    const qsizetype dot = isFolder ? -1 : name.lastIndexOf('.');
    // dot > 0 leaves ".profile" without an extension, and a trailing dot does not count. Example:
    // "a.txt", attempt 3 gives "a (3).txt".
    const bool hasExtension = dot > 0 && dot < name.size() - 1;
    const QByteArray stem = hasExtension ? name.left(dot) : name;
    const QByteArray extension = hasExtension ? name.mid(dot) : QByteArray();
    const QByteArray number = " (" + QByteArray::number(attempt) + ")";
    // If the number and extension fill the limit, room is zero or negative and the stem is cut to
    // nothing.
    const qsizetype room = NAME_MAX - number.size() - extension.size();
    return CutAtCharacter(stem, room) + number + extension;
}

int CreateUnderFreeName(const QByteArray& name, bool isFolder, const std::function<int(const QByteArray&)>& create,
                        QByteArray& chosen) {
    int result = EEXIST;
    // After the limit, EEXIST is returned with the last name tried.
    for (int attempt = 1; attempt <= kMaxCollisionAttempts && result == EEXIST; ++attempt) {
        chosen = CollisionName(name, attempt, isFolder);
        result = create(chosen);
    }
    return result;
}

} // namespace qm
