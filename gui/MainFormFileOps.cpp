// The main window's file operations on tree nodes and list rows: popup menus, delete, rename,
// properties, copying names, the clipboard and drag and drop.
#include "gui/MainForm.h"

namespace qm {

bool TMainForm::RunFileCommand(MainActionId) {
    return false;
}

void TMainForm::TreeViewDeletePressed(const QModelIndex&, bool) {}

} // namespace qm
