#include "platform/writes/WriteTarget.h"

#include "platform/writes/UserIds.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <linux/magic.h>
#include <optional>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

namespace qm {

namespace {

// As many links as the system follows before it answers ELOOP.
constexpr int kMaxLinks = 40;

// The names of path in order; a trailing '/' or "/." adds "." so that the path names a folder
// (the kernel answers ENOTDIR for "file/" and "file/.", and never creates "missing/.").
void PushNames(const std::string& path, std::deque<std::string>& into, bool front) {
    std::deque<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) {
            std::string name = path.substr(start, end - start);
            if (name != ".") names.push_back(std::move(name));
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    const bool endsInDot = path == "." || (path.size() >= 2 && path.compare(path.size() - 2, 2, "/.") == 0);
    if (!path.empty() && (path.back() == '/' || endsInDot)) names.push_back(".");
    if (front)
        into.insert(into.begin(), names.begin(), names.end());
    else
        into.insert(into.end(), names.begin(), names.end());
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// path as the user would write it, for the messages that name it whole: no "." names or
// repeated slashes inside it and no slash after it ("./dir/./x/" is "dir/x"); a "." the user
// ended it with is kept ("dir/." names the folder as they wrote it).
std::string AsWritten(const std::string& path) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start < path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (end > start) names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    std::string shown = !path.empty() && path.front() == '/' ? "/" : "";
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] != "." || i + 1 == names.size()) shown = Join(shown, names[i]);
    return shown.empty() ? std::string(".") : shown;
}

// The shown folder that ".." leads to from shown. Every name the walk shows is a folder it
// entered (a link is shown by what its text names), so ".." takes that name back; but not a
// ".." already shown, nor the root, nor what lies at or before floor (a folder reached
// through a /proc link, whose ".." is wherever the kernel's descriptor leads).
std::string ParentOf(const std::string& shown, size_t floor) {
    if (shown == "/") return shown;
    const size_t slash = shown.rfind('/');
    const size_t last = slash == std::string::npos ? 0 : slash + 1;
    if (shown.empty() || shown.size() <= floor || shown.compare(last, std::string::npos, "..") == 0)
        return Join(shown, "..");
    if (slash == std::string::npos) return {};
    return shown.substr(0, slash == 0 ? 1 : slash);
}

int OpenAt(int at, const char* name, int flags) {
    int fd;
    do {
        fd = ::openat(at, name, flags | O_PATH | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A name of the path that is not its last. Asked for as a folder first, since only a lookup
// that wants a folder makes the kernel mount what waits on an automount point (an O_PATH open
// has no intent to open, so without O_DIRECTORY the walk would stop on the empty folder under
// it); a link or a file answers ENOTDIR, and is then opened as itself.
int OpenFolderOfPath(int at, const char* name) {
    const int fd = OpenAt(at, name, O_NOFOLLOW | O_DIRECTORY);
    if (fd >= 0 || errno != ENOTDIR) return fd;
    return OpenAt(at, name, O_NOFOLLOW);
}

// /proc's own links (a process's fd/, cwd, exe...) are not followed by their text: the kernel
// goes straight to what they refer to, which may have no path at all (a pipe, a socket), or a
// path that now names something else (a deleted file). Whether a link is one of them is told
// by the file system it lives on.
bool OnProc(int link) {
    struct statfs info {};
    return ::fstatfs(link, &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
}

// The kernel's rule for links in shared folders (fs.protected_symlinks): a link in a sticky,
// world-writable folder is followed only when its owner is the folder's owner or the user.
// The kernel's own check does not apply to links this code follows itself, and many machines
// run with it switched off. An owner this user namespace does not map matches no one, as in the
// other shared-folder rules (UserIds.h).
bool PlantedLink(int folder, const struct stat& link) {
    struct stat info {};
    if (::fstat(folder, &info) != 0) return false;
    const bool shared = (info.st_mode & S_ISVTX) && (info.st_mode & S_IWOTH);
    return shared && !SameOwner(link.st_uid, info.st_uid) && !SameOwner(link.st_uid, ::geteuid());
}

class TResolver {
  public:
    explicit TResolver(const std::string& path) : FPath(path) {}

    TWriteTarget Run() {
        if (Walk()) FResult.FolderPath = FShown.empty() ? std::string(".") : FShown;
        return std::move(FResult);
    }

  private:
    bool Walk() {
        if (FPath.empty()) return Fail(TWriteTargetFailure::File, ENOENT, FPath);
        if (FPath.find('\0') != std::string::npos) return Fail(TWriteTargetFailure::File, EINVAL, FPath);
        FGiven = AsWritten(FPath);
        if (!StartAt(FPath.front() == '/')) return Fail(TWriteTargetFailure::File, errno, FGiven);
        PushNames(FPath, FNames, false);
        if (FNames.empty()) FNames.push_back(".");
        while (!FNames.empty()) {
            std::string name = std::move(FNames.front());
            FNames.pop_front();
            if (!Step(name, FNames.empty())) return false;
        }
        return true;
    }

    bool StartAt(bool root) {
        FShown = root ? "/" : "";
        FFloor = 0;
        FFolder = FileDescriptor(::open(root ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        return FFolder.Get() >= 0;
    }

    // One name of the path: a folder to go into, a link to follow, or the file at the end.
    bool Step(const std::string& name, bool last) {
        if (name == "." && !last) return true; // a link's trailing '/' in the middle of the path
        const std::string where = Join(FShown, name);
        FileDescriptor entry(last ? OpenAt(FFolder.Get(), name.c_str(), O_NOFOLLOW)
                                  : OpenFolderOfPath(FFolder.Get(), name.c_str()));
        if (entry.Get() < 0) {
            if (errno == ENOENT && last && name != "..") return Found(name, nullptr);
            if (last || OnlyDotsLeft()) return Fail(TWriteTargetFailure::File, errno, where);
            return Fail(TWriteTargetFailure::Folder, errno, FolderOfFile(where));
        }
        struct stat info {};
        if (::fstat(entry.Get(), &info) != 0) {
            return Fail(TWriteTargetFailure::File, errno, where);
        }
        if (S_ISLNK(info.st_mode)) return Follow(entry.Get(), info, name, where);
        if (last) {
            if (S_ISREG(info.st_mode) && name != "..") return Found(name, &info);
            FResult.Kind = info.st_mode & S_IFMT;
            return Fail(TWriteTargetFailure::NotRegular, S_ISDIR(info.st_mode) ? EISDIR : EINVAL,
                        name == "." || name == ".." ? FGiven : where);
        }
        if (!S_ISDIR(info.st_mode)) return NotAFolder(where);
        FFolder = FileDescriptor(entry.Release());
        FShown = name == ".." ? ParentOf(FShown, FFloor) : where;
        return true;
    }

    // what (a file, not a folder) was met with names of the path still to walk: the kernel
    // answers "Not a directory", and names the file itself when the rest of the path only asks
    // that it be a folder.
    bool NotAFolder(const std::string& what) {
        if (OnlyDotsLeft()) return Fail(TWriteTargetFailure::File, ENOTDIR, what);
        return Fail(TWriteTargetFailure::Folder, ENOTDIR, FolderOfFile(what));
    }

    // Whether the rest of the path only asks that what was just met be a folder (a trailing
    // '/' or "/."): then that entry is the file the user meant, and it is the one named.
    bool OnlyDotsLeft() const {
        for (const auto& name : FNames)
            if (name != ".") return false;
        return true;
    }

    // The folder the file would have been created in, when the walk stopped at a folder of
    // the path (where): the names still to walk, but the file's own.
    std::string FolderOfFile(std::string where) const {
        for (size_t i = 0; i + 1 < FNames.size(); ++i)
            if (FNames[i] != ".") where = Join(where, FNames[i]);
        return where;
    }

    bool Follow(int link, const struct stat& info, const std::string& name, const std::string& where) {
        if (++FLinks > kMaxLinks) {
            return Fail(TWriteTargetFailure::File, ELOOP, FGiven);
        }
        if (PlantedLink(FFolder.Get(), info)) {
            return Fail(TWriteTargetFailure::PlantedLink, EACCES, where);
        }
        if (OnProc(link)) {
            // A link the kernel will not open for this process (another user's descriptors)
            // is walked by its text, which ends where the user could have gone anyway.
            FileDescriptor target(OpenAt(FFolder.Get(), name.c_str(), 0));
            struct stat referred {};
            if (target.Get() >= 0 && ::fstat(target.Get(), &referred) == 0) {
                if (S_ISDIR(referred.st_mode)) return EnterThroughTheKernel(std::move(target), where);
                if (!FNames.empty()) return NotAFolder(where);
                if (!ExpectFileOfProcLink(referred, where)) return false;
            }
        }
        char text[PATH_MAX];
        const ssize_t length = ::readlinkat(link, "", text, sizeof text);
        if (length < 0 || static_cast<size_t>(length) >= sizeof text) {
            return Fail(TWriteTargetFailure::File, length < 0 ? errno : ENAMETOOLONG, where);
        }
        if (length == 0) {
            return Fail(TWriteTargetFailure::File, ENOENT, where);
        }
        const std::string target(text, static_cast<size_t>(length));
        if (target.front() == '/' && !StartAt(true)) {
            return Fail(TWriteTargetFailure::File, errno, where);
        }
        PushNames(target, FNames, true);
        if (FNames.empty()) FNames.push_back(".");
        return true;
    }

    // A folder that a link in /proc refers to (a process's root or cwd, /proc/self) is walked
    // on from the kernel's descriptor: the link's text is a path in this process's view, and
    // leads elsewhere for a process in another mount namespace (a container). It is shown as
    // the link, the way the user named it.
    bool EnterThroughTheKernel(FileDescriptor folder, const std::string& where) {
        FFolder = std::move(folder);
        FShown = where;
        FFloor = FShown.size();
        if (FNames.empty()) FNames.push_back("."); // the link is the last name: it names a folder
        return true;
    }

    // A file that a link in /proc refers to, opened through the kernel. Anything but a regular
    // file is refused here: its text names nothing that could be written (pipe:[N],
    // socket:[N], anon_inode:...). A regular file is written by name, so the link's text is
    // walked as any link's, but the file it leads to must be this very one: the text of a
    // deleted name ("... (deleted)", though another hard link keeps the file), of a file in
    // another mount namespace or on a lazily unmounted file system leads to another file or
    // to none, which must not be made.
    bool ExpectFileOfProcLink(const struct stat& referred, const std::string& where) {
        if (!S_ISREG(referred.st_mode)) {
            FResult.Kind = referred.st_mode & S_IFMT;
            return Fail(TWriteTargetFailure::NotRegular, EINVAL, where);
        }
        if (referred.st_nlink == 0) return Fail(TWriteTargetFailure::File, ENOENT, where);
        if (FExpected && !SameFile(*FExpected, referred)) return RefuseLinkElsewhere();
        FExpected = referred;
        return true;
    }

    static bool SameFile(const struct stat& one, const struct stat& other) {
        return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
    }

    bool RefuseLinkElsewhere() {
        FResult.Kind = 0;
        return Fail(TWriteTargetFailure::LinkElsewhere, EXDEV, FGiven);
    }

    bool Found(const std::string& name, const struct stat* info) {
        if (FExpected && (!info || !SameFile(*FExpected, *info))) return RefuseLinkElsewhere();
        FResult.Folder = FileDescriptor(FFolder.Release());
        FResult.Name = name;
        FResult.Path = Join(FShown, name);
        FResult.Exists = info != nullptr;
        if (info) FResult.Info = *info;
        return true;
    }

    bool Fail(TWriteTargetFailure failure, int error, const std::string& where) {
        // Past a /proc link to a file, its text is walked only to find that file by name: a
        // text that leads nowhere leads elsewhere too. A planted link is refused as itself.
        if (FExpected && failure != TWriteTargetFailure::PlantedLink &&
            failure != TWriteTargetFailure::LinkElsewhere)
            return RefuseLinkElsewhere();
        FResult.Failure = failure;
        FResult.Error = error ? error : EIO;
        FResult.Where = where;
        FResult.Folder = FileDescriptor();
        return false;
    }

    const std::string& FPath;
    // FPath as the user would write it: what a failure of the path as a whole names.
    std::string FGiven;
    std::deque<std::string> FNames;
    FileDescriptor FFolder;
    std::string FShown;
    // How much of FShown is a folder reached through a /proc link (see ParentOf).
    size_t FFloor = 0;
    int FLinks = 0;
    // The file a /proc link at the end of the path refers to, which its text must lead to.
    std::optional<struct stat> FExpected;
    TWriteTarget FResult;
};

} // namespace

TWriteTarget ResolveWriteTarget(const std::string& path) {
    return TResolver(path).Run();
}

std::string FolderOfPath(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace qm
