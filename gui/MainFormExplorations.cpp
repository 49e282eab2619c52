// The main window's explorations: manual and favourite explorations, saving them to a file,
// loading saved scans and closing them again.
#include "gui/MainForm.h"

namespace qm {

bool TMainForm::RunExplorationCommand(MainActionId) {
    return false;
}

} // namespace qm
