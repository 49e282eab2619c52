// What the search dialog tests share: the tables items and columns need, named access to the
// dialog's controls, a readable description of the filter it built, and its recorded messages.
#pragma once

#include "core/ItemTestSupport.h"

#include "engine/columns/Column.h"
#include "engine/search/SearchFilter.h"
#include "gui_dialogs/DialogDriver.h"
#include "gui/search/SearchForm.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include <vector>

namespace qm::test {

// The item tables and the column catalogue, for the life of one test.
class SearchEnvironment {
  public:
    SearchEnvironment() { CreateColumnList({}); }
    ~SearchEnvironment() { FreeColumnList(); }

  private:
    ItemTables FTables;
};

template <class T> T* Control(const TSearchForm& form, const char* name) {
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no control %s", name);
    return found;
}

// Types into a spin field as a user would: the field's own checks see every key.
inline void TypeNumber(const TSearchForm& form, const char* field, const QString& text) {
    auto* edit = Control<QAbstractSpinBox>(form, field)->findChild<QLineEdit*>();
    edit->clear();
    for (const QChar c : text)
        edit->insert(QString(c));
}

// One line per member of the group, in the order they were added, e.g.
// "text col=0 op=1 not=0 '*'", "number col=1 op=8 100..200 unit=1/1", "date col=3 op=8 45000..45001",
// "attr col=6 op=12 mask=0x22".
inline QStringList Describe(const TAndGroupFilter* group) {
    QStringList lines;
    for (int i = 0; group && i < group->Count(); ++i) {
        const TSearchFilter* member = group->Item(i);
        const auto* single = dynamic_cast<const TSingleFilter*>(member);
        const QString head = QStringLiteral("col=%1 op=%2 not=%3")
                                 .arg(single->GetColumn())
                                 .arg(single->GetOperator())
                                 .arg(int(member->GetNot()));
        if (auto* text = dynamic_cast<const TTextFilter*>(member))
            lines << QStringLiteral("text %1 '%2'").arg(head, text->GetText());
        else if (auto* number = dynamic_cast<const TNumberFilter*>(member))
            lines << QStringLiteral("number %1 %2..%3 unit=%4/%5")
                         .arg(head)
                         .arg(number->GetValue1())
                         .arg(number->GetValue2())
                         .arg(number->GetUnit1())
                         .arg(number->GetUnit2());
        else if (auto* date = dynamic_cast<const TDateFilter*>(member))
            lines << QStringLiteral("date %1 %2..%3").arg(head).arg(date->GetDate1()).arg(date->GetDate2());
        else if (auto* attr = dynamic_cast<const TAttrFilter*>(member))
            lines << QStringLiteral("attr %1 mask=0x%2").arg(head).arg(attr->GetMask(), 0, 16);
    }
    return lines;
}

inline std::vector<int32_t> FilteredColumns(const TSearchForm& form) {
    std::vector<int32_t> columns;
    for (int i = 0; i < form.FilteredColumnCount(); ++i)
        columns.push_back(form.FilteredColumn(i));
    return columns;
}

// Records the dialog's messages instead of showing them.
inline void RecordMessages(TSearchForm& form, std::vector<ShownMessage>& shown) {
    form.Ask = RecordingAsk(shown);
}

} // namespace qm::test
