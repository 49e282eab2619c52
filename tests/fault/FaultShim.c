/* Makes chosen system calls fail, for tests of failures nothing else makes happen on demand (a
 * sync or close that reports a lost write, a rename the file system refuses, a disk that fills
 * mid-write, a refused chmod). Every call is passed on to the next definition (the C library's,
 * or a sanitizer's that passes it on in turn) unless QM_FAULT, read at each call, arms it:
 *
 *   QM_FAULT=<call>:<errno>[:<which>][,<call>:<errno>[:<which>]...]
 *
 * <call> is fsync, fdatasync, close, write, pwrite (also pwrite64), rename (also renameat and
 * renameat2) or fchmod; <errno> a name such as EIO or a number. <which> narrows it: "file" for a
 * regular file's descriptor (not standard input, output or error), "dir" for a folder's; "short"
 * (write and pwrite) writes half of the first call's bytes and fails every later call with <errno>.
 * A failed close still closes, as Linux's does.
 *
 * It also sends signals at chosen calls, for tests of a signal that comes at a given step (while
 * a file is synced, or while an interrupt handler removes a file or cuts one back):
 *
 *   QM_RAISE=<call>:<signal>[:<which>][,<call>:<signal>[:<which>]...]
 *
 * <call> is fsync, fdatasync, unlinkat (its folder's descriptor is the one <which> looks at) or
 * ftruncate (also ftruncate64); <signal> a name such as SIGINT or INT, or a number; <which> is
 * "file" or "dir" as above, or "process". Every armed call raises the signal on the calling
 * thread, then is passed on once the signal's handler has returned, or at once while the thread
 * blocks the signal: armed at unlinkat, a second signal lands in the middle of an interrupt
 * handler's clean-up. With "process" the signal goes to the whole process instead (kill), as
 * `kill` and `timeout` send it, so that another thread which does not block it takes it while
 * the calling thread is still at work. Both settings can be given together.
 *
 * Used by LD_PRELOAD into a program, or linked into a test program ahead of the C library, where
 * qm_fault_hits() tells how many calls it failed or raised a signal at. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

enum which { kAny, kFile, kDir, kShort, kProcess };

struct fault {
    int error;
    enum which which;
};

static int hits;
/* The setting the short write belongs to: a new setting starts a new short write. */
static char short_setting[256];
static int short_done;

int qm_fault_hits(void) {
    return __atomic_load_n(&hits, __ATOMIC_SEQ_CST);
}

static void* next(const char* name) {
    void* function = dlsym(RTLD_NEXT, name);
    if (!function) {
        fprintf(stderr, "qm_fault_shim: no %s to pass on to\n", name);
        abort();
    }
    return function;
}

static int error_number(const char* text, size_t length) {
    static const struct {
        const char* name;
        int value;
    } names[] = {{"EIO", EIO},         {"ENOSPC", ENOSPC},         {"EDQUOT", EDQUOT}, {"EINVAL", EINVAL},
                 {"ENOTSUP", ENOTSUP}, {"EOPNOTSUPP", EOPNOTSUPP}, {"ENOSYS", ENOSYS}, {"EACCES", EACCES},
                 {"EPERM", EPERM},     {"EROFS", EROFS},           {"EXDEV", EXDEV},   {"EBUSY", EBUSY},
                 {"EINTR", EINTR},     {"EBADF", EBADF},           {"EFBIG", EFBIG}};
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i)
        if (strlen(names[i].name) == length && strncmp(names[i].name, text, length) == 0)
            return names[i].value;
    return atoi(text);
}

static int signal_number(const char* text, size_t length) {
    static const struct {
        const char* name;
        int value;
    } names[] = {{"INT", SIGINT}, {"TERM", SIGTERM}, {"HUP", SIGHUP}, {"QUIT", SIGQUIT}, {"XFSZ", SIGXFSZ}};
    if (length > 3 && strncmp(text, "SIG", 3) == 0) {
        text += 3;
        length -= 3;
    }
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i)
        if (strlen(names[i].name) == length && strncmp(names[i].name, text, length) == 0)
            return names[i].value;
    return atoi(text);
}

/* The part of a setting (QM_FAULT or QM_RAISE) that names call or its alias: what follows the
 * call's name (an errno or a signal) and what narrows it. */
struct item {
    const char* number;
    size_t length;
    enum which which;
};

static int find_item(const char* variable, const char* call, const char* alias, struct item* found) {
    const char* setting = getenv(variable);
    if (!setting || !*setting) return 0;
    for (const char* item = setting; *item;) {
        const char* end = strchr(item, ',');
        const size_t length = end ? (size_t)(end - item) : strlen(item);
        const char* colon = memchr(item, ':', length);
        if (colon) {
            const size_t name = (size_t)(colon - item);
            const int match = (strlen(call) == name && strncmp(item, call, name) == 0) ||
                              (alias && strlen(alias) == name && strncmp(item, alias, name) == 0);
            if (match) {
                found->number = colon + 1;
                const char* rest = memchr(found->number, ':', length - (size_t)(found->number - item));
                found->length =
                    rest ? (size_t)(rest - found->number) : length - (size_t)(found->number - item);
                found->which = kAny;
                if (rest) {
                    const size_t whichLength = length - (size_t)(rest + 1 - item);
                    if (whichLength == 4 && strncmp(rest + 1, "file", 4) == 0) found->which = kFile;
                    if (whichLength == 3 && strncmp(rest + 1, "dir", 3) == 0) found->which = kDir;
                    if (whichLength == 5 && strncmp(rest + 1, "short", 5) == 0) found->which = kShort;
                    if (whichLength == 7 && strncmp(rest + 1, "process", 7) == 0) found->which = kProcess;
                }
                return 1;
            }
        }
        if (!end) break;
        item = end + 1;
    }
    return 0;
}

/* Whether QM_FAULT arms call (or its alias); fills in the fault. */
static int armed(const char* call, const char* alias, struct fault* fault) {
    struct item item;
    if (!find_item("QM_FAULT", call, alias, &item)) return 0;
    fault->error = error_number(item.number, item.length);
    if (fault->error <= 0) {
        fprintf(stderr, "qm_fault_shim: no error number in \"%s\"\n", getenv("QM_FAULT"));
        abort();
    }
    fault->which = item.which;
    return 1;
}

/* Whether the armed fault applies to fd (errno is kept: the caller may still need it). */
static int applies(const struct fault* fault, int fd) {
    if (fault->which != kFile && fault->which != kDir) return 1;
    const int saved = errno;
    struct stat info;
    const int known = fstat(fd, &info) == 0;
    errno = saved;
    if (!known) return 0;
    if (fault->which == kDir) return S_ISDIR(info.st_mode);
    return fd > 2 && S_ISREG(info.st_mode);
}

static int fail(int error) {
    __atomic_add_fetch(&hits, 1, __ATOMIC_SEQ_CST);
    errno = error;
    return -1;
}

/* Raises the signal QM_RAISE names for call (or its alias), when it applies to fd; sends it to
 * the whole process when the setting says "process". */
static void raise_if_armed(const char* call, const char* alias, int fd) {
    struct item item;
    if (!find_item("QM_RAISE", call, alias, &item)) return;
    const struct fault fault = {0, item.which};
    if (!applies(&fault, fd)) return;
    const int number = signal_number(item.number, item.length);
    if (number <= 0) {
        fprintf(stderr, "qm_fault_shim: no signal in \"%s\"\n", getenv("QM_RAISE"));
        abort();
    }
    __atomic_add_fetch(&hits, 1, __ATOMIC_SEQ_CST);
    const int saved = errno;
    if (item.which == kProcess)
        kill(getpid(), number);
    else
        raise(number);
    errno = saved;
}

/* For "short": the size the first armed call writes, or 0 when this call fails outright. */
static size_t short_size(size_t count) {
    const char* setting = getenv("QM_FAULT");
    if (strncmp(short_setting, setting, sizeof short_setting) != 0) {
        strncpy(short_setting, setting, sizeof short_setting - 1);
        short_done = 0;
    }
    if (short_done || count < 2) return 0;
    short_done = 1;
    __atomic_add_fetch(&hits, 1, __ATOMIC_SEQ_CST);
    return count / 2;
}

/* fsync and fdatasync: raise a signal and fail when armed for this descriptor, else pass on. */
static int faulty_sync(const char* call, int (*real)(int), int fd) {
    raise_if_armed(call, NULL, fd);
    struct fault fault;
    if (armed(call, NULL, &fault) && applies(&fault, fd)) return fail(fault.error);
    return real(fd);
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = next("fsync");
    return faulty_sync("fsync", real, fd);
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real) real = next("fdatasync");
    return faulty_sync("fdatasync", real, fd);
}

int close(int fd) {
    static int (*real)(int);
    if (!real) real = next("close");
    struct fault fault;
    if (armed("close", NULL, &fault) && applies(&fault, fd)) {
        real(fd);
        return fail(fault.error);
    }
    return real(fd);
}

ssize_t write(int fd, const void* data, size_t count) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real) real = next("write");
    struct fault fault;
    if (armed("write", NULL, &fault) && applies(&fault, fd)) {
        const size_t part = fault.which == kShort ? short_size(count) : 0;
        return part ? real(fd, data, part) : fail(fault.error);
    }
    return real(fd, data, count);
}

static ssize_t faulty_pwrite(ssize_t (*real)(int, const void*, size_t, off_t), int fd, const void* data,
                             size_t count, off_t offset) {
    struct fault fault;
    if (armed("pwrite", "pwrite64", &fault) && applies(&fault, fd)) {
        const size_t part = fault.which == kShort ? short_size(count) : 0;
        return part ? real(fd, data, part, offset) : fail(fault.error);
    }
    return real(fd, data, count, offset);
}

ssize_t pwrite(int fd, const void* data, size_t count, off_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real) real = next("pwrite");
    return faulty_pwrite(real, fd, data, count, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t count, off_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real) real = next("pwrite64");
    return faulty_pwrite(real, fd, data, count, offset);
}

int fchmod(int fd, mode_t mode) {
    static int (*real)(int, mode_t);
    if (!real) real = next("fchmod");
    struct fault fault;
    if (armed("fchmod", NULL, &fault) && applies(&fault, fd)) return fail(fault.error);
    return real(fd, mode);
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) real = next("rename");
    struct fault fault;
    if (armed("rename", NULL, &fault)) return fail(fault.error);
    return real(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    static int (*real)(int, const char*, int, const char*);
    if (!real) real = next("renameat");
    struct fault fault;
    if (armed("rename", "renameat", &fault)) return fail(fault.error);
    return real(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    static int (*real)(int, const char*, int, const char*, unsigned int);
    if (!real) real = next("renameat2");
    struct fault fault;
    if (armed("rename", "renameat2", &fault)) return fail(fault.error);
    return real(fromFolder, from, toFolder, to, flags);
}

/* The calls an interrupt handler makes are looked up before any handler runs: dlsym is no call
 * for a signal handler. */
static int (*real_unlinkat)(int, const char*, int);
static int (*real_ftruncate)(int, off_t);
static int (*real_ftruncate64)(int, off64_t);

__attribute__((constructor)) static void find_handler_calls(void) {
    real_unlinkat = next("unlinkat");
    real_ftruncate = next("ftruncate");
    real_ftruncate64 = next("ftruncate64");
}

int unlinkat(int folder, const char* name, int flags) {
    raise_if_armed("unlinkat", NULL, folder);
    return real_unlinkat(folder, name, flags);
}

int ftruncate(int fd, off_t length) {
    raise_if_armed("ftruncate", "ftruncate64", fd);
    return real_ftruncate(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    raise_if_armed("ftruncate", "ftruncate64", fd);
    return real_ftruncate64(fd, length);
}
