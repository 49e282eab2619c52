// Custom reports: the user's own list of extensions or type names. The spec text is the
// report's name, U+0001, then each item followed by U+0001; at most 100 items become rows.
#pragma once

#include "engine/AnalyzerData.h"

namespace qm {

class TAnalyzerCusGroup : public TAnalyzerDataGroup {
  public:
    static constexpr int kMaxRows = 100;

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
