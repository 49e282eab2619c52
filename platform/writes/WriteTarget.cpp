#include "platform/writes/WriteTarget.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <unistd.h>

namespace qm {

namespace {

// As many links as the system follows before it answers ELOOP.
constexpr int kMaxLinks = 40;

// The names of path in order; a trailing '/' adds "." so that the path names a folder.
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
    if (!path.empty() && path.back() == '/') names.push_back(".");
    if (front)
        into.insert(into.begin(), names.begin(), names.end());
    else
        into.insert(into.end(), names.begin(), names.end());
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

int OpenPath(int at, const char* name) {
    int fd;
    do {
        fd = ::openat(at, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The kernel's rule for links in shared folders (fs.protected_symlinks): a link in a sticky,
// world-writable folder is followed only when its owner is the folder's owner or the user.
// The kernel's own check does not apply to links this code follows itself, and many machines
// run with it switched off.
bool PlantedLink(int folder, const struct stat& link) {
    struct stat info {};
    if (::fstat(folder, &info) != 0) return false;
    const bool shared = (info.st_mode & S_ISVTX) && (info.st_mode & S_IWOTH);
    return shared && link.st_uid != info.st_uid && link.st_uid != ::geteuid();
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
        if (!StartAt(FPath.front() == '/')) return Fail(TWriteTargetFailure::File, errno, FPath);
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
        FFolder = FileDescriptor(::open(root ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        return FFolder.Get() >= 0;
    }

    // One name of the path: a folder to go into, a link to follow, or the file at the end.
    bool Step(const std::string& name, bool last) {
        if (name == "." && !last) return true; // a link's trailing '/' in the middle of the path
        const std::string where = Join(FShown, name);
        FileDescriptor entry(OpenPath(FFolder.Get(), name.c_str()));
        if (entry.Get() < 0) {
            if (errno == ENOENT && last && name != "..") return Found(name, nullptr);
            if (last) return Fail(TWriteTargetFailure::File, errno, where);
            return Fail(TWriteTargetFailure::Folder, errno, FolderOfFile(where));
        }
        struct stat info {};
        if (::fstat(entry.Get(), &info) != 0) {
            return Fail(TWriteTargetFailure::File, errno, where);
        }
        if (S_ISLNK(info.st_mode)) return Follow(entry.Get(), info, where);
        if (last) {
            if (S_ISREG(info.st_mode) && name != "..") return Found(name, &info);
            FResult.Kind = info.st_mode & S_IFMT;
            return Fail(TWriteTargetFailure::NotRegular, S_ISDIR(info.st_mode) ? EISDIR : EINVAL,
                        name == "." || name == ".." ? FPath : where);
        }
        if (!S_ISDIR(info.st_mode)) {
            return Fail(TWriteTargetFailure::Folder, ENOTDIR, FolderOfFile(where));
        }
        FFolder = FileDescriptor(entry.Release());
        FShown = name == ".." ? Join(FShown.empty() ? std::string(".") : FShown, "..") : where;
        return true;
    }

    // The folder the file would have been created in, when the walk stopped at a folder of
    // the path (where): the names still to walk, but the file's own.
    std::string FolderOfFile(std::string where) const {
        for (size_t i = 0; i + 1 < FNames.size(); ++i)
            if (FNames[i] != ".") where = Join(where, FNames[i]);
        return where;
    }

    bool Follow(int link, const struct stat& info, const std::string& where) {
        if (++FLinks > kMaxLinks) {
            return Fail(TWriteTargetFailure::File, ELOOP, FPath);
        }
        if (PlantedLink(FFolder.Get(), info)) {
            return Fail(TWriteTargetFailure::PlantedLink, EACCES, where);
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

    bool Found(const std::string& name, const struct stat* info) {
        FResult.Folder = FileDescriptor(FFolder.Release());
        FResult.Name = name;
        FResult.Path = Join(FShown, name);
        FResult.Exists = info != nullptr;
        if (info) FResult.Info = *info;
        return true;
    }

    bool Fail(TWriteTargetFailure failure, int error, const std::string& where) {
        FResult.Failure = failure;
        FResult.Error = error ? error : EIO;
        FResult.Where = where;
        FResult.Folder = FileDescriptor();
        return false;
    }

    const std::string& FPath;
    std::deque<std::string> FNames;
    FileDescriptor FFolder;
    std::string FShown;
    int FLinks = 0;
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
