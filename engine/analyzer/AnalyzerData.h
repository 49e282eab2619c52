// Rows of the analyzer's reports and the report group they belong to. A group owns its
// rows, its TOTAL row and its separator row; the rows count files (number and bytes)
// separately for the three dates of a file (kind 1 creation, 2 last write, 3 last access).
// Rows hold no item references, so they never go stale when items are freed.
#pragma once

#include "engine/analyzer/AnalyzerRowView.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace qm {

class TItem;
class TAnalyzerDataGroup;

// Date kinds of a row's counters.
enum TAnalyzerKind : int { kKindCreated = 1, kKindModified = 2, kKindAccessed = 3 };

// Ids of the two special rows every group owns.
inline constexpr int32_t kTotalRowId = -1;
inline constexpr int32_t kSeparatorRowId = -2;

// Every row is also what the column catalogue reads (columns 50 to 73).
class TAnalyzerBaseData : public TAnalyzerRowView {
  public:
    TAnalyzerBaseData(TAnalyzerDataGroup* group, const QString& caption, int32_t id)
        : FCaption(caption), FId(id), FGroup(group) {}
    virtual ~TAnalyzerBaseData() = default;
    TAnalyzerBaseData(const TAnalyzerBaseData&) = delete;
    TAnalyzerBaseData& operator=(const TAnalyzerBaseData&) = delete;

    const QString& GetCaption() const { return FCaption; }
    int32_t GetId() const { return FId; }
    TAnalyzerDataGroup* GetGroup() const { return FGroup; }
    bool IsTotal() const { return FId == kTotalRowId; }
    bool IsSeparator() const { return FId == kSeparatorRowId; }

    bool IsSeparatorRow() const override { return IsSeparator(); }
    bool IsTotalRow() const override { return IsTotal(); }
    QString RowCaption() const override { return FCaption; }
    int GroupRowCount() override;
    // A separator row has no figures.
    int64_t RowCount(int) override { return 0; }
    int64_t RowSize(int) override { return 0; }
    double RowCountPercent(int) override { return 0; }
    double RowSizePercent(int) override { return 0; }

  private:
    QString FCaption;
    int32_t FId;
    TAnalyzerDataGroup* FGroup; // not owned
};

// A regular row (and the base of TOTAL). Counts are kept in 64 bits so that totals and
// percentages of very large trees never wrap.
class TAnalyzerData : public TAnalyzerBaseData {
  public:
    TAnalyzerData(TAnalyzerDataGroup* group, const QString& caption, int32_t id)
        : TAnalyzerBaseData(group, caption, id) {}

    // The stored values of a kind (1 to 3); 0 for any other kind.
    virtual int64_t GetCount(int kind) const;
    virtual int64_t GetSize(int kind) const;
    // Share of the group's TOTAL of the same kind, in percent; 0 without a group or when
    // that TOTAL is not above 0.
    double GetSizePercent(int kind) const;
    double GetCountPercent(int kind) const;
    virtual void Reset();

    // One file of a kind; other kinds are ignored.
    void Add(int kind, int64_t size) { AddCount(kind, 1, size); }
    void AddCount(int kind, int64_t count, int64_t size);
    // The three (count, size) pairs of another row.
    void AddAll(const TAnalyzerData& row);

    int64_t RowCount(int kind) override { return GetCount(kind); }
    int64_t RowSize(int kind) override { return GetSize(kind); }
    double RowCountPercent(int kind) override { return GetCountPercent(kind); }
    double RowSizePercent(int kind) override { return GetSizePercent(kind); }

  protected:
    static bool ValidKind(int kind) { return kind >= 1 && kind <= 3; }
    std::array<int64_t, 3> FCount{};
    std::array<int64_t, 3> FSize{};
};

// The TOTAL row: recomputed by its group on the first read after a change.
class TAnalyzerTotalData final : public TAnalyzerData {
  public:
    explicit TAnalyzerTotalData(TAnalyzerDataGroup* group);

    int64_t GetCount(int kind) const override;
    int64_t GetSize(int kind) const override;

    bool IsDirty() const { return FDirty; }
    void SetDirty(bool value) { FDirty = value; }
    // The stored values without recomputing (the group's Recalculate works on them).
    int64_t StoredCount(int kind) const { return ValidKind(kind) ? FCount[kind - 1] : 0; }
    int64_t StoredSize(int kind) const { return ValidKind(kind) ? FSize[kind - 1] : 0; }

  private:
    void Refresh() const;
    bool FDirty = true;
};

class TAnalyzerSeparatorData final : public TAnalyzerBaseData {
  public:
    explicit TAnalyzerSeparatorData(TAnalyzerDataGroup* group)
        : TAnalyzerBaseData(group, QStringLiteral("-----"), kSeparatorRowId) {}
};

// One report: its rows, TOTAL and separator, the titles the report page and the file
// lister show, and the rule that classifies a file.
class TAnalyzerDataGroup {
  public:
    TAnalyzerDataGroup(const QString& name, const QString& title);
    virtual ~TAnalyzerDataGroup();
    TAnalyzerDataGroup(const TAnalyzerDataGroup&) = delete;
    TAnalyzerDataGroup& operator=(const TAnalyzerDataGroup&) = delete;

    // TOTAL := the sum of the rows (groups whose TOTAL counts files directly only clear Dirty).
    virtual void Recalculate();
    virtual TAnalyzerData* AddRow(int32_t id, const QString& caption);
    // Counts a file for each kind whose GetRowId gives a row.
    virtual void AddItem(TItem* file);
    // Zeroes every row and TOTAL (rows stay).
    virtual void Reset();
    // The row of the file for a kind, or -1.
    virtual int32_t GetRowId(int kind, TItem* file);
    // Whether the file belongs to the row for a kind (the file lister's drill-down).
    virtual bool Matches(int kind, int32_t id, TItem* file);

    const QString& GetName() const { return FName; }
    void SetName(const QString& text) { FName = text; }
    const QString& GetTitle() const { return FTitle; }
    // Index 0..6: creation, last write, last access, creation or last write, creation or
    // last access, last write or last access, any of the three.
    QString GetRestrictionTitle(int index) const;
    void SetRestrictionTitle(int index, const QString& text);
    // Kind index 0..2; -1 when unset or outside.
    int32_t GetRestrictionColumn(int kindIndex) const;
    void SetRestrictionColumn(int kindIndex, int32_t columnId);

    int Count() const { return static_cast<int>(FRows.size()); }
    TAnalyzerData* Row(int index) const { return FRows[static_cast<size_t>(index)].get(); }
    TAnalyzerData* FindRow(int32_t id) const;
    // The row first indexed under the caption (case-sensitive), or null.
    TAnalyzerData* FindCaption(const QString& caption) const;
    TAnalyzerTotalData* Total() const { return FTotal.get(); }
    TAnalyzerSeparatorData* Separator() const { return FSeparator.get(); }

    void AddToRow(int kind, int32_t id, int64_t size);
    void AddCountToRow(int kind, int32_t id, int64_t count, int64_t size);
    void AddAllToRow(int32_t id, const TAnalyzerData& row);
    void ClearRows();
    // Frees the rows whose three counts are 0; the others keep their ids.
    void RemoveEmptyRows();
    void MarkTotalDirty() { FTotal->SetDirty(true); }
    void ClearTotalDirty() { FTotal->SetDirty(false); }

  protected:
    // Appends a row; indexed = false keeps it out of the caption index (a row whose
    // caption must not capture files of another row with the same text).
    TAnalyzerData* AppendRow(int32_t id, const QString& caption, bool indexed);
    // The row with this id: by position when it sits there, else searched, else created
    // with the id as caption.
    TAnalyzerData* LookUpRow(int32_t id);
    // TOTAL := sum of the rows.
    void SumRowsIntoTotal();

  private:
    QString FName;
    QString FTitle;
    std::array<QString, 7> FRestrictionTitles;
    std::array<int32_t, 3> FRestrictionColumns{-1, -1, -1};
    std::vector<std::unique_ptr<TAnalyzerData>> FRows;
    std::map<QString, TAnalyzerData*> FCaptionIndex;
    std::unique_ptr<TAnalyzerTotalData> FTotal;
    std::unique_ptr<TAnalyzerSeparatorData> FSeparator;
};

} // namespace qm
