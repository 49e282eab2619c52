// qmviewer: the viewer edition of the main window program. It names itself before anything is
// built, so every window, setting key and printed footer is the viewer's; then it runs the main
// program's own routine. Apart from the installation run ("/INSTALL", which copies the viewer's
// own older settings and needs no display), the viewer takes no switches: the process-wide
// objects are built as for a plain start, and the command line goes to the main window only,
// which opens a single saved scan from it.
#include "core/settings/Edition.h"
#include "core/settings/Install.h"
#include "core/startup/ProgramArguments.h"
#include "core/ui/GuiApplication.h"
#include "gui/app/MainProgram.h"
#include "gui/app/ProgramStartup.h"

#include <clocale>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    qm::SetProductName(QString::fromLatin1(qm::kProductViewer));
    qm::SetProgramTitle(QString::fromLatin1(qm::kTitleViewer));
    const QStringList parameters = qm::ProgramArguments(argc, argv).mid(1);
    if (qm::IsInstallCommand(parameters)) {
        qm::TProgramSingletons singletons(parameters);
        return qm::RunInstallSteps(qm::RunningProgramPath());
    }
    qm::TGuiApplication application(argc, argv);
    qm::TGuiApplication::setApplicationName(qm::ProgramTitle());
    qm::TProgramSingletons singletons{QStringList()};
    return qm::RunMainProgram(application, parameters);
}
