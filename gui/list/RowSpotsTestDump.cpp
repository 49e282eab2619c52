/*
 * When QM_TEST_ROW_SPOTS names a folder, walks the visible rows from the top-left of the viewport
 * downwards. Each row writes its first-column text and the global position of that cell's centre
 * as one tab-separated line, and the lines together replace the named file.
 */
#include "gui/list/RowSpotsTestDump.h"

#include "platform/writes/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QTreeView>

namespace qm {

void WriteRowSpotsIfAsked(const QTreeView& view, const QString& name) {
    // The variable is read only once per process; later changes to it are not seen.
    static const QString folder = qEnvironmentVariable("QM_TEST_ROW_SPOTS");
    if (folder.isEmpty() || !view.model()) return;
    QByteArray text;
    const QWidget* viewport = view.viewport();
    for (QModelIndex row = view.indexAt(QPoint(1, 1)); row.isValid(); row = view.indexBelow(row)) {
        const QRect cell = view.visualRect(row.siblingAtColumn(0));
        // Rows continue below the viewport, so the walk stops at the first row that starts past
        // its bottom edge.
        if (cell.top() >= viewport->height()) break;
        const QPoint global = viewport->mapToGlobal(cell.center());
        text += row.siblingAtColumn(0).data().toString().toUtf8() + '\t' + QByteArray::number(global.x()) +
                '\t' + QByteArray::number(global.y()) + '\n';
    }
    // Replaced whole, so a reader never sees half of it.
    ReplaceFileContents(QFile::encodeName(QDir(folder).filePath(name)).toStdString(), text.toStdString(),
                        nullptr);
}

} // namespace qm
