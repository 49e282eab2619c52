/*
 * Builds the search dialog in files mode and fills criteria on each of its pages, for one picture
 * per page. Controls are looked up by object name through findChild. Check, SetText and the direct
 * lookups skip any control they do not find. The page of the picture is chosen after the dialog
 * has been shown.
 */
#include "gui/screenshots/SearchScreenshot.h"

#include "gui/search/SearchForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace qm {

namespace {

// Returns nullptr when no child has that name and type.
template <class T> T* Control(TSearchForm& form, const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
}

void Check(TSearchForm& form, const char* name) {
    if (auto* button = Control<QAbstractButton>(form, name)) button->setChecked(true);
}

void SetText(TSearchForm& form, const char* name, const QString& text) {
    if (auto* edit = Control<QLineEdit>(form, name)) edit->setText(text);
}

// Criteria on every page, so that each picture shows its controls in use.
void FillSample(TSearchForm& form) {
    SetText(form, "Edit1", QStringLiteral("*.log;*.tmp;~*"));
    Check(form, "CheckBox9");
    Check(form, "RadioButton4");
    if (auto* op = Control<QComboBox>(form, "ComboBox2")) op->setCurrentIndex(5);     // between
    if (auto* unit = Control<QComboBox>(form, "ComboBox3")) unit->setCurrentIndex(2); // MB
    if (auto* first = Control<QAbstractSpinBox>(form, "SpinEdit1"))
        first->findChild<QLineEdit*>()->setText("10");
    if (auto* second = Control<QAbstractSpinBox>(form, "SpinEdit2"))
        second->findChild<QLineEdit*>()->setText("250");
    Check(form, "RadioButton2");
    // The dates are relative to the day of the run: from six months ago to today.
    const QDate today = QDate::currentDate();
    if (auto* from = Control<QDateEdit>(form, "DateTimePicker1")) from->setDate(today.addMonths(-6));
    if (auto* to = Control<QDateEdit>(form, "DateTimePicker2")) to->setDate(today);
    Check(form, "RadioButton10");
    Check(form, "CheckBox3"); // Hidden
    Check(form, "CheckBox7"); // System
    SetText(form, "Edit2", QStringLiteral("root;backup*"));
}

} // namespace

std::unique_ptr<QWidget> MakeSearchFormForScreenshot(int page) {
    auto form = std::make_unique<TSearchForm>();
    // The mode is set before FillSample, which then fills the dialog's controls.
    form->SetupMode(nullptr, TSearchForm::ModeFiles, QStringLiteral("/home/user/Projects/quarry-survey"));
    FillSample(*form);
    // Showing the dialog opens the Name page; the page of the picture is chosen right after.
    if (auto* pages = Control<QTabWidget>(*form, "PageControl1"))
        QTimer::singleShot(0, pages, [pages, page] { pages->setCurrentIndex(page); });
    return form;
}

} // namespace qm
