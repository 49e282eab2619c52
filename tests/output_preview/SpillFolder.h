// The page store's temporary files go to a folder of the test's own (the cache folder points
// there for the test's length), where they can be counted: they have no name, so they are
// found among the process's open files.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace qm::test {

class SpillFolder {
  public:
    SpillFolder() : FOld(qgetenv("XDG_CACHE_HOME")), FHadOld(qEnvironmentVariableIsSet("XDG_CACHE_HOME")) {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(FDir.path()));
        // The runtime folder must not be where the pages go: point it elsewhere as well.
        FOldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FRuntime.path()));
    }
    ~SpillFolder() {
        if (FHadOld)
            qputenv("XDG_CACHE_HOME", FOld);
        else
            qunsetenv("XDG_CACHE_HOME");
        qputenv("XDG_RUNTIME_DIR", FOldRuntime);
    }
    SpillFolder(const SpillFolder&) = delete;
    SpillFolder& operator=(const SpillFolder&) = delete;

    QString Path() const { return FDir.path(); }
    // Files the process holds open in the folder (named or not); private ones only (mode
    // 0600) when asked.
    int OpenFiles(bool privateOnly = false) const {
        int count = 0;
        const QByteArray prefix = QFile::encodeName(FDir.path()) + "/";
        for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files)) {
            char target[4096];
            const QByteArray link = QFile::encodeName(QStringLiteral("/proc/self/fd/") + fd);
            const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
            struct stat info {};
            if (length > 0 && QByteArray(target, length).startsWith(prefix) &&
                (!privateOnly || (::stat(link.constData(), &info) == 0 && (info.st_mode & 0777) == 0600)))
                ++count;
        }
        return count;
    }
    // Names in the folder and in the runtime folder: none, since the files have none.
    QStringList Names() const {
        return QDir(FDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) +
               QDir(FRuntime.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

  private:
    QTemporaryDir FDir;
    QTemporaryDir FRuntime;
    QByteArray FOld;
    bool FHadOld;
    QByteArray FOldRuntime;
};

} // namespace qm::test
