// Type names of files for lists and the type table: the MIME database's description,
// looked up once per extension and kept for the life of the process.
#pragma once

#include <QString>

namespace qm {

struct ExtensionType {
    QString mimeName; // e.g. "text/plain"; the generic binary type when nothing is known
    QString typeName; // the database's description; empty when nothing specific is known
};

// What the MIME database says of files with this extension (without the dot, any case),
// judged by the name alone so no file need exist. Cached per lower-cased extension;
// thread-safe.
ExtensionType TypeOfExtension(const QString& extension);

// TypeOfExtension(extension).typeName: empty means "no type name", so callers apply their
// own fallback.
QString TypeNameForExtension(const QString& extension);

// The type name of a symbolic link: the MIME database's description of links, or "Symbolic
// link" when it has none.
QString LinkTypeName();

} // namespace qm
