// Custom reports: the user's own list of extensions or type names. The spec text is the
// report's name, U+0001, then each item followed by U+0001; at most 100 items become rows.
#pragma once

#include "engine/analyzer/AnalyzerData.h"

#include <QStringList>

namespace qm {

// The most items a custom report holds: the editor's limit, its label and message, the
// reading and writing of a definition and the report's rows all use this one number.
inline constexpr int kCustomReportMaxItems = 100;

// A definition taken apart: the text before the first U+0001 is the name, then each piece
// ended by U+0001 is an item (text after the last U+0001 is none), at most the limit.
// Delimited is false when the text holds no U+0001 at all.
struct TCustomReportParts {
    QString Name;
    QStringList Items;
    bool Delimited = false;
};

TCustomReportParts SplitReportSpec(const QString& spec);
// The definition of a name and its first items (up to the limit).
QString JoinReportSpec(const QString& name, const QStringList& items);

class TAnalyzerCusGroup : public TAnalyzerDataGroup {
  public:
    static constexpr int kMaxRows = kCustomReportMaxItems;

    const QString& GetSpec() const { return FSpec; }

    // TOTAL counts every file offered, matched or not.
    void Recalculate() override { ClearTotalDirty(); }
    void AddItem(TItem* file) override;

  protected:
    TAnalyzerCusGroup(const QString& name, const QString& title, const QString& spec);
    // Counts the rows of a finished report whose captions are items of this report; TOTAL
    // then counts only the matched files.
    void FillFrom(const TAnalyzerDataGroup& group);

  private:
    QString FSpec;
};

class TAnalyzerCusExtGroup final : public TAnalyzerCusGroup {
  public:
    explicit TAnalyzerCusExtGroup(const QString& spec);
    // Items are upper-case extensions ("NONE" for files without one).
    int32_t GetRowId(int kind, TItem* file) override;
    void FillFromExtGroup(const TAnalyzerDataGroup& extGroup) { FillFrom(extGroup); }
};

class TAnalyzerCusTypeGroup final : public TAnalyzerCusGroup {
  public:
    explicit TAnalyzerCusTypeGroup(const QString& spec);
    // Items are type names in their exact case.
    int32_t GetRowId(int kind, TItem* file) override;
    void FillFromTypeGroup(const TAnalyzerDataGroup& typeGroup) { FillFrom(typeGroup); }
};

} // namespace qm
