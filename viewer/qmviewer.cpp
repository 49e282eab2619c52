// qmviewer: the viewer edition of the main window program. It names itself before anything is
// built, so every window, setting key and printed footer is the viewer's; then it runs the main
// program's own routine. Its installation run ("/INSTALL") copies the viewer's own older
// settings; any other command line goes to the main window, which opens a single saved scan
// from it and ignores every switch.
#include "core/settings/Edition.h"
#include "gui/app/MainProgram.h"
#include "platform/writes/InterruptCleanup.h"

#include <clocale>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    // Ctrl+C, a closed terminal or a kill during a save leaves no temporary file behind.
    qm::InstallInterruptCleanup();
    qm::SetProductName(QString::fromLatin1(qm::kProductViewer));
    qm::SetProgramTitle(QString::fromLatin1(qm::kTitleViewer));
    return qm::RunWindowProgram(argc, argv);
}
