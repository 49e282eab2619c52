/*
 * Fills each ask hook with its default, dialog-based function; the path dialog is wrapped in a
 * lambda that runs TManualScanForm's Execute with the favourite flag.
 */
#include "gui/ExplorationAsks.h"

#include "gui/ExplorationLoad.h"
#include "gui/ExplorationSave.h"
#include "gui/ManualScanForm.h"

namespace qm {

TExplorationAsks::TExplorationAsks()
    : Ask(AskThroughSkinForm), RunProgress(RunInProgressForm),
      PathDialog([](TManualScanForm& dialog, bool favourite) { return dialog.Execute(favourite); }),
      ChooseWhatToSave(ChooseWithSaveForm), SaveFileName(AskSaveFileNameWithDialog),
      LoadFileNames(AskLoadFileNamesWithDialog) {}

} // namespace qm
