// Turning the dialog's pages into the AND group of search filters, and refusing input that
// cannot be read.
#include "gui/search/SearchForm.h"

#include "core/language/KZRWLang.h"
#include "core/ui/MessageKinds.h"
#include "engine/columns/Column.h"
#include "engine/search/SearchFilter.h"
#include "gui/search/SearchChoices.h"
#include "gui/search/SearchInput.h"
#include "gui/search/WholeNumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

namespace qm {

namespace {

using namespace search_choices;

// Caption of every refusal box the dialog shows.
QString Caption() {
    return Translate(QStringLiteral("Invalid Search Criteria"));
}

// Whole sentences, so that a translation never has to fit a fragment into another text.
QString MaskMessage(bool owner) {
    return Translate(
        owner ? QStringLiteral("The owner name masks cannot be read.\\n\\nSeparate the masks with single "
                               "semicolons; a set in brackets, such as [a-z], must be closed and its "
                               "ranges must run upwards.")
              : QStringLiteral("The name masks cannot be read.\\n\\nSeparate the masks with single "
                               "semicolons; a set in brackets, such as [a-z], must be closed and its "
                               "ranges must run upwards."));
}

} // namespace

// Pages are read in tab order, and each criterion's column is pushed as the criterion is added, so
// FilteredColumn(i) names the column of the group's i-th filter. For example, name masks, "Size:"
// and Owner give [kColName, kColSize, kColOwner]. The first refusal stops the pages after it.
bool TSearchForm::BuildFilter() {
    // Built aside, so that refused input leaves the previous filter as it was.
    auto group = std::make_unique<TAndGroupFilter>(false);
    // The columns are moved aside so the new list starts empty, and they are swapped back if any
    // page refuses.
    std::vector<int32_t> previousColumns;
    previousColumns.swap(FFilteredColumns);
    const bool built = AddName(*group) && AddSize(*group) && AddDates(*group);
    // Attributes cannot be refused, so they only need the earlier pages to have passed.
    if (built) AddAttributes(*group);
    if (!built || !AddOwner(*group)) {
        FFilteredColumns.swap(previousColumns);
        return false;
    }
    // Only now does the new group replace, and free, the previous one.
    FFilter = std::move(group);
    return true;
}

bool TSearchForm::Refuse(const QString& text, QWidget* field) {
    Ask(text, Caption(), MsgKind::Error, MsgButton::OK);
    // Brings forward the page that contains the field, so the user sees what was refused.
    for (int page = 0; page < PageControl1->count(); ++page)
        if (PageControl1->widget(page)->isAncestorOf(field)) PageControl1->setCurrentIndex(page);
    field->setFocus();
    return false;
}

bool TSearchForm::AddName(TAndGroupFilter& group) {
    const QString text = Edit1->text();
    const bool expression = CheckBox11->isChecked();
    if (expression) {
        // The pattern is compiled only to test it; its error text goes into the message.
        const QRegularExpression check(text);
        if (!check.isValid())
            return Refuse(TranslateFormat(QStringLiteral("The regular expression cannot be read: %s."),
                                          {check.errorString()}),
                          Edit1);
    } else if (!MasksReadable(text)) {
        return Refuse(MaskMessage(false), Edit1);
    }
    // The complete-path box switches the compared column from the name to the path. A name
    // criterion is added every time, even for the default "*".
    const int32_t column = CheckBox9->isChecked() ? kColPath : kColName;
    // CheckBox10's exclusion state sits in the place where the other filters pass false.
    group.Add(std::make_unique<TTextFilter>(column, CheckBox10->isChecked(),
                                            expression ? kOpRegExpr : kOpMasks, text));
    FFilteredColumns.push_back(column);
    return true;
}

bool TSearchForm::AddSize(TAndGroupFilter& group) {
    // "Any size" adds no criterion and no column.
    if (!RadioButton4->isChecked()) return true;
    // qBound keeps the index in 0..5, so a box with no selection (-1) counts as "greater than".
    const uint8_t op = SizeOperators[qBound(0, ComboBox2->currentIndex(), SizeOperatorBetween)].Operator;
    const int32_t unit1 = ComboBox3->currentIndex();
    const int32_t unit2 = ComboBox4->currentIndex();
    const QString message = Translate(QStringLiteral("The size cannot be read.\\n\\nEnter a whole number "
                                                     "that, in the unit chosen beside it, comes to at most "
                                                     "9223372036854775807 bytes."));
    const std::optional<int64_t> value1 = SpinEdit1->Value();
    // Value() is empty when the field cannot be read. SizeFitsInBytes then checks that the number
    // in its unit stays within the int64 range the message quotes.
    if (!value1 || !SizeFitsInBytes(*value1, unit1)) return Refuse(message, SpinEdit1);
    std::optional<int64_t> value2 = SpinEdit2->Value();
    // The second value only counts for "between"; otherwise it is not even shown.
    if (op != kOpBetween)
        value2 = value2.value_or(0);
    else if (!value2 || !SizeFitsInBytes(*value2, unit2))
        return Refuse(message, SpinEdit2);
    group.Add(std::make_unique<TNumberFilter>(kColSize, false, op, *value1, *value2, unit1, unit2));
    FFilteredColumns.push_back(kColSize);
    return true;
}

bool TSearchForm::AddDates(TAndGroupFilter& group) {
    for (const DateRange& range : FDates) {
        // Each group set to Range adds its own between filter on its column; groups left at Any
        // date add nothing.
        if (!range.Range->isChecked()) continue;
        for (QDateEdit* field : {range.From, range.To})
            if (!field->hasAcceptableInput())
                return Refuse(
                    Translate(QStringLiteral("The date cannot be read.\\n\\nEnter a date from the year "
                                             "1601 to the year 9999.")),
                    field);
        // From after To stays an empty range: it finds nothing, as the user asked.
        group.Add(std::make_unique<TDateFilter>(range.Column, false, kOpBetween, DayValue(range.From->date()),
                                                DayValue(range.To->date())));
        FFilteredColumns.push_back(range.Column);
    }
    return true;
}

void TSearchForm::AddAttributes(TAndGroupFilter& group) {
    // Choice 0, Any attributes, adds nothing. The radios share one parent and are auto-exclusive,
    // so at most one filter is added.
    for (int choice = 1; choice < 4; ++choice) {
        if (!FAttrChoices[choice]->isChecked()) continue;
        uint32_t mask = 0;
        for (int i = 0; i < 8; ++i)
            if (FAttrBoxes[i]->isChecked()) mask |= AttributeBoxes[i].Bit;
        group.Add(
            std::make_unique<TAttrFilter>(kColAttributes, false, AttributeChoices[choice].Operator, mask));
        FFilteredColumns.push_back(kColAttributes);
    }
}

bool TSearchForm::AddOwner(TAndGroupFilter& group) {
    // An owner criterion is always added, even for the default "*".
    if (!MasksReadable(Edit2->text())) return Refuse(MaskMessage(true), Edit2);
    group.Add(std::make_unique<TTextFilter>(kColOwner, false, kOpMasks, Edit2->text()));
    FFilteredColumns.push_back(kColOwner);
    return true;
}

} // namespace qm
