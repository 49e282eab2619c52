// Reports with one row per distinct value of a process-wide table: extensions and type
// names (TypeList), owner names, domains and full names (OwnerList). Row i is the value of
// rank i, so a file's row is its rank, found without any search.
#pragma once

#include "engine/analyzer/AnalyzerData.h"

namespace qm {

class TAnalyzerSortedByIDGroup : public TAnalyzerDataGroup {
  public:
    // Every analysis starts from the current table with zeroed rows.
    void Reset() override { Fill(); }
    // Rebuilds the rows from the table: row i = distinct value i.
    void Fill();

  protected:
    TAnalyzerSortedByIDGroup(const QString& name, const QString& title, const QString& restrictionTitle,
                             int32_t restrictionColumn);
    virtual int DistinctCount() const = 0;
    virtual QString DistinctCaption(int position) const = 0;
};

class TAnalyzerExtGroup final : public TAnalyzerSortedByIDGroup {
  public:
    TAnalyzerExtGroup();
    int32_t GetRowId(int kind, TItem* file) override;

  protected:
    int DistinctCount() const override;
    QString DistinctCaption(int position) const override;
};

class TAnalyzerTypeGroup final : public TAnalyzerSortedByIDGroup {
  public:
    TAnalyzerTypeGroup();
    int32_t GetRowId(int kind, TItem* file) override;

  protected:
    int DistinctCount() const override;
    QString DistinctCaption(int position) const override;
};

class TAnalyzerOwner0Group final : public TAnalyzerSortedByIDGroup {
  public:
    TAnalyzerOwner0Group();
    int32_t GetRowId(int kind, TItem* file) override;

  protected:
    int DistinctCount() const override;
    QString DistinctCaption(int position) const override;
};

class TAnalyzerOwner1Group final : public TAnalyzerSortedByIDGroup {
  public:
    TAnalyzerOwner1Group();
    int32_t GetRowId(int kind, TItem* file) override;

  protected:
    int DistinctCount() const override;
    QString DistinctCaption(int position) const override;
};

class TAnalyzerOwner2Group final : public TAnalyzerSortedByIDGroup {
  public:
    TAnalyzerOwner2Group();
    int32_t GetRowId(int kind, TItem* file) override;

  protected:
    int DistinctCount() const override;
    QString DistinctCaption(int position) const override;
};

} // namespace qm
