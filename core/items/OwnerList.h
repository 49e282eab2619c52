// The process-wide table of file owners. Entry 0 is the unknown owner; a user id with an
// account gets one entry (account name, short host name as domain); entries read from
// saved scans carry no user id. Entries are only appended.
#pragma once

#include "core/items/RankedValues.h"

#include <QString>

#include <sys/types.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace qm {

struct TOwnerData {
    bool HasUid = false;
    uid_t Uid = 0;
    QString Name;
    QString Domain;
};

class TOwnerList {
  public:
    TOwnerList();

    // Owner of a file or folder by path (not followed when it is a symlink); 0 when owner
    // reading is off or anything fails.
    int GetOwnerIndex(const std::string& pathUtf8);
    // The scanner's path: the owner of a user id it already has from statx.
    int FindOrAddUid(uid_t uid);
    int AddOwner(const QString& name, const QString& domain);

    QString GetOwnerName(int index) const;
    QString GetOwnerDomain(int index) const;
    QString GetOwnerFullName(int index) const;
    int GetNameRank(int index) { return FNames.GetRank(index); }
    int GetDomainRank(int index) { return FDomains.GetRank(index); }
    int GetFullNameRank(int index) { return FFullNames.GetRank(index); }
    int GetDistinctNameCount() { return FNames.GetDistinctCount(); }
    int GetDistinctDomainCount() { return FDomains.GetDistinctCount(); }
    int GetDistinctFullNameCount() { return FFullNames.GetDistinctCount(); }
    QString GetDistinctName(int position) { return FNames.GetDistinct(position); }
    QString GetDistinctDomain(int position) { return FDomains.GetDistinct(position); }
    QString GetDistinctFullName(int position) { return FFullNames.GetDistinct(position); }
    int GetCount() const { return static_cast<int>(FOwners.size()); }
    const TOwnerData* GetItem(int index) const;
    void RebuildRanks();

    bool IsEnabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    // The report generator's texts: owner 0 never carries the "option at off" suffix (nor does
    // it in the viewer edition).
    void SetPlainUnknown(bool value) { FPlainUnknown = value; }

  private:
    void AddToRanks(int index);
    bool ShowsOffSuffix() const;

    std::vector<TOwnerData> FOwners;
    std::unordered_map<uid_t, int> FByUid; // 0 for ids without an account
    uid_t FLastUid = 0;
    int FLastIndex = -1;
    QString FHostName;
    TRankedValues FNames;
    TRankedValues FDomains;
    TRankedValues FFullNames;
    bool FEnabled = false;
    bool FPlainUnknown = false;
};

// Created by the program's start-up routine; null before and after.
extern TOwnerList* OwnerList;

} // namespace qm
