/*
 * Runs the compare command as three replaceable steps: ask for two files, load them into one root,
 * and show it. The command stops quietly when the dialog is cancelled or the load returns nothing.
 */
#include "gui/tools/compare/CompareCommand.h"

#include "core/ui/ShellUtilUi.h"
#include "gui/tools/compare/CompareForm.h"
#include "gui/tools/compare/CompareSelectForm.h"

namespace qm {

namespace {

bool AskFilesWithDialog(QWidget* owner, QString& file1, QString& file2) {
    TCompareSelectForm dialog(owner);
    TShellUtilUi::CenterForm(&dialog, owner);
    // A cancelled dialog returns false and leaves both names untouched.
    if (!dialog.Execute()) return false;
    file1 = dialog.GetFileName1();
    file2 = dialog.GetFileName2();
    return true;
}

// The window takes ownership of the root and runs until it closes, so this returns only
// afterwards.
void ShowCompareWindow(QWidget* owner, std::unique_ptr<TCompareRootItem> root) {
    TCompareForm window(owner);
    TShellUtilUi::CenterForm(&window, owner);
    window.Execute(std::move(root));
}

} // namespace

TCompareCommand::TCompareCommand() : AskFiles(AskFilesWithDialog), ShowWindow(ShowCompareWindow) {}

void TCompareCommand::Run(QWidget* owner) const {
    QString file1;
    QString file2;
    if (!AskFiles(owner, file1, file2)) return;
    std::unique_ptr<TCompareRootItem> root = Load.Load(owner, file1, file2);
    // A null root means the load failed, so no window is shown.
    if (root) ShowWindow(owner, std::move(root));
}

} // namespace qm
