// A scratch folder that every user may enter, for tests that start a built program as another
// user. The build tree may lie below a folder only its owner can enter (root's home is 0700),
// where another user could not even start the program, so such a test starts a copy placed
// here, and keeps here the files that user has to reach. The folder goes, with everything in
// it, when the object does.
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace qm::test {

class SharedScratch {
  public:
    // Under /tmp rather than $TMPDIR, which may be private to the user running the tests.
    SharedScratch() : FDir(QStringLiteral("/tmp/qm-shared-XXXXXX")) {
        if (!FDir.isValid())
            FWhy = "cannot create a folder in /tmp: " + FDir.errorString();
        else if (::chmod(QFile::encodeName(FDir.path()).constData(), 0755) != 0)
            FWhy = "cannot open " + FDir.path() + " to other users";
    }
    SharedScratch(const SharedScratch&) = delete;
    SharedScratch& operator=(const SharedScratch&) = delete;

    // Empty while the folder is usable; otherwise why not, for the test's message.
    QString Why() const { return FWhy; }
    QString Path() const { return FDir.path(); }
    QString FilePath(const QString& name) const { return FDir.filePath(name); }

    // Copies the program in, executable by every user, and answers the copy's path; empty
    // when that fails, with Why() saying why. Only a program that loads nothing from the build
    // tree at run time (no RUNPATH into it, no files beside it) runs from the copy as it would
    // from the build tree.
    QString CopyProgram(const QString& program) {
        if (!FWhy.isEmpty()) return {};
        struct statvfs volume {};
        if (::statvfs(QFile::encodeName(Path()).constData(), &volume) == 0 && (volume.f_flag & ST_NOEXEC)) {
            FWhy = "/tmp is mounted noexec: no program can be started from it";
            return {};
        }
        const QString copy = FilePath(QFileInfo(program).fileName());
        QFile source(program);
        if (!source.copy(copy) || ::chmod(QFile::encodeName(copy).constData(), 0755) != 0) {
            FWhy = "cannot copy " + program + " to " + copy + ": " + source.errorString();
            return {};
        }
        return copy;
    }

  private:
    QTemporaryDir FDir;
    QString FWhy;
};

} // namespace qm::test
