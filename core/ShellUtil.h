// TShellUtil: class operations only, the program's gateway to the desktop and to the
// operating system's process services. This file holds the restart operations; the desktop
// services join them in the same class.
#pragma once

#include "platform/Process.h"

#include <QString>

#include <functional>
#include <string>

namespace qm {

class TShellUtil {
  public:
    TShellUtil() = delete;

    // Restarts the program: starts the restart helper installed beside this program's
    // executable, telling it to wait for this process and then start this executable again
    // (without the arguments it was started with), then runs `closeApplication`, which
    // closes the main window (saving its settings) and ends the program. When the helper
    // cannot be started nothing is closed: the result is false and `error` says why.
    static bool RestartApplication(const std::function<void()>& closeApplication, QString& error);

    // Where the restart helper is: beside the running executable.
    static std::string GetRestartHelperPath();

    // Starts the restart helper `helper` to wait for process `pid` and then start `program`
    // (an absolute path, passed as one quoted argument whatever bytes it holds).
    static SpawnResult StartRestartHelper(const std::string& helper, pid_t pid, const std::string& program);
};

} // namespace qm
