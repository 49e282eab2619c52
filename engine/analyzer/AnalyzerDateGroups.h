// Date and time reports. Ages are measured from a reference date (now, the date a loaded
// scan was saved, or one the user picks). The fine age group counts every file once per
// date kind into 28 age rows; five age reports are filled from it by merging rows, while
// the weeks and time-of-day reports count files directly. Every group also classifies a
// single file (GetRowId) for the file lister's drill-down.
#pragma once

#include "engine/analyzer/AnalyzerData.h"
#include "engine/columns/DateParts.h"

namespace qm {

// Base of the date and time reports: the reference date and the age helpers.
class TAnalyzerDateTimeGroup : public TAnalyzerDataGroup {
  public:
    void SetReferenceDate(TDateTime date);
    TDateTime GetReferenceDate() const { return FReferenceDate; }
    const TDateParts& GetReferenceParts() const { return FRef; }

    // Whole days from D to the reference, truncated toward zero: 0 for a date less than
    // 24 hours in the future, -1 from 24 to 48 hours in the future.
    int64_t DaysBefore(TDateTime date) const;
    // 1 for a past date of the current month-period, 2 from the same day of the previous
    // month on, and so on.
    int64_t MonthsBefore(TDateTime date) const;
    // 1 during the first year, 2 from the first anniversary on, and so on.
    int64_t YearsBefore(TDateTime date) const;
    static int HourOfDay(TDateTime date);
    // The date of a file for a kind (creation, last write, last access).
    static TDateTime FileDate(int kind, const TItem* file);

  protected:
    // timeTitles: the time-of-day texts instead of the date texts.
    TAnalyzerDateTimeGroup(const QString& name, const QString& title, bool timeTitles);

  private:
    TDateTime FReferenceDate = 0;
    int64_t FReferenceMs = 0;
    TDateParts FRef;
};

class TAnalyzerTimeGroup final : public TAnalyzerDateTimeGroup {
  public:
    TAnalyzerTimeGroup();
    int32_t GetRowId(int kind, TItem* file) override;
};

class TAnalyzerDateGroup : public TAnalyzerDateTimeGroup {
  protected:
    explicit TAnalyzerDateGroup(const QString& name);
};

// Weeks: eight one-week rows and "other".
class TAnalyzerDate1Group final : public TAnalyzerDateGroup {
  public:
    TAnalyzerDate1Group();
    int32_t GetRowId(int kind, TItem* file) override;
};

// The fine age group: days 0-6, the rest of the first month, months 2-12, half years up
// to five years, and "other" (older, or a day or more in the future).
class TAnalyzerDateAllGroup final : public TAnalyzerDateGroup {
  public:
    static constexpr int kRowCount = 28;

    TAnalyzerDateAllGroup();
    int32_t GetRowId(int kind, TItem* file) override;
    int32_t RowOfDate(TDateTime date) const;
};

// Age reports filled from the fine age group.
class TAnalyzerFilledDateGroup : public TAnalyzerDateGroup {
  public:
    int32_t GetRowId(int kind, TItem* file) override;
    // Reset, the fine group's reference date, then every fine row's three kinds added to
    // its report row.
    void Fill(const TAnalyzerDateAllGroup& fine);
    virtual int32_t RowOfDate(TDateTime date) const = 0;
    // The report row that collects fine row n.
    virtual int32_t FillTarget(int32_t fineRow) const = 0;

  protected:
    using TAnalyzerDateGroup::TAnalyzerDateGroup;
};

class TAnalyzerDate20Group final : public TAnalyzerFilledDateGroup { // days
  public:
    TAnalyzerDate20Group();
    int32_t RowOfDate(TDateTime date) const override;
    int32_t FillTarget(int32_t n) const override;
};

class TAnalyzerDate22Group final : public TAnalyzerFilledDateGroup { // months
  public:
    TAnalyzerDate22Group();
    int32_t RowOfDate(TDateTime date) const override;
    int32_t FillTarget(int32_t n) const override;
};

class TAnalyzerDate23Group final : public TAnalyzerFilledDateGroup { // six months
  public:
    TAnalyzerDate23Group();
    int32_t RowOfDate(TDateTime date) const override;
    int32_t FillTarget(int32_t n) const override;
};

class TAnalyzerDate24Group final : public TAnalyzerFilledDateGroup { // years
  public:
    TAnalyzerDate24Group();
    int32_t RowOfDate(TDateTime date) const override;
    int32_t FillTarget(int32_t n) const override;
};

class TAnalyzerDate25Group final : public TAnalyzerFilledDateGroup { // progressive
  public:
    TAnalyzerDate25Group();
    int32_t RowOfDate(TDateTime date) const override;
    int32_t FillTarget(int32_t n) const override;
};

} // namespace qm
