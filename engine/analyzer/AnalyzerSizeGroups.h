// Size reports. The fine size group counts every file once into 53 ranges; the nine size
// reports shown to the user are filled from it by merging its rows, and classify a single
// file directly for the file lister's drill-down. Both ways agree on every size.
#pragma once

#include "engine/analyzer/AnalyzerData.h"

#include <vector>

namespace qm {

class TAnalyzerSizeAllGroup final : public TAnalyzerDataGroup {
  public:
    static constexpr int kRowCount = 53;

    TAnalyzerSizeAllGroup();
    int32_t GetRowId(int kind, TItem* file) override;
    // The fine row of a size in bytes.
    static int32_t RowOfSize(int64_t size);
};

// A size report: rows separated by ascending bounds in bytes (row 0 below the first bound,
// row k from bound k-1 up to bound k, the last row from the last bound on).
class TAnalyzerSizeBaseGroup : public TAnalyzerDataGroup {
  public:
    int32_t GetRowId(int kind, TItem* file) override;
    int32_t RowOfSize(int64_t size) const;
    // Reset, then every fine row's kind-1 count and size added to its report row.
    void Fill(const TAnalyzerSizeAllGroup& fine);
    const std::vector<int64_t>& Bounds() const { return FBounds; }

  protected:
    TAnalyzerSizeBaseGroup(const QString& name, std::vector<int64_t> bounds);
    // The report row that collects fine row n.
    virtual int32_t FillTarget(int32_t fineRow) const = 0;

  private:
    std::vector<int64_t> FBounds;
};

// The seven nine-row reports: bounds base × 1 .. base × 8 shown in one unit. Fine rows up
// to firstFine go to row 0, up to lastFine to row n - firstFine, the rest to row 8.
class TAnalyzerNineRowSizeGroup : public TAnalyzerSizeBaseGroup {
  protected:
    TAnalyzerNineRowSizeGroup(const char* name, int64_t base, int unitShift, int32_t firstFine,
                              int32_t lastFine);
    int32_t FillTarget(int32_t fineRow) const override;

  private:
    int32_t FFirstFine;
    int32_t FLastFine;
};

class TAnalyzerSize0Group final : public TAnalyzerNineRowSizeGroup {
  public:
    TAnalyzerSize0Group();
};
class TAnalyzerSize1Group final : public TAnalyzerNineRowSizeGroup {
  public:
    TAnalyzerSize1Group();
};
class TAnalyzerSize2Group final : public TAnalyzerNineRowSizeGroup {
  public:
    TAnalyzerSize2Group();
};
class TAnalyzerSize3Group final : public TAnalyzerNineRowSizeGroup {
  public:
    TAnalyzerSize3Group();
};
class TAnalyzerSize4Group final : public TAnalyzerNineRowSizeGroup {
  public:
    TAnalyzerSize4Group();
};
class TAnalyzerSize5Group final : public TAnalyzerNineRowSizeGroup {
  public:
    TAnalyzerSize5Group();
};
class TAnalyzerSize6Group final : public TAnalyzerNineRowSizeGroup {
  public:
    TAnalyzerSize6Group();
};

// The two thirteen-row progressive reports: each row collects a run of fine rows.
class TAnalyzerProgressiveSizeGroup : public TAnalyzerSizeBaseGroup {
  protected:
    struct RowSpec {
        const char* format;
        int from; // caption numbers
        int to;
        int64_t bound; // lower bound of the row in bytes (unused for row 0)
        int32_t lastFine;
    };
    TAnalyzerProgressiveSizeGroup(const char* name, const RowSpec (&rows)[13]);
    int32_t FillTarget(int32_t fineRow) const override;

  private:
    std::vector<int32_t> FLastFine;
};

class TAnalyzerSize7Group : public TAnalyzerProgressiveSizeGroup {
  public:
    TAnalyzerSize7Group() : TAnalyzerSize7Group("Progressive 1") {}

  protected:
    // The report generator's size report has these rows under another name.
    explicit TAnalyzerSize7Group(const char* name);
};
class TAnalyzerSize8Group final : public TAnalyzerProgressiveSizeGroup {
  public:
    TAnalyzerSize8Group();
};

} // namespace qm
