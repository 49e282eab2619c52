#include "gui/app/MainProgram.h"

#include "core/formatting/DesignPixels.h"
#include "core/settings/Edition.h"
#include "core/settings/Install.h"
#include "core/shell/DesktopIntegration.h"
#include "core/startup/ProgramArguments.h"
#include "core/ui/GuiApplication.h"
#include "core/ui/KZRFont.h"
#include "core/ui/ProgramIcon.h"
#include "core/ui/ScreenshotRunner.h"
#include "core/ui/SkinForm.h"
#include "gui/app/ProgramStartup.h"
#include "gui/app/ScanWindowRunners.h"
#include "gui/main/MainForm.h"
#include "gui/main/MainTestCommands.h"
#include "gui/screenshots/ScreenshotWindows.h"
#include "platform/Process.h"

#include <cstdio>

namespace qm {

namespace {

// Publishes the skin form while it lives.
struct TSkinFormScope {
    explicit TSkinFormScope(TSkinForm& form) { SkinForm = &form; }
    ~TSkinFormScope() { SkinForm = nullptr; }
};

} // namespace

int RunMainProgram(TGuiApplication& application, const QStringList& parameters) {
    SetDesignScale(DesignWidthScale());
    TMainForm mainForm;
    mainForm.CommandLine = parameters;
    ListCommandsForTests(mainForm);
    application.SetMainWindow(&mainForm);
    const TScanWindowRunners scanWindows(&mainForm);
    // The skin form copies the main window's skin, so it comes second.
    TSkinForm skinForm(mainForm.SkinData());
    TSkinFormScope skinFormScope(skinForm);

    TScreenshotRegistry screenshots;
    if (AutomationRequested()) {
        AddScreenshotWindows(screenshots);
        QObject::connect(&mainForm, &TMainForm::StartupFinished, &mainForm, [&] {
            RunAutomation(&mainForm, screenshots, [&] { return mainForm.SelfCheckLines(); });
        });
    }
    mainForm.show();
    const int exitCode = application.exec();
    application.SetMainWindow(nullptr);
    return exitCode;
}

int RunWindowProgram(int argc, char** argv) {
    const QStringList parameters = ProgramArguments(argc, argv).mid(1);
    if (IsInstallCommand(parameters)) {
        TProgramSingletons singletons(parameters);
        return RunInstallSteps(RunningProgramPath());
    }
    // Uninstalling (make uninstall): the entries written into the file managers' menus would
    // start a program that is gone, so they go first; nothing else is touched. What stays is
    // named, and the exit code tells make uninstall to warn.
    if (!parameters.isEmpty() && parameters.first() == QLatin1String("/UNINSTALL")) {
        QString report;
        const int exitCode = UninstallDesktopIntegration(RunningExecutablePath(), report);
        if (exitCode != 0) std::fprintf(stderr, "%s\n", report.toLocal8Bit().constData());
        return exitCode;
    }
    TGuiApplication application(argc, argv);
    TGuiApplication::setApplicationName(ProgramTitle());
    SetProgramWindowIcon();
    TProgramSingletons singletons(parameters);
    return RunMainProgram(application, parameters);
}

} // namespace qm
