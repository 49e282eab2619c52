// Test helpers for settings: a private settings folder per test, and running a piece of a test
// in a forked child (optionally as the unprivileged user "nobody").
#pragma once

#include "ChildWait.h"
#include "platform/settings/RegistryStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qm::test {

// Every registry root lives in a fresh temporary folder while the object lives.
class TempConfigDir {
  public:
    TempConfigDir() { qputenv("QUARRYMAPPER_CONFIG_DIR", QFile::encodeName(FDir.path())); }
    ~TempConfigDir() { qunsetenv("QUARRYMAPPER_CONFIG_DIR"); }
    TempConfigDir(const TempConfigDir&) = delete;
    TempConfigDir& operator=(const TempConfigDir&) = delete;

    QString Path() const { return FDir.path(); }
    static QString FilePath(RegistryRoot root) { return RegistryFilePath(root); }
    static QByteArray FileBytes(RegistryRoot root) {
        QFile file(RegistryFilePath(root));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void SetFileBytes(RegistryRoot root, const QByteArray& bytes) {
        QFile file(RegistryFilePath(root));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    }
    // Lets other users look into the folder (the temporary folder starts private).
    void OpenToOthers() const { ::chmod(QFile::encodeName(FDir.path()).constData(), 0755); }

  private:
    QTemporaryDir FDir;
};

constexpr uid_t NobodyId = 65534;

// Forks; the child runs `body` (as nobody when `asNobody`) and exits with its result.
// Returns the child's pid.
inline pid_t StartChild(const std::function<int()>& body, bool asNobody = false) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0))
            ::_exit(90);
        ::_exit(body());
    }
    return pid;
}

// The child's exit code, or -1 when it did not exit normally.
inline int WaitChild(pid_t pid) {
    if (pid <= 0) return -1;
    const int status = test::WaitForChildOrKill(pid);
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace qm::test
