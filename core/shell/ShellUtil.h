// The program's gateway to the desktop shell and a few system calls: cluster sizes, path
// checks, no-overwrite renames, the backup capability, the computer's name and the type
// names and icons of files, and restarting the program. Class operations only; window operations are in
// core/ui/ShellUtilUi.h.
#pragma once

#include "platform/Process.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

namespace qm {

// Icon indices come from the GUI's own icon table; window-free programs set no hooks and
// every icon is -1.
struct TShellIconHooks {
    // The icon of a MIME type (open: the opened form, for folders).
    std::function<int(const QString& mimeName, bool open)> ForType;
    std::function<int()> Computer;
    std::function<int()> Program;
};

class TShellUtil {
  public:
    TShellUtil() = delete;

    // Attribute values of SetPrivilege.
    static constexpr uint32_t PrivilegeEnabled = 2;
    static constexpr uint32_t PrivilegeDisabled = 0;

    // Raises (PrivilegeEnabled) or drops (PrivilegeDisabled) the capability standing in for
    // the named privilege in the calling thread's effective set; "SeBackupPrivilege" is
    // CAP_DAC_READ_SEARCH. Returns the attributes it had before, 0 on any failure (unknown
    // name, capability not permitted). Capabilities belong to a thread: call it on the main
    // thread before starting the threads that need it (they inherit it).
    static uint32_t SetPrivilege(const QString& name, uint32_t attributes);

    // The type name (empty when none is known) and icon of an existing file or folder;
    // -1 and an empty name when it does not exist.
    static int GetFileIconAndType(const QString& path, bool open, QString& typeName);
    // The same for any file with this extension (no dot), without touching the disk.
    static int GetExtensionIconAndType(const QString& extension, bool open, QString& typeName);
    static int GetProgramIcon();
    static int GetComputerIcon();
    static void SetIconHooks(TShellIconHooks hooks);

    // The host name; the translated "My Computer" when there is none.
    static QString GetComputerName();

    // The path exists and is a folder (symbolic links followed).
    static bool IsValidPath(const QString& path);
    static bool IsValidPath(const QByteArray& path);

    // Appends the path's own separator ('\' for a Windows path from a loaded scan, '/'
    // otherwise) unless the path is empty or already ends with it.
    static QString AddTrailingBackslash(const QString& path);
    static QByteArray AddTrailingBackslash(const QByteArray& path);

    // The temporary folder with a trailing '/'.
    static QString GetTempFolder();

    // The file system's fundamental block size for the folder; 1 when it is not an existing
    // folder or the call fails.
    static int64_t GetClusterSize(const QString& driveRoot);
    static int64_t GetClusterSize(const QByteArray& driveRoot);

    // Renames a file or folder (raw name bytes); never replaces an existing entry. True
    // when it was renamed.
    static bool ShellRename(const QByteArray& oldPath, const QByteArray& newPath);

    // The mask is not 0 and all its bits are set in the value.
    static bool HasFlag(uint32_t mask, uint32_t value) { return mask != 0 && (value & mask) == mask; }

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
