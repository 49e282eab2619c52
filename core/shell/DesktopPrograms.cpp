/*
 * Starts a desktop program on a folder once the folder passes checks: its tidied path must be
 * plain and absolute and must name an existing folder, and the program must be found on $PATH. The
 * folder reaches the program either as its one argument or as its working folder, chosen by
 * asArgument. Each failed step returns its message, a start returns an empty text.
 */
#include "core/shell/DesktopPrograms.h"

#include "core/shell/PathGuard.h"
#include "platform/Process.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace qm {

namespace {

QString Start(const char* program, const QByteArray& folder, bool asArgument) {
    const QByteArray tidy = TidyPath(folder);
    struct stat info {};
    if (!IsPlainAbsolutePath(tidy) || stat(tidy.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return QStringLiteral("This folder does not exist or cannot be accessed from this computer.");
    const std::string path = FindProgramOnPath(program);
    if (path.empty()) return QStringLiteral("The program \"%1\" was not found.").arg(QLatin1String(program));
    const std::string where = tidy.toStdString();
    // The file manager gets the folder as an argument; the terminal gets it as its working folder
    // with no arguments.
    const SpawnResult started = asArgument ? SpawnProgramIn(path, {where}, {}) : SpawnProgramIn(path, {}, where);
    if (!started.Started()) return QString::fromStdString(ErrorText(started.error));
    ReapWhenEnded(started.pid);
    return {};
}

} // namespace

QString StartFileManager(const QByteArray& folder) {
    return Start("xdg-open", folder, true);
}

QString StartTerminal(const QByteArray& folder) {
    return Start("x-terminal-emulator", folder, false);
}

} // namespace qm
