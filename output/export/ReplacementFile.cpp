/*
 * Opens a QSaveFile for the target, returning null with its error text on failure, and calls
 * TakeModeOf with the open handle and target path before returning.
 */
#include "output/export/ReplacementFile.h"

#include "platform/TempFileBeside.h"

#include <QFile>

namespace qm {

std::unique_ptr<QSaveFile> OpenReplacementFile(const QString& fileName, QIODevice::OpenMode mode,
                                               QString& error) {
    auto file = std::make_unique<QSaveFile>(fileName);
    if (!file->open(mode)) {
        error = file->errorString();
        return nullptr;
    }
    TakeModeOf(file->handle(), QFile::encodeName(fileName).toStdString());
    return file;
}

} // namespace qm
