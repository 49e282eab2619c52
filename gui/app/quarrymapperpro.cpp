// quarrymapperpro: the main window program. Sets up the process-wide objects in their order;
// an installation run ("/INSTALL") does its steps and ends before anything needs a display.
#include "core/settings/Edition.h"
#include "core/settings/Install.h"
#include "core/ui/GuiApplication.h"
#include "gui/MainProgram.h"
#include "gui/ProgramStartup.h"

#include <QStringList>

#include <clocale>

namespace {

QStringList Parameters(int argc, char** argv) {
    QStringList parameters;
    for (int i = 1; i < argc; ++i)
        parameters << QString::fromLocal8Bit(argv[i]);
    return parameters;
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    qm::SetProductName(QString::fromLatin1(qm::kProductPro));
    const QStringList parameters = Parameters(argc, argv);
    if (qm::IsInstallCommand(parameters)) {
        qm::TProgramSingletons singletons(parameters);
        return qm::RunInstallSteps(qm::RunningProgramPath());
    }
    qm::TGuiApplication application(argc, argv);
    qm::TGuiApplication::setApplicationName(QStringLiteral("Quarrymapper Pro"));
    qm::TProgramSingletons singletons(parameters);
    return qm::RunMainProgram(application);
}
