#include "core/shell/DesktopIntegration.h"

#include "core/language/Accelerators.h"
#include "core/language/KZRWLang.h"
#include "core/settings/Edition.h"

#include "core/shell/DesktopEntryQuoting.h"
#include "core/shell/ThunarActions.h"
#include "platform/Process.h"
#include "platform/RegularFile.h"
#include "platform/writes/FileReplacement.h"

#include <QFile>
#include <QSet>

#include <algorithm>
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
struct TMenuName {
    QString Id;
    QString Caption;
};
const std::array<TMenuName, 2> MenuNames = {{{ProgramId, ProgramCaption}, {LauncherId, LauncherCaption}}};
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

void AddFailure(TIntegrationFailures& failures, const char* format, const std::string& path,
                const QString& reason) {
    failures.push_back(
        {path, TranslateFormat(QString::fromLatin1(format), {QFile::decodeName(path.c_str()), reason})});
}

void AddFailure(TIntegrationFailures& failures, const char* format, const std::string& path, int error) {
    AddFailure(failures, format, path, QString::fromStdString(ErrorText(error)));
}

// A path a desktop entry can name: absolute, and UTF-8 text as entries are.
bool IsNameable(const std::string& program) {
    return program.starts_with('/') && QByteArray::fromStdString(program).isValidUtf8();
}

// Creates the folder and its missing parents; false, with the failure added, when one of them
// cannot be made (then nothing can be written into it). A file of the user's where a folder
// goes is the one named, so that the folders below it, which all fail for it, are not.
bool MakeFolders(const std::string& path, TIntegrationFailures& failures) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        struct stat status {};
        int error = mkdir(folder.c_str(), 0755) == 0 ? 0 : errno;
        if (error == EEXIST)
            error = stat(folder.c_str(), &status) != 0 ? errno : S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
        if (error != 0) {
            AddFailure(failures, "Cannot create the folder \"%s\": %s.", folder, error);
            return false;
        }
        if (slash == std::string::npos) return true;
    }
}

// Dolphin reads a user's service menus only when they are executable, and the file managers
// run scripts only when they are: every entry is written so.
void WriteEntry(const std::string& path, const QByteArray& content, TIntegrationFailures& failures) {
    QString message;
    if (!ReplaceFileContents(path, content.toStdString(), &message, 0755))
        failures.push_back({path, message});
}

// Removes one of our files (or a link in its place); one that is not there is no failure,
// nor is one that cannot be there because a file of the user's stands where a folder on its
// path goes. Anything else by its name (a folder, a FIFO, a device) is not ours to remove.
void RemoveEntry(const std::string& path, TIntegrationFailures& failures) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            AddFailure(failures, "Cannot remove \"%s\": %s.", path, errno);
    } else if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) {
        AddFailure(failures, "Cannot remove \"%s\": %s.", path,
                   Translate(QStringLiteral("not a regular file")));
    } else if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        AddFailure(failures, "Cannot remove \"%s\": %s.", path, errno);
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

// No home: nowhere to write entries, and nowhere to look for old ones.
TIntegrationFailures NoHomeFailure() {
    return {{std::string(),
             Translate(QStringLiteral(
                 "Neither XDG_DATA_HOME nor HOME names a folder for the file managers' entries."))}};
}

} // namespace

QString IntegrationFailureReport(bool on, const TIntegrationFailures& failures) {
    QString report =
        on ? Translate(QStringLiteral("The entries in the file managers' folder menus could not all "
                                      "be written:"))
           : Translate(QStringLiteral("The entries in the file managers' folder menus could not all "
                                      "be removed:"));
    // One folder in the way of several entries (the program's and the launcher's scripts) is
    // one thing for the user to mend.
    QSet<QString> listed;
    for (const TIntegrationFailure& failure : failures)
        if (!listed.contains(failure.Message)) {
            listed.insert(failure.Message);
            report += u'\n' + failure.Message;
        }
    // The entries are written at every start, so the user learns where to stop them; the
    // captions are the ones the menu and the dialog show.
    if (on)
        report +=
            QStringLiteral("\n\n") +
            TranslateFormat(
                QStringLiteral(
                    "They are written again at every start until \"%s\" is turned off under %s > %s > %s."),
                {StripAccelerator(Translate(QStringLiteral("Sh&ell Integration (Context Menu)"))),
                 StripAccelerator(Translate(QStringLiteral("&Tools"))), Translate(QStringLiteral("Options")),
                 Translate(QStringLiteral("General"))});
    return report;
}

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

// Entries that are written again are replaced where they are (a linked one stays a link);
// the rest of ours go.
TIntegrationFailures TDesktopIntegration::Register(const std::string& program, const std::string& launcher,
                                                   const TIntegrationTexts& texts) {
    if (FFolders.DataHome.empty()) return NoHomeFailure();
    TIntegrationFailures failures;
    for (const TMenuName& menu : MenuNames)
        RemoveEntry(NemoActionPath(menu.Id), failures);
    std::vector<Target> targets;
    if (IsNameable(program)) {
        targets.push_back({program, ProgramId, ProgramCaption, texts.ExploreProgram});
        if (IsNameable(launcher))
            targets.push_back({launcher, LauncherId, LauncherCaption, texts.ExploreLauncher});
    } else {
        AddFailure(failures, "No entry can start \"%s\": %s.", program,
                   Translate(QStringLiteral("its path is not absolute UTF-8 text")));
    }
    for (const TMenuName& menu : MenuNames) {
        const auto target = std::find_if(targets.begin(), targets.end(),
                                         [&menu](const Target& t) { return t.Id == menu.Id; });
        if (target == targets.end()) {
            RemoveMenu(menu.Id, menu.Caption, failures);
            continue;
        }
        WriteServiceMenu(*target, texts, failures);
        WriteScripts(NautilusFolder(target->Caption), *target, texts, failures);
        WriteScripts(NemoFolder(target->Caption), *target, texts, failures);
    }
    UpdateThunarFile(targets, failures);
    return failures;
}

TIntegrationFailures TDesktopIntegration::Unregister() {
    if (FFolders.DataHome.empty()) return NoHomeFailure();
    TIntegrationFailures failures;
    for (const TMenuName& menu : MenuNames) {
        RemoveEntry(NemoActionPath(menu.Id), failures);
        RemoveMenu(menu.Id, menu.Caption, failures);
    }
    UpdateThunarFile({}, failures);
    return failures;
}

// One menu's service menu and scripts, with the scripts' folders when nothing else is in them.
void TDesktopIntegration::RemoveMenu(const QString& id, const QString& caption,
                                     TIntegrationFailures& failures) {
    RemoveEntry(ServiceMenuPath(id), failures);
    RemoveScripts(NautilusFolder(caption), {}, failures);
    RemoveScripts(NemoFolder(caption), {}, failures);
}

// Dolphin reads service menus of this folder only when they are executable. The entry is an
// application entry (valid for every desktop-entry reader) outside the applications folders,
// so no menu lists it and no file type gets it as a handler.
void TDesktopIntegration::WriteServiceMenu(const Target& target, const TIntegrationTexts& texts,
                                           TIntegrationFailures& failures) {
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
    if (MakeFolders(path.substr(0, path.rfind('/')), failures)) WriteEntry(path, text, failures);
}

// Nautilus and Nemo show a folder of scripts as a submenu and pass the selected names as
// arguments (relative to the folder they show, which is the working folder); nothing is
// selected when the user clicked the folder's background. The names stay arguments all the
// way. (Nemo's actions would put the folder into a command line that Nemo splits again, with
// quoting that differs between its versions, so no folder name is safe there.)
void TDesktopIntegration::WriteScripts(const std::string& folder, const Target& target,
                                       const TIntegrationTexts& texts, TIntegrationFailures& failures) {
    if (!MakeFolders(folder, failures)) return;
    // Scripts of ours under names no command has now (another language) go.
    std::vector<std::string> names;
    for (const QString& command : texts.Commands)
        names.push_back(FileNameOf(command));
    RemoveScripts(folder, names, failures);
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
        WriteEntry(folder + '/' + names[i], script, failures);
    }
}

// Thunar puts the folder in place of %f already quoted for its own command-line splitting,
// which follows the same rules as the desktop entries. No targets: ours are taken out.
void TDesktopIntegration::UpdateThunarFile(const std::vector<Target>& targets,
                                           TIntegrationFailures& failures) {
    if (FFolders.ConfigHome.empty()) return;
    std::vector<TThunarAction> actions;
    for (const Target& target : targets)
        actions.push_back({target.Id + QStringLiteral("-explore"), target.ExploreCaption,
                           target.ExploreCaption, QString::fromUtf8(ExecLine(target.Program, "", "%f")),
                           IconName});
    const QString problem = UpdateThunarActions(ThunarActionFile(), ProgramId, actions);
    if (!problem.isEmpty()) failures.push_back({ThunarActionFile(), problem});
}

void TDesktopIntegration::RemoveScripts(const std::string& folder, const std::vector<std::string>& keep,
                                        TIntegrationFailures& failures) {
    DIR* listing = opendir(folder.c_str());
    if (!listing) {
        // Missing, or a file of the user's by that name: nothing of ours.
        if (errno != ENOENT && errno != ENOTDIR)
            AddFailure(failures, "Cannot read the folder \"%s\": %s.", folder, errno);
        return;
    }
    std::vector<std::string> ours;
    while (const dirent* entry = readdir(listing)) {
        const std::string path = folder + '/' + entry->d_name;
        if (entry->d_name[0] != '.' && std::find(keep.begin(), keep.end(), entry->d_name) == keep.end() &&
            IsOurScript(path))
            ours.push_back(path);
    }
    closedir(listing);
    for (const std::string& path : ours)
        RemoveEntry(path, failures);
    if (!keep.empty()) return;
    // The folder goes only when nothing of the user's is left in it. A link the user put in its
    // place is theirs, and stays with the folder it leads to.
    struct stat status {};
    if (lstat(folder.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) return;
    if (rmdir(folder.c_str()) != 0 && errno != ENOTEMPTY && errno != EEXIST)
        AddFailure(failures, "Cannot remove the folder \"%s\": %s.", folder, errno);
}

TIntegrationFailures ApplyDesktopIntegration(bool on, const std::string& runningProgram,
                                             const TIntegrationTexts& texts,
                                             const TIntegrationFolders& folders) {
    // The viewer would be started by entries that pass it switches it ignores, and the main
    // program's entries are not the viewer's to remove: whatever its file is called.
    if (IsViewerEdition()) return {};
    const size_t slash = runningProgram.rfind('/');
    if (slash == std::string::npos || runningProgram.substr(slash + 1) != kIntegrationProgramName) return {};
    TDesktopIntegration integration(folders);
    if (!on) return integration.Unregister();
    const std::string launcher = runningProgram.substr(0, slash + 1) + kIntegrationLauncherName;
    return integration.Register(runningProgram,
                                access(launcher.c_str(), X_OK) == 0 ? launcher : std::string(), texts);
}

int UninstallDesktopIntegration(const std::string& runningProgram, QString& report,
                                const TIntegrationFolders& folders) {
    const TIntegrationFailures failures = ApplyDesktopIntegration(false, runningProgram, {}, folders);
    if (failures.empty()) return 0;
    report = IntegrationFailureReport(false, failures);
    return 1;
}

} // namespace qm
