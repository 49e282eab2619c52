// quarrymapperpro: the main window program. It names its edition, then runs the window
// program's routine.
#include "core/settings/Edition.h"
#include "gui/app/MainProgram.h"
#include "platform/writes/InterruptCleanup.h"

#include <clocale>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    // Ctrl+C, a closed terminal or a kill during a save leaves no temporary file behind.
    qm::InstallInterruptCleanup();
    qm::SetProductName(QString::fromLatin1(qm::kProductPro));
    return qm::RunWindowProgram(argc, argv);
}
