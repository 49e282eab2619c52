// The window benchmarks' program: the offscreen platform, a settings folder of its own (so a
// run neither reads nor changes the user's settings), the application object and the
// program's process-wide objects, made once by the benchmark's main() and freed in reverse
// order when it returns. Also the two steps every main-window benchmark takes: starting the
// main window and running one of its commands as the user would.
#pragma once

#include "gui/app/ProgramStartup.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace qm::bench {

class OffscreenProgram {
  public:
    OffscreenProgram(int& argc, char** argv) {
        // One program a process: its objects are process-wide.
        if (FRunning) std::abort();
        FRunning = true;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QUARRYMAPPER_CONFIG_DIR", QFile::encodeName(FConfig.path()));
        FApplication = std::make_unique<QApplication>(argc, argv);
        FSingletons = std::make_unique<TProgramSingletons>(QStringList());
    }
    ~OffscreenProgram() {
        FSingletons.reset();
        FApplication.reset();
        FRunning = false;
    }
    OffscreenProgram(const OffscreenProgram&) = delete;
    OffscreenProgram& operator=(const OffscreenProgram&) = delete;

  private:
    static inline bool FRunning = false;
    QTemporaryDir FConfig;
    std::unique_ptr<QApplication> FApplication;
    std::unique_ptr<TProgramSingletons> FSingletons;
};

// Shows the main window and returns once its start-up steps have run.
inline void StartMainWindow(TMainForm& form) {
    QEventLoop started;
    QObject::connect(&form, &TMainForm::StartupFinished, &started, &QEventLoop::quit);
    form.show();
    started.exec();
}

// Runs a command of the main window when its action is enabled; false when it is not.
inline bool TriggerCommand(TMainForm& form, MainActionId id) {
    form.UpdateActions();
    QAction* action = form.Actions().Get(id);
    if (!action->isEnabled()) return false;
    action->trigger();
    return true;
}

} // namespace qm::bench
