#include "core/shell/DesktopIntegration.h"

#include "core/settings/Edition.h"

#include "core/shell/DesktopEntryQuoting.h"
#include "core/shell/ReplaceFile.h"
#include "core/shell/ThunarActions.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

// Our two menus: the program's and the elevation launcher's. The ids name our files and
// actions; the captions are the submenus' (never translated, as product names).
const QString ProgramId = QStringLiteral("quarrymapperpro");
const QString LauncherId = QStringLiteral("quarrymapperproadm");
const QString ProgramCaption = QStringLiteral("Quarrymapper Pro");
const QString LauncherCaption = QStringLiteral("Quarrymapper Pro Admin");
const QString IconName = QStringLiteral("quarrymapperpro");
const std::array<const char*, 5> ActionKeys = {"explore", "analyzer", "lister", "export", "print"};
// The line that marks a script as ours, so removal never touches the user's own scripts.
const QByteArray ScriptMarker = "# quarrymapper-integration";

std::string EnvironmentFolder(const char* variable, const char* belowHome) {
    const QByteArray value = qgetenv(variable);
    if (value.startsWith('/')) return value.toStdString();
    const QByteArray home = qgetenv("HOME");
    return home.startsWith('/') ? home.toStdString() + belowHome : std::string();
}

void MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
        if (slash == std::string::npos) return;
    }
}

// A caption as one file name: no separator, never "." or "..", and never hidden (a name that
// begins with a dot would be missing from the menu and left behind when the scripts go).
std::string FileNameOf(const QString& caption) {
    std::string name = caption.toUtf8().toStdString();
    for (char& c : name)
        if (c == '/') c = '-';
    if (name.empty() || name.front() == '.') name = "_" + name;
    return name;
}

QByteArray ExecLine(const std::string& program, const char* switches, const char* folderCode) {
    QByteArray line = QuoteExecArgument(QByteArray::fromStdString(program));
    if (*switches) line += QByteArray(" ") + switches;
    return line + " /E " + folderCode;
}

QByteArray Entry(const char* key, const QByteArray& value) {
    return QByteArray(key) + '=' + EscapeDesktopValue(value) + '\n';
}

QByteArray Entry(const char* key, const QString& value) {
    return Entry(key, value.toUtf8());
}

bool IsOurScript(const std::string& path) {
    const auto content = ReadSmallRegularFile(path, 64 * 1024);
    return content && QByteArray::fromStdString(*content).contains("\n" + ScriptMarker + "\n");
}

} // namespace

TIntegrationFolders TIntegrationFolders::FromEnvironment() {
    return {EnvironmentFolder("XDG_DATA_HOME", "/.local/share"),
            EnvironmentFolder("XDG_CONFIG_HOME", "/.config")};
}

TDesktopIntegration::TDesktopIntegration(TIntegrationFolders folders) : FFolders(std::move(folders)) {}

std::string TDesktopIntegration::ServiceMenuPath(const QString& id) const {
    return FFolders.DataHome + "/kio/servicemenus/" + id.toStdString() + ".desktop";
}

std::string TDesktopIntegration::NautilusFolder(const QString& caption) const {
    return FFolders.DataHome + "/nautilus/scripts/" + FileNameOf(caption);
}

std::string TDesktopIntegration::NemoFolder(const QString& caption) const {
    return FFolders.DataHome + "/nemo/scripts/" + FileNameOf(caption);
}

std::string TDesktopIntegration::NemoActionPath(const QString& id) const {
    return FFolders.DataHome + "/nemo/actions/" + id.toStdString() + ".nemo_action";
}

std::string TDesktopIntegration::ThunarActionFile() const {
    return FFolders.ConfigHome + "/Thunar/uca.xml";
}

void TDesktopIntegration::Register(const std::string& program, const std::string& launcher,
                                   const TIntegrationTexts& texts) {
    Unregister();
    // Desktop entries are UTF-8 text: a program path that is not cannot be named in them.
    if (FFolders.DataHome.empty() || !program.starts_with('/') ||
        !QByteArray::fromStdString(program).isValidUtf8())
        return;
    std::vector<Target> targets{{program, ProgramId, ProgramCaption, texts.ExploreProgram}};
    if (launcher.starts_with('/') && QByteArray::fromStdString(launcher).isValidUtf8())
        targets.push_back({launcher, LauncherId, LauncherCaption, texts.ExploreLauncher});
    for (const Target& target : targets) {
        WriteServiceMenu(target, texts);
        WriteScripts(NautilusFolder(target.Caption), target, texts);
        WriteScripts(NemoFolder(target.Caption), target, texts);
    }
    WriteThunarActions(targets);
}

void TDesktopIntegration::Unregister() {
    if (FFolders.DataHome.empty()) return;
    for (const QString& id : {ProgramId, LauncherId}) {
        unlink(ServiceMenuPath(id).c_str());
        unlink(NemoActionPath(id).c_str());
    }
    for (const QString& caption : {ProgramCaption, LauncherCaption}) {
        RemoveScripts(NautilusFolder(caption));
        RemoveScripts(NemoFolder(caption));
    }
    if (!FFolders.ConfigHome.empty()) UpdateThunarActions(ThunarActionFile(), ProgramId, {});
}

// Dolphin reads service menus of this folder only when they are executable. The entry is an
// application entry (valid for every desktop-entry reader) outside the applications folders,
// so no menu lists it and no file type gets it as a handler.
void TDesktopIntegration::WriteServiceMenu(const Target& target, const TIntegrationTexts& texts) {
    QByteArray text = "[Desktop Entry]\nType=Application\n";
    text += Entry("Name", target.Caption);
    text += "NoDisplay=true\n";
    text += Entry("Exec", ExecLine(target.Program, "", "%f"));
    text += Entry("Icon", IconName);
    text += "MimeType=inode/directory;\nX-KDE-ServiceTypes=KonqPopupMenu/Plugin\n";
    text += Entry("X-KDE-Submenu", target.Caption);
    text += "Actions=";
    for (const char* key : ActionKeys)
        text += QByteArray(key) + ';';
    text += '\n';
    for (size_t i = 0; i < ActionKeys.size(); ++i) {
        text += QByteArray("\n[Desktop Action ") + ActionKeys[i] + "]\n";
        text += Entry("Name", texts.Commands[i]);
        text += Entry("Icon", IconName);
        text += Entry("Exec", ExecLine(target.Program, kIntegrationSwitches[i], "%f"));
    }
    const std::string path = ServiceMenuPath(target.Id);
    MakeFolders(path.substr(0, path.rfind('/')));
    ReplaceFileContent(path, text, 0755);
}

// Nautilus and Nemo show a folder of scripts as a submenu and pass the selected names as
// arguments (relative to the folder they show, which is the working folder); nothing is
// selected when the user clicked the folder's background. The names stay arguments all the
// way. (Nemo's actions would put the folder into a command line that Nemo splits again, with
// quoting that differs between its versions, so no folder name is safe there.)
void TDesktopIntegration::WriteScripts(const std::string& folder, const Target& target,
                                       const TIntegrationTexts& texts) {
    MakeFolders(folder);
    for (size_t i = 0; i < texts.Commands.size(); ++i) {
        QByteArray script = "#!/bin/sh\n" + ScriptMarker + "\n";
        script += "# Written by " + target.Caption.toUtf8() +
                  " while its desktop integration is on; removed when it is turned off.\n";
        script += "program=" + ShellSingleQuote(QByteArray::fromStdString(target.Program)) + "\n";
        script += "[ \"$#\" -gt 0 ] || set -- \"$PWD\"\n";
        script += "for folder in \"$@\"; do\n";
        script += "    case $folder in\n    /*) ;;\n    *) folder=$PWD/$folder ;;\n    esac\n";
        script += QByteArray("    \"$program\" ") + kIntegrationSwitches[i] +
                  (*kIntegrationSwitches[i] ? " " : "") + "/E \"$folder\" &\n";
        script += "done\nwait\n";
        ReplaceFileContent(folder + '/' + FileNameOf(texts.Commands[i]), script, 0755);
    }
}

// Thunar puts the folder in place of %f already quoted for its own command-line splitting,
// which follows the same rules as the desktop entries.
void TDesktopIntegration::WriteThunarActions(const std::vector<Target>& targets) {
    if (FFolders.ConfigHome.empty()) return;
    std::vector<TThunarAction> actions;
    for (const Target& target : targets)
        actions.push_back({target.Id + QStringLiteral("-explore"), target.ExploreCaption,
                           target.ExploreCaption, QString::fromUtf8(ExecLine(target.Program, "", "%f")),
                           IconName});
    UpdateThunarActions(ThunarActionFile(), ProgramId, actions);
}

void TDesktopIntegration::RemoveScripts(const std::string& folder) {
    DIR* listing = opendir(folder.c_str());
    if (!listing) return;
    std::vector<std::string> ours;
    while (const dirent* entry = readdir(listing)) {
        const std::string path = folder + '/' + entry->d_name;
        if (entry->d_name[0] != '.' && IsOurScript(path)) ours.push_back(path);
    }
    closedir(listing);
    for (const std::string& path : ours)
        unlink(path.c_str());
    rmdir(folder.c_str()); // only when nothing of the user's is left in it
}

void ApplyDesktopIntegration(bool on, const std::string& runningProgram, const TIntegrationTexts& texts,
                             const TIntegrationFolders& folders) {
    // The viewer would be started by entries that pass it switches it ignores, and the main
    // program's entries are not the viewer's to remove: whatever its file is called.
    if (IsViewerEdition()) return;
    const size_t slash = runningProgram.rfind('/');
    if (slash == std::string::npos || runningProgram.substr(slash + 1) != kIntegrationProgramName) return;
    TDesktopIntegration integration(folders);
    if (!on) {
        integration.Unregister();
        return;
    }
    const std::string launcher = runningProgram.substr(0, slash + 1) + kIntegrationLauncherName;
    integration.Register(runningProgram, access(launcher.c_str(), X_OK) == 0 ? launcher : std::string(),
                         texts);
}

} // namespace qm
