/*
 * Finds the installed main program in the machine settings, builds its arguments for a menu
 * command's offset, and starts it detached.
 */
#include "shellext/MainProgramStart.h"

#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"
#include "platform/Process.h"

#include <QFile>

namespace qm {

std::string InstalledMainProgram() {
    QString path;
    WithRegistryKey(RegistryRoot::LocalMachine, MainProgramKey, KeyAccess::ReadOnly,
                    [&](TRegistry& registry) { path = registry.ReadString(QStringLiteral("Path")); });
    // When the registry lambda never runs, path stays empty and so does the result. encodeName
    // turns the path into the file system's byte form.
    return QFile::encodeName(path).toStdString();
}

std::vector<std::string> MainProgramArguments(unsigned offset, const std::string& folder) {
    // Offset 1 is plain Explore, so its slot is null and adds no switch. Offset 3 gives "/F", "/E"
    // and the folder.
    static constexpr const char* Switches[] = {nullptr, "/A", "/F", "/X", "/P"};
    if (offset < 1 || offset > 5) return {};
    std::vector<std::string> arguments;
    if (const char* tool = Switches[offset - 1]) arguments.emplace_back(tool);
    arguments.emplace_back("/E");
    arguments.push_back(folder);
    return arguments;
}

bool StartMainProgram(const std::string& program, const std::vector<std::string>& arguments) {
    const SpawnResult started = SpawnProgram(program, arguments);
    if (!started.Started()) return false;
    // Once started, the child is left to run on its own rather than waited for here.
    ReapWhenEnded(started.pid);
    return true;
}

} // namespace qm
