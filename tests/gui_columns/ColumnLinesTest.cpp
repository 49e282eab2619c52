#include "gui/columns/ColumnLines.h"
#include "ColumnSetFixture.h"

#include <QTest>

using namespace qm;
using namespace qm::test;

using Ids = std::vector<int32_t>;
// Registers Ids with Qt's meta-type system so addColumn<Ids> and QFETCH(Ids, ...) can carry whole
// column orders through the data-driven cases.
Q_DECLARE_METATYPE(Ids)

namespace {

// Reads each line's column id in display order, so one comparison checks a whole order.
Ids LineIds(const ColumnLines& lines) {
    Ids ids;
    for (int i = 0; i < lines.Count(); ++i)
        ids.push_back(lines.Line(i).Id);
    return ids;
}

// Reads each line's check mark in display order; a checked line is a column that ApplyTo will make
// visible.
std::vector<bool> Marks(const ColumnLines& lines) {
    std::vector<bool> marks;
    for (int i = 0; i < lines.Count(); ++i)
        marks.push_back(lines.Line(i).Checked);
    return marks;
}

} // namespace

class ColumnLinesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<CatalogueScope> Catalogue;

  private slots:
    // The catalogue is built once before the first case and freed after the last; FiveColumns,
    // Fill and ColumnList->FindColumn all read it.
    void initTestCase() { Catalogue = std::make_unique<CatalogueScope>(); }
    void cleanupTestCase() { Catalogue.reset(); }

    void listsTheCurrentOrderWithLongNames() {
        auto group = FiveColumns(3);
        group->MoveColumn(kColFiles, 1); // shown, so four visible
        ColumnLines lines;
        lines.Fill(*group, false);
        // Fill copies the order as it stands after the move: Files is second, and Modified, pushed
        // past the four visible positions, is the only unchecked line.
        QCOMPARE(LineIds(lines), (Ids{kColName, kColFiles, kColSize, kColType, kColModified}));
        QCOMPARE(Marks(lines), (std::vector<bool>{true, true, true, true, false}));
        QCOMPARE(lines.Line(3).Text, QString("Type"));
        QCOMPARE(lines.Line(4).Text, QString("Modified (calculated)"));
        QCOMPARE(lines.CheckedCount(), 4);
    }

    void aSetWithOneVisibleColumnChecksOnlyTheFirst() {
        auto group = FiveColumns(1);
        ColumnLines lines;
        lines.Fill(*group, false);
        QCOMPARE(Marks(lines), (std::vector<bool>{true, false, false, false, false}));
        lines.SetChecked(0, false); // the first column cannot be hidden
        QVERIFY(lines.Line(0).Checked);
    }

    void movesOneStep_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<Ids>("order");
        const Ids same{kColName, kColSize, kColType, kColModified, kColFiles};
        QTest::addRow("line 2 up") << 2 << true << true
                                   << Ids{kColName, kColType, kColSize, kColModified, kColFiles};
        QTest::addRow("line 1 up") << 1 << true << false << same;
        QTest::addRow("line 0 up") << 0 << true << false << same;
        QTest::addRow("line 1 down") << 1 << false << true
                                     << Ids{kColName, kColType, kColSize, kColModified, kColFiles};
        QTest::addRow("last down") << 4 << false << false << same;
        QTest::addRow("line 0 down") << 0 << false << false << same;
        // The out-of-range lines -1 and 5 are refused and change nothing.
        QTest::addRow("none up") << -1 << true << false << same;
        QTest::addRow("past end down") << 5 << false << false << same;
    }

    void movesOneStep() {
        QFETCH(int, line);
        QFETCH(bool, up);
        QFETCH(bool, allowed);
        QFETCH(Ids, order);
        auto group = FiveColumns(3);
        ColumnLines lines;
        lines.Fill(*group, false);
        // CanMoveUp or CanMoveDown is asked before the move and must agree with the bool that the
        // move itself returns.
        QCOMPARE(up ? lines.CanMoveUp(line) : lines.CanMoveDown(line), allowed);
        QCOMPARE(up ? lines.MoveUp(line) : lines.MoveDown(line), allowed);
        QCOMPARE(LineIds(lines), order);
        // A moved line keeps its check mark: Size (checked) and Type (checked) swap, marks stay
        // with their columns.
        for (int i = 0; i < lines.Count(); ++i)
            QCOMPARE(lines.Line(i).Checked, group->IsVisible(lines.Line(i).Id));
    }

    void dropsDraggedLines_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("landed");
        QTest::addColumn<Ids>("order");
        const Ids same{kColName, kColSize, kColType, kColModified, kColFiles};
        // "to" is the index where the line ends up: taking Size out of index 1 leaves Name, Type,
        // Modified, Files, and inserting it at 3 gives this order.
        QTest::addRow("down") << 1 << 3 << 3 << Ids{kColName, kColType, kColModified, kColSize, kColFiles};
        QTest::addRow("up") << 4 << 1 << 1 << Ids{kColName, kColFiles, kColSize, kColType, kColModified};
        // A target past the end lands on the last index, 4, so Type goes to the bottom.
        QTest::addRow("past the end")
            << 2 << 9 << 4 << Ids{kColName, kColSize, kColModified, kColFiles, kColType};
        QTest::addRow("onto itself") << 2 << 2 << 2 << same;
        QTest::addRow("onto the first") << 3 << 0 << -1 << same;
        QTest::addRow("the first") << 0 << 3 << -1 << same;
        QTest::addRow("from nowhere") << 5 << 2 << -1 << same;
    }

    void dropsDraggedLines() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, landed);
        QFETCH(Ids, order);
        auto group = FiveColumns(3);
        ColumnLines lines;
        lines.Fill(*group, false);
        // AcceptsDrop is true exactly when Drop reports a landing index.
        QCOMPARE(lines.AcceptsDrop(from, to), landed >= 0);
        QCOMPARE(lines.Drop(from, to), landed);
        QCOMPARE(LineIds(lines), order);
        // Marks travel with the dragged line, so three columns stay checked.
        QCOMPARE(lines.CheckedCount(), 3);
    }

    void writesCheckedLinesFirstThenTheOthers() {
        auto group = FiveColumns(5);
        ColumnLines lines;
        lines.Fill(*group, false);
        for (int i = 1; i < lines.Count(); ++i)
            lines.SetChecked(i, false);
        lines.SetChecked(3, true);
        lines.ApplyTo(*group);
        QCOMPARE(group->VisibleCount(), 2);
        // Checked lines come first in line order, then unchecked ones in line order: Name,
        // Modified, then Size, Type, Files; the visible count equals the number of checked lines.
        QCOMPARE(Order(*group), (Ids{kColName, kColModified, kColSize, kColType, kColFiles}));
        QVERIFY(group->IsModified());
    }

    void uncheckingAllButTheFirstLeavesOneVisible() {
        auto group = FiveColumns(4);
        ColumnLines lines;
        lines.Fill(*group, false);
        lines.MoveDown(1);
        for (int i = 0; i < lines.Count(); ++i)
            lines.SetChecked(i, false);
        lines.ApplyTo(*group);
        QCOMPARE(group->VisibleCount(), 1);
        QCOMPARE(Order(*group), (Ids{kColName, kColType, kColSize, kColModified, kColFiles}));
    }

    void writingTheSameLinesChangesNothing() {
        auto group = FiveColumns(3);
        ColumnLines lines;
        lines.Fill(*group, false);
        lines.ApplyTo(*group);
        // ApplyTo with lines equal to the set must not raise the modified flag.
        QVERIFY(!group->IsModified());
    }

    void resetShowsTheDefaultsAndDefaultWidths() {
        auto group = FiveColumns(3);
        group->MoveColumn(kColFiles, 1);
        group->SetVisibleCount(5);
        group->SetWidth(kColSize, 40);
        // The pending widths now hold Size at 40 as well, and the flag is cleared, so only the
        // effects of Fill(true) show below.
        group->CopyWidthsToPending();
        group->ClearModified();
        ColumnLines lines;
        // True fills the lines from the defaults: default order, the first three checked, and
        // pending widths reset to the catalogue's widths.
        lines.Fill(*group, true);
        QCOMPARE(LineIds(lines), (Ids{kColName, kColSize, kColType, kColModified, kColFiles}));
        QCOMPARE(Marks(lines), (std::vector<bool>{true, true, true, false, false}));
        QCOMPARE(group->GetPendingWidth(kColSize), ColumnList->FindColumn(kColSize)->Width);
        QCOMPARE(group->Width(kColSize), 40); // pending only
        lines.ApplyTo(*group);
        QCOMPARE(Order(*group), (Ids{kColName, kColSize, kColType, kColModified, kColFiles}));
        QCOMPARE(group->VisibleCount(), 3);
        // ApplyTo also writes pending widths, so the reset width takes effect only here.
        QCOMPARE(group->Width(kColSize), ColumnList->FindColumn(kColSize)->Width);
    }
};

QM_TEST_MAIN(ColumnLinesTest)
#include "ColumnLinesTest.moc"
