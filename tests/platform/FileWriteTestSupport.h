// What the tests of file writes share: a folder's contents as a comparable snapshot, a file
// made with a given mode, another program's append, and a function run as another user (or as
// root without some of its capabilities) in a child process.
#pragma once

#include "../AppendOnlyFile.h"
#include "../ChildWait.h"
#include "../ScopedMount.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qm {

constexpr uid_t kNobody = 65534;

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ASSERT_EQ(::fchmod(fd, mode), 0);
    ::close(fd);
}

// What another program appending to the file does (`echo line >> file`); false when it could not.
inline bool AppendAsAnotherProgram(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && written;
}

// What a folder holds, recursively: a regular file by its content, a link by where it points,
// anything else by its kind, so two snapshots differ exactly where something was touched.
using TSnapshot = std::map<std::string, std::string>;

inline void TakeSnapshot(const std::string& root, const std::string& relative, TSnapshot& into) {
    DIR* dir = ::opendir((root + relative).c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = relative + "/" + name;
        struct stat info {};
        ::lstat((root + path).c_str(), &info);
        if (S_ISREG(info.st_mode)) {
            into[path] = "file:" + ReadAll(root + path);
        } else if (S_ISLNK(info.st_mode)) {
            char link[4096];
            const ssize_t length = ::readlink((root + path).c_str(), link, sizeof link);
            into[path] = "link:" + std::string(link, length > 0 ? static_cast<size_t>(length) : 0);
        } else if (S_ISDIR(info.st_mode)) {
            into[path] = "folder";
            TakeSnapshot(root, path, into);
        } else {
            into[path] = "special:" + std::to_string(info.st_mode & S_IFMT);
        }
    }
    ::closedir(dir);
}

inline TSnapshot SnapshotOf(const std::string& root) {
    TSnapshot snapshot;
    TakeSnapshot(root, "", snapshot);
    return snapshot;
}

// A scratch folder for one case; Skip says why a case cannot run here. What the case mounted or
// made append-only or immutable is undone with it.
struct TScratch {
    std::string Dir;
    std::string Skip;
    std::unique_ptr<test::ScopedMount> Mount;
    std::unique_ptr<test::AppendOnlyFile> Attribute = nullptr;
};

struct TResult {
    bool Saved = false;
    std::string Message;
};

// Who a child process runs as: its user, group and supplementary groups (none unless named),
// and the capabilities (CAP_ numbers) a root user runs without.
struct TUser {
    uid_t Uid;
    gid_t Gid;
    std::vector<gid_t> Groups;
    std::vector<int> Dropped = {};
};

// Drops capabilities from every set of this process and from its bounding set, so that nothing
// it runs gets them back.
inline bool DropCapabilities(const std::vector<int>& capabilities) {
    if (capabilities.empty()) return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, sets) != 0) return false;
    for (const int capability : capabilities) {
        if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) return false;
        const __u32 bit = 1u << (capability % 32);
        sets[capability / 32].effective &= ~bit;
        sets[capability / 32].permitted &= ~bit;
        sets[capability / 32].inheritable &= ~bit;
    }
    return ::syscall(SYS_capset, &header, sets) == 0;
}

// Runs fn as user in a child process, where a folder's mode stops the writer (it does not stop
// root).
inline TResult AsUser(const TUser& user, const std::function<TResult()>& fn) {
    int channel[2];
    if (::pipe(channel) != 0) return {false, "pipe failed"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string answer = "-";
        if (::setgroups(user.Groups.size(), user.Groups.data()) == 0 && ::setgid(user.Gid) == 0 &&
            ::setuid(user.Uid) == 0 && DropCapabilities(user.Dropped)) {
            const TResult result = fn();
            answer = (result.Saved ? "1" : "0") + result.Message;
        }
        [[maybe_unused]] const ssize_t written = ::write(channel[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    const std::string answer = test::ReadFromChild(channel[0], child);
    ::close(channel[0]);
    test::WaitForChildOrKill(child);
    if (answer.empty() || answer[0] == '-') return {false, "could not become the user"};
    return {answer[0] == '1', answer.substr(1)};
}

// Runs fn as the user nobody, in no group but its own.
inline TResult AsNobody(const std::function<TResult()>& fn) {
    return AsUser({kNobody, kNobody, {}}, fn);
}

} // namespace qm
