// quarrymapperpro: the main window program. Sets up the process-wide objects in their order;
// an installation run ("/INSTALL") does its steps and ends before anything needs a display.
#include "core/settings/Edition.h"
#include "core/settings/Install.h"
#include "core/startup/ProgramArguments.h"
#include "core/ui/GuiApplication.h"
#include "gui/app/MainProgram.h"
#include "gui/app/ProgramStartup.h"

#include <clocale>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    qm::SetProductName(QString::fromLatin1(qm::kProductPro));
    const QStringList parameters = qm::ProgramArguments(argc, argv).mid(1);
    if (qm::IsInstallCommand(parameters)) {
        qm::TProgramSingletons singletons(parameters);
        return qm::RunInstallSteps(qm::RunningProgramPath());
    }
    qm::TGuiApplication application(argc, argv);
    qm::TGuiApplication::setApplicationName(qm::ProgramTitle());
    qm::TProgramSingletons singletons(parameters);
    return qm::RunMainProgram(application, parameters);
}
