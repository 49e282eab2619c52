/*
 * Implements TShellUtil's class operations with Qt and Linux calls. Icon lookups go through one
 * process-wide set of hooks that SetIconHooks installs, and file type names come from Qt's MIME
 * database. SetPrivilege maps a Windows privilege name to a Linux capability and flips it with
 * capget and capset. The path helpers use stat, statvfs and renameat2 on raw bytes, and the
 * separator they append depends on whether the path looks like a Windows one.
 */
#include "core/shell/ShellUtil.h"

#include "core/language/KZRWLang.h"
#include "core/items/MimeTypeName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSysInfo>

#include <cstdio>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace qm {

namespace {

// The function-local static exists on first use, whatever the order of static initialisation, and
// every caller shares it.
TShellIconHooks& IconHooks() {
    static TShellIconHooks hooks;
    return hooks;
}

// With no ForType hook set, every type gets -1.
int IconOfType(const QString& mimeName, bool open) {
    const auto& forType = IconHooks().ForType;
    return forType ? forType(mimeName, open) : -1;
}

// The capability that stands in for a Windows privilege name, -1 for none.
int CapabilityOfPrivilege(const QString& name) {
    // This is the only name mapped; any other gives -1, so SetPrivilege returns 0 for it.
    if (name.compare(QLatin1String("SeBackupPrivilege"), Qt::CaseInsensitive) == 0)
        return CAP_DAC_READ_SEARCH;
    return -1;
}

// Version 3 with pid 0 addresses the calling thread; its data holds _LINUX_CAPABILITY_U32S_3 words
// of 32 capabilities each, zeroed before capget fills them.
struct CapabilitySets {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

// A path is a Windows one when it starts with a drive letter or a UNC/backslash root; the
// separator follows the root so loaded Windows scans keep theirs.
char16_t CodeOf(QChar c) {
    // A QChar gives its UTF-16 unit directly.
    return c.unicode();
}
char16_t CodeOf(char c) {
    // Going through unsigned char keeps a byte above 0x7F from sign-extending into a large
    // char16_t.
    return static_cast<unsigned char>(c);
}

// Examples: "\\srv" gives true; "C:\x" gives 'C'|0x20 = 'c', a letter, so true; "1:" stays '1',
// not a letter, so false; "/home" gives false.
template <typename Text> bool IsWindowsPath(const Text& path) {
    if (path.startsWith('\\')) return true;
    if (path.size() < 2 || path.at(1) != ':') return false;
    const char16_t drive = CodeOf(path.at(0)) | 0x20; // lower-cased ASCII letter
    return drive >= u'a' && drive <= u'z';
}

// Examples: "/tmp" becomes "/tmp/", "C:\data" becomes "C:\data\", and "/" stays as it is.
template <typename Text> Text WithTrailingSeparator(const Text& path) {
    if (path.isEmpty()) return path;
    const char separator = IsWindowsPath(path) ? '\\' : '/';
    if (path.endsWith(separator)) return path;
    return path + separator;
}

} // namespace

uint32_t TShellUtil::SetPrivilege(const QString& name, uint32_t attributes) {
    const int capability = CapabilityOfPrivilege(name);
    if (capability < 0) return 0;
    CapabilitySets sets;
    if (syscall(SYS_capget, &sets.header, sets.data) != 0) return 0;
    // CAP_DAC_READ_SEARCH is capability 2, so it sits in word 0 with mask 0x4.
    const unsigned word = CAP_TO_INDEX(capability);
    const uint32_t bit = CAP_TO_MASK(capability);
    const uint32_t previous = (sets.data[word].effective & bit) ? PrivilegeEnabled : PrivilegeDisabled;
    // HasFlag tests bit 2, so an attributes value of 3 also raises the capability. Only the
    // effective set changes; the permitted and inheritable sets are written back as they were
    // read.
    if (HasFlag(PrivilegeEnabled, attributes))
        sets.data[word].effective |= bit;
    else
        sets.data[word].effective &= ~bit;
    // Raising fails with EPERM unless the capability is in the permitted set.
    if (syscall(SYS_capset, &sets.header, sets.data) != 0) return 0;
    return previous;
}

int TShellUtil::GetFileIconAndType(const QString& path, bool open, QString& typeName) {
    typeName.clear();
    const QFileInfo info(path);
    if (!info.exists()) return -1;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    // An unknown file gets the default type: its name stays empty, but the icon is still looked up
    // by the default type's MIME name.
    if (type.isValid() && !type.isDefault()) typeName = type.comment();
    return IconOfType(type.name(), open);
}

int TShellUtil::GetExtensionIconAndType(const QString& extension, bool open, QString& typeName) {
    const ExtensionType type = TypeOfExtension(extension);
    typeName = type.typeName;
    return IconOfType(type.mimeName, open);
}

int TShellUtil::GetProgramIcon() {
    const auto& program = IconHooks().Program;
    return program ? program() : -1;
}

int TShellUtil::GetComputerIcon() {
    const auto& computer = IconHooks().Computer;
    return computer ? computer() : -1;
}

// The three hooks are replaced together; an empty function makes its lookup return -1.
void TShellUtil::SetIconHooks(TShellIconHooks hooks) {
    IconHooks() = std::move(hooks);
}

QString TShellUtil::GetComputerName() {
    const QString host = QSysInfo::machineHostName();
    return host.isEmpty() ? Translate(QStringLiteral("My Computer")) : host;
}

bool TShellUtil::IsValidPath(const QString& path) {
    // QFile::encodeName gives the local 8-bit file-name bytes, so both overloads test the same
    // path.
    return IsValidPath(QFile::encodeName(path));
}

bool TShellUtil::IsValidPath(const QByteArray& path) {
    struct stat status {};
    // The empty path is refused before stat, and stat follows links, so a link to a folder counts
    // as a folder.
    return !path.isEmpty() && stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

QString TShellUtil::AddTrailingBackslash(const QString& path) {
    return WithTrailingSeparator(path);
}

QByteArray TShellUtil::AddTrailingBackslash(const QByteArray& path) {
    return WithTrailingSeparator(path);
}

QString TShellUtil::GetTempFolder() {
    // The result passes through AddTrailingBackslash, so '/' is added only when it is missing.
    return AddTrailingBackslash(QDir::tempPath());
}

int64_t TShellUtil::GetClusterSize(const QString& driveRoot) {
    return GetClusterSize(QFile::encodeName(driveRoot));
}

int64_t TShellUtil::GetClusterSize(const QByteArray& root) {
    // A missing path or a non-folder gives 1 without calling statvfs; with the f_frsize check the
    // result is never 0.
    if (!IsValidPath(root)) return 1;
    struct statvfs volume {};
    if (statvfs(root.constData(), &volume) != 0 || volume.f_frsize == 0) return 1;
    return static_cast<int64_t>(volume.f_frsize);
}

bool TShellUtil::ShellRename(const QByteArray& oldPath, const QByteArray& newPath) {
    if (oldPath.isEmpty() || newPath.isEmpty()) return false;
    // RENAME_NOREPLACE makes the kernel itself refuse an existing newPath (EEXIST) in the same
    // step, so no check-then-rename gap is left; relative paths resolve against the current
    // folder.
    return renameat2(AT_FDCWD, oldPath.constData(), AT_FDCWD, newPath.constData(), RENAME_NOREPLACE) == 0;
}

} // namespace qm
