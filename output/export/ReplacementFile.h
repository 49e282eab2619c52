// The file an export writes whole beside its target and renames over it when complete (so a
// failed or cancelled export keeps the earlier file). It takes the earlier file's mode, owner
// and group before anything is written, so replacing a private file keeps it private.
#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <QString>

#include <memory>

namespace qm {

// The opened file, or null with the system's message in error.
std::unique_ptr<QSaveFile> OpenReplacementFile(const QString& fileName, QIODevice::OpenMode mode,
                                               QString& error);

} // namespace qm
