// The list window over its virtual model: texts from the column set, sorting through the
// owner's hook, selection status, freed items and the clipboard.
#include "ListTestSupport.h"

#include "core/items/ItemExtension.h"
#include "core/items/ItemFreeNotifier.h"
#include "core/scanning/ProgressManager.h"
#include "core/shell/FileMimeData.h"
#include "core/ui/ProgressForm.h"
#include "core/ui/SkinData.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace qm;
using namespace qm::test;

namespace {

// Set only by CompareSeeingProgress and cleared by the progress test just before its Resort, so a
// true value left over from an earlier sort cannot make that test pass.
bool gSortedInsideProgress = false;

// The name order, noting whether a progress window was attached while it ran.
int CompareSeeingProgress(TItem* a, TItem* b) {
    // Form() is cast to QObject* with dynamic_cast first, so a form that is not a QObject gives
    // null and qobject_cast then gives null too; the flag is set only when a manager exists and
    // its form is a TProgressForm.
    if (ProgressManager && qobject_cast<TProgressForm*>(dynamic_cast<QObject*>(ProgressManager->Form())))
        gSortedInsideProgress = true;
    // Delegates to the plain name order, so the rows end up exactly as
    // SortedBy(CompareItemsByName) predicts.
    return CompareItemsByName(a, b);
}

} // namespace

class ListViewFormTest : public ListTestCase {
    Q_OBJECT

    std::unique_ptr<TListViewForm> OpenAll() const { return OpenWith({FTree->b, FTree->sub, FTree->a}); }

  private slots:
    // Each slot gets a new fixture, so changes a test makes to the items (a freed folder, a
    // read-only flag, attached extensions, a cleared root) never reach the next test.
    void init() { Start(); }
    void cleanup() { Stop(); }

    void openWithoutColumnsThrows() {
        // No SetColumns call precedes Open, so the list has no column set, and Open must throw
        // std::logic_error.
        TListViewForm list;
        QVERIFY_THROWS_EXCEPTION(std::logic_error, list.Open(nullptr, false, nullptr));
    }

    void cellTextsComeFromTheColumnSet() {
        auto list = OpenAll();
        TItemListModel* model = list->Model();
        QCOMPARE(model->columnCount(), 4);
        const std::vector<int32_t> ids = {0, 1, 2, 17};
        for (int column = 0; column < 4; ++column) {
            QCOMPARE(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                     ColumnList->FindColumn(ids[static_cast<size_t>(column)])->Caption);
            for (int row = 0; row < model->rowCount(); ++row)
                QCOMPARE(model->index(row, column).data().toString(),
                         ColumnList->GetText(ids[static_cast<size_t>(column)], model->Item(row)));
        }
        // A placeholder row without item shows empty cells.
        list->AddItem(nullptr);
        // Three item rows already exist, so the null placeholder becomes row 3; its size cell must
        // read as an empty string rather than touching an item.
        QCOMPARE(model->index(3, 1).data().toString(), QString());
    }

    // The rows in the order the comparator alone gives.
    std::vector<TItem*> SortedBy(TItemCompare compare) const {
        // Starts from the same order OpenAll passes in, so items the comparator ties keep their
        // input order under stable_sort.
        std::vector<TItem*> rows = {FTree->b, FTree->sub, FTree->a};
        // The three-way comparator is turned into a strict less-than by testing for a negative
        // result.
        std::stable_sort(rows.begin(), rows.end(), [&](TItem* x, TItem* y) { return compare(x, y) < 0; });
        return rows;
    }

    void openSortsThroughTheHookAndHeaderClicksAlternate() {
        auto list = OpenAll();
        // Open already sorted through the OnSort hook with key 0, which NameOrSize maps to the
        // ascending name order.
        QCOMPARE(RowsOf(*list), SortedBy(CompareItemsByName));
        QHeaderView* header = list->Tree()->header();
        QCOMPARE(header->sortIndicatorSection(), 0);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // Clicking the section that is already sorted flips its direction. The keys seen here fit
        // twice the column id plus one for descending: name column id 0 gives key 1, which
        // NameOrSize maps to the descending name order.
        emit header->sectionClicked(0);
        QCOMPARE(list->Columns()->SortKey, 1);
        QCOMPARE(RowsOf(*list), SortedBy(CompareItemsByNameDesc));
        // Guards against a vacuous check: the two orders differ for these rows, so the rows must
        // really have moved.
        QVERIFY(SortedBy(CompareItemsByNameDesc) != SortedBy(CompareItemsByName));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // Another column always starts ascending.
        emit header->sectionClicked(1);
        // Size column id 1 clicked for the first time gives key 2, the ascending size order.
        QCOMPARE(list->Columns()->SortKey, 2);
        QCOMPARE(RowsOf(*list), SortedBy(CompareItemsBySize));
        QCOMPARE(header->sortIndicatorSection(), 1);
    }

    void sortWithProgressRunsInsideAProgressWindow() {
        TProgressManager manager;
        // The global points at a stack object here, so it is cleared before any check can fail and
        // leave it dangling.
        ProgressManager = &manager;
        auto list = OpenAll();
        list->SortWithProgress = true;
        // The hook ignores the key and always hands back the watching comparator.
        list->OnSort = [](TListViewForm*, int) -> TItemCompare { return CompareSeeingProgress; };
        gSortedInsideProgress = false;
        list->Resort();
        ProgressManager = nullptr;
        QVERIFY(gSortedInsideProgress);
        // Once Resort returns, the manager holds no form, so the progress window lasted only while
        // sorting ran.
        QCOMPARE(manager.Form(), nullptr);
        QCOMPARE(RowsOf(*list), SortedBy(CompareItemsByName));
    }

    void noComparatorLeavesRowsAndHeaderAlone() {
        auto list = std::make_unique<TListViewForm>();
        // Column id 2 comes first; with the key pattern above its keys are 4 and 5, both of which
        // fall to NameOrSize's default branch and give no comparator.
        list->SetColumns(QStringLiteral("Test"), {2, 0}, 2);
        list->OnSort = NameOrSize; // no comparator for the type column, the first one
        int finished = 0;
        list->OnSortFinished = [&](TListViewForm*) { ++finished; };
        list->AddItems({FTree->b, FTree->sub, FTree->a});
        list->Open(FTree->Root(), false, nullptr);
        // Without a comparator the rows stay in the order AddItems received them, and
        // OnSortFinished is never called.
        QCOMPARE(RowsOf(*list), (std::vector<TItem*>{FTree->b, FTree->sub, FTree->a}));
        QCOMPARE(finished, 0);
        // The header menu on that column offers neither direction.
        QHeaderView* header = list->Tree()->header();
        // The point lies two pixels inside section 0, so the menu is built for the column that has
        // no comparator.
        emit header->customContextMenuRequested(QPoint(header->sectionPosition(0) + 2, 2));
        const QList<QAction*> actions = list->HeaderMenu()->actions();
        QVERIFY(!actions[0]->isEnabled());
        QVERIFY(!actions[1]->isEnabled());
        QCOMPARE(actions[0]->text(), QStringLiteral("Sort &Ascending"));
        QCOMPARE(actions[1]->text(), QStringLiteral("Sort &Descending"));
        QCOMPARE(actions[3]->text(), QStringLiteral("&Customize Columns..."));
        // Closes the menu the request opened, so it does not outlive the list.
        list->HeaderMenu()->close();
    }

    void selectionFollowsItsItemThroughASort() {
        auto list = OpenAll();
        SelectRows(*list, {FTree->b});
        // The click reverses the name order, which moves b's row; the selection has to follow the
        // item rather than stay on the row number.
        emit list->Tree()->header()->sectionClicked(0);
        QCOMPARE(list->GetSelectedItems(), (std::vector<TItem*>{FTree->b}));
        QCOMPARE(list->SelectedSize(), 200);
        QCOMPARE(list->SelectedItemCount(), 1);
    }

    void typingFindsARowByItsName() {
        auto list = OpenAll();
        // The current cell is in column 2, not the name column, yet the typed letter still finds
        // b; the uppercase B against b.txt also shows the match ignores case.
        list->Tree()->setCurrentIndex(list->Model()->index(0, 2));
        list->Tree()->keyboardSearch(QStringLiteral("B"));
        QCOMPARE(list->Model()->Item(list->Tree()->currentIndex()), FTree->b);
    }

    void selectionStatusAsksEachItem() {
        auto list = OpenAll();
        int updates = 0;
        list->OnUpdateStatus = [&](TListViewForm*) { ++updates; };
        SelectRows(*list, {FTree->a, FTree->sub});
        // Only checks that the status hook fired at all, since one selection change may report
        // more than once.
        QVERIFY(updates > 0);
        QVERIFY(list->HasSelection());
        // a.txt counts 100, and sub counts 300 through c.txt, which DiskTree's RecomputeTotals
        // added into the folder.
        QCOMPARE(list->SelectedSize(), 100 + 300);
        // Starts from every bit and clears each bit whose action any selected item refuses, so the
        // expected mask is the intersection over the selection.
        uint32_t expected = ListCapability::All;
        for (TItem* item : {static_cast<TItem*>(FTree->a), static_cast<TItem*>(FTree->sub)})
            for (const auto& [bit, action] : ListCapability::kBits)
                if (!item->CanDo(action, true, true)) expected &= ~bit;
        QCOMPARE(list->Capabilities(), expected);
        list->ClearSelection();
        // With nothing selected, no capability bit may remain.
        QCOMPARE(list->Capabilities(), 0u);
        QVERIFY(!list->HasSelection());
    }

    // Freeing a folder drops its row and the rows of everything in it, in one pass; the
    // selected survivor stays selected and nothing reads a freed item (ASan).
    void freedItemsLeaveTheList() {
        // c lies inside sub, so freeing sub must remove two rows even though only one item is
        // freed directly.
        auto list = OpenWith({FTree->a, FTree->sub, FTree->c, FTree->b});
        SelectRows(*list, {FTree->b});
        QSignalSpy layouts(list->Model(), &QAbstractItemModel::layoutChanged);
        TFileFolderItem* sub = FTree->sub;
        // sub is detached from the root before it is freed, so the root no longer lists it as a
        // child.
        FTree->Root()->RemoveChild(sub);
        FreeItem(sub);
        // Exactly one layoutChanged signal shows both rows left together.
        QCOMPARE(layouts.count(), 1);
        QCOMPARE(RowsOf(*list), (std::vector<TItem*>{FTree->a, FTree->b}));
        QCOMPARE(list->GetSelectedItems(), (std::vector<TItem*>{FTree->b}));
        // Reading every cell and painting afterwards would read a freed item if any row still
        // pointed at sub or c, which ASan reports.
        for (int row = 0; row < list->RowCount(); ++row)
            for (int column = 0; column < 4; ++column)
                list->Model()->index(row, column).data();
        list->Tree()->grab(); // paints every visible row
        // A cleared root takes every row with it.
        FTree->Root()->Clear();
        // Clear on the root drops a and b as well, so no rows remain.
        QCOMPARE(list->RowCount(), 0);
    }

    void copyPutsUrisAndTheCopyMarkOnTheClipboard() {
        auto list = OpenAll();
        SelectRows(*list, {FTree->a, FTree->sub});
        list->CopySelected();
        // The clipboard paths follow display order rather than the order the rows were selected,
        // so the expected list is built from this order.
        const std::vector<TItem*> order = list->GetSelectedItems(); // display order
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        const ReceivedFiles received = ReadFileMimeData(*data);
        QCOMPARE(received.handover, FileHandover::Copy);
        QByteArrayList expected;
        for (TItem* item : order)
            expected << QByteArray::fromStdString(FTree->PathOf(item == FTree->a ? "a.txt" : "sub"));
        QCOMPARE(received.paths, expected);
        QVERIFY(data->hasFormat(QString::fromLatin1(kGnomeCopiedFilesMime)));
        // The list keeps its own record of the items it put on the clipboard, separate from the
        // MIME data.
        QVERIFY(list->ClipboardSource()->Contains(FTree->a));
        // Something else on the clipboard clears the marks.
        QGuiApplication::clipboard()->setText(QStringLiteral("other"));
        // Setting text makes something else own the clipboard, and that alone empties the list's
        // record.
        QVERIFY(list->ClipboardSource()->IsEmpty());
    }

    void cutOfAReadOnlyFileIsRefusedWhole() {
        auto list = OpenAll();
        // b becomes read-only while a stays writable; the clipboard is primed with known text so
        // the check below can show that nothing was written.
        FTree->b->SetAttributes(FTree->b->GetAttributes() | kAttrReadOnly);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        SelectRows(*list, {FTree->a, FTree->b});
        list->CutSelected();
        // One refusing item stops the whole cut: a is not cut on its own either.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(list->ClipboardSource()->IsEmpty());
    }

    // A folder and a file inside it: only the folder is cut, since moving it takes the file.
    void cutTakesOnlyTheOutermostRows() {
        auto list = OpenWith({FTree->a, FTree->sub, FTree->c});
        SelectRows(*list, {FTree->sub, FTree->c});
        // Moving sub already carries c, so c's path would be redundant in the hand-over.
        list->CutSelected();
        const ReceivedFiles received = ReadFileMimeData(*QGuiApplication::clipboard()->mimeData());
        QCOMPARE(received.handover, FileHandover::Move);
        QCOMPARE(received.paths, QByteArrayList{QByteArray::fromStdString(FTree->PathOf("sub"))});
        QCOMPARE(list->ClipboardSource()->Items(), std::vector<TItem*>{FTree->sub});
    }

    // Another program took the clipboard after a cut: rows whose files it moved away leave,
    // the rest stay and are no longer shown as cut.
    void cutRowsMovedAwayLeaveWhenTheClipboardChanges() {
        auto list = OpenAll();
        SelectRows(*list, {FTree->a, FTree->b});
        list->CutSelected();
        // Moves a.txt on disk as if another program had pasted it into sub.
        QCOMPARE(::rename(FTree->PathOf("a.txt").c_str(), FTree->PathOf("sub/a.txt").c_str()), 0);
        // Losing the clipboard makes the list check its cut items: a.txt is no longer at its path,
        // while b.txt still is.
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted elsewhere"));
        QCOMPARE(list->RowCount(), 2);
        QVERIFY(list->Model()->RowOf(FTree->b) >= 0 && list->Model()->RowOf(FTree->sub) >= 0);
        // Of the root's three children only b and sub remain, because a.txt's item was freed
        // together with its row.
        QCOMPARE(FTree->Root()->GetChildCount(), 2); // a.txt's item is gone with its row
        QVERIFY(list->ClipboardSource()->IsEmpty());
    }

    // A closing list hands its cut files to the hand-over list while they are still on the
    // clipboard, cut staying cut; once the user copied something else, it hands nothing.
    void closingHandsOverOnlyWhatIsStillOnTheClipboard() {
        // Both cases run in one slot; each pass builds its own hand-over list and window but
        // shares the fixture, whose a item is cut both times.
        for (const bool replaced : {false, true}) {
            ClipboardFileList handover;
            auto list = OpenAll();
            list->SetHandoverSource(&handover);
            SelectRows(*list, {FTree->a});
            list->CutSelected();
            if (replaced) QGuiApplication::clipboard()->setText(QStringLiteral("copied since"));
            // Closing the window is what triggers the hand-over.
            list->close();
            if (replaced) {
                QVERIFY(handover.IsEmpty());
                QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("copied since"));
            } else {
                QCOMPARE(handover.Items(), std::vector<TItem*>{FTree->a});
                QCOMPARE(handover.Handover(), FileHandover::Move);
                // The clipboard still carries the cut as a move after the list is gone.
                QCOMPARE(ReadFileMimeData(*QGuiApplication::clipboard()->mimeData()).handover,
                         FileHandover::Move);
            }
        }
    }

    // Groups 1, 1, (none), 2, 2: the second row of each group is selected, rows of group 2 shaded.
    void duplicatesModeShadesEvenGroupsAndSelectsAllButTheFirst() {
        auto list = std::make_unique<TListViewForm>();
        list->SetColumns(QStringLiteral("Test"), {0, 1}, 2);
        list->SetDuplicatesMode();
        const std::vector<TItem*> rows = {FTree->a, FTree->b, FTree->sub, FTree->c, FTree->Root()};
        // a and b form group 1, sub has no group, and c and the root form group 2; only items with
        // a group receive an extension.
        const int groups[] = {1, 1, -1, 2, 2};
        for (size_t i = 0; i < rows.size(); ++i) {
            if (groups[i] < 0) continue;
            auto* duplicate = new TDupItemExtension;
            duplicate->DupGroup = groups[i];
            rows[i]->AttachExtension(duplicate);
        }
        list->AddItems(rows);
        list->Open(FTree->Root(), false, nullptr);
        list->SelectDuplicates();
        // The second member of each group is selected: b from group 1 and the root from group 2.
        QCOMPARE(list->GetSelectedItems(), (std::vector<TItem*>{FTree->b, FTree->Root()}));
        const QColor grey(0xE0, 0xE0, 0xE0);
        // Row 3, c's, is in group 2 and gets the grey shade; row 0 in group 1 does not, and row 2
        // with no group has no background at all.
        QCOMPARE(list->Model()->index(3, 1).data(Qt::BackgroundRole).value<QColor>(), grey);
        QVERIFY(list->Model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>() != grey);
        QVERIFY(!list->Model()->index(2, 1).data(Qt::BackgroundRole).isValid());
        list->Tree()->grab();
        // Removes what was attached above, leaving the fixture's items without extensions.
        for (TItem* item : rows)
            item->DetachExtension();
    }

    // The sorted column is shaded under every skin the product installs, light or dark: the
    // shade differs from the list's background and its text reads on it nearly as well.
    void sortedColumnShadeReadsInEveryShippedSkin_data() {
        QTest::addColumn<QString>("file");
        // One data row per .qmskin file in the source tree's skins folder, each row named after
        // its file.
        const QDir skins(QStringLiteral(QM_SOURCE_DIR "/resources/skins"));
        for (const QString& file : skins.entryList({QStringLiteral("*.qmskin")}, QDir::Files))
            QTest::newRow(qPrintable(file)) << skins.filePath(file);
    }

    void sortedColumnShadeReadsInEveryShippedSkin() {
        QFETCH(QString, file);
        TSkinData skin;
        QVERIFY(skin.LoadFromFile(file));
        // The application palette is saved and restored before any check, so a failing check
        // cannot leave the skin's palette in place for later tests.
        const QPalette before = QGuiApplication::palette();
        const QPalette palette = skin.Palette(QApplication::style()->standardPalette());
        QApplication::setPalette(palette);
        auto list = OpenAll();
        // Only the sorted column is shaded; column 0 must have no background.
        list->Model()->SetSortColumn(1);
        const QColor shade = list->Model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>();
        QVERIFY(!list->Model()->index(0, 0).data(Qt::BackgroundRole).isValid());
        QApplication::setPalette(before);
        const QColor base = palette.color(QPalette::Base), text = palette.color(QPalette::Text);
        QVERIFY(shade.isValid());
        QVERIFY(shade != base);
        const auto contrast = [](const QColor& a, const QColor& b) {
            return std::abs(a.lightnessF() - b.lightnessF());
        };
        // Contrast is the lightness difference. For example, with base lightness 1.0 and text 0.0
        // the base contrast is 1.0, so the shade's lightness must be at least 0.9; on failure, the
        // shade's colour name is printed.
        QVERIFY2(contrast(shade, text) >= 0.9 * contrast(base, text), qPrintable(shade.name()));
    }

    void copyFileNameGivesOneLinePerRow() {
        auto list = OpenAll();
        SelectRows(*list, {FTree->a, FTree->b});
        list->CopyFileName();
        // With several rows each name ends in a newline; a single row gives the bare name, with no
        // newline.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a.txt\nb.txt\n"));
        SelectRows(*list, {FTree->a});
        list->CopyFileName();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a.txt"));
    }
};

QM_TEST_MAIN(ListViewFormTest)
#include "ListViewFormTest.moc"
