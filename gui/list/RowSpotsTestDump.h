// A hook for the program checks: when QM_TEST_ROW_SPOTS names a folder, a tree or list view
// that paints replaces the file of its name there with where its visible rows are on the
// screen, so a script can press, drag and drop on them as a user would. One line per row,
// fields separated by tabs: the first column's text, then the global x and y of its centre.
#pragma once

#include <QString>

class QTreeView;

namespace qm {

void WriteRowSpotsIfAsked(const QTreeView& view, const QString& name);

} // namespace qm
