// The process-wide table of file types: one entry per extension (with its type name and
// icon) or per type known only by name. Entries are only appended, so an item's type index
// stays valid for the life of the process.
#pragma once

#include "core/items/RankedValues.h"

#include <QHash>
#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm {

struct TTypeItem {
    QString Extension; // dot included; kNameOnlyKey for name-only types
    QString TypeName;
    int Icon = -1;
    int Index = -1;
};

class TTypeList {
  public:
    static constexpr const char* kNameOnlyKey = "sdfw3455654h";

    TTypeList();

    int FindOrAddExtension(const QString& extension);
    // The scanner's path: extension bytes as the name spells them ("" = none). Cached by
    // bytes, so a scan of a million files looks each extension up once.
    int FindOrAddExtensionUTF8(std::string_view extension);
    int AddExtension(const QString& extension);
    void CreateTypeForExtension(const QString& extension, int& icon, QString& typeName) const;
    int FindOrAddTypeName(const QString& typeName);
    int AddTypeName(const QString& typeName);
    int GetIconOfExtension(const QString& extension);
    int GetIconOfTypeName(const QString& typeName) { return GetIcon(FindOrAddTypeName(typeName)); }

    QString GetExtension(int index) const;
    QString GetTypeName(int index) const;
    int GetIcon(int index) const;
    int GetExtensionRank(int index) { return FExtensionRanks.GetRank(index); }
    int GetTypeNameRank(int index) { return FTypeNameRanks.GetRank(index); }
    const TTypeItem* GetItem(int index) const;
    int GetCount() const { return static_cast<int>(FItems.size()); }
    int GetDistinctExtensionCount() { return FExtensionRanks.GetDistinctCount(); }
    QString GetDistinctExtension(int position) { return FExtensionRanks.GetDistinct(position); }
    int GetDistinctTypeNameCount() { return FTypeNameRanks.GetDistinctCount(); }
    QString GetDistinctTypeName(int position) { return FTypeNameRanks.GetDistinct(position); }
    void UpdateRanks();

  private:
    int Append(TTypeItem item, bool indexExtension);
    int FindExtensionBytes(std::string_view extension);

    std::vector<TTypeItem> FItems;
    QHash<QString, int> FByExtension;
    std::unordered_map<std::string, int> FByExtensionBytes;
    std::string FLastBytes; // most files of a folder share an extension
    int FLastIndex = -1;
    TRankedValues FExtensionRanks;
    TRankedValues FTypeNameRanks;
};

// Created by the program's start-up routine; null before and after.
extern TTypeList* TypeList;

} // namespace qm
