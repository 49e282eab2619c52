/*
 * Builds the phrase saying why a path is not a regular file, naming its kind from the S_IFMT type
 * bits of a mode.
 */
#include "platform/FileKindReason.h"

#include <sys/stat.h>

namespace qm {

namespace {

QString KindOfFile(mode_t kind) {
    switch (kind) {
    case S_IFDIR:
        return QStringLiteral("a folder");
    case S_IFIFO:
        return QStringLiteral("a FIFO");
    case S_IFSOCK:
        return QStringLiteral("a socket");
    case S_IFCHR:
        return QStringLiteral("a character device");
    case S_IFBLK:
        return QStringLiteral("a block device");
    default:
        // Any other value gives this phrase, including S_IFLNK, S_IFREG and a whole st_mode that
        // was not masked.
        return QStringLiteral("a special file");
    }
}

} // namespace

QString NotRegularFileReason(mode_t kind) {
    return QStringLiteral("it is %1, not a regular file").arg(KindOfFile(kind));
}

} // namespace qm
