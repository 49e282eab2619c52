/*
 * Supplies the real implementations behind TToolWindows: each helper opens one program window,
 * centred on its owner where it is a dialog, and turns its outcome into the value the member's
 * contract gives. The constructor binds the helpers, and tests can replace any of them.
 */
#include "gui/main/ToolWindows.h"

#include "core/settings/Edition.h"
#include "core/shell/ShellUtil.h"
#include "core/ui/MessageAsk.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/ShellUtilUi.h"
#include "gui/dialogs/CalculateHashForm.h"
#include "gui/dialogs/DuplicatesSelectForm.h"
#include "gui/options/OptionsForm.h"
#include "gui/search/SearchForm.h"
#include "gui/tools/analyzer/AnalyzerForm.h"
#include "output/ui/CompressForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>

namespace qm {

namespace {

int RunListerWindow(QWidget* owner, const TListerHost& host, const TListerRun& run) {
    // A guarded pointer: the lister may be deleted by its owner's closing while it runs.
    QPointer<TFileListerForm> lister = new TFileListerForm(owner);
    lister->SetHost(host);
    const int result =
        lister->Execute(run.Item, run.Root, run.Mode, nullptr, {}, run.Modeless, run.SearchForm, false);
    // A modal lister is freed here after Execute returns; if it was already destroyed, the guarded
    // pointer yields null and the delete does nothing. A modeless one is left running.
    if (!run.Modeless) delete lister.data();
    return result;
}

bool AskSearchWithDialog(TSearchForm& dialog, TItem* item, int32_t mode, const QString& path) {
    TShellUtilUi::CenterForm(&dialog, dialog.parentWidget());
    dialog.SetupMode(item, mode, path);
    // Any outcome other than Accepted, including closing the window, counts as a refusal.
    return dialog.exec() == QDialog::Accepted;
}

int32_t AskCriteriaWithDialog(QWidget* owner, const QString& path, bool hideContent) {
    TDuplicatesSelectForm dialog(owner);
    TShellUtilUi::CenterForm(&dialog, owner);
    // The criteria are read only after an accepted dialog; a cancel gives 0, the empty mask.
    return dialog.Execute(path, hideContent) == QDialog::Accepted ? dialog.Criteria() : 0;
}

int32_t CalculateWithDialog(QWidget* owner, const std::vector<TItem*>& items) {
    TCalculateHashForm dialog(owner);
    TShellUtilUi::CenterForm(&dialog, owner);
    // Only the result 1 reports the chosen checksum kinds; any other result gives 0.
    return dialog.Execute(items) == 1 ? dialog.SelectedTypes() : 0;
}

int CompressWithDialog(QWidget* owner, const std::vector<TItem*>& items) {
    TCompressForm dialog(owner);
    TShellUtilUi::CenterForm(&dialog, owner);
    return dialog.Execute(items);
}

int RunAnalyzerWindow(QWidget* owner, const TListerHost& host, TItem* item, TItem* root,
                      const SharedSearchForm& searchForm) {
    QPointer<TAnalyzerForm> analyzer = new TAnalyzerForm(owner);
    analyzer->SetHost(host);
    // Only the viewer edition runs the analyzer modeless, so the same check decides both the
    // Execute mode and whether it is freed here.
    const bool modeless = IsViewerEdition();
    const int result = analyzer->Execute(item, root, modeless, searchForm, false);
    if (!modeless) delete analyzer.data(); // a modeless one is deleted when it closes
    return result;
}

int EditOptionsWithDialog(QWidget* owner, TOptionsValues& values) {
    TOptionsForm dialog(owner);
    TShellUtilUi::CenterForm(&dialog, owner);
    dialog.SetValues(values);
    const int result = dialog.Execute();
    // The caller's values are replaced only on result 1, so a cancelled dialog leaves them as they
    // were.
    if (result == 1) values = dialog.Values();
    return result;
}

// The program ends only once the helper that starts it again runs.
void RestartWithHelper(QWidget* owner) {
    QString error;
    const bool started = TShellUtil::RestartApplication(
        [owner] {
            // The quit runs inside the restart callback, after the helper has started; if the main
            // window refuses to close, the program keeps running. A null owner quits directly.
            if (!owner || owner->close()) QCoreApplication::quit();
        },
        error);
    // When the helper cannot start, nothing closes, and the error text is shown in an error
    // message box with an OK button.
    if (!started) AskThroughSkinForm(error, QString(), MsgKind::Error, MsgButton::OK);
}

} // namespace

// The export and print members take the dialog runners from their own output headers, and
// CompareFiles keeps its default construction.
TToolWindows::TToolWindows()
    : RunLister(RunListerWindow), AskSearch(AskSearchWithDialog), AskDuplicateCriteria(AskCriteriaWithDialog),
      CalculateChecksums(CalculateWithDialog), ExportData(RunExportDialog), CompressItems(CompressWithDialog),
      RunAnalyzer(RunAnalyzerWindow), EditOptions(EditOptionsWithDialog), RestartProgram(RestartWithHelper),
      PrintData(RunPrintDialog) {}

} // namespace qm
