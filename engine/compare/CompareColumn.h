// The column catalogue of the compare views: every item and analyzer column, plus the compare
// columns 200 to 228 (side 0, and the columns both sides share) and 301 to 324 (side 1). Its
// getters answer for compare nodes and pass every other row to the item catalogue.
#pragma once

#include "engine/columns/Column.h"

#include <QStringList>

namespace qm {

class TCompareItem;

// Compare columns that have no item counterpart.
enum : int32_t {
    kColCompareFirst = 200,
    kColCompareSide1 = 300,
    kColStatus = 225,
    kColSizeDiff = 226,
    kColFilesDiff = 227,
    kColFoldersDiff = 228,
};

class TCompareColumnList : public TColumnList {
  public:
    void DefineColumns() override;
    QString GetText(int id, TColumnObject object, const TColumnContext& context = {}) override;
    int64_t GetNumber(int id, TColumnObject object, const TColumnContext& context = {}) override;
    TDateTime GetDate(int id, TColumnObject object) override;
    double GetPercent(int id, TColumnObject object) override;
    bool HasNumber(int id, TColumnObject object) override;
    bool HasDate(int id, TColumnObject object) override;
    bool HasPercent(int id, TColumnObject object) override;
};

// The compare node a row object holds, or null.
TCompareItem* AsCompareNode(const TColumnObject& object);

// Splits a column id asked of a compare node into its side and sub-id (an id below 200 is a
// sub-id of side 0).
void SplitCompareColumn(int id, int& side, int& subId);

// The start-up step that puts a TCompareColumnList in ColumnList's place, unless the first
// parameter is "/INSTALL".
void CreateCompareColumnList(const QStringList& parameters);

} // namespace qm
