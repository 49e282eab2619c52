#include "gui/main/ToolWindows.h"

#include "core/ui/ShellUtilUi.h"
#include "gui/dialogs/CalculateHashForm.h"
#include "gui/dialogs/DuplicatesSelectForm.h"
#include "gui/search/SearchForm.h"
#include "output/ui/CompressForm.h"

#include <QDialog>
#include <QPointer>

namespace qm {

namespace {

int RunListerWindow(QWidget* owner, const TListerHost& host, const TListerRun& run) {
    // A guarded pointer: the lister may be deleted by its owner's closing while it runs.
    QPointer<TFileListerForm> lister = new TFileListerForm(owner);
    lister->SetHost(host);
    const int result =
        lister->Execute(run.Item, run.Root, run.Mode, nullptr, {}, false, run.SearchForm, false);
    delete lister.data();
    return result;
}

bool AskSearchWithDialog(TSearchForm& dialog, TItem* item, int32_t mode, const QString& path) {
    TShellUtilUi::CenterForm(&dialog, dialog.parentWidget());
    dialog.SetupMode(item, mode, path);
    return dialog.exec() == QDialog::Accepted;
}

int32_t AskCriteriaWithDialog(QWidget* owner, const QString& path, bool hideContent) {
    TDuplicatesSelectForm dialog(owner);
    TShellUtilUi::CenterForm(&dialog, owner);
    return dialog.Execute(path, hideContent) == QDialog::Accepted ? dialog.Criteria() : 0;
}

int32_t CalculateWithDialog(QWidget* owner, const std::vector<TItem*>& items) {
    TCalculateHashForm dialog(owner);
    TShellUtilUi::CenterForm(&dialog, owner);
    return dialog.Execute(items) == 1 ? dialog.SelectedTypes() : 0;
}

int CompressWithDialog(QWidget* owner, const std::vector<TItem*>& items) {
    TCompressForm dialog(owner);
    TShellUtilUi::CenterForm(&dialog, owner);
    return dialog.Execute(items);
}

} // namespace

TToolWindows::TToolWindows()
    : RunLister(RunListerWindow), AskSearch(AskSearchWithDialog), AskDuplicateCriteria(AskCriteriaWithDialog),
      CalculateChecksums(CalculateWithDialog), ExportData(RunExportDialog), CompressItems(CompressWithDialog),
      PrintData(RunPrintDialog) {}

} // namespace qm
