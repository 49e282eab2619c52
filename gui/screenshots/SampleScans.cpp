/*
 * Makes the file's parent folders, then sets its size by resize; if the file cannot be opened,
 * nothing happens and no error is reported.
 */
#include "gui/screenshots/SampleScans.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qm {

void WriteSized(const QString& path, qint64 size) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.resize(size);
}

} // namespace qm
