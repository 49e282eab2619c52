/*
 * Turns file owners into small indices into a list of owner records, and gives name, domain and
 * "domain\name" text for each index. Entry 0 is the unknown owner, and while reading is off, every
 * lookup returns it. Uids are resolved through the passwd database, then cached in a map and in a
 * last-uid shortcut, so runs of files with the same owner avoid a lookup. Each new entry is added
 * to three rank lists. RebuildRanks clears and refills them so that entry 0's text follows the
 * current ShowsOffSuffix state.
 */
#include "core/items/OwnerList.h"

#include "core/language/KZRWLang.h"
#include "core/settings/Edition.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

// Null until assigned.
TOwnerList* OwnerList = nullptr;

namespace {

QString ShortHostName() {
    char host[256] = {};
    // Passing size minus one into a zeroed buffer keeps a terminating zero even if the name is
    // truncated.
    if (gethostname(host, sizeof host - 1) != 0) return {};
    QString name = QString::fromLocal8Bit(host);
    const qsizetype dot = name.indexOf(u'.');
    // "host.example.org" becomes "host".
    return dot >= 0 ? name.left(dot) : name;
}

// The account name of a user id; false when the id has no account.
bool AccountName(uid_t uid, QString& name) {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it has no limit, and then 16384 bytes are used.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // On ERANGE the buffer doubles, 16384 to 32768 and so on, and stops once it reaches 1 MiB.
    while (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (!found || !found->pw_name) return false;
    name = QString::fromLocal8Bit(found->pw_name);
    return true;
}

QString UnknownName() {
    return Translate(QStringLiteral("Unknown"));
}
QString UnknownDomain() {
    return Translate(QStringLiteral("UNKNOWN"));
}
QString OffSuffix() {
    return u' ' + Translate(QStringLiteral("(Option at OFF)"));
}

} // namespace

TOwnerList::TOwnerList() : FHostName(ShortHostName()) {
    FOwners.push_back({});
    // Entry 0 is ranked as if reading were on: no suffix until RebuildRanks.
    FEnabled = true;
    AddToRanks(0);
    FEnabled = false;
}

void TOwnerList::AddToRanks(int index) {
    FNames.Add(index, GetOwnerName(index));
    FDomains.Add(index, GetOwnerDomain(index));
    FFullNames.Add(index, GetOwnerFullName(index));
}

int TOwnerList::FindOrAddUid(uid_t uid) {
    if (!FEnabled) return 0;
    // FLastIndex is never negative once set, so the shortcut holds after the first lookup.
    if (FLastIndex >= 0 && uid == FLastUid) return FLastIndex;
    int index = 0;
    const auto it = FByUid.find(uid);
    if (it != FByUid.end()) {
        index = it->second;
    } else {
        QString name;
        if (AccountName(uid, name)) {
            index = GetCount();
            // Local accounts take the short host name as their domain.
            FOwners.push_back({true, uid, name, FHostName});
            AddToRanks(index);
        }
        // A uid with no account is cached as 0 too, so getpwuid_r is not asked about it again.
        FByUid.emplace(uid, index);
    }
    FLastUid = uid;
    FLastIndex = index;
    return index;
}

int TOwnerList::GetOwnerIndex(const std::string& pathUtf8) {
    if (!FEnabled) return 0;
    struct statx info {};
    // AT_SYMLINK_NOFOLLOW gives a link's own owner, and AT_NO_AUTOMOUNT keeps the call from
    // mounting anything. If statx fails, the result is the unknown entry.
    if (statx(AT_FDCWD, pathUtf8.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_UID, &info) != 0)
        return 0;
    return FindOrAddUid(info.stx_uid);
}

int TOwnerList::AddOwner(const QString& name, const QString& domain) {
    // Each call appends a new entry. Names are not merged, and the entry is not added to the uid
    // map.
    const int index = GetCount();
    FOwners.push_back({false, 0, name, domain});
    AddToRanks(index);
    return index;
}

const TOwnerData* TOwnerList::GetItem(int index) const {
    return index >= 0 && index < GetCount() ? &FOwners[static_cast<size_t>(index)] : nullptr;
}

// The viewer has no owner-information setting, so there is no option to be off.
bool TOwnerList::ShowsOffSuffix() const {
    return !FEnabled && !FPlainUnknown && !IsViewerEdition();
}

QString TOwnerList::GetOwnerName(int index) const {
    // Index 0 ignores its record and always shows the unknown text.
    if (index == 0) return ShowsOffSuffix() ? UnknownName() + OffSuffix() : UnknownName();
    const TOwnerData* owner = GetItem(index);
    return owner && !owner->Name.isEmpty() ? owner->Name : UnknownName();
}

QString TOwnerList::GetOwnerDomain(int index) const {
    if (index == 0) return ShowsOffSuffix() ? UnknownDomain() + OffSuffix() : UnknownDomain();
    const TOwnerData* owner = GetItem(index);
    return owner && !owner->Domain.isEmpty() ? owner->Domain : UnknownDomain();
}

QString TOwnerList::GetOwnerFullName(int index) const {
    const TOwnerData* owner = GetItem(index);
    const QString unknown = UnknownDomain() + u'\\' + UnknownName();
    if (index == 0) return ShowsOffSuffix() ? unknown + OffSuffix() : unknown;
    if (!owner || (owner->Name.isEmpty() && owner->Domain.isEmpty())) return unknown;
    // Domain "HOST" with name "root" gives "HOST\root".
    return owner->Domain + u'\\' + owner->Name;
}

void TOwnerList::RebuildRanks() {
    // The rank lists are emptied first, so refilling them does not add duplicate entries.
    FNames.Clear();
    FDomains.Clear();
    FFullNames.Clear();
    for (int i = 0; i < GetCount(); ++i)
        AddToRanks(i);
}

} // namespace qm
