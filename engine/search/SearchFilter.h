// Search filters: predicates over one row object (a file or folder item) that the search
// dialog builds as one AND group and the file lister, analyzer and duplicate finder apply.
// Every filter but the attribute filter reads its value through ColumnList by column id.
// A group owns its members; a text filter owns its masks and its expression; no filter owns
// the objects it tests. Filters are immutable once built and never throw to their callers.
#pragma once

#include "engine/columns/ColumnObject.h"

#include "core/formatting/DateTime.h"
#include "platform/Mask.h"

#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

// Operator codes, one code space for every single filter. A code a filter kind does not
// know makes that filter fail.
enum TFilterOperator : uint8_t {
    kOpEqual = 0,
    kOpMasks = 1,   // matches one of the ';'-separated wildcard masks
    kOpRegExpr = 2, // the regular expression finds a match
    kOpContains = 3,
    kOpBeginsWith = 4,
    kOpEndsWith = 5,
    kOpLess = 6,
    kOpGreater = 7,
    kOpBetween = 8, // both bounds inclusive
    kOpLessOrEqual = 9,
    kOpGreaterOrEqual = 10,
    kOpAllBits = 11,
    kOpAnyBit = 12,
    kOpExactBits = 13,
};

class TSearchFilter {
  public:
    explicit TSearchFilter(bool notFlag) : FNot(notFlag) {}
    virtual ~TSearchFilter() = default;
    TSearchFilter(const TSearchFilter&) = delete;
    TSearchFilter& operator=(const TSearchFilter&) = delete;

    // The test every user calls: Evaluate, inverted when the NOT flag is set.
    bool Matches(TColumnObject object) const { return Evaluate(object) != FNot; }
    bool GetNot() const { return FNot; }

  protected:
    // The raw test, before the NOT flag.
    virtual bool Evaluate(TColumnObject object) const = 0;

  private:
    bool FNot;
};

class TSingleFilter : public TSearchFilter {
  public:
    TSingleFilter(int32_t column, bool notFlag, uint8_t op)
        : TSearchFilter(notFlag), FColumn(column), FOperator(op) {}
    int32_t GetColumn() const { return FColumn; }
    uint8_t GetOperator() const { return FOperator; }

  private:
    int32_t FColumn;
    uint8_t FOperator;
};

// Compares the column text ignoring letter case (both sides fully upper-cased), except the
// regular expression, which sees the text as it is and counts case unless it says otherwise.
class TTextFilter : public TSingleFilter {
  public:
    TTextFilter(int32_t column, bool notFlag, uint8_t op, const QString& text);

    // The filter text, upper-cased.
    const QString& GetText() const { return FText; }
    int MaskCount() const { return static_cast<int>(FMasks.size()); }
    bool HasExpression() const { return FRegExpr.has_value(); }

  protected:
    bool Evaluate(TColumnObject object) const override;

  private:
    void BuildMasks();
    bool MatchesMasks(const QString& upperText) const;

    QString FText;
    std::vector<TMask> FMasks;
    std::optional<QRegularExpression> FRegExpr;
};

// Compares the column number with bounds given in a unit (0 bytes, 1 KB, 2 MB, 3 GB), exactly:
// each bound is taken in bytes (Value1 in Unit1, Value2 in Unit2).
class TNumberFilter : public TSingleFilter {
  public:
    // A unit outside 0..3 is taken as bytes.
    TNumberFilter(int32_t column, bool notFlag, uint8_t op, int64_t value1, int64_t value2, int32_t unit1,
                  int32_t unit2);

    int64_t GetValue1() const { return FValue1; }
    int64_t GetValue2() const { return FValue2; }
    int32_t GetUnit1() const { return FUnit1; }
    int32_t GetUnit2() const { return FUnit2; }

  protected:
    bool Evaluate(TColumnObject object) const override;

  private:
    int64_t FValue1;
    int64_t FValue2;
    int32_t FUnit1;
    int32_t FUnit2;
};

// Tests the attributes stored in the item itself; the column only names what it concerns.
class TAttrFilter : public TSingleFilter {
  public:
    TAttrFilter(int32_t column, bool notFlag, uint8_t op, uint32_t mask)
        : TSingleFilter(column, notFlag, op), FMask(mask) {}
    uint32_t GetMask() const { return FMask; }

  protected:
    bool Evaluate(TColumnObject object) const override;

  private:
    uint32_t FMask;
};

// Compares the column date by whole days.
class TDateFilter : public TSingleFilter {
  public:
    // The time of day of both dates is dropped.
    TDateFilter(int32_t column, bool notFlag, uint8_t op, TDateTime date1, TDateTime date2);
    TDateTime GetDate1() const { return FDate1; }
    TDateTime GetDate2() const { return FDate2; }

  protected:
    bool Evaluate(TColumnObject object) const override;

  private:
    TDateTime FDate1;
    TDateTime FDate2;
};

class TGroupFilter : public TSearchFilter {
  public:
    using TSearchFilter::TSearchFilter;

    // Appends a member, which the group now owns; a null filter is ignored.
    void Add(std::unique_ptr<TSearchFilter> filter);
    void Clear() { FMembers.clear(); }
    int Count() const { return static_cast<int>(FMembers.size()); }
    // The member at index, null outside 0..Count()-1.
    TSearchFilter* Item(int index) const;

  protected:
    const std::vector<std::unique_ptr<TSearchFilter>>& Members() const { return FMembers; }

  private:
    std::vector<std::unique_ptr<TSearchFilter>> FMembers;
};

// Passes when every member matches; an empty group passes nothing.
class TAndGroupFilter : public TGroupFilter {
  public:
    explicit TAndGroupFilter(bool notFlag = false) : TGroupFilter(notFlag) {}

  protected:
    bool Evaluate(TColumnObject object) const override;
};

} // namespace qm
