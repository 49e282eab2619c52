/*
 * Saves explorations to a saved-scan file. SaveExploration asks what to save and then marks either
 * the selected items or the root. SaveMarkedItems counts the marked files, asks for a file name
 * and whether to replace it, and writes inside the progress runner. The marks live on the items
 * below FRoot and are cleared after every attempt. FLastOutcome and FLastError carry the result
 * from WriteFile to ShowFailure.
 */
#include "gui/main/ExplorationSave.h"

#include "core/formatting/ConvertHelp.h"
#include "core/items/FolderItem.h"
#include "core/language/KZRWLang.h"
#include "core/scanning/ProgressManager.h"
#include "core/settings/Edition.h"
#include "core/topitems/TopItem.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/ShellUtilUi.h"
#include "gui/dialogs/SaveForm.h"

#include <QFileDialog>
#include <QFileInfo>

namespace qm {

namespace {

// The length given to ShortenPath for the file name shown in the replace question and the progress
// window.
constexpr int kShownPathLength = 55;

} // namespace

// An empty selection or a null first item gives an empty text. Nulls still count toward the
// number, so three entries give "3 items selected".
QString SelectionCaption(const std::vector<TItem*>& selection) {
    if (selection.size() > 1)
        return TranslateFormat(QStringLiteral("%s items selected"), {QString::number(selection.size())});
    return selection.empty() || !selection.front() ? QString() : selection.front()->GetFullPath();
}

QString AskSaveFileNameWithDialog(QWidget* owner) {
    QFileDialog dialog(owner, Translate(QStringLiteral("Save")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({Translate(QStringLiteral("Quarrymapper file (*.qmf)")),
                           Translate(QStringLiteral("All Files (*)"))});
    dialog.setDefaultSuffix(QStringLiteral("qmf"));
    // The save chain asks before replacing a file, whatever dialog named it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A cancel, or an accept with no file, gives an empty name, which SaveMarkedItems treats as
    // NoFileChosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().front();
}

int ChooseWithSaveForm(QWidget* owner, bool selectedFirst, const QString& selectionText, bool& selectedOnly) {
    TSaveForm form(owner);
    TShellUtilUi::CenterForm(&form, owner);
    // The viewer's tree holds only loaded scans: "everything" is all of them.
    const int result =
        form.Execute(IsViewerEdition() ? TSaveForm::ModeLoaded : 0, selectedFirst, selectionText);
    selectedOnly = form.SelectedOnly();
    return result;
}

TExplorationSave::TExplorationSave(TRootTopItem* root, QWidget* owner)
    : AskFileName(AskSaveFileNameWithDialog), ChooseWhat(ChooseWithSaveForm), FRoot(root), FOwner(owner) {}

// Any result other than ResultSave returns without touching the marks. The outcome of the save
// itself is kept in FLastOutcome rather than returned.
int TExplorationSave::SaveExploration(bool selectedFirst, const std::vector<TItem*>& selection) {
    bool selectedOnly = false;
    const int result = ChooseWhat(FOwner, selectedFirst, SelectionCaption(selection), selectedOnly);
    if (result != TSaveForm::ResultSave) return result;
    if (selectedOnly)
        SaveSelection(selection);
    else
        SaveAll();
    return result;
}

TSaveOutcome TExplorationSave::SaveSelection(const std::vector<TItem*>& selection) {
    // Earlier marks are cleared first so that only these items are saved. Null entries, the
    // placeholder row, are skipped.
    FRoot->ClearSaveMarks();
    for (TItem* item : selection)
        if (item) item->SetMarkedForSave(true);
    return SaveMarkedItems();
}

TSaveOutcome TExplorationSave::SaveAll() {
    // Marking the root is what WriteFile later reads to report SavedAll instead of SavedPart.
    FRoot->SetMarkedForSave(true);
    return SaveMarkedItems();
}

TSaveOutcome TExplorationSave::SaveMarkedItems() {
    const int64_t files = FRoot->GetMarkedFileCount();
    // With no marked files the user gets a warning and no file dialog is shown.
    if (files == 0) {
        Ask(Translate(QStringLiteral("Nothing to save (you need to explore first)")),
            Translate(QStringLiteral("Nothing to save")), MsgKind::Warning, MsgButton::OK);
        FLastOutcome = TSaveOutcome::NothingToSave;
    } else {
        const QString fileName = AskFileName(FOwner);
        // A name the user declines to replace counts as NoFileChosen, the same as a cancelled
        // dialog.
        FLastOutcome = fileName.isEmpty() || !MayReplace(fileName) ? TSaveOutcome::NoFileChosen
                                                                   : WriteFile(fileName, files);
    }
    // Every save starts from a new choice.
    FRoot->ClearSaveMarks();
    // Only Cancelled and Failed produce a message here; the other outcomes add nothing.
    ShowFailure(FLastOutcome);
    return FLastOutcome;
}

// A file (or a link) already named so is replaced only when the user says yes.
bool TExplorationSave::MayReplace(const QString& fileName) {
    const QFileInfo existing(fileName);
    // The isSymLink test also covers a dangling link, for which exists() is false because it
    // follows the link.
    if (!existing.exists() && !existing.isSymLink()) return true;
    return Ask(TranslateFormat(QStringLiteral("%s already exists.\\nDo you want to replace it?"),
                               {ShortenPath(fileName, kShownPathLength)}),
               Translate(QStringLiteral("Confirm Save")), MsgKind::Confirm,
               MsgButton::YesNo | MsgButton::DefaultNo) == MsgResult::Yes;
}

// The writer builds the file under a temporary name beside the target and renames it only
// when complete, so a cancel or an error leaves an earlier file of that name as it was.
TSaveOutcome TExplorationSave::WriteFile(const QString& fileName, int64_t files) {
    // Read before the work runs, while the marks are still set.
    const bool everything = FRoot->IsMarkedForSave();
    // Stays Cancelled when the runner never calls the work.
    TSaveOutcome outcome = TSaveOutcome::Cancelled; // when the window closes before the work runs
    const TProgressTexts texts{
        Translate(QStringLiteral("Saving file...")),
        TranslateFormat(QStringLiteral("Saving file %s..."), {ShortenPath(fileName, kShownPathLength)}),
        Translate(QStringLiteral("Please wait..."))};
    RunProgress(FOwner, texts, [&](IProgressWindow&) {
        // Without a ProgressManager no maximum is set, and a failed write counts as Failed rather
        // than Cancelled.
        if (ProgressManager) ProgressManager->SetMax(files);
        if (FRoot->SaveToFile(fileName))
            outcome = everything ? TSaveOutcome::SavedAll : TSaveOutcome::SavedPart;
        else
            outcome = ProgressManager && ProgressManager->IsCancelled() ? TSaveOutcome::Cancelled
                                                                        : TSaveOutcome::Failed;
    });
    // The error is cleared for every other outcome, so ShowFailure never shows the reason of an
    // older failure.
    FLastError = outcome == TSaveOutcome::Failed ? fileName + QStringLiteral(": ") + FRoot->LastSaveError()
                                                 : QString();
    return outcome;
}

// Reads FLastError, so it must follow the WriteFile that set it.
void TExplorationSave::ShowFailure(TSaveOutcome outcome) {
    if (outcome == TSaveOutcome::Cancelled)
        Ask(Translate(QStringLiteral("Operation cancelled. The file was not saved.")),
            Translate(QStringLiteral("Cancel")), MsgKind::Error, MsgButton::OK);
    else if (outcome == TSaveOutcome::Failed)
        Ask(Translate(QStringLiteral("An error has occurred while saving.")) + QLatin1Char('\n') + FLastError,
            Translate(QStringLiteral("Error")), MsgKind::Error, MsgButton::OK);
}

} // namespace qm
