// The entries that offer our commands in the file managers' folder context menus, per user:
// a Dolphin service menu and Nautilus and Nemo scripts (each a submenu with the five
// commands) and, where the user's Thunar action file exists, a Thunar action (the one Explore
// command). Written for the main program and, when it is installed beside it, the
// elevation launcher; removed completely when the integration is turned off. Nothing here
// changes which program opens folders.
#pragma once

#include <QString>

#include <array>
#include <string>
#include <vector>

namespace qm {

// The per-user folders the entries go to (raw bytes; empty when the user has no home).
struct TIntegrationFolders {
    std::string DataHome;   // $XDG_DATA_HOME, else $HOME/.local/share
    std::string ConfigHome; // $XDG_CONFIG_HOME, else $HOME/.config
    static TIntegrationFolders FromEnvironment();
};

// The texts of the entries, already translated.
struct TIntegrationTexts {
    // The submenu's commands: Explore, Analyzer, File Lister, Export, Print.
    std::array<QString, 5> Commands;
    // The single command of file managers without submenus, for the program and the launcher.
    QString ExploreProgram;
    QString ExploreLauncher;
};

// One thing the integration could not write or remove: the file or folder (raw bytes) and a
// message that names it with the reason.
struct TIntegrationFailure {
    std::string Path;
    QString Message;
};
using TIntegrationFailures = std::vector<TIntegrationFailure>;

// What a failed Register (on) or Unregister (off) tells the user: what could not be done,
// then each failure's message on a line of its own.
QString IntegrationFailureReport(bool on, const TIntegrationFailures& failures);

// The switches that come before "/E folder" for each submenu command.
inline constexpr std::array<const char*, 5> kIntegrationSwitches = {"", "/A", "/F", "/X", "/P"};

class TDesktopIntegration {
  public:
    explicit TDesktopIntegration(TIntegrationFolders folders);

    // Removes our old entries, then writes the program's (an absolute path) and, when launcher
    // is not empty, the launcher's. A file that cannot be written is left out; the others are
    // still written. Returns what could not be written or removed.
    TIntegrationFailures Register(const std::string& program, const std::string& launcher,
                                  const TIntegrationTexts& texts);
    // Removes every file, folder and action that Register writes, and nothing else. Returns
    // what could not be removed (and may still start the program).
    TIntegrationFailures Unregister();

    // Where the entries go, for the tests and the docs.
    std::string ServiceMenuPath(const QString& id) const;
    std::string NautilusFolder(const QString& caption) const;
    std::string NemoFolder(const QString& caption) const;
    // Where earlier versions put a Nemo action (removed, never written).
    std::string NemoActionPath(const QString& id) const;
    std::string ThunarActionFile() const;

  private:
    struct Target {
        std::string Program;
        QString Id;
        QString Caption;
        QString ExploreCaption;
    };
    // Each adds what it could not do to failures.
    void RemoveMenu(const QString& id, const QString& caption, TIntegrationFailures& failures);
    void WriteServiceMenu(const Target& target, const TIntegrationTexts& texts,
                          TIntegrationFailures& failures);
    void WriteScripts(const std::string& folder, const Target& target, const TIntegrationTexts& texts,
                      TIntegrationFailures& failures);
    void UpdateThunarFile(const std::vector<Target>& targets, TIntegrationFailures& failures);
    // Removes our scripts in the folder but those named in keep; with none kept, the folder too
    // once it is empty.
    void RemoveScripts(const std::string& folder, const std::vector<std::string>& keep,
                       TIntegrationFailures& failures);

    TIntegrationFolders FFolders;
};

// The main program's file name: only it registers entries, and they start it.
inline constexpr const char* kIntegrationProgramName = "quarrymapperpro";
// The elevation launcher's file name, installed beside the main program.
inline constexpr const char* kIntegrationLauncherName = "quarrymapperasadmin";

// Writes (on) or removes (off) the entries for the running program (its absolute path). Any
// other program than the main one (a test) and the viewer edition, whatever its file is called,
// write none and remove none.
// The launcher's entries are written when it is installed beside the program. Returns what
// could not be written or removed.
TIntegrationFailures
ApplyDesktopIntegration(bool on, const std::string& runningProgram, const TIntegrationTexts& texts,
                        const TIntegrationFolders& folders = TIntegrationFolders::FromEnvironment());

// The uninstallation step (the main program's /UNINSTALL): removes the running program's
// entries for this user. Returns the exit code, 1 when anything could not be removed (then
// report names each thing, for standard error), else 0.
int UninstallDesktopIntegration(const std::string& runningProgram, QString& report,
                                const TIntegrationFolders& folders = TIntegrationFolders::FromEnvironment());

} // namespace qm
