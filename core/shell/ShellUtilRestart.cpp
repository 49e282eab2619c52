/*
 * Finds and starts the restart helper. Its path is the running executable's folder plus "restart",
 * and it receives this process's pid and the executable's quoted path. RestartApplication runs the
 * close callback only after the helper has started, so a failed start leaves the program running
 * with an error text.
 */
#include "core/shell/ShellUtil.h"

#include "platform/CommandLine.h"

#include <unistd.h>

namespace qm {

std::string TShellUtil::GetRestartHelperPath() {
    const std::string folder = RunningExecutableFolder();
    // An unknown folder gives an empty path, which RestartApplication reports as an unknown
    // program path.
    if (folder.empty()) return {};
    // Examples: "/opt/app" becomes "/opt/app/restart", and "/" becomes "/restart".
    return folder.back() == '/' ? folder + "restart" : folder + "/restart";
}

SpawnResult TShellUtil::StartRestartHelper(const std::string& helper, pid_t pid, const std::string& program) {
    // The helper gets two arguments: the decimal pid, then the program as one quoted argument.
    return SpawnProgram(helper, {std::to_string(pid), QuoteCommandArgument(program)});
}

bool TShellUtil::RestartApplication(const std::function<void()>& closeApplication, QString& error) {
    const std::string program = RunningExecutablePath();
    const std::string helper = GetRestartHelperPath();
    if (program.empty() || helper.empty()) {
        error = QStringLiteral("The restart program cannot be started: the path of this program is unknown.");
        return false;
    }
    const SpawnResult started = StartRestartHelper(helper, getpid(), program);
    if (!started.Started()) {
        error = QStringLiteral("The restart program %1 cannot be started: %2.")
                    .arg(QString::fromLocal8Bit(helper), QString::fromLocal8Bit(ErrorText(started.error)));
        return false;
    }
    error.clear();
    // An empty callback still returns true, but nothing is closed.
    if (closeApplication) closeApplication();
    return true;
}

} // namespace qm
