/*
 * Lists folders through raw descriptors. DirectoryReader fills a 64 KiB buffer with getdents64
 * records, walks them by record length, and takes one statx per entry relative to the folder's
 * descriptor. The mount-point tests compare an entry's device with its parent's and read the
 * kernel's mount-root attribute. AttributesFromStatx turns a statx into Windows attribute bits
 * from the file type, name, mode and kernel attributes.
 */
#include "platform/DirectoryListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace qm {

namespace {

constexpr long kBufferSize = 64 * 1024;
constexpr unsigned kStatxMask = STATX_TYPE | STATX_MODE | STATX_UID | STATX_ATIME | STATX_MTIME |
                                STATX_BTIME | STATX_SIZE | STATX_BLOCKS | STATX_INO;
// Entries are statted without following symlinks, without triggering automounts, and without
// making a remote file system refresh cached attributes.
constexpr int kStatxFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;

bool SameDevice(const struct statx& a, const struct statx& b) {
    return a.stx_dev_major == b.stx_dev_major && a.stx_dev_minor == b.stx_dev_minor;
}

} // namespace

int OpenDirectory(const char* path) {
    return open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int OpenDirectoryAt(int parentFd, const char* name) {
    return openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

void CloseDirectory(int fd) {
    if (fd >= 0) close(fd);
}

bool StatDirectory(int fd, struct statx& info) {
    // With AT_EMPTY_PATH and an empty path, statx describes the descriptor's own folder.
    return statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, kStatxMask, &info) == 0;
}

DirectoryReader::DirectoryReader(int fd) : FFd(fd), FBuffer(new char[kBufferSize]) {}

bool DirectoryReader::Fill() {
    if (FDone) return false;
    const ssize_t got = getdents64(FFd, FBuffer.get(), kBufferSize);
    // getdents64 returns 0 at the end of the folder and -1 with errno on error.
    if (got <= 0) {
        // The end of the folder, or a read error that leaves the listing incomplete.
        if (got < 0) FError = errno;
        // FDone stays set, so later calls return false without reading again.
        FDone = true;
        return false;
    }
    FPos = 0;
    FEnd = got;
    return true;
}

bool DirectoryReader::Next(DirEntry& entry) {
    for (;;) {
        if (FPos >= FEnd && !Fill()) return false;
        const auto* raw = reinterpret_cast<const struct dirent64*>(FBuffer.get() + FPos);
        // The position moves past the record before any check, so skipped entries and entries
        // whose statx fails are not revisited.
        FPos += raw->d_reclen;
        const char* name = raw->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        if (statx(FFd, name, kStatxFlags, kStatxMask, &entry.info) != 0) continue;
        // The name points into FBuffer and stays valid only until Next refills the buffer; a
        // caller must copy it before calling Next again.
        entry.name = name;
        return true;
    }
}

bool IsMountPoint(const struct statx& info, const struct statx& parent) {
    const bool mountRoot =
        (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (info.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    return mountRoot || !SameDevice(info, parent);
}

bool IsMountPointAt(int dirFd, const char* name) {
    struct statx info {};
    struct statx parent {};
    return statx(dirFd, name, kStatxFlags, STATX_TYPE | STATX_INO, &info) == 0 &&
           statx(dirFd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE | STATX_INO, &parent) == 0 &&
           IsMountPoint(info, parent);
}

uint32_t AttributesFromStatx(const struct statx& info, std::string_view name, const struct statx& parent) {
    uint32_t attributes = 0;
    const mode_t mode = info.stx_mode;
    if (S_ISDIR(mode)) {
        // This is the directory bit; a mount point also gets the reparse-point bit 0x400, as a
        // symlink does.
        attributes |= 0x10;
        if (IsMountPoint(info, parent)) attributes |= 0x400;
    } else if (S_ISLNK(mode)) {
        attributes |= 0x400;
    } else if (S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode)) {
        attributes |= 0x04;
    } else if (S_ISREG(mode) && (info.stx_mask & STATX_BLOCKS) && AllocatedBytes(info) < FileBytes(info)) {
        attributes |= 0x200;
    }
    if (!name.empty() && name[0] == '.') attributes |= 0x02;
    // Read-only is set when no write bit is set; symlinks are excluded because their mode bits are
    // not used.
    if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 && !S_ISLNK(mode)) attributes |= 0x01;
    if ((info.stx_attributes_mask & STATX_ATTR_COMPRESSED) && (info.stx_attributes & STATX_ATTR_COMPRESSED))
        attributes |= 0x800;
    if ((info.stx_attributes_mask & STATX_ATTR_ENCRYPTED) && (info.stx_attributes & STATX_ATTR_ENCRYPTED))
        attributes |= 0x4000;
    // When no bit is set, the result is 0x80 (normal), which Windows uses only alone.
    return attributes == 0 ? 0x80 : attributes;
}

} // namespace qm
