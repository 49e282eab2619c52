/*
 * Exercises the columns dialog, TColumnsForm, and its per-set page, TColumnsSingleForm, through
 * widgets found by object name. The form makes one tab per column set passed to Prepare or
 * Execute. Each page copies its set into ColumnLines. The buttons, check boxes, drops and width
 * field then edit those lines and the set's pending widths, and nothing reaches the set's order,
 * visible count or widths until ApplyToGroup. OK applies every page, while Cancel or Escape leaves
 * each set as stored. The enabled buttons follow the selected line, and OnChange counts the page's
 * reactions to selection, width, drop and reset.
 */
#include "gui/columns/ColumnsForm.h"
#include "ColumnSetFixture.h"
#include "gui/columns/ColumnCheckList.h"
#include "gui/screenshots/ColumnsScreenshot.h"
#include "gui/columns/ColumnsSingleForm.h"
#include "gui_dialogs/DialogDriver.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace qm;
using namespace qm::test;

using Ids = std::vector<int32_t>;

namespace {

// Searches the whole widget tree under widget; a missing name ends the run with qFatal instead of
// handing a null pointer to the next step.
template <class T> T* Child(QWidget& widget, const char* name) {
    auto* found = widget.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("missing %s", name);
    return found;
}

void Press(QWidget& page, const char* button) {
    Child<QPushButton>(page, button)->click();
}

// Which of Move Up, Move Down, Show, Hide and the width field are enabled.
QString Enabled(QWidget& page) {
    // One character per control, '1' for enabled: "11011" means Move Up, Move Down, Hide and the
    // width field are on and Show is off.
    QString marks;
    for (const char* name : {"MUButton", "MDButton", "SButton", "HButton"})
        marks += Child<QPushButton>(page, name)->isEnabled() ? '1' : '0';
    return marks + (Child<QSpinBox>(page, "SpinEdit")->isEnabled() ? '1' : '0');
}

} // namespace

class ColumnsFormTest : public QObject {
    Q_OBJECT
    std::unique_ptr<CatalogueScope> Catalogue;

  private slots:
    void initTestCase() { Catalogue = std::make_unique<CatalogueScope>(); }
    void cleanupTestCase() { Catalogue.reset(); }

    // With no sets, Execute returns cancel without showing the form, so the WhenShown callback
    // never runs.
    void withoutSetsCancelsAtOnce() {
        TColumnsForm form;
        bool shown = false;
        WhenShown(form, [&] { shown = true; });
        QCOMPARE(form.Execute(0, {}), TColumnsForm::ResultCancel);
        QVERIFY(!shown);
        QCOMPARE(form.Count(), 0);
    }

    // An active index outside 0..2 opens the first tab.
    void oneTabPerSetAndTheActivePage_data() {
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("opened");
        QTest::addRow("second") << 1 << 1;
        QTest::addRow("last") << 2 << 2;
        QTest::addRow("past the sets") << 7 << 0;
        QTest::addRow("negative") << -1 << 0;
    }

    void oneTabPerSetAndTheActivePage() {
        QFETCH(int, active);
        QFETCH(int, opened);
        auto a = FiveColumns(3, "&File/Folder View");
        auto b = FiveColumns(2, "&Drive View");
        auto c = FiveColumns(1, "&Load View");
        TColumnsForm form;
        // Prepare builds the tabs without running the dialog, so widgets can be inspected
        // directly.
        form.Prepare(active, {a.get(), b.get(), c.get()});
        auto* tabs = Child<QTabWidget>(form, "TabControl");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(form.Count(), 3);
        QCOMPARE(tabs->currentIndex(), opened);
        // The tab text is the set's name exactly as given, ampersand included.
        QCOMPARE(tabs->tabText(1), QString("&Drive View"));
        QCOMPARE(form.Page(2)->Group(), c.get());
        // Page 2 holds set c, which shows a single column.
        QCOMPARE(form.Page(2)->Lines().CheckedCount(), 1);
    }

    void captionsAndNames() {
        auto group = FiveColumns();
        TColumnsForm form;
        form.Prepare(0, {group.get()});
        QCOMPARE(form.windowTitle(), QString("Columns"));
        QCOMPARE(Child<QPushButton>(form, "HelpButton")->text(), QString("&Help"));
        QCOMPARE(Child<QPushButton>(form, "OKButton")->text(), QString("O&K"));
        // OK is the default button, so Enter closes the dialog with OK.
        QVERIFY(Child<QPushButton>(form, "OKButton")->isDefault());
        QCOMPARE(Child<QPushButton>(form, "CancelButton")->text(), QString("&Cancel"));
        TColumnsSingleForm& page = *form.Page(0);
        QVERIFY(Child<QLabel>(page, "TopLabel")->text().startsWith("Check the columns that you would like"));
        QCOMPARE(Child<QPushButton>(page, "MUButton")->text(), QString("Move &Up"));
        QCOMPARE(Child<QPushButton>(page, "MDButton")->text(), QString("Move &Down"));
        QCOMPARE(Child<QPushButton>(page, "SButton")->text(), QString("&Show"));
        QCOMPARE(Child<QPushButton>(page, "HButton")->text(), QString("H&ide"));
        QCOMPARE(Child<QPushButton>(page, "RButton")->text(), QString("&Reset"));
        QCOMPARE(Child<QLabel>(page, "BLabel1")->text(),
                 QString("&Wide of the selected column (in pixels):"));
        auto* spin = Child<QSpinBox>(page, "SpinEdit");
        // The width field accepts 0..999 pixels.
        QCOMPARE(spin->minimum(), 0);
        QCOMPARE(spin->maximum(), 999);
        auto* list = Child<QListWidget>(page, "CheckList");
        QCOMPARE(list->count(), 5);
        QCOMPARE(list->item(3)->text(), QString("Modified (calculated)"));
        // Type, third in the default order, is visible; Modified is hidden and listed by its long
        // name.
        QCOMPARE(list->item(2)->checkState(), Qt::Checked);
        QCOMPARE(list->item(3)->checkState(), Qt::Unchecked);
    }

    void buttonsFollowTheSelectedLine_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("enabled"); // up, down, show, hide, width
        QTest::addRow("nothing") << -1 << "00000";
        QTest::addRow("first") << 0 << "00001";
        QTest::addRow("second, shown") << 1 << "01011";
        QTest::addRow("middle, shown") << 2 << "11011";
        QTest::addRow("middle, hidden") << 3 << "11101";
        QTest::addRow("last, hidden") << 4 << "10101";
    }

    void buttonsFollowTheSelectedLine() {
        QFETCH(int, line);
        QFETCH(QString, enabled);
        auto group = FiveColumns(3);
        group->SetWidth(kColModified, 77);
        TColumnsSingleForm page;
        int changes = 0;
        page.OnChange = [&] { ++changes; };
        page.ShowGroup(group.get());
        // Before anything is selected, every control is off.
        QCOMPARE(Enabled(page), QString("00000"));
        page.SelectLine(line);
        QCOMPARE(Enabled(page), enabled);
        // ShowGroup and SelectLine together raise OnChange once in every row, including the row
        // that selects nothing.
        QCOMPARE(changes, 1);
        if (line == 3) QCOMPARE(Child<QSpinBox>(page, "SpinEdit")->value(), 77);
    }

    void selectingWithTheMouseUpdatesTheButtons() {
        auto group = FiveColumns(3);
        TColumnsSingleForm page;
        page.ShowGroup(group.get());
        auto* list = Child<QListWidget>(page, "CheckList");
        // A row chosen through the list itself updates the page's selection and buttons, as a
        // mouse click would.
        list->setCurrentRow(4);
        QCOMPARE(page.SelectedLine(), 4);
        QCOMPARE(Enabled(page), QString("10101"));
    }

    void theFirstLineStaysChecked() {
        auto group = FiveColumns(1);
        TColumnsSingleForm page;
        page.ShowGroup(group.get());
        auto* list = Child<QListWidget>(page, "CheckList");
        page.SelectLine(0);
        page.HideClick();
        list->item(0)->setCheckState(Qt::Unchecked);
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        QVERIFY(page.Lines().Line(0).Checked);
        QCOMPARE(page.Lines().CheckedCount(), 1);
    }

    void checkMarksFromTheListReachTheLines() {
        auto group = FiveColumns(3);
        TColumnsSingleForm page;
        page.ShowGroup(group.get());
        auto* list = Child<QListWidget>(page, "CheckList");
        list->item(4)->setCheckState(Qt::Checked);
        list->item(1)->setCheckState(Qt::Unchecked);
        page.ApplyToGroup();
        // Lines are Name on, Size off, Type on, Modified off, Files on, so applying gives the
        // checked Name, Type, Files, then Size and Modified.
        QCOMPARE(Order(*group), (Ids{kColName, kColType, kColFiles, kColSize, kColModified}));
        QCOMPARE(group->VisibleCount(), 3);
    }

    void movesShowsAndHidesOnThePage() {
        auto group = FiveColumns(3);
        TColumnsSingleForm page;
        page.ShowGroup(group.get());
        page.SelectLine(4); // Files, hidden
        Press(page, "MUButton");
        QCOMPARE(page.SelectedLine(), 3);
        Press(page, "MUButton");
        Press(page, "SButton");
        QCOMPARE(page.SelectedLine(), 2);
        QCOMPARE(Enabled(page), QString("11011"));
        page.SelectLine(1); // Size
        Press(page, "HButton");
        Press(page, "MDButton");
        QCOMPARE(page.SelectedLine(), 2);
        QVERIFY(!page.Lines().Line(2).Checked);
        // Nothing reached the set yet.
        QCOMPARE(Order(*group), (Ids{kColName, kColSize, kColType, kColModified, kColFiles}));
        QCOMPARE(group->VisibleCount(), 3);
        QVERIFY(!group->IsModified());
        page.ApplyToGroup();
        // Checked Name, Files and Type come first, then Size and Modified; three remain visible.
        QCOMPARE(Order(*group), (Ids{kColName, kColFiles, kColType, kColSize, kColModified}));
        QCOMPARE(group->VisibleCount(), 3);
        QVERIFY(group->IsModified());
    }

    void aDroppedLineMovesAndStaysSelected() {
        auto group = FiveColumns(3);
        TColumnsSingleForm page;
        int changes = 0;
        page.OnChange = [&] { ++changes; };
        page.ShowGroup(group.get());
        auto* list = Child<ColumnCheckList>(page, "CheckList");
        QVERIFY(!list->AcceptsDrop(0, 2)); // the first line is fixed
        QVERIFY(!list->AcceptsDrop(2, 0));
        QVERIFY(list->AcceptsDrop(4, 5)); // past the end
        // Emitting the signal stands in for a finished drag: Files moves from 4 to 1 and stays
        // selected and unchecked.
        emit list->LineDropped(4, 1);
        QCOMPARE(page.SelectedLine(), 1);
        QCOMPARE(list->item(1)->text(), QString("Files"));
        QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
        QCOMPARE(Enabled(page), QString("01101"));
        QCOMPARE(changes, 1);
        page.ApplyToGroup();
        // Checked Name, Size and Type come first, then Files and Modified in line order.
        QCOMPARE(Order(*group), (Ids{kColName, kColSize, kColType, kColFiles, kColModified}));
    }

    void widthsStayPendingUntilApplied() {
        auto group = FiveColumns(3);
        const int32_t before = group->Width(kColSize);
        TColumnsSingleForm page;
        int changes = 0;
        page.OnChange = [&] { ++changes; };
        page.ShowGroup(group.get());
        page.SelectLine(1);
        // Counting restarts after the selection, so only the width edit is counted.
        changes = 0;
        auto* spin = Child<QSpinBox>(page, "SpinEdit");
        // The edit goes to the pending width only; Width and the modified flag stay as they were.
        spin->setValue(0);
        QCOMPARE(changes, 1);
        QCOMPARE(group->GetPendingWidth(kColSize), 0);
        QCOMPARE(group->Width(kColSize), before);
        QVERIFY(!group->IsModified());
        spin->setValue(5000); // the field holds at most 999
        // The spin box clamps 5000 to its maximum, and the pending width takes the clamped value.
        QCOMPARE(group->GetPendingWidth(kColSize), 999);
        spin->setValue(0);
        page.ApplyToGroup();
        // Applying writes the pending width, and zero is kept as a width.
        QCOMPARE(group->Width(kColSize), 0);
        QVERIFY(group->IsModified());
    }

    void resetShowsTheDefaultsAndUnselects() {
        auto group = FiveColumns(3);
        // A moved column and a changed width, so Reset has something to undo.
        group->MoveColumn(kColFiles, 1);
        group->SetWidth(kColName, 20);
        TColumnsSingleForm page;
        int changes = 0;
        page.OnChange = [&] { ++changes; };
        page.ShowGroup(group.get());
        page.SelectLine(2);
        changes = 0;
        Press(page, "RButton");
        QCOMPARE(changes, 1);
        // Reset clears the selection, which turns every control off.
        QCOMPARE(page.SelectedLine(), -1);
        QCOMPARE(Enabled(page), QString("00000"));
        // Reset shows the default marks: three checked, although the moved set had four visible.
        QCOMPARE(page.Lines().CheckedCount(), 3);
        page.ApplyToGroup();
        QCOMPARE(Order(*group), (Ids{kColName, kColSize, kColType, kColModified, kColFiles}));
        QCOMPARE(group->VisibleCount(), 3);
        // The reset also restores the catalogue's default width once applied.
        QCOMPARE(group->Width(kColName), ColumnList->FindColumn(kColName)->Width);
    }

    void okAppliesEveryPage() {
        auto a = FiveColumns(3, "A");
        auto b = FiveColumns(3, "B");
        TColumnsForm form;
        // The callback runs once the dialog is up, edits both pages and presses OK, which ends
        // Execute.
        WhenShown(form, [&] {
            form.Page(0)->SelectLine(1);
            form.Page(0)->HideClick();
            form.Page(1)->SelectLine(2);
            Child<QSpinBox>(*form.Page(1), "SpinEdit")->setValue(123);
            Click(form, "OKButton");
        });
        // Execute opens the second tab first, but OK still applies the page that was never shown.
        QCOMPARE(form.Execute(1, {a.get(), b.get()}), TColumnsForm::ResultOK);
        QCOMPARE(a->VisibleCount(), 2);
        // Hiding Size on page 0 leaves Name and Type visible, with Size moved behind them.
        QCOMPARE(Order(*a), (Ids{kColName, kColType, kColSize, kColModified, kColFiles}));
        QCOMPARE(b->Width(kColType), 123);
        QVERIFY(a->IsModified());
        QVERIFY(b->IsModified());
    }

    void okWithoutChangesLeavesTheSetUnmodified() {
        auto group = FiveColumns(3);
        group->SetWidth(kColSize, 40); // Modified before the dialog does not count
        TColumnsForm form;
        WhenShown(form, [&] { Click(form, "OKButton"); });
        QCOMPARE(form.Execute(0, {group.get()}), TColumnsForm::ResultOK);
        // The set had been marked modified by SetWidth, yet after OK with no edits it reads
        // unmodified, and the width of 40 is kept.
        QVERIFY(!group->IsModified());
        QCOMPARE(group->Width(kColSize), 40);
    }

    void cancelLeavesTheSetAsItWas_data() {
        QTest::addColumn<bool>("escape");
        QTest::addRow("Cancel button") << false;
        QTest::addRow("Escape") << true;
    }

    void cancelLeavesTheSetAsItWas() {
        QFETCH(bool, escape);
        auto group = FiveColumns(3);
        // A snapshot of the whole stored set, compared after every kind of edit has been
        // cancelled.
        const std::vector<int32_t> stored = group->SaveToArray();
        TColumnsForm form;
        WhenShown(form, [&] {
            TColumnsSingleForm& page = *form.Page(0);
            page.SelectLine(4);
            Press(page, "SButton");
            Press(page, "MUButton");
            Child<QSpinBox>(page, "SpinEdit")->setValue(9);
            Press(page, "RButton");
            page.SelectLine(1);
            Press(page, "HButton");
            // Escape and the Cancel button must give the same result.
            if (escape)
                QTest::keyClick(&form, Qt::Key_Escape);
            else
                Click(form, "CancelButton");
        });
        QCOMPARE(form.Execute(0, {group.get()}), TColumnsForm::ResultCancel);
        QCOMPARE(group->SaveToArray(), stored);
        QVERIFY(!group->IsModified());
    }

    // The screenshot window must be titled like the dialog and render to a non-empty pixmap once
    // shown.
    void samplePicture() {
        const std::unique_ptr<QWidget> window = MakeColumnsFormForScreenshot();
        QCOMPARE(window->windowTitle(), QString("Columns"));
        window->show();
        const QPixmap picture = window->grab();
        QVERIFY(!picture.isNull());
    }
};

QM_TEST_MAIN(ColumnsFormTest)
#include "ColumnsFormTest.moc"
