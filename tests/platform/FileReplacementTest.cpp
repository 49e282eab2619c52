// Every way a target can look when a file is replaced: each case checks what was saved where,
// that nothing else in the folder changed (the old file byte-identical after a failure, no
// temporary file left), and the message the user gets.
#include "platform/writes/FileReplacement.h"
#include "platform/writes/InterruptCleanup.h"
#include "platform/writes/SharedFolderRules.h"

#include "FileWriteTestSupport.h"

#include "../FileSizeLimit.h"
#include "../InterruptedChild.h"
#include "../ScopedMount.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace qm {
namespace {

// One row of the table walked by EveryKindOfTarget. Plant prepares the scratch folder, and the
// test expects the folder afterwards to equal its snapshot from before the write, with the Lands
// entry, when set, holding the new content. Rows fill the trailing fields by position, so their
// order here is the order every row relies on.
struct TReplacementCase {
    // Shown by SCOPED_TRACE on failure and printed in the skip line.
    const char* Name;
    // Builds the case in the scratch folder; answers the path given to the writer.
    std::function<std::string(TScratch&)> Plant;
    // Where the new content lands (relative to the scratch folder); nullptr: nothing is saved.
    const char* Lands;
    // A part of the message, "{dir}" standing for the scratch folder; empty when saved.
    const char* Message = "";
    // Only rows that also set Lands give a nonzero Mode, because the check stats the scratch
    // folder joined with Lands.
    mode_t Mode = 0;                  // the mode the saved file has (0: not checked)
    // The full-disk rows use 2 << 20 = 2097152 bytes and the size-limit row uses 300 << 10 =
    // 307200 bytes; the rest use the default 12.
    size_t Bytes = 12;                // how much is written
    // Replace steps through the content by this size. For example, 2097152 bytes in pieces of 1000
    // make 2097 full writes and a last one of 152 bytes, 2098 calls in all.
    size_t Piece = 0;                 // written in pieces of this size (0: at once)
    // Only the Write loop runs under this limit, so Open and Commit are unaffected. The one
    // limited row caps at 200 << 10 = 204800 bytes while writing 307200, so writing fails only
    // after the temporary file exists.
    rlim_t SizeLimit = RLIM_INFINITY; // the process's file size limit while writing
    // Has an effect only when the test runs as root; otherwise the current user writes.
    bool AsOtherUser = false;         // root writes as nobody (a folder mode stops nobody)
    // Set before each row's write; two rows lower it to 0, and every other row keeps 1.
    int ProtectedRegular = 1;         // the fs.protected_regular level the writer keeps
};

// Builds link1 -> link2 -> ... -> linkN -> end inside dir, with relative targets, and answers
// dir/link1. It counts down so each new link names the one made just before. For links = 3 and end
// "real.txt": link3 -> real.txt, link2 -> link3, link1 -> link2.
std::string Chain(const std::string& dir, int links, const std::string& end) {
    std::string next = end;
    for (int i = links; i >= 1; --i) {
        const std::string name = "link" + std::to_string(i);
        // EXPECT_EQ here marks the current test as failed but lets planting go on.
        EXPECT_EQ(::symlink(next.c_str(), (dir + "/" + name).c_str()), 0);
        next = name;
    }
    return dir + "/link1";
}

// Answers the absolute path of the written file. A name with a subfolder, such as "rw/ro.txt",
// needs that subfolder to exist already.
std::string Old(TScratch& s, const std::string& name, mode_t mode = 0644) {
    WriteFile(s.Dir + "/" + name, "old content of " + name + "\n", mode);
    return s.Dir + "/" + name;
}

// The mount is kept in the scratch so it lasts for the whole row. When mounting fails, the row is
// skipped with the mount's reason, but a path is still answered because Plant must return one. The
// rows using it expect "No space left on device" for a 2 MiB write.
std::string OnFullDisk(TScratch& s) {
    ::mkdir((s.Dir + "/disk").c_str(), 0755);
    s.Mount = std::make_unique<test::ScopedMount>(s.Dir + "/disk");
    if (!s.Mount->Mounted()) s.Skip = "no tmpfs: " + s.Mount->Why();
    return Old(s, "disk/old.txt");
}

// Marks the row skipped when not running as root. The callers ignore the answer and go on
// planting; the skip is only acted on after Plant returns.
std::string NeedsRoot(TScratch& s, const char* why) {
    if (::geteuid() != 0) s.Skip = why;
    return s.Dir + "/x";
}

// A sticky folder every user may write to, as /tmp, of the given owner.
void StickyFolder(TScratch& s, const std::string& name, uid_t owner) {
    // mkdir's mode is reduced by the umask (022 in EveryKindOfTarget, so 0777 becomes 0755). The
    // explicit chmod sets the full 01777 after the owner is changed.
    const std::string folder = s.Dir + "/" + name;
    ::mkdir(folder.c_str(), 0777);
    ::chown(folder.c_str(), owner, owner);
    ::chmod(folder.c_str(), 01777);
}

// The leading slash makes it usable directly as a Lands key, since snapshot keys start with "/";
// substr(1) gives the bare 250-byte name, under the 255-byte name limit that the 256-byte row
// exceeds.
const std::string kLongName = "/" + std::string(250, 'n');

// Lands == nullptr means the save must fail, leave the folder as it was, and give a message
// containing Message. Otherwise the save must succeed with an empty message.
const TReplacementCase kReplacementCases[] = {
    {"absent", [](TScratch& s) { return s.Dir + "/new.txt"; }, "/new.txt", "", 0644},
    {"regular file keeps mode 0600", [](TScratch& s) { return Old(s, "old.txt", 0600); }, "/old.txt", "",
     0600},
    {"set-user-id is not kept", [](TScratch& s) { return Old(s, "tool", 04755); }, "/tool", "", 0755},
    {"set-group-id is not kept", [](TScratch& s) { return Old(s, "tool", 02755); }, "/tool", "", 0755},
    {"link chain keeps its links",
     [](TScratch& s) {
         // The 0640 mode is checked on real.txt, so the mode comes from the final target, not from
         // the links.
         Old(s, "real.txt", 0640);
         return Chain(s.Dir, 3, "real.txt");
     },
     "/real.txt", "", 0640},
    {"relative link from a subfolder",
     [](TScratch& s) {
         // The link's target "../real.txt" is read relative to sub, so it reaches the file in the
         // scratch folder itself.
         Old(s, "real.txt");
         ::mkdir((s.Dir + "/sub").c_str(), 0755);
         ::symlink("../real.txt", (s.Dir + "/sub/link").c_str());
         return s.Dir + "/sub/link";
     },
     "/real.txt"},
    {"dangling link creates the file it names",
     [](TScratch& s) {
         ::symlink("missing.txt", (s.Dir + "/link").c_str());
         // The link stays in the expected snapshot as it was, and missing.txt appears beside it
         // holding the new content.
         return s.Dir + "/link";
     },
     "/missing.txt"},
    {"forty links are followed",
     [](TScratch& s) {
         Old(s, "real.txt");
         // Forty hops from link1 to real.txt are still resolved.
         return Chain(s.Dir, 40, "real.txt");
     },
     "/real.txt"},
    {"forty-one links are too many",
     [](TScratch& s) {
         Old(s, "real.txt");
         // With one hop more, the message names the path as given (link1), not any link inside the
         // chain.
         return Chain(s.Dir, 41, "real.txt");
     },
     nullptr, "Cannot write \"{dir}/link1\": Too many levels of symbolic links."},
    {"link loop",
     [](TScratch& s) {
         ::symlink("b", (s.Dir + "/a").c_str());
         ::symlink("a", (s.Dir + "/b").c_str());
         // a and b name each other, so resolution never reaches a file.
         return s.Dir + "/a";
     },
     nullptr, "Cannot write \"{dir}/a\": Too many levels of symbolic links."},
    {"link planted by another user in a sticky shared folder",
     [](TScratch& s) {
         // Planting continues even when the row is skipped; as non-root, the lchown below just
         // fails.
         NeedsRoot(s, "only root can plant a link owned by another user");
         // The snapshot comparison proves victim.txt is byte-identical after the refusal.
         Old(s, "victim.txt", 0600);
         ::mkdir((s.Dir + "/shared").c_str(), 0777);
         ::chmod((s.Dir + "/shared").c_str(), 01777);
         ::symlink("../victim.txt", (s.Dir + "/shared/report.txt").c_str());
         ::lchown((s.Dir + "/shared/report.txt").c_str(), kNobody, kNobody);
         // The refusal covers a link in a sticky folder writable by all when the link's owner
         // (kNobody here) is not the writer.
         return s.Dir + "/shared/report.txt";
     },
     nullptr, "Cannot write \"{dir}/shared/report.txt\": it is a symbolic link of another user"},
    {"own link in a sticky shared folder is followed",
     [](TScratch& s) {
         // Not chowned, so the link belongs to the user running the test, who is also the writer.
         Old(s, "mine.txt");
         ::mkdir((s.Dir + "/shared").c_str(), 0777);
         ::chmod((s.Dir + "/shared").c_str(), 01777);
         ::symlink("../mine.txt", (s.Dir + "/shared/report.txt").c_str());
         return s.Dir + "/shared/report.txt";
     },
     "/mine.txt"},
    {"link planted by another user as a folder of the path",
     [](TScratch& s) {
         // The other user's link is a folder of the path rather than its last part.
         NeedsRoot(s, "only root can plant a link owned by another user");
         ::mkdir((s.Dir + "/victim").c_str(), 0755);
         // Old needs the victim folder made just above.
         Old(s, "victim/conf.csv", 0600);
         ::mkdir((s.Dir + "/shared").c_str(), 0777);
         ::chmod((s.Dir + "/shared").c_str(), 01777);
         ::symlink("../victim", (s.Dir + "/shared/reports").c_str());
         ::lchown((s.Dir + "/shared/reports").c_str(), kNobody, kNobody);
         // The expected message names the link (shared/reports), not the full path given.
         return s.Dir + "/shared/reports/conf.csv";
     },
     nullptr, "Cannot write \"{dir}/shared/reports\": it is a symbolic link of another user"},
    {"own link as a folder of the path is followed",
     [](TScratch& s) {
         ::mkdir((s.Dir + "/mine").c_str(), 0755);
         // Mirrors the row above with the link left to the running user, which must be followed.
         Old(s, "mine/conf.csv");
         ::mkdir((s.Dir + "/shared").c_str(), 0777);
         ::chmod((s.Dir + "/shared").c_str(), 01777);
         ::symlink("../mine", (s.Dir + "/shared/reports").c_str());
         return s.Dir + "/shared/reports/conf.csv";
     },
     "/mine/conf.csv"},
    {"read-only file of the writing user",
     [](TScratch& s) {
         ::mkdir((s.Dir + "/rw").c_str(), 0777);
         ::chmod((s.Dir + "/rw").c_str(), 0777);
         // The folder's 0777 makes sure folder permission is not what refuses. The file ends up
         // owned by kNobody when root runs; as non-root the chown fails and the file stays the
         // user's own.
         const std::string target = Old(s, "rw/ro.txt", 0444);
         ::chown(target.c_str(), kNobody, kNobody);
         // The row runs as kNobody under root, so the 0444 file is the writer's own and still
         // refused.
         return target;
     },
     nullptr, "Cannot write \"{dir}/rw/ro.txt\": Permission denied.", 0, 12, 0, RLIM_INFINITY, true},
    {"read-only file replaced by root",
     [](TScratch& s) {
         NeedsRoot(s, "only root may write a read-only file");
         // Root writes the 0444 file and the replacement keeps mode 0444.
         return Old(s, "ro.txt", 0444);
     },
     "/ro.txt", "", 0444},
    {"file of a group the user is not in loses its group bits",
     [](TScratch& s) {
         // The file gets owner kNobody and group 0, and the row writes as kNobody; the saved file
         // is expected with 0600 in place of 0660.
         NeedsRoot(s, "only root can give the file to another owner");
         ::mkdir((s.Dir + "/rw").c_str(), 0777);
         ::chmod((s.Dir + "/rw").c_str(), 0777);
         const std::string target = Old(s, "rw/shared.txt", 0660);
         ::chown(target.c_str(), kNobody, 0);
         return target;
     },
     "/rw/shared.txt", "", 0600, 12, 0, RLIM_INFINITY, true},
    {"FIFO",
     [](TScratch& s) {
         ::mkfifo((s.Dir + "/fifo").c_str(), 0644);
         // A FIFO is refused before anything is written, and it stays in the snapshot unchanged.
         return s.Dir + "/fifo";
     },
     nullptr, "Cannot write \"{dir}/fifo\": it is a FIFO, not a regular file."},
    {"link to a FIFO",
     [](TScratch& s) {
         ::mkfifo((s.Dir + "/fifo").c_str(), 0644);
         ::symlink("fifo", (s.Dir + "/link").c_str());
         // The message names the FIFO the link leads to, not the link.
         return s.Dir + "/link";
     },
     nullptr, "Cannot write \"{dir}/fifo\": it is a FIFO, not a regular file."},
    {"socket",
     [](TScratch& s) {
         // A Unix socket path must fit in sun_path with its terminating NUL, so a scratch path
         // that does not fit skips the row.
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const std::string path = s.Dir + "/socket";
         if (path.size() >= sizeof address.sun_path) {
             s.Skip = "the scratch path is too long for a socket";
             return path;
         }
         // The size check just above leaves room for the NUL that strcpy copies.
         std::strcpy(address.sun_path, path.c_str());
         // bind leaves a socket entry in the folder, and it stays after close, giving the writer a
         // socket as target.
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
         ::close(fd);
         return path;
     },
     nullptr, "Cannot write \"{dir}/socket\": it is a socket, not a regular file."},
    {"character device",
     [](TScratch& s) {
         // Making a device node usually needs privilege, so a refusal skips the row with errno's
         // text.
         if (::mknod((s.Dir + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
             s.Skip = std::string("mknod refused: ") + std::strerror(errno);
         return s.Dir + "/null";
     },
     nullptr, "Cannot write \"{dir}/null\": it is a character device, not a regular file."},
    {"folder",
     [](TScratch& s) {
         ::mkdir((s.Dir + "/folder").c_str(), 0755);
         // A plain folder as target gives the "it is a folder" refusal.
         return s.Dir + "/folder";
     },
     nullptr, "Cannot write \"{dir}/folder\": it is a folder, not a regular file."},
    {"250-byte name", [](TScratch& s) { return Old(s, kLongName.substr(1)); }, kLongName.c_str()},
    {"256-byte name", [](TScratch& s) { return s.Dir + "/" + std::string(256, 'n'); }, nullptr,
     "File name too long."},
    {"trailing slash after a file", [](TScratch& s) { return Old(s, "old.txt") + "/"; }, nullptr,
     "Cannot write \"{dir}/old.txt\": Not a directory."},
    {"link whose target ends in /.",
     [](TScratch& s) {
         // The link's target goes through the regular file old.csv as if it were a folder, so
         // resolution fails with ENOTDIR. The message names old.csv without the "/.".
         Old(s, "old.csv");
         ::symlink("old.csv/.", (s.Dir + "/l.csv").c_str());
         return s.Dir + "/l.csv";
     },
     nullptr, "Cannot write \"{dir}/old.csv\": Not a directory."},
    {"dangling link whose target ends in /.",
     [](TScratch& s) {
         ::symlink("ghost.csv/.", (s.Dir + "/l.csv").c_str());
         // With nothing at ghost.csv, the same trailing "/." fails with ENOENT instead.
         return s.Dir + "/l.csv";
     },
     nullptr, "Cannot write \"{dir}/ghost.csv\": No such file or directory."},
    {"the folder itself, as .", [](TScratch& s) { return s.Dir + "/."; }, nullptr,
     "Cannot write \"{dir}/.\": it is a folder, not a regular file."},
    {"two missing folders", [](TScratch& s) { return s.Dir + "/a/b/f.csv"; }, nullptr,
     "Cannot create a file in the folder \"{dir}/a/b\": No such file or directory."},
    {"a file where a folder should be", [](TScratch& s) { return Old(s, "file.txt") + "/x.csv"; }, nullptr,
     "Cannot create a file in the folder \"{dir}/file.txt\": Not a directory."},
    {"block device",
     [](TScratch& s) {
         // Same as the character-device row: a refused mknod skips the row.
         if (::mknod((s.Dir + "/loop").c_str(), S_IFBLK | 0660, makedev(7, 0)) != 0)
             s.Skip = std::string("mknod refused: ") + std::strerror(errno);
         return s.Dir + "/loop";
     },
     nullptr, "Cannot write \"{dir}/loop\": it is a block device, not a regular file."},
    {"another user's link in a shared folder without the sticky bit is followed",
     [](TScratch& s) {
         // Another user's link in a folder without the sticky bit is followed.
         NeedsRoot(s, "only root can plant a link owned by another user");
         Old(s, "mine.txt");
         ::mkdir((s.Dir + "/open").c_str(), 0777);
         ::chmod((s.Dir + "/open").c_str(), 0777);
         ::symlink("../mine.txt", (s.Dir + "/open/report.txt").c_str());
         ::lchown((s.Dir + "/open/report.txt").c_str(), kNobody, kNobody);
         return s.Dir + "/open/report.txt";
     },
     "/mine.txt"},
    {"another user's file in a sticky shared folder",
     [](TScratch& s) {
         // The folder and the file are root's; the row writes as kNobody. The file's 0666 lets
         // kNobody write its contents, yet replacing it in the sticky folder is refused with
         // EPERM.
         NeedsRoot(s, "only root can give the folder and the file to other owners");
         ::mkdir((s.Dir + "/tmp").c_str(), 0777);
         ::chmod((s.Dir + "/tmp").c_str(), 01777);
         return Old(s, "tmp/root.txt", 0666);
     },
     nullptr,
     "Cannot write \"{dir}/tmp/root.txt\": only its owner or the folder's owner may replace a file in this "
     "shared folder (Operation not permitted).",
     0, 12, 0, RLIM_INFINITY, true},
    {"own file in another user's sticky shared folder",
     [](TScratch& s) {
         // The folder is root's and the file is kNobody's; writing as kNobody succeeds and keeps
         // mode 0644.
         NeedsRoot(s, "only root can give the folder and the file to other owners");
         ::mkdir((s.Dir + "/tmp").c_str(), 0777);
         ::chmod((s.Dir + "/tmp").c_str(), 01777);
         const std::string target = Old(s, "tmp/mine.txt", 0644);
         ::chown(target.c_str(), kNobody, kNobody);
         return target;
     },
     "/tmp/mine.txt", "", 0644, 12, 0, RLIM_INFINITY, true},
    {"another user's file in a third user's sticky shared folder, replaced by root",
     [](TScratch& s) {
         // The folder belongs to uid 1, the file to kNobody, and root writes with ProtectedRegular
         // 0; the save succeeds and keeps mode 0666.
         NeedsRoot(s, "only root can give the folder and the file to other owners");
         StickyFolder(s, "tmp", 1);
         const std::string target = Old(s, "tmp/theirs.txt", 0666);
         ::chown(target.c_str(), kNobody, kNobody);
         return target;
     },
     "/tmp/theirs.txt", "", 0666, 12, 0, RLIM_INFINITY, false, 0},
    {"another user's file in a sticky shared folder, replaced by the folder's owner",
     [](TScratch& s) {
         NeedsRoot(s, "only root can give the folder and the file to other owners");
         // kNobody owns the sticky folder and root owns the file; kNobody, as the folder's owner,
         // may replace it. The mode is not checked.
         StickyFolder(s, "tmp", kNobody);
         return Old(s, "tmp/root.txt", 0666);
     },
     "/tmp/root.txt", "", 0, 12, 0, RLIM_INFINITY, true, 0},
    {"immutable folder",
     [](TScratch& s) {
         ::mkdir((s.Dir + "/frozen").c_str(), 0755);
         const std::string target = Old(s, "frozen/old.txt");
         // The object is kept in the scratch so the flag lasts for the row. When Set fails, the
         // row is skipped with its reason.
         s.Attribute = std::make_unique<test::AppendOnlyFile>(s.Dir + "/frozen", FS_IMMUTABLE_FL);
         if (!s.Attribute->Set()) s.Skip = s.Attribute->Why();
         return target;
     },
     nullptr, "Cannot create a file in the folder \"{dir}/frozen\": Operation not permitted."},
    {"writable file in a folder the user cannot write",
     [](TScratch& s) {
         ::mkdir((s.Dir + "/ro").c_str(), 0755);
         // The file itself is writable by all; only the folder must stop the temporary file.
         const std::string target = Old(s, "ro/old.txt", 0666);
         // Root ignores folder permission bits, so root instead writes as kNobody, who cannot
         // create in root's 0755 folder. Non-root removes the folder's write bits.
         if (::geteuid() == 0) {
             ::chown(target.c_str(), kNobody, kNobody);
         } else {
             ::chmod((s.Dir + "/ro").c_str(), 0555);
         }
         return target;
     },
     nullptr, "Cannot create a file in the folder \"{dir}/ro\": Permission denied.", 0, 12, 0, RLIM_INFINITY,
     true},
    {"full disk, one large write", OnFullDisk, nullptr,
     "Cannot write \"{dir}/disk/old.txt\": No space left on device (the old file is kept).", 0, 2 << 20},
    {"full disk, small writes", OnFullDisk, nullptr,
     "Cannot write \"{dir}/disk/old.txt\": No space left on device (the old file is kept).", 0, 2 << 20,
     1000},
    {"write fails after the temporary file was created", [](TScratch& s) { return Old(s, "old.txt"); },
     nullptr, "Cannot write \"{dir}/old.txt\": File too large (the old file is kept).", 0, 300 << 10, 0,
     200 << 10},
};

// Replaces every "{dir}", whose length is 5. For example, with dir "/t/x", "Cannot write
// \"{dir}/a\"" becomes "Cannot write \"/t/x/a\"".
std::string Filled(const std::string& text, const std::string& dir) {
    std::string result = text;
    for (auto at = result.find("{dir}"); at != std::string::npos; at = result.find("{dir}"))
        result.replace(at, 5, dir);
    return result;
}

// Repeats a..z, so 12 bytes give "abcdefghijkl" and byte 26 is 'a' again. The result never matches
// the "old content of" text.
std::string NewContent(size_t bytes) {
    std::string content(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i)
        content[i] = static_cast<char>('a' + i % 26);
    return content;
}

// Open, then Write in steps, then Commit. ok stops the chain at the first failure, so a failed
// Open skips every Write and Commit. The answer carries the object's error message whether or not
// the save succeeded.
TResult Replace(const std::string& target, const std::string& content, size_t piece, rlim_t sizeLimit) {
    TFileReplacement file(target);
    bool ok = file.Open();
    {
        // The limit covers only the Write calls inside this block.
        test::FileSizeLimit limit(sizeLimit);
        // piece 0 writes everything in one call; with empty content the loop does not run at all.
        const size_t step = piece ? piece : content.size();
        for (size_t at = 0; ok && at < content.size(); at += step)
            ok = file.Write(content.data() + at, std::min(step, content.size() - at));
    }
    ok = ok && file.Commit();
    return {ok, file.ErrorMessage().toStdString()};
}

// A fixed umask of 022 makes the modes of planted folders and new files predictable; it is
// restored at the end.
TEST(FileReplacement, EveryKindOfTarget) {
    const mode_t previousUmask = ::umask(022);
    for (const auto& c : kReplacementCases) {
        SCOPED_TRACE(c.Name);
        // Each row gets a fresh folder, removed when the iteration ends.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        TScratch scratch{dir.path().toStdString(), {}, {}};
        ::chmod(scratch.Dir.c_str(), 0755);
        const std::string target = c.Plant(scratch);
        // A skipped row is reported and passed over; the remaining rows still run.
        if (!scratch.Skip.empty()) {
            std::cout << "[ SKIPPED  ] " << c.Name << ": " << scratch.Skip << "\n";
            continue;
        }
        // Taken after planting, so only changes made by the write show up as differences.
        const TSnapshot before = SnapshotOf(scratch.Dir);
        SetProtectedRegularLevelForTests(c.ProtectedRegular);
        const std::string content = NewContent(c.Bytes);
        const auto run = [&] { return Replace(target, content, c.Piece, c.SizeLimit); };
        // The switch to kNobody happens only under root, matching the AsOtherUser field.
        const TResult result = c.AsOtherUser && ::geteuid() == 0 ? AsNobody(run) : run();

        // Anything else that differs, such as a leftover temporary file or an altered old file,
        // fails this comparison.
        TSnapshot expected = before;
        if (c.Lands) expected[c.Lands] = "file:" + content;
        EXPECT_EQ(SnapshotOf(scratch.Dir), expected);
        // The message is printed when the saved flag is wrong.
        EXPECT_EQ(result.Saved, c.Lands != nullptr) << result.Message;
        if (c.Lands) {
            EXPECT_EQ(result.Message, "");
        } else {
            // Only a substring is required, so the message may carry more text.
            EXPECT_NE(result.Message.find(Filled(c.Message, scratch.Dir)), std::string::npos)
                << result.Message;
        }
        if (c.Mode) {
            // Stats the landing file and prints its mode in octal on mismatch.
            struct stat info {};
            ASSERT_EQ(::stat((scratch.Dir + c.Lands).c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, c.Mode) << std::oct << (info.st_mode & 07777);
        }
        ::chmod((scratch.Dir + "/ro").c_str(), 0755);
    }
    // Clears the level set for the rows once the loop ends.
    SetProtectedRegularLevelForTests(std::nullopt);
    ::umask(previousUmask);
}

// A target name already at 255 bytes leaves no room for a longer temporary name. The round trip
// through QString shows the temporary name was not cut inside a 3-byte character, since invalid
// UTF-8 would not decode back to the same bytes.
TEST(FileReplacement, TemporaryNameFitsTheNameLimitAndStaysUtf8) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string name;
    while (name.size() + 3 <= 255)
        name += "\xe7\x95\x8c"; // 85 CJK characters, 255 bytes
    TFileReplacement file(dir.path().toStdString() + "/" + name);
    ASSERT_TRUE(file.Open()) << file.ErrorMessage().toStdString();
    const TSnapshot open = SnapshotOf(dir.path().toStdString());
    // The target does not exist yet, so the one entry is the temporary file.
    ASSERT_EQ(open.size(), 1u);
    // Drops the leading "/" of the snapshot key.
    const std::string temp = open.begin()->first.substr(1);
    EXPECT_LE(temp.size(), 255u);
    EXPECT_EQ(QString::fromUtf8(temp.c_str()).toUtf8().toStdString(), temp);
    // After Discard, neither the temporary file nor the target is left.
    file.Discard();
    EXPECT_TRUE(SnapshotOf(dir.path().toStdString()).empty());
}

// A folder made at the target between Write and Commit must make Commit refuse.
TEST(FileReplacement, TargetThatBecomesAFolderBeforeCommitIsNotReplaced) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string target = dir.path().toStdString() + "/out.pdf";
    TFileReplacement file(target);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("content"));
    ASSERT_EQ(::mkdir(target.c_str(), 0755), 0);
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.ErrorMessage().toStdString(),
              "Cannot write \"" + target + "\": it is a folder, not a regular file.");
    // The folder is all that remains; the temporary file is gone.
    EXPECT_EQ(SnapshotOf(dir.path().toStdString()), (TSnapshot{{"/out.pdf", "folder"}}));
}

// Root replaces a kNobody:kNobody file of mode 0640, and the result keeps the same owner, group
// and mode.
TEST(FileReplacement, OldOwnerAndGroupAreKeptWherePermitted) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string target = dir.path().toStdString() + "/export.txt";
    WriteFile(target, "old", 0640);
    ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
    QString message;
    ASSERT_TRUE(ReplaceFileContents(target, "new", &message)) << message.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, kNobody);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// An interrupt while the temporary file is open removes it and ends the program as the
// signal does; a signal the program was started with ignored stays ignored.
TEST(FileReplacement, InterruptRemovesTheTemporaryFile) {
    // Three signals, each default and ignored, make six children.
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        for (const bool ignored : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(signalNumber)) + (ignored ? " ignored" : ""));
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const std::string target = dir.path().toStdString() + "/scan.qmf";
            WriteFile(target, "old scan");
            const TSnapshot before = SnapshotOf(dir.path().toStdString());
            const pid_t child = ::fork();
            if (child == 0) {
                // The disposition is set before InstallInterruptCleanup, so the cleanup finds the
                // signal as the program started with it.
                std::signal(signalNumber, ignored ? SIG_IGN : SIG_DFL);
                InstallInterruptCleanup();
                TFileReplacement file(target);
                // Exit code 3 reports a failed Open or Write, apart from the expected outcomes.
                if (!file.Open() || !file.Write("partial")) ::_exit(3);
                ::raise(signalNumber);
                // Two entries mean the old file plus the temporary file. This line is reached only
                // when the signal was ignored, and exit code 4 reports the temporary file having
                // vanished.
                const bool stillOpen = SnapshotOf(dir.path().toStdString()).size() == 2;
                file.Discard();
                ::_exit(stillOpen ? 0 : 4);
            }
            // A negative status means the child could not be waited for.
            const int status = test::WaitForChildOrKill(child);
            ASSERT_GE(status, 0);
            // An ignored signal lets the child run on to its own exit; otherwise it must end by
            // that very signal.
            if (ignored) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            } else {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
            }
            // In both outcomes the folder is back to just the old file: by the cleanup or by
            // Discard.
            EXPECT_EQ(SnapshotOf(dir.path().toStdString()), before);
        }
    }
}

// The interrupt table keeps each open temporary file by its name: a long name, a short one in
// the slot another long one had, and four files open at once are all removed, also after saves
// refused at creating their temporary file gave their slots back.
TEST(FileReplacement, InterruptRemovesEveryOpenTemporaryFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString();
    const std::string locked = root + "/locked";
    // Saves into this folder must be refused at creating their temporary file.
    ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
    std::unique_ptr<test::ScopedMount> readOnly;
    // Root is not stopped by permission bits, so a ScopedMount over the folder is used instead;
    // the test is skipped if mounting fails.
    if (::geteuid() == 0) {
        readOnly = std::make_unique<test::ScopedMount>(locked, locked, true);
        if (!readOnly->Mounted()) GTEST_SKIP() << readOnly->Why();
    } else {
        ::chmod(locked.c_str(), 0555);
    }
    // A 250-byte name; the "/" is part of what is joined to root.
    const std::string longName = "/" + std::string(250, 'l');
    for (const auto* name : {"/a.txt", "/b.txt", "/c.txt"})
        WriteFile(root + name, "old");
    const TSnapshot before = SnapshotOf(root);

    // Codes 3 to 6 name the step that went wrong when the child is not ended by SIGINT.
    const int status = test::StatusOfInterruptedChild([&] {
        // Forty refused saves each take a slot and must give it back; a save that succeeds here
        // gives 3.
        for (int i = 0; i < 40; ++i)
            if (ReplaceFileContents(locked + "/refused.txt", "refused", nullptr)) return 3;
        {
            // This long-named file closes at the end of the block, freeing its slot for the files
            // opened next.
            TFileReplacement given(root + "/" + std::string(250, 'g'));
            if (!given.Open() || !given.Write("partial")) return 4;
        }
        // Four temporary files, one with the 250-byte name, are open together when the signal
        // comes.
        TFileReplacement a(root + "/a.txt"), b(root + "/b.txt"), c(root + "/c.txt"), lengthy(root + longName);
        for (auto* file : {&a, &b, &c, &lengthy})
            if (!file->Open() || !file->Write("partial")) return 5;
        ::raise(SIGINT);
        return 6;
    });
    // The folder must equal its first snapshot: the three old files and no temporary files.
    EXPECT_TRUE(test::EndedBy(status, SIGINT)) << status;
    EXPECT_EQ(SnapshotOf(root), before);
    ::chmod(locked.c_str(), 0755);
}

} // namespace
} // namespace qm
