/*
 * Fills each ask with the program's dialog-backed default. PathDialog simply returns the form's
 * Execute result for the manual or favourite mode.
 */
#include "gui/main/ExplorationAsks.h"

#include "core/ui/ExplorationLoad.h"
#include "gui/main/ExplorationSave.h"
#include "gui/dialogs/ManualScanForm.h"

namespace qm {

TExplorationAsks::TExplorationAsks()
    : Ask(AskThroughSkinForm), RunProgress(RunInProgressForm),
      PathDialog([](TManualScanForm& dialog, bool favourite) { return dialog.Execute(favourite); }),
      ChooseWhatToSave(ChooseWithSaveForm), SaveFileName(AskSaveFileNameWithDialog),
      LoadFileNames(AskLoadFileNamesWithDialog) {}

} // namespace qm
