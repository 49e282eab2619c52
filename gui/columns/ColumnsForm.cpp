/*
 * Builds a tabbed dialog with one columns page per column set and writes the pages back into their
 * sets only when the dialog closes with OK. Execute calls Prepare, which throws away any earlier
 * tabs, then adds one page per set in the given order and binds each page to its set. After the
 * modal loop returns ResultOK, each page applies its lines to its own set. Cancel, Escape and
 * closing the window all end as ResultCancel, and then no page is applied. RunColumnsDialog wraps
 * this for a single set shown on the first tab.
 */
#include "gui/columns/ColumnsForm.h"

#include "core/language/KZRWLang.h"
#include "core/ui/DialogParts.h"
#include "core/ui/HelpAsk.h"
#include "core/ui/ShellUtilUi.h"
#include "engine/columns/ColumnGroup.h"
#include "gui/columns/ColumnsSingleForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qm {

TColumnsForm::TColumnsForm(QWidget* parent)
    : QDialog(parent), TabControl(new QTabWidget(this)),
      HelpButton(MakeDialogButton(Translate(QStringLiteral("&Help")), "HelpButton", this)),
      OKButton(MakeDialogButton(Translate(QStringLiteral("O&K")), "OKButton", this)),
      CancelButton(MakeDialogButton(Translate(QStringLiteral("&Cancel")), "CancelButton", this)) {
    setObjectName(QStringLiteral("ColumnsForm"));
    setWindowTitle(Translate(QStringLiteral("Columns")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    TabControl->setObjectName(QStringLiteral("TabControl"));

    OKButton->setDefault(true);
    // OK ends through done with this class's own constant, which Execute compares with exec()'s
    // return value.
    connect(OKButton, &QPushButton::clicked, this, [this] { done(ResultOK); });
    connect(CancelButton, &QPushButton::clicked, this, &TColumnsForm::reject);
    connect(HelpButton, &QPushButton::clicked, this, &TColumnsForm::HelpButtonClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TabControl, 1);
    layout->addLayout(MakeButtonRow(HelpButton, {OKButton, CancelButton}));
    resize(430, 470);
}

void TColumnsForm::Prepare(int activePage, const std::vector<TColumnGroup*>& groups) {
    // removeTab only takes the widget off the tab bar, so each page is deleted here. Pages is
    // cleared right after because its pointers no longer point at live pages.
    while (TabControl->count() > 0) {
        QWidget* page = TabControl->widget(0);
        TabControl->removeTab(0);
        delete page;
    }
    Pages.clear();
    Groups = groups;
    for (TColumnGroup* group : Groups) {
        auto* page = new TColumnsSingleForm(TabControl);
        TabControl->addTab(page, group->Name);
        // ShowGroup binds the page to its set and resets the set's modified flag and pending
        // widths before the lines are filled.
        page->ShowGroup(group);
        Pages.push_back(page);
    }
    // An index outside the built tabs falls back to the first: with two sets, activePage 3 or -1
    // both open tab 0.
    TabControl->setCurrentIndex(activePage >= 0 && activePage < Count() ? activePage : 0);
}

int TColumnsForm::Execute(int activePage, const std::vector<TColumnGroup*>& groups) {
    // Without sets, no tab is built and no dialog is shown.
    if (groups.empty()) return ResultCancel;
    Prepare(activePage, groups);
    const int result = exec();
    // Each page writes only into the set it was bound to in Prepare, in tab order.
    if (result == ResultOK)
        for (TColumnsSingleForm* page : Pages)
            page->ApplyToGroup();
    return result;
}

void TColumnsForm::reject() {
    // Escape and the window's close button also come through here, so they too produce
    // ResultCancel.
    done(ResultCancel);
}

void TColumnsForm::HelpButtonClick() {
    ShowHelpOrSay(QStringLiteral("columns.htm"));
}

bool RunColumnsDialog(QWidget* owner, TColumnGroup& columns) {
    TColumnsForm form(owner);
    // The form is centred over the owner before Execute shows it.
    TShellUtilUi::CenterForm(&form, owner);
    return form.Execute(0, {&columns}) == TColumnsForm::ResultOK;
}

} // namespace qm
