#include "core/items/MimeTypeName.h"

#include "core/language/KZRWLang.h"

#include <QHash>
#include <QMimeDatabase>

#include <mutex>

namespace qm {

ExtensionType TypeOfExtension(const QString& extension) {
    static std::mutex guard;
    static QHash<QString, ExtensionType> cache;

    const QString key = extension.toLower();
    const std::lock_guard lock(guard);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) return *found;

    // A made-up name, so the file need not exist and no content is ever read.
    const QString probe = key.isEmpty() ? QStringLiteral("foo") : QStringLiteral("foo.") + key;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(probe, QMimeDatabase::MatchExtension);
    ExtensionType result;
    result.mimeName = type.name();
    // The generic binary type describes nothing about the file: no type name.
    if (type.isValid() && !type.isDefault()) result.typeName = type.comment();
    cache.insert(key, result);
    return result;
}

QString TypeNameForExtension(const QString& extension) {
    return TypeOfExtension(extension).typeName;
}

QString LinkTypeName() {
    const QMimeType link = QMimeDatabase().mimeTypeForName(QStringLiteral("inode/symlink"));
    if (link.isValid() && !link.comment().isEmpty()) return link.comment();
    return Translate(QStringLiteral("Symbolic link"));
}

} // namespace qm
