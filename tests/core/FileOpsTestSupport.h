// Real folders for the file-operation tests: a scratch folder addressed by raw path bytes,
// small writers and readers, and a tmpfs mount (root only) for crossing file systems.
#pragma once

#include "ItemTestSupport.h"

#include <QByteArray>
#include <QByteArrayList>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace qm::test {

inline bool WriteBytes(const QByteArray& path, const QByteArray& content, mode_t mode = 0644) {
    const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    const bool ok = write(fd, content.constData(), content.size()) == content.size();
    close(fd);
    return ok;
}

inline QByteArray ReadBytes(const QByteArray& path) {
    const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "<missing>";
    QByteArray content;
    char buffer[65536];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        content.append(buffer, got);
    close(fd);
    return content;
}

inline bool Exists(const QByteArray& path) {
    struct stat info {};
    return lstat(path.constData(), &info) == 0;
}

inline bool IsSymlink(const QByteArray& path) {
    struct stat info {};
    return lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

inline QByteArray LinkTarget(const QByteArray& path) {
    char buffer[4096];
    const ssize_t length = readlink(path.constData(), buffer, sizeof buffer);
    return length < 0 ? QByteArray() : QByteArray(buffer, length);
}

inline bool MakeFolder(const QByteArray& path, mode_t mode = 0755) {
    return mkdir(path.constData(), mode) == 0;
}

// A scratch folder whose Path() is bytes; removed with everything in it afterwards.
class FileOpsFolder {
  public:
    QByteArray Path() const { return QByteArray::fromStdString(FScratch.Path()); }
    QByteArray operator/(const QByteArray& name) const { return Path() + '/' + name; }

  private:
    ScratchFolder FScratch;
};

// A tmpfs mounted on a folder while the object lives; Mounted() is false when this process
// may not mount (not root).
class TmpfsMount {
  public:
    explicit TmpfsMount(const QByteArray& folder) : FFolder(folder) {
        FMounted = geteuid() == 0 && MakeFolder(folder) &&
                   mount("tmpfs", folder.constData(), "tmpfs", 0, "size=32m,mode=0755") == 0;
    }
    ~TmpfsMount() {
        if (FMounted) umount2(FFolder.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    bool Mounted() const { return FMounted; }

  private:
    QByteArray FFolder;
    bool FMounted = false;
};

} // namespace qm::test
