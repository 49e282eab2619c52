// The distinct display values of a table (type names, extensions, owners) in sorted order,
// with every entry's rank among them. Equal values, ignoring case, share a rank. Ranks are
// rebuilt lazily, once per burst of additions.
#pragma once

#include <QString>

#include <vector>

namespace qm {

class TRankedValues {
  public:
    void Add(int entryIndex, const QString& value);
    void Clear();
    int GetRank(int entryIndex);
    int GetDistinctCount();
    QString GetDistinct(int position);
    void UpdateRanks();

  private:
    std::vector<QString> FValues; // by entry index
    std::vector<char> FPresent;   // entries that have a value in this list
    std::vector<int> FRanks;
    std::vector<QString> FDistinct;
    bool FStale = false;
};

} // namespace qm
