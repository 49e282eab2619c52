/*
 * These tests turn /proc/self/mountinfo text into MountEntry records, then into Volume records
 * through a MountProbe, and check how remote sources split into server and share and how remote
 * volumes group by server. The pure tests feed fixed text and a fake probe, so they depend on
 * nothing mounted on the machine. The last tests read this machine's volumes and space and compare
 * the byte figures with those printed by df. The tmpfs for that comparison is mounted by
 * ScopedMount, and the test is skipped when it cannot be mounted.
 */
#include "platform/Volumes.h"

#include "ChildWait.h"
#include "ScopedMount.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace qm {
namespace {

// A container's view of a host with one of each kind of mount, in mounting order.
constexpr std::string_view kMountInfo =
    "21 1 0:50 / / rw,relatime master:1 - overlay overlay rw,lowerdir=/l,upperdir=/u,workdir=/w\n"
    "22 21 0:51 / /proc rw,nosuid,nodev,noexec,relatime - proc proc rw\n"
    "23 21 0:52 / /dev rw,nosuid - tmpfs tmpfs rw,size=65536k,mode=755\n"
    "24 21 0:53 / /sys ro,nosuid,nodev,noexec,relatime - sysfs sysfs ro\n"
    "25 21 254:1 /var/lib/docker/containers/abc/hosts /etc/hosts rw,relatime - ext4 /dev/vda1 rw\n"
    "26 21 254:1 / /data rw,relatime shared:5 master:2 - ext4 /dev/vda1 rw\n"
    "27 21 254:1 / /srv/data\\040again rw,relatime - ext4 /dev/vda1 rw\n"
    "28 21 254:1 /home /home rw,relatime - ext4 /dev/vda1 rw\n"
    "29 21 8:17 / /media/usb\\040stick rw,nosuid - vfat /dev/sdb1 rw,fmask=0022\n"
    "30 21 11:0 / /media/cdrom ro,nosuid - iso9660 /dev/sr0 ro\n"
    "31 21 0:60 / /mnt/nfs rw,relatime - nfs4 fileserver:/export/home rw,vers=4.2,addr=10.0.0.5\n"
    "32 21 0:61 / /mnt/docs rw,relatime - cifs //FileServer/docs rw,vers=3.1.1\n"
    "33 21 0:62 / /home/u/remote rw,nosuid - fuse.sshfs alice@fileserver:projects rw,user_id=1000\n"
    "34 21 0:63 / /mnt/v6 rw - nfs [fe80::1]:/exp rw\n"
    "35 21 0:64 / /run rw,nosuid,nodev - tmpfs tmpfs rw,mode=755\n"
    "36 21 0:65 / /mnt/tab\\011and\\134back rw - ext4 /dev/vdb rw\n"
    "37 21 7:0 / /snap/core/1 ro,nodev - squashfs /dev/loop0 ro\n"
    "38 21 0:66 / /mnt/hidden rw - ext4 /dev/vdc rw\n"
    "39 21 0:67 / /mnt/hidden rw - xfs /dev/vdd rw\n"
    "40 21 0:68 / /tank/home rw - zfs tank/home rw\n"
    "41 21 0:69 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
    "42 21 0:70 / /mnt/c rw - 9p C:\\134 rw,trans=fd\n"
    "this line is not a mount\n"
    "43 21 0:71 / /mnt/short rw\n";

// The name array is indexed by the enumerator's value, so these strings match VolumeKind only in
// this order. An empty server or share shows as an empty column, as in "/ | overlay | overlay |
// fixed |  | ".
std::string Describe(const Volume& v) {
    static const char* const kinds[] = {"fixed", "removable", "cdrom", "remote"};
    return v.mountPoint + " | " + v.fsType + " | " + v.device + " | " + kinds[static_cast<int>(v.kind)] +
           " | " + v.server + " | " + v.share;
}

std::vector<std::string> Describe(const std::vector<Volume>& volumes) {
    std::vector<std::string> lines;
    for (const Volume& v : volumes)
        lines.push_back(Describe(v));
    return lines;
}

// The probe's second callback captures this, so a FakeSystem must outlive every call made through
// its probe.
struct FakeSystem {
    std::vector<std::string> asked; // mount points whose type was asked

    MountProbe Probe() {
        return MountProbe{[](const MountEntry& e) { return e.source == "/dev/sdb1"; },
                          [this](const std::string& mountPoint) {
                              asked.push_back(mountPoint);
                              return mountPoint != "/etc/hosts";
                          }};
    }
};

// Per the expected list, the proc, sysfs, cgroup2, squashfs and tmpfs mounts are left out. So is
// /etc/hosts, for which the probe answers false, and /srv/data again, a second view of the same
// device root already mounted at /data. /home is kept because its root differs. Of the two mounts
// on /mnt/hidden only the later xfs one is kept, and the two malformed lines are dropped. Octal
// escapes are undone in mount points and sources.
TEST(Volumes, ClassifiesAContainerMountTable) {
    FakeSystem system;
    const std::vector<std::string> expected = {
        "/ | overlay | overlay | fixed |  | ",
        "/data | ext4 | /dev/vda1 | fixed |  | ",
        "/home | ext4 | /dev/vda1 | fixed |  | ",
        "/media/usb stick | vfat | /dev/sdb1 | removable |  | ",
        "/media/cdrom | iso9660 | /dev/sr0 | cdrom |  | ",
        "/mnt/nfs | nfs4 | fileserver:/export/home | remote | fileserver | /export/home",
        "/mnt/docs | cifs | //FileServer/docs | remote | FileServer | docs",
        "/home/u/remote | fuse.sshfs | alice@fileserver:projects | remote | fileserver | projects",
        "/mnt/v6 | nfs | [fe80::1]:/exp | remote | fe80::1 | /exp",
        "/mnt/tab\tand\\back | ext4 | /dev/vdb | fixed |  | ",
        "/mnt/hidden | xfs | /dev/vdd | fixed |  | ",
        "/tank/home | zfs | tank/home | fixed |  | ",
        "/mnt/c | 9p | C:\\ | fixed |  | ",
    };
    EXPECT_EQ(Describe(VolumesFromMountInfo(kMountInfo, system.Probe())), expected);
    // Remote mounts are classified without the second callback: none of the four remote mount
    // points is ever passed to it.
    for (const char* remote : {"/mnt/nfs", "/mnt/docs", "/home/u/remote", "/mnt/v6"})
        EXPECT_EQ(std::count(system.asked.begin(), system.asked.end(), remote), 0) << remote;
}

// The root is kept as a fixed drive whether it is tmpfs, overlay, or the later of two mounts
// stacked on /. Empty text gives no volumes.
TEST(Volumes, TheRootIsADriveWhateverItIs) {
    FakeSystem system;
    for (const char* table : {"1 0 0:5 / / rw - tmpfs rootfs rw\n", "1 0 0:5 / / rw - overlay overlay rw\n",
                              "1 0 0:5 / / rw - ext4 /dev/sda1 rw\n1 0 0:6 / / rw - overlay overlay rw\n"}) {
        const std::vector<Volume> volumes = VolumesFromMountInfo(table, system.Probe());
        ASSERT_EQ(volumes.size(), 1u) << table;
        EXPECT_EQ(volumes[0].mountPoint, "/");
        EXPECT_EQ(volumes[0].kind, VolumeKind::Fixed);
    }
    EXPECT_TRUE(VolumesFromMountInfo("", system.Probe()).empty());
}

// Groups follow the order in which servers first appear: the three shares of fileserver in table
// order, then the IPv6 server with its brackets removed.
TEST(Volumes, RemoteSharesGroupByServer) {
    FakeSystem system;
    const std::vector<RemoteServer> servers =
        GroupRemoteShares(VolumesFromMountInfo(kMountInfo, system.Probe()));
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers[0].server, "fileserver");
    std::vector<std::string> shares;
    for (const Volume& v : servers[0].shares)
        shares.push_back(v.mountPoint);
    EXPECT_EQ(shares, (std::vector<std::string>{"/mnt/nfs", "/mnt/docs", "/home/u/remote"}));
    EXPECT_EQ(servers[1].server, "fe80::1");
    EXPECT_TRUE(GroupRemoteShares({}).empty());
}

// As the cases show, a leading pair of slashes or backslashes gives server and share, and
// host:path splits at the colon. A user before @ is dropped, as are an IPv6 host's brackets and a
// URL's scheme and user. A source with no separator is all server.
TEST(Volumes, RemoteSourcesSplitIntoServerAndShare) {
    const struct {
        std::string source, server, share;
    } cases[] = {
        {"//srv/docs", "srv", "docs"},
        {"//srv/docs/sub dir", "srv", "docs/sub dir"},
        {"\\\\srv\\docs", "srv", "docs"},
        {"//srv", "srv", ""},
        {"srv:/export/home", "srv", "/export/home"},
        {"10.0.0.5:/", "10.0.0.5", "/"},
        {"bob@host.example:", "host.example", ""},
        {"[2001:db8::1]:/exp", "2001:db8::1", "/exp"},
        {"https://user@dav.example/remote.php/files", "dav.example", "remote.php/files"},
        {"something", "something", ""},
    };
    for (const auto& c : cases) {
        const RemoteSource remote = SplitRemoteSource(c.source);
        EXPECT_EQ(remote.server, c.server) << c.source;
        EXPECT_EQ(remote.share, c.share) << c.source;
    }
}

// Of the six lines, three are kept. The optional fields before " - " are skipped, a doubled space
// gives an empty source, and missing super options are accepted. A non-numeric id, a device number
// without a colon and a missing dash separator each drop the line, and so does the empty last
// line.
TEST(MountInfo, ParsesFieldsAndUndoesEscapes) {
    const std::vector<MountEntry> entries = ParseMountInfo(
        "36 35 98:0 /mnt\\0401 /mnt2 rw,noatime master:1 shared:2 - ext3 /dev/root rw,errors=continue\n"
        "37 36 0:5 / /empty\\040source rw - tmpfs  rw\n"
        "38 36 0:5 / /no-super-options rw - tmpfs tmpfs\n"
        "x 36 0:5 / /bad-id rw - tmpfs tmpfs rw\n"
        "39 36 05 / /bad-device rw - tmpfs tmpfs rw\n"
        "40 36 0:5 / /no-dash rw tmpfs tmpfs rw\n"
        "\n");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].mountId, 36);
    EXPECT_EQ(entries[0].parentId, 35);
    EXPECT_EQ(entries[0].major, 98u);
    EXPECT_EQ(entries[0].minor, 0u);
    EXPECT_EQ(entries[0].root, "/mnt 1");
    EXPECT_EQ(entries[0].mountPoint, "/mnt2");
    EXPECT_EQ(entries[0].fsType, "ext3");
    EXPECT_EQ(entries[0].source, "/dev/root");
    EXPECT_EQ(entries[1].mountPoint, "/empty source");
    EXPECT_EQ(entries[1].source, "");
    EXPECT_EQ(entries[2].source, "tmpfs");

    const struct {
        std::string field, text;
    } escapes[] = {{"a\\040b", "a b"},         {"\\011\\012\\134", "\t\n\\"},
                   {"\\303\\251", "\xc3\xa9"}, {"end\\04", "end\\04"},
                   {"\\400", "\\400"},         {"\\9", "\\9"},
                   {"trail\\", "trail\\"}};
    // Only a backslash followed by three octal digits whose value fits in a byte is decoded. "\04"
    // at the end, "\400", "\9" and a trailing backslash are kept as written. Each escape gives one
    // byte, so "\303\251" becomes two UTF-8 bytes.
    for (const auto& e : escapes)
        EXPECT_EQ(UnescapeMountField(e.field), e.text) << e.field;
}

// Removable and cdrom volumes share drive kind 2.
TEST(Volumes, DriveKindsAsDriveItemsStoreThem) {
    EXPECT_EQ(DriveKindOf(VolumeKind::Fixed), 1);
    EXPECT_EQ(DriveKindOf(VolumeKind::Removable), 2);
    EXPECT_EQ(DriveKindOf(VolumeKind::CdRom), 2);
    EXPECT_EQ(DriveKindOf(VolumeKind::Remote), 3);
}

TEST(Volumes, ThisSystemHasARootDriveWithSpace) {
    const std::vector<Volume> volumes = ListVolumes();
    ASSERT_FALSE(volumes.empty());
    EXPECT_TRUE(
        std::any_of(volumes.begin(), volumes.end(), [](const Volume& v) { return v.mountPoint == "/"; }));
    // Both an unbounded wait (-1) and a 60 s timeout must answer for /, and a path that does not
    // exist gives no value either way.
    for (const int timeoutMs : {-1, 60 * 1000}) {
        const std::optional<VolumeSpace> space = ReadVolumeSpace("/", timeoutMs);
        ASSERT_TRUE(space.has_value());
        EXPECT_GT(space->totalBytes, 0);
        EXPECT_GE(space->freeBytes, 0);
        EXPECT_LE(space->freeBytes, space->totalBytes);
        EXPECT_GT(space->clusterSize, 0);
    }
    EXPECT_FALSE(ReadVolumeSpace("/nonexistent/mount/point").has_value());
    EXPECT_FALSE(ReadVolumeSpace("/nonexistent/mount/point", 60 * 1000).has_value());
}

// Going by the expected figures, the four block counts are total, free, available to users, and
// block size. Free bytes are available × size, and total bytes are (total − free + available) ×
// size. For the reserved case, 66053021 − 61523897 = 4529124 used blocks, so the total is (4529124
// + 20555173) × 4096 and the superuser's reserve is left out. Counts that overflow are clamped to
// the int64 maximum, and a zero block size gives zeros with a cluster size of 1.
TEST(Volumes, SpaceFiguresLeaveReservedBlocksOutAsDfDoes) {
    constexpr int64_t most = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* what;
        VolumeBlocks blocks;
        int64_t used, free, total;
        int32_t cluster;
    };
    const Case cases[] = {
        {"no reserved blocks", {100, 40, 40, 4096}, 60 * 4096, 40 * 4096, 100 * 4096, 4096},
        // A large root file system: 5 % kept for the superuser.
        {"reserved blocks",
         {66053021, 61523897, 20555173, 4096},
         4529124LL * 4096,
         20555173LL * 4096,
         (4529124LL + 20555173LL) * 4096,
         4096},
        {"full for users, room for the superuser", {1000, 50, 0, 1024}, 950 * 1024, 0, 950 * 1024, 1024},
        {"empty", {0, 0, 0, 512}, 0, 0, 0, 512},
        {"counts beyond 64 bits", {~0ULL, 1, ~0ULL, 4096}, most, most, most, 4096},
        {"no block size", {10, 5, 5, 0}, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        const VolumeSpace space = SpaceFromBlocks(c.blocks);
        EXPECT_EQ(space.freeBytes, c.free) << c.what;
        EXPECT_EQ(space.totalBytes, c.total) << c.what;
        // In the clamped case total − free is 0, not the maximum, so the used figure is not
        // compared.
        if (c.used != most) {
            EXPECT_EQ(space.totalBytes - space.freeBytes, c.used) << c.what;
        }
        EXPECT_EQ(space.clusterSize, c.cluster) << c.what;
    }
}

// What `df -B1 --output=used,avail` says of the file system holding path: {used, avail}.
std::pair<int64_t, int64_t> DfUsedAvailable(const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, -1};
    const pid_t pid = fork();
    // The child sends its standard output into the pipe and runs df. If exec fails it exits with
    // 127 and prints nothing, so both figures stay −1.
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execlp("df", "df", "-B1", "--output=used,avail", "--", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent closes its write end so that reading sees end of file once the child exits. It
    // then skips df's header line and reads the two numbers.
    close(fds[1]);
    const std::string text = qm::test::ReadFromChild(fds[0], pid);
    close(fds[0]);
    qm::test::WaitForChildOrKill(pid);
    std::istringstream lines(text);
    std::string header;
    std::getline(lines, header);
    std::pair<int64_t, int64_t> figures{-1, -1};
    lines >> figures.first >> figures.second;
    return figures;
}

// Compares with df: df is asked before and after, and an answer counts when both of df's agree
// with it, or, on a disk that other programs keep writing to, when it lies between the two for
// both figures (a disk that never holds still for three readings still moves by less than a
// wrong figure: reserved blocks counted as free, or blocks of another size, are off by far
// more, and on the same side, every time). A mismatch is asked again.
void ExpectSpaceAsDfSays(const std::string& path) {
    std::pair<int64_t, int64_t> before, after, ours;
    // Up to 1000 attempts are made. Each reads df, then our figures, then df again, so our figures
    // fall between two of df's readings in time.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        before = DfUsedAvailable(path);
        const std::optional<VolumeSpace> space = ReadVolumeSpace(path);
        after = DfUsedAvailable(path);
        ASSERT_TRUE(space.has_value()) << path;
        ASSERT_GE(before.first, 0) << "df gave no figures for " << path;
        ours = {space->totalBytes - space->freeBytes, space->freeBytes};
        const auto within = [](int64_t value, int64_t a, int64_t b) {
            return std::min(a, b) <= value && value <= std::max(a, b);
        };
        // A disk that held still must match exactly. One that moved must fall between the two
        // readings for used and for available alike.
        if (before == after && ours == before) return;
        if (before != after && within(ours.first, before.first, after.first) &&
            within(ours.second, before.second, after.second))
            return;
    }
    // Only the last attempt's three readings are reported.
    FAIL() << path << ": df said used " << before.first << ", available " << before.second << " then used "
           << after.first << ", available " << after.second << "; we said used " << ours.first
           << ", available " << ours.second;
}

// The 300 KiB file keeps the tmpfs from showing zero used bytes. ScopedMount unmounts it when its
// block ends, before remove_all. The skip comes after that cleanup, so the scratch folder is
// removed even when no tmpfs could be mounted.
TEST(Volumes, SpaceAgreesWithDf) {
    ExpectSpaceAsDfSays("/");
    char pattern[] = "/tmp/qmvolumes-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    std::string skipped;
    {
        test::ScopedMount tmpfs(folder);
        if (tmpfs.Mounted()) {
            std::ofstream(folder + "/filled", std::ios::binary) << std::string(300 * 1024, 'x');
            ExpectSpaceAsDfSays(folder);
        } else {
            skipped = tmpfs.Why();
        }
    }
    std::filesystem::remove_all(folder);
    if (!skipped.empty()) GTEST_SKIP() << "no tmpfs to compare: " << skipped;
}

} // namespace
} // namespace qm
