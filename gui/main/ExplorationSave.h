// The main window's save of explorations to a saved-scan file: what to save (everything or
// the selection), the file name, the progress window and the messages. It works on the tree's
// root item and the items the window names; the dialogs, the progress window and the message
// box are values that tests replace. The save marks it sets are cleared before it returns.
#pragma once

#include "core/ui/MessageAsk.h"
#include "core/ui/ProgressRun.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace qm {

class TItem;
class TRootTopItem;

// How a save ended.
enum class TSaveOutcome {
    NothingToSave, // no file was marked; the user was told
    NoFileChosen,  // the file dialog was cancelled
    SavedAll,      // the root itself was marked: everything explored is in the file
    SavedPart,     // a selection is in the file
    Cancelled,     // the user stopped it; an earlier file of that name is unchanged
    Failed,        // an error; an earlier file of that name is unchanged
};

class TExplorationSave {
  public:
    TExplorationSave(TRootTopItem* root, QWidget* owner);

    // Asks what to save ("Save Exploration" dialog; the selection preselected when
    // selectedFirst) and saves it. selection: the list's selected folders when the list has
    // the focus and only folders are selected, else the tree's selected item. Returns the
    // dialog's result (TSaveForm::ResultSave or ResultCancel).
    int SaveExploration(bool selectedFirst, const std::vector<TItem*>& selection);
    // Saves only these items.
    TSaveOutcome SaveSelection(const std::vector<TItem*>& selection);
    // Saves everything below the root.
    TSaveOutcome SaveAll();
    // Saves what is marked: asks for the file name (and whether to replace a file of that
    // name) and writes it in the progress window.
    TSaveOutcome SaveMarkedItems();

    // The last outcome of a save this object ran (NoFileChosen before any).
    TSaveOutcome LastOutcome() const { return FLastOutcome; }

    // What the chain asks through; tests replace them.
    TAskMessage Ask = AskThroughSkinForm;
    TProgressRunner RunProgress = RunInProgressForm;
    // The save dialog: the chosen file name, or empty when the user cancelled.
    std::function<QString(QWidget* owner)> AskFileName;
    // The "Save Exploration" choice: TSaveForm's result; selectedOnly receives the choice.
    std::function<int(QWidget* owner, bool selectedFirst, const QString& selectionText, bool& selectedOnly)>
        ChooseWhat;

  private:
    bool MayReplace(const QString& fileName);
    TSaveOutcome WriteFile(const QString& fileName, int64_t files);
    void ShowFailure(TSaveOutcome outcome);

    TRootTopItem* FRoot;
    QWidget* FOwner;
    TSaveOutcome FLastOutcome = TSaveOutcome::NoFileChosen;
    QString FLastError; // the file and the reason of the last failed write
};

// The text that names the selection in the "Save Exploration" dialog: the number of items
// when there are several ("%s items selected"), else the one item's full path.
QString SelectionCaption(const std::vector<TItem*>& selection);

// The program's save dialog: title "Save", saved-scan files; replacing a file is asked about
// by the save chain.
QString AskSaveFileNameWithDialog(QWidget* owner);
// The "Save Exploration" dialog, centred over owner.
int ChooseWithSaveForm(QWidget* owner, bool selectedFirst, const QString& selectionText, bool& selectedOnly);

} // namespace qm
