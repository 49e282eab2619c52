#include "engine/search/SearchFilter.h"

#include "core/items/Item.h"
#include "engine/columns/Column.h"

#include <cmath>
#include <limits>

namespace qm {
namespace {

// Without a catalogue (never in a running program) there is no value to test.
QString ColumnText(int32_t column, TColumnObject object) {
    return ColumnList ? ColumnList->GetText(column, object) : QString();
}

// A bound typed in a display unit, in bytes: 100 KB is 102,400. Sizes are compared in bytes,
// never rounded to the unit, so that "less than 1 KB" takes every file up to 1,023 bytes. A
// bound beyond the 64-bit range stands at its end.
int64_t BoundInBytes(int64_t value, int32_t unit) {
    int64_t bytes = value;
    for (int32_t i = 0; i < unit; ++i) {
        if (__builtin_mul_overflow(bytes, int64_t{1024}, &bytes))
            return value < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return bytes;
}

template <class T> bool Compare(uint8_t op, T value, T bound1, T bound2) {
    switch (op) {
    case kOpEqual:
        return value == bound1;
    case kOpLess:
        return value < bound1;
    case kOpGreater:
        return value > bound1;
    case kOpLessOrEqual:
        return value <= bound1;
    case kOpGreaterOrEqual:
        return value >= bound1;
    case kOpBetween:
        return bound1 <= value && value <= bound2;
    default:
        return false;
    }
}

} // namespace

TTextFilter::TTextFilter(int32_t column, bool notFlag, uint8_t op, const QString& text)
    : TSingleFilter(column, notFlag, op), FText(text.toUpper()) {
    if (op == kOpMasks) BuildMasks();
    if (op == kOpRegExpr) {
        // The expression sees the text as typed, not upper-cased.
        QRegularExpression expression(text);
        if (expression.isValid()) {
            expression.optimize();
            FRegExpr = std::move(expression);
        }
    }
}

// Masks end at the first empty part: "a;;b" uses only "a", and ";a" none at all.
void TTextFilter::BuildMasks() {
    for (const QStringView part : QStringView(FText).split(u';')) {
        if (part.isEmpty()) break;
        TMask mask(part);
        if (mask.IsValid()) FMasks.push_back(std::move(mask));
    }
}

bool TTextFilter::MatchesMasks(const QString& upperText) const {
    for (auto mask = FMasks.rbegin(); mask != FMasks.rend(); ++mask)
        if (mask->Matches(upperText)) return true;
    return false;
}

bool TTextFilter::Evaluate(TColumnObject object) const {
    const QString text = ColumnText(GetColumn(), object);
    if (GetOperator() == kOpRegExpr) return FRegExpr && FRegExpr->match(text).hasMatch();
    const QString upper = text.toUpper();
    switch (GetOperator()) {
    case kOpEqual:
        return upper == FText;
    case kOpMasks:
        return MatchesMasks(upper);
    case kOpContains:
        return !FText.isEmpty() && upper.contains(FText);
    case kOpBeginsWith:
        return upper.startsWith(FText);
    case kOpEndsWith:
        return upper.endsWith(FText);
    default:
        return false;
    }
}

TNumberFilter::TNumberFilter(int32_t column, bool notFlag, uint8_t op, int64_t value1, int64_t value2,
                             int32_t unit1, int32_t unit2)
    : TSingleFilter(column, notFlag, op), FValue1(value1), FValue2(value2),
      FUnit1(unit1 >= 0 && unit1 <= 3 ? unit1 : 0), FUnit2(unit2 >= 0 && unit2 <= 3 ? unit2 : 0) {}

bool TNumberFilter::Evaluate(TColumnObject object) const {
    if (!ColumnList || !ColumnList->HasNumber(GetColumn(), object)) return false;
    const int64_t number = ColumnList->GetNumber(GetColumn(), object);
    return Compare<int64_t>(GetOperator(), number, BoundInBytes(FValue1, FUnit1), BoundInBytes(FValue2, FUnit2));
}

bool TAttrFilter::Evaluate(TColumnObject object) const {
    if (!object.Item) return false;
    const uint32_t attributes = object.Item->GetAttributes();
    switch (GetOperator()) {
    case kOpAllBits:
        return (attributes & FMask) == FMask;
    case kOpAnyBit:
        return (attributes & FMask) != 0;
    case kOpExactBits:
        return attributes == FMask;
    default:
        return false;
    }
}

TDateFilter::TDateFilter(int32_t column, bool notFlag, uint8_t op, TDateTime date1, TDateTime date2)
    : TSingleFilter(column, notFlag, op), FDate1(std::trunc(date1)), FDate2(std::trunc(date2)) {}

bool TDateFilter::Evaluate(TColumnObject object) const {
    if (!ColumnList || !ColumnList->HasDate(GetColumn(), object)) return false;
    const TDateTime day = std::trunc(ColumnList->GetDate(GetColumn(), object));
    return Compare<TDateTime>(GetOperator(), day, FDate1, FDate2);
}

void TGroupFilter::Add(std::unique_ptr<TSearchFilter> filter) {
    if (filter) FMembers.push_back(std::move(filter));
}

TSearchFilter* TGroupFilter::Item(int index) const {
    return index >= 0 && index < Count() ? FMembers[static_cast<size_t>(index)].get() : nullptr;
}

// Members are tried from the last added; the first that fails decides.
bool TAndGroupFilter::Evaluate(TColumnObject object) const {
    const auto& members = Members();
    if (members.empty()) return false;
    for (auto member = members.rbegin(); member != members.rend(); ++member)
        if (!(*member)->Matches(object)) return false;
    return true;
}

} // namespace qm
