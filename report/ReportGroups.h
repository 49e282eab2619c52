// The report groups only qmreport builds: the thirteen-row size distribution and the
// extension, type and owner distributions whose rows are made as their captions are first
// met (row id = order of first appearance), instead of from the global tables.
#pragma once

#include "engine/analyzer/AnalyzerFoldGroup.h"
#include "engine/analyzer/AnalyzerSizeGroups.h"

namespace qm {

// The size report: the rows of the first progressive report, named "Size Range".
class TAnalyzerSizeGroup final : public TAnalyzerSize7Group {
  public:
    TAnalyzerSizeGroup() : TAnalyzerSize7Group("Size Range") {}
};

// A distribution of files by one text of theirs; creation-kind counts only.
class TAnalyzerCaptionGroup : public TAnalyzerSortedGroup {
  public:
    int32_t GetRowId(int kind, TItem* file) override;

  protected:
    TAnalyzerCaptionGroup(const char* title, const char* keyCaption, const char* restrictionTitle,
                          int32_t restrictionColumn);
    virtual QString CaptionOf(TItem* file) const = 0;
};

class TAnalyzerExtGroup2 final : public TAnalyzerCaptionGroup {
  public:
    TAnalyzerExtGroup2();

  protected:
    QString CaptionOf(TItem* file) const override;
};

class TAnalyzerTypeGroup2 final : public TAnalyzerCaptionGroup {
  public:
    TAnalyzerTypeGroup2();

  protected:
    QString CaptionOf(TItem* file) const override;
};

class TAnalyzerOwner0Group2 final : public TAnalyzerCaptionGroup {
  public:
    TAnalyzerOwner0Group2();

  protected:
    QString CaptionOf(TItem* file) const override;
};

class TAnalyzerOwner1Group2 final : public TAnalyzerCaptionGroup {
  public:
    TAnalyzerOwner1Group2();

  protected:
    QString CaptionOf(TItem* file) const override;
};

class TAnalyzerOwner2Group2 final : public TAnalyzerCaptionGroup {
  public:
    TAnalyzerOwner2Group2();

  protected:
    QString CaptionOf(TItem* file) const override;
};

} // namespace qm
