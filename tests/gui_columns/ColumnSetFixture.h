// The column catalogue for the columns dialog's tests, and a small set to edit: five columns
// (Name, Size, Type, Modified, Files) of which the first three are shown.
#pragma once

#include "engine/columns/Column.h"
#include "engine/columns/ColumnGroup.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace qm::test {

struct CatalogueScope {
    CatalogueScope() { CreateColumnList({}); }
    ~CatalogueScope() { FreeColumnList(); }
};

inline std::unique_ptr<TColumnGroup> FiveColumns(int visible = 3, const QString& name = "Files") {
    return std::make_unique<TColumnGroup>(
        nullptr, name, std::vector<int32_t>{kColName, kColSize, kColType, kColModified, kColFiles}, visible);
}

inline std::vector<int32_t> Order(const TColumnGroup& group) {
    std::vector<int32_t> ids;
    for (int p = 0; p < group.TotalCount(); ++p)
        ids.push_back(group.ColumnIdAt(p));
    return ids;
}

} // namespace qm::test
