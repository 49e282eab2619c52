// The lister window: its modes and their rows, levels, status texts, stored layout, and what
// it must never do with freed items, the clipboard or paths that are not on this disk.
#include "ListerTestSupport.h"

#include "Patience.h"
#include "core/items/ItemExtension.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"
#include "engine/analyzer/AnalyzerData.h"
#include "engine/columns/Column.h"
#include "engine/columns/ColumnArrayBytes.h"
#include "engine/duplicates/DuplicatesList.h"
#include "gui/list/DisplayUnitIcon.h"
#include "gui/list/ItemListModel.h"
#include "gui/list/ItemListRoles.h"
#include "gui/lister/ListerLayout.h"
#include "gui/lister/ListerSort.h"
#include "platform/settings/Registry.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

#include <limits>
#include <map>

using namespace qm;
using namespace qm::test;

// Registers std::vector<TItem*> with Qt's meta-type system, which QVariant-based machinery needs
// for any type it carries.
Q_DECLARE_METATYPE(std::vector<qm::TItem*>)

namespace {

// An analyzer report whose row 1 holds the files above 250 bytes (for every date kind).
class BigFilesGroup : public TAnalyzerDataGroup {
  public:
    // Two report rows, ids 1 and 2, split the files by size; restriction title 0 supplies the
    // "Created" in captions such as " (Created: Big)".
    BigFilesGroup() : TAnalyzerDataGroup(QStringLiteral("Sizes"), QStringLiteral("Sizes")) {
        AddRow(1, QStringLiteral("Big"));
        AddRow(2, QStringLiteral("Small"));
        SetRestrictionTitle(0, QStringLiteral("Created"));
    }
    // The first argument is ignored, so every file lands in exactly one row whatever the date
    // kind. A 300-byte file gives true for id 1 and false for id 2; a 100-byte file gives the
    // reverse.
    bool Matches(int, int32_t id, TItem* file) override { return (file->GetSize() > 250) == (id == 1); }
};

// Builds the expected totals line, with three spaces after the colon and four before the size. For
// example, Totals(7, "files", 1600) gives "Total:   " + FormatBytes(7) + " files    " +
// FormatBytes(1600) + " bytes".
QString Totals(int64_t count, const char* what, int64_t size) {
    return QStringLiteral("Total:   %1 %2    %3 bytes")
        .arg(FormatBytes(count), QLatin1String(what), FormatBytes(size));
}

} // namespace

// Each test function runs the lister through ListerTestCase helpers. The callback given to
// RunLister returns true to end the run after a build, or false to let the lister rebuild and call
// it again, as the level and filter tests do.
class FileListerFormTest : public ListerTestCase {
    Q_OBJECT

    // Builds the lister of a mode and notes its rows and caption.
    struct Seen {
        // The lister's items in display order, read while the window is still open.
        std::vector<TItem*> rows;
        // The window title, which names the mode, the folder and any analyzer or search suffix.
        QString caption;
        QString status;
    };
    // The trailing arguments to RunLister are, in order, the host, a search form (none here), the
    // analyzer group and its row ids. The callback returns true, so only the first build is
    // recorded.
    Seen RunAndSee(int32_t mode, TAnalyzerDataGroup* group = nullptr, std::vector<int32_t> ids = {}) {
        Seen seen;
        RunLister(
            F->tree.Root(), mode,
            [&](TFileListerForm& lister) {
                seen.rows = Rows(lister);
                seen.caption = lister.windowTitle();
                seen.status = lister.StatusText();
                return true;
            },
            {}, nullptr, group, std::move(ids));
        return seen;
    }

    // The Group column's texts from the top; none without the column.
    static QStringList GroupColumn(const TFileListerForm& lister) {
        // Scans every column for the Group id instead of assuming a position, because each mode
        // lays out its own column set.
        const TItemListModel* model = lister.List()->Model();
        QStringList texts;
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->ColumnId(column) == kColDupGroup)
                for (int row = 0; row < model->rowCount(); ++row)
                    texts << model->index(row, column).data().toString();
        return texts;
    }

  private slots:
    // Qt Test calls init before each test function and cleanup after it, so every test starts from
    // a fresh Start and ends with Stop; changes to the tree do not carry over between tests.
    void init() { Start(); }
    void cleanup() { Stop(); }

    // The command names the kind of listing in the title and the folder, marked when explored
    // only in part, in the subtitle; the rows as shown and the lister's column set go along.
    void exportPassesTitlesRowsAndColumns_data() {
        // Modes 0, 200 and 500 cover the file, folder and size-zero listers; only the folder row
        // marks its folder as partial.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("partial");
        QTest::addColumn<QString>("title");
        QTest::newRow("file lister") << 0 << false << "File Lister listing";
        QTest::newRow("folder lister, partial folder") << 200 << true << "Folder Lister listing";
        QTest::newRow("size at zero") << 500 << false << "Size at Zero Report listing";
    }
    // The export dialog is replaced with a recorder that cancels, so nothing is written; all
    // checks run after RunLister returns, so the dialog must already have been called by then.
    void exportPassesTitlesRowsAndColumns() {
        QFETCH(int, mode);
        QFETCH(bool, partial);
        QFETCH(QString, title);
        TFolderItem* root = F->tree.Root();
        // An incomplete folder that still has data gets the " **" mark after its path in the
        // subtitle, as the check against GetFullPath below expects.
        if (partial) {
            root->SetComplete(false);
            root->SetHasData(true);
        }
        std::vector<TExportRequest> requests;
        std::vector<TItem*> shown;
        const TColumnGroup* columns = nullptr;
        bool ownedByLister = false;
        RunLister(root, mode, [&](TFileListerForm& lister) {
            // The owner is checked so that the dialog is parented to the lister window itself, not
            // to some other window.
            lister.Dialogs.Export = [&](QWidget* owner, const TExportRequest& request) {
                ownedByLister = owner == &lister;
                requests.push_back(request);
                return TExportDataForm::ResultCancel;
            };
            // The rows and the column set are read before the trigger, so the request can be
            // compared against exactly what was on screen.
            shown = lister.List()->GetAllItems();
            columns = lister.List()->Columns();
            lister.Action(ListerActionId::Export)->trigger();
            return true;
        });
        // Exactly one request is expected: a single trigger must open the dialog once.
        QCOMPARE(requests.size(), size_t(1));
        QVERIFY(ownedByLister);
        const TExportRequest& request = requests.front();
        QCOMPARE(request.Mode, uint8_t(TExportDataForm::ModeLister));
        QCOMPARE(request.Title, title);
        QCOMPARE(request.Subtitle, root->GetFullPath() + (partial ? QStringLiteral(" **") : QString()));
        QCOMPARE(request.ColumnContext.Folder, static_cast<TItem*>(root));
        QCOMPARE(request.Columns, columns);
        // Listers outside the analyzer modes send no analyzer rows, only item rows.
        QVERIFY(!request.AnalyzerRows);
        QCOMPARE(request.Rows.size(), shown.size());
        // Row-by-row comparison checks both the contents and the display order.
        for (size_t row = 0; row < shown.size(); ++row)
            QCOMPARE(request.Rows[row].Item, shown[row]);
    }

    // Print gets the export's titles, rows, columns and context; duplicate groups are banded
    // in the duplicates modes only.
    void printPassesTitlesRowsAndDuplicatesMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("duplicates");
        QTest::newRow("file lister") << 0 << "File Lister listing" << false;
        QTest::newRow("duplicate names") << 601 << "Duplicates (Same Name) listing" << true;
    }
    // This mirrors the export test, but through the print dialog, and also checks the
    // duplicate-group data that only mode 601 supplies.
    void printPassesTitlesRowsAndDuplicatesMode() {
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(bool, duplicates);
        TFolderItem* root = F->tree.Root();
        std::vector<TPrintRequest> requests;
        std::vector<TItem*> shown;
        const TColumnGroup* columns = nullptr;
        bool ownedByLister = false;
        RunLister(root, mode, [&](TFileListerForm& lister) {
            lister.Dialogs.Print = [&](QWidget* owner, const TPrintRequest& request) {
                ownedByLister = owner == &lister;
                requests.push_back(request);
                return TPrintForm::ResultCancel;
            };
            shown = lister.List()->GetAllItems();
            columns = lister.List()->Columns();
            lister.Action(ListerActionId::Print)->trigger();
            return true;
        });
        QCOMPARE(requests.size(), size_t(1));
        QVERIFY(ownedByLister);
        const TPrintRequest& request = requests.front();
        QCOMPARE(request.Title, title);
        QCOMPARE(request.Subtitle, root->GetFullPath());
        QCOMPARE(request.ColumnContext.Folder, static_cast<TItem*>(root));
        QCOMPARE(request.Columns, columns);
        // DuplicatesMode and the presence of group numbers in the column context must both follow
        // the mode: true for 601 and false for 0.
        QCOMPARE(request.DuplicatesMode, duplicates);
        QCOMPARE(request.ColumnContext.Groups != nullptr, duplicates);
        QVERIFY(!request.AnalyzerRows);
        QCOMPARE(request.Rows.size(), shown.size());
        // Without this check, an empty listing would pass the row loop without comparing anything.
        QVERIFY(!shown.empty());
        for (size_t row = 0; row < shown.size(); ++row)
            QCOMPARE(request.Rows[row].Item, shown[row]);
    }

    void modesListTheirRowsInTheirOrder_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("rows"); // ListerTree member names, in display order
        // Biggest first: a and subA are both 100 bytes and zero is 0 bytes. The tree has seven
        // files, so top 100 lists every one of them in the same order.
        const QStringList bySize = {"e", "d", "c", "b", "a", "subA", "zero"};
        QTest::newRow("all files, biggest first") << 0 << "File Lister" << bySize;
        QTest::newRow("top 100") << 100 << "File Lister" << bySize;
        // The folder lister shows the subfolders only, not the root it was opened on.
        QTest::newRow("folders") << 200 << "Folder Lister" << QStringList{"sub", "deep", "deeper"};
        QTest::newRow("size zero") << 500 << "Size at Zero Report" << QStringList{"zero"};
        // Modes above 600 encode their criteria as bits added to 600: 1 name, 2 size, 4 date, 8
        // content. For example, 603 is name and size, and 615 is all four.
        QTest::newRow("duplicate names")
            << 601 << "Duplicates Report (Same Name)" << QStringList{"a", "subA"};
        QTest::newRow("duplicate name and size")
            << 603 << "Duplicates Report (Same Name, Size)" << QStringList{"a", "subA"};
    }
    void modesListTheirRowsInTheirOrder() {
        QFETCH(int, mode);
        QFETCH(QString, prefix);
        QFETCH(QStringList, rows);
        const ListerTree& t = F->tree;
        // map::at throws on an unknown name, so a typo in the data rows fails the test instead of
        // comparing against a null item.
        const std::map<QString, TItem*> byName = {
            {"a", t.a}, {"b", t.b}, {"zero", t.zero}, {"c", t.c},       {"subA", t.subA},
            {"d", t.d}, {"e", t.e}, {"sub", t.sub},   {"deep", t.deep}, {"deeper", t.deeper}};
        std::vector<TItem*> expected;
        for (const QString& name : rows)
            expected.push_back(byName.at(name));
        const Seen seen = RunAndSee(mode);
        QCOMPARE(seen.rows, expected);
        // The caption is always the mode's prefix, " - ", and the root's full path when no search
        // or analyzer row is involved.
        QCOMPARE(seen.caption, prefix + QStringLiteral(" - ") + F->tree.Root()->GetFullPath());
    }

    // A caller's search narrows any mode and marks its caption; search results need no mark.
    void searchFormMarksTheCaptionOfOtherModesOnly_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::newRow("file lister") << 0 << "File Lister - %1 (Search Results)";
        QTest::newRow("search results") << 300 << "Search Results - %1";
    }
    void searchFormMarksTheCaptionOfOtherModesOnly() {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        // A shared search form in files mode with no text is handed to the lister as the caller's
        // search.
        const SharedSearchForm search = TSearchForm::CreateShared(nullptr);
        search->SetupMode(F->tree.Root(), TSearchForm::ModeFiles, QString());
        QString seen;
        RunLister(
            F->tree.Root(), mode,
            [&](TFileListerForm& lister) {
                seen = lister.windowTitle();
                return true;
            },
            {}, search);
        // File Lister gains " (Search Results)" after the path; Search Results mode (300) already
        // names itself, so it gets no extra mark.
        QCOMPARE(seen, caption.arg(F->tree.Root()->GetFullPath()));
    }

    void analyzerModeListsOneRowsFilesAndNamesIt() {
        BigFilesGroup group;
        // Mode 2 with row 1 lists the files above 250 bytes, which are c, d and e. Sorted ignores
        // their order, since only membership is checked here.
        const Seen seen = RunAndSee(2, &group, {1});
        QCOMPARE(Sorted(seen.rows), Sorted({F->tree.c, F->tree.d, F->tree.e}));
        QCOMPARE(seen.caption, QStringLiteral("File Lister - ") + F->tree.Root()->GetFullPath() +
                                   QStringLiteral(" (Created: Big)"));
        // Mode 10 takes the files of any of its rows; mode 9 those of none.
        QCOMPARE(RunAndSee(10, &group, {1, 2}).rows.size(), size_t{7});
        // With rows 1 and 2 both excluded, no file is left over for mode 9; the -1 entries fill
        // the remaining slots of the ten-entry list.
        QVERIFY(RunAndSee(9, &group, {1, 2, -1, -1, -1, -1, -1, -1, -1, -1}).rows.empty());
    }

    // An analyzer lister names its report in the caption and in the export and print titles,
    // and its gauge runs up to the number of files it lists.
    void analyzerModesNameTheirReportAndSizeTheirGauge() {
        // Row 1 followed by nine -1 entries, so that mode 9 lists the files outside row 1.
        const std::vector<int32_t> othersOfBig = {1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        const struct {
            int32_t mode;
            std::vector<int32_t> ids;
            const char* suffix;
            size_t files;
        } cases[] = {
            {2, {1}, " (Created: Big)", 3},
            {9, othersOfBig, " (Created: All others)", 4},
            {10, {1}, " (Created: All in custom report)", 3},
        };
        for (const auto& c : cases) {
            // A fresh group for each case, so counts added in one case cannot carry into the next.
            BigFilesGroup group;
            // Both rows get recorded counts before each run; the listed files are still expected
            // to come from Matches, as the row check below shows.
            group.AddCountToRow(1, 1, 3, 1200);
            group.AddCountToRow(1, 2, 4, 400);
            QString caption, exportTitle, printTitle;
            size_t rows = 0;
            int64_t gauge = -1;
            RunLister(
                F->tree.Root(), c.mode,
                [&](TFileListerForm& lister) {
                    caption = lister.windowTitle();
                    rows = Rows(lister).size();
                    // The progress maximum is read after the build, so it reflects the number of
                    // files the lister actually walked and listed.
                    gauge = F->progress.Max();
                    lister.Dialogs.Export = [&](QWidget*, const TExportRequest& request) {
                        exportTitle = request.Title;
                        return TExportDataForm::ResultCancel;
                    };
                    lister.Dialogs.Print = [&](QWidget*, const TPrintRequest& request) {
                        printTitle = request.Title;
                        return TPrintForm::ResultCancel;
                    };
                    // Both dialogs are triggered in one run; the stubs return cancel, so the
                    // lister stays open for the second trigger.
                    lister.Action(ListerActionId::Export)->trigger();
                    lister.Action(ListerActionId::Print)->trigger();
                    return true;
                },
                {}, nullptr, &group, c.ids);
            const QString suffix = QLatin1String(c.suffix);
            QCOMPARE(caption, QStringLiteral("File Lister - ") + F->tree.Root()->GetFullPath() + suffix);
            // The export title drops the folder path but keeps the analyzer suffix, between "File
            // Lister" and " listing".
            QCOMPARE(exportTitle, QStringLiteral("File Lister") + suffix + QStringLiteral(" listing"));
            QCOMPARE(printTitle, exportTitle);
            QCOMPARE(rows, c.files);
            // The gauge's maximum must equal the listed file count, 3 or 4 here, not the seven
            // files in the tree.
            QCOMPARE(gauge, int64_t(c.files));
        }
    }

    // Each duplicates criterion names its report; a folder without duplicates says so.
    void duplicateCriteriaNameTheirReport_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("criteria");
        QTest::newRow("name") << 601 << "Name";
        QTest::newRow("size") << 602 << "Size";
        QTest::newRow("date") << 604 << "Date";
        QTest::newRow("content") << 608 << "Content";
        QTest::newRow("content and size") << 610 << "Content, Size";
        QTest::newRow("all four") << 615 << "Content, Name, Size, Date";
    }
    void duplicateCriteriaNameTheirReport() {
        QFETCH(int, mode);
        QFETCH(QString, criteria);
        // Here the lister is built by hand rather than through RunLister, because it must stay
        // alive until its message has been recorded.
        ListerRun run;
        QString caption;
        TFileListerForm lister;
        lister.Dialogs = TestDialogs(run);
        lister.OnBuilt = [&](TFileListerForm& built) {
            caption = built.windowTitle();
            // A lister that says nothing would wait for the user: closed here, the test goes on.
            QTimer::singleShot(0, &built, [&built] { built.close(); });
        };
        // Opened on deeper, which holds only e, so no criterion can find a pair and the lister
        // reports that there are no duplicates.
        lister.Execute(F->tree.deeper, F->tree.Root(), mode, nullptr, {}, false, nullptr, false);
        QCOMPARE(
            caption,
            QStringLiteral("Duplicates Report (Same %1) - %2").arg(criteria, F->tree.deeper->GetFullPath()));
        // The message is recorded exactly once, which also means the caption was set before the
        // lister gave up.
        QCOMPARE(run.messages, QStringList{QStringLiteral("No duplicates found!")});
    }

    // A duplicates report sorts only by what its groups share: its criteria and, where sizes
    // are equal within a group, the MD5 hash; content without size has no order.
    void duplicateModesSortByTheirCriteria_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("codes");
        // Even codes sort ascending and odd codes descending (2 is size ascending and 3
        // descending, as the size-sort tests use). Codes 68 and 69 go along with size.
        const QList<int> name = {0, 1}, size = {2, 3, 68, 69}, date = {6, 7};
        QTest::newRow("name") << 601 << name;
        QTest::newRow("size") << 602 << size;
        QTest::newRow("name, size") << 603 << name + size;
        QTest::newRow("date") << 604 << date;
        QTest::newRow("name, date") << 605 << name + date;
        QTest::newRow("size, date") << 606 << size + date;
        QTest::newRow("name, size, date") << 607 << name + size + date;
        // Content alone and content with name or date get no comparator, as the comment above
        // explains; 610, 611, 614 and 615 have size and so gain the size codes.
        QTest::newRow("content") << 608 << QList<int>{};
        QTest::newRow("content, name") << 609 << QList<int>{};
        QTest::newRow("content, size") << 610 << size;
        QTest::newRow("content, name, size") << 611 << name + size;
        QTest::newRow("content, date") << 612 << QList<int>{};
        QTest::newRow("content, name, date") << 613 << QList<int>{};
        QTest::newRow("content, size, date") << 614 << size + date;
        QTest::newRow("all four") << 615 << name + size + date;
    }
    void duplicateModesSortByTheirCriteria() {
        QFETCH(int, mode);
        QFETCH(QList<int>, codes);
        // Each code is checked both ways: codes in the list must have a comparator and the others
        // (4, 5, 32, 33, 66, 67 and 70) must not. QVERIFY2 prints the failing code.
        for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 32, 33, 66, 67, 68, 69, 70})
            QVERIFY2(static_cast<bool>(ListerComparatorFor(mode, code)) == codes.contains(code),
                     qPrintable(QString::number(code)));
    }

    // Same-date duplicates open oldest first.
    void sameDateDuplicatesOpenOldestFirst() {
        const ListerTree& t = F->tree;
        // Three pairs share a date and zero's 47000 stands alone, so the same-date report lists
        // six rows and leaves zero out.
        for (auto [file, date] : {std::pair{t.a, 46000.0},
                                  {t.subA, 46000.0},
                                  {t.b, 44000.0},
                                  {t.e, 44000.0},
                                  {t.c, 45000.0},
                                  {t.d, 45000.0},
                                  {t.zero, 47000.0}})
            file->SetModified(date);
        std::vector<double> dates;
        int sortKey = -1;
        RunLister(F->tree.Root(), 604, [&](TFileListerForm& lister) {
            for (TItem* row : Rows(lister))
                dates.push_back(row->GetModified());
            sortKey = lister.List()->Columns()->SortKey;
            return true;
        });
        // Code 6 is the even, ascending date code, so mode 604 opens sorted oldest first.
        QCOMPARE(sortKey, 6);
        QCOMPARE(dates, (std::vector<double>{44000, 44000, 45000, 45000, 46000, 46000}));
    }

    void analyzerModeWithoutItsGroupShowsNothing() {
        bool built = false;
        TFileListerForm lister;
        lister.OnBuilt = [&](TFileListerForm&) { built = true; };
        // Mode 2 needs an analyzer group; without one, Execute returns 0 without showing the
        // window, and OnBuilt is never called.
        QCOMPARE(lister.Execute(F->tree.Root(), F->tree.Root(), 2, nullptr, {1}, false, nullptr, false), 0);
        QVERIFY(!lister.isVisible());
        QVERIFY(!built);
    }

    // Each duplicates lister keeps its own groups: a second lister on the same files, with
    // other criteria and sorted, leaves the first one's numbers, bands and selection alone.
    void duplicateListersKeepTheirOwnGroups() {
        ListerTree& t = F->tree;
        // A 300-byte sub/b.txt creates two groups under each criterion: by name with b, and by
        // size with c, which is also 300 bytes.
        TFileItem* subB = NewFileItem(t.sub, "b.txt", 300, false, 0);
        t.sub->AddChild(subB);
        // Totals are recomputed after adding the child, so the folder's counts include the new
        // file before any lister is built.
        t.Root()->RecomputeTotals();
        // Same name: a.txt {a, sub/a}, b.txt {b, sub/b}. Same size: 300 {c, sub/b}, 100 {a, sub/a}.
        struct Shown {
            std::vector<TItem*> rows;
            std::vector<int32_t> groups;
            QStringList texts;
            std::vector<bool> banded;
            // The defaulted comparison checks rows, group numbers, texts and banding all at once,
            // for the after == before check.
            bool operator==(const Shown&) const = default;
        };
        const auto shownBy = [](TFileListerForm& lister) {
            Shown shown;
            TItemListModel* model = lister.List()->Model();
            int groupColumn = -1;
            for (int column = 0; column < model->columnCount(); ++column)
                if (model->ColumnId(column) == kColDupGroup) groupColumn = column;
            shown.rows = Rows(lister);
            for (int row = 0; row < model->rowCount(); ++row) {
                shown.groups.push_back(model->DuplicateGroup(row));
                // Column index 0 stands in while there is no Group column, so index() stays valid;
                // those texts are cleared just below.
                shown.texts << model->index(row, std::max(groupColumn, 0)).data().toString();
                shown.banded.push_back(model->index(row, 0).data(kBandedRole).toBool());
            }
            if (groupColumn < 0) shown.texts.clear();
            return shown;
        };
        Shown before, after, second;
        std::vector<TItem*> selected;
        QStringList printed, exported;
        RunLister(t.Root(), 601, [&](TFileListerForm& first) {
            before = shownBy(first);
            // The nested size lister sorts by code 3 (size descending) while the first lister is
            // still open; its regrouping must not reach the first lister's model.
            RunLister(t.Root(), 602, [&](TFileListerForm& other) {
                other.List()->Columns()->SortKey = 3;
                other.List()->Resort();
                second = shownBy(other);
                return true;
            });
            after = shownBy(first);
            // In this case SelectDuplicates picks the second row of each group, subA and b,
            // leaving the first of each unselected.
            first.List()->SelectDuplicates();
            selected = first.List()->GetSelectedItems();
            // Printed and exported group cells come from the same numbers.
            const auto groupTexts = [](const std::vector<TColumnObject>& rows,
                                       const TColumnContext& context) {
                QStringList texts;
                for (const TColumnObject& row : rows)
                    texts << ColumnList->GetText(kColDupGroup, row, context);
                return texts;
            };
            first.Dialogs.Print = [&](QWidget*, const TPrintRequest& request) {
                printed = groupTexts(request.Rows, request.ColumnContext);
                return 2;
            };
            first.Dialogs.Export = [&](QWidget*, const TExportRequest& request) {
                exported = groupTexts(request.Rows, request.ColumnContext);
                return TExportDataForm::ResultCancel;
            };
            first.Action(ListerActionId::Print)->trigger();
            first.Action(ListerActionId::Export)->trigger();
            return true;
        });
        QCOMPARE(before.rows, (std::vector<TItem*>{t.a, t.subA, subB, t.b}));
        QCOMPARE(before.groups, (std::vector<int32_t>{0, 0, 1, 1}));
        QCOMPARE(before.texts, (QStringList{"0", "0", "1", "1"}));
        // Banding alternates by group: group 0 is banded and group 1 is not.
        QCOMPARE(before.banded, (std::vector<bool>{true, true, false, false}));
        QCOMPARE(second.groups, (std::vector<int32_t>{0, 0, 1, 1}));
        QCOMPARE(Sorted(second.rows), Sorted({t.c, subB, t.a, t.subA}));
        // The first lister, read again after the second one closed, must show exactly the same
        // rows, numbers, texts and banding.
        QVERIFY(after == before);
        QCOMPARE(Sorted(selected), Sorted({t.subA, t.b}));
        QCOMPARE(printed, before.texts);
        QCOMPARE(exported, before.texts);
    }

    // While a duplicates lister's export or print dialog is open, a plain lister of the same
    // files opened from it shows in a Group column the numbers the search left, not the
    // duplicates lister's own; the dialog gets the duplicates lister's numbers with its rows.
    void openDialogLeavesOtherListsTheirGroups_data() {
        QTest::addColumn<bool>("print");
        QTest::newRow("export dialog") << false;
        QTest::newRow("print dialog") << true;
    }
    void openDialogLeavesOtherListsTheirGroups() {
        QFETCH(bool, print);
        ListerTree& t = F->tree;
        // The same extra file as above, giving size groups of 300 bytes {c, sub/b} and 100 bytes
        // {a, sub/a}.
        TFileItem* subB = NewFileItem(t.sub, "b.txt", 300, false, 0);
        t.sub->AddChild(subB);
        t.Root()->RecomputeTotals();
        // The size search numbers 300 {c, sub/b} 0 and 100 {a, sub/a} 1; sorted by size
        // ascending, the lister numbers them the other way round.
        const std::vector<TItem*> files = {t.a, t.subA, subB, t.c, t.b, t.zero, t.d, t.e};
        // Listed in the order of files: a and subA are 1, subB and c are 0, and the files outside
        // any group show an empty cell.
        const QStringList searchNumbers = {"1", "1", "0", "0", "", "", "", ""};
        const QStringList ownNumbers = {"0", "0", "1", "1"};
        const auto groupCells = [](TFileListerForm& lister, const std::vector<TItem*>& items) {
            TItemListModel* model = lister.List()->Model();
            int column = -1;
            for (int i = 0; i < model->columnCount(); ++i)
                if (model->ColumnId(i) == kColDupGroup) column = i;
            QStringList texts;
            for (TItem* item : items) {
                // Each item is found in the model rather than assumed at a row, because the plain
                // lister sorts its own way; an absent item or column yields "missing".
                const auto found = std::find(model->Items().begin(), model->Items().end(), item);
                const int row = static_cast<int>(found - model->Items().begin());
                texts << (found == model->Items().end() || column < 0
                              ? QStringLiteral("missing")
                              : model->index(row, column).data().toString());
            }
            return texts;
        };
        std::vector<TItem*> duplicateRows;
        QStringList dialogCells, duplicateCells, plainCells;
        bool dialogRan = false;
        RunLister(t.Root(), 602, [&](TFileListerForm& duplicates) {
            // Code 2 sorts by size ascending, so the 100-byte pair comes first and the lister
            // numbers it 0, reversing the search's numbering.
            duplicates.List()->Columns()->SortKey = 2;
            duplicates.List()->Resort();
            duplicateRows = Rows(duplicates);
            const auto whileOpen = [&](const std::vector<TColumnObject>& rows,
                                       const TColumnContext& context) {
                dialogRan = true;
                for (const TColumnObject& row : rows)
                    dialogCells << ColumnList->GetText(kColDupGroup, row, context);
                // The plain lister is built and torn down inside the dialog stub, that is, while
                // the duplicates lister's dialog is still open.
                RunLister(t.Root(), 0, [&](TFileListerForm& plain) {
                    // No lister outside the duplicates modes offers the column: give it one.
                    plain.List()->SetColumns(QStringLiteral("Files"), {kColName, kColDupGroup}, 2);
                    plain.List()->ApplyColumns();
                    plainCells = groupCells(plain, files);
                    // The duplicates lister's cells are read from inside the nested run, so they
                    // must still show its own numbers while the plain lister is open.
                    duplicateCells = groupCells(duplicates, duplicateRows);
                    return true;
                });
            };
            duplicates.Dialogs.Export = [&](QWidget*, const TExportRequest& request) {
                whileOpen(request.Rows, request.ColumnContext);
                return TExportDataForm::ResultCancel;
            };
            duplicates.Dialogs.Print = [&](QWidget*, const TPrintRequest& request) {
                whileOpen(request.Rows, request.ColumnContext);
                return TPrintForm::ResultCancel;
            };
            // The data row picks which dialog opens; both stubs run the same checks.
            duplicates.Action(print ? ListerActionId::Print : ListerActionId::Export)->trigger();
            return true;
        });
        QVERIFY(dialogRan);
        QCOMPARE(duplicateRows, (std::vector<TItem*>{t.a, t.subA, subB, t.c}));
        QCOMPARE(dialogCells, ownNumbers);
        QCOMPARE(duplicateCells, ownNumbers);
        QCOMPARE(plainCells, searchNumbers);
    }

    // A duplicates lister breaks ties by its own group numbers. Two groups of one size (a.txt
    // and m.txt, each in the root and in sub) are renumbered by the lister's sorts, and a date
    // search meanwhile numbers the same files by folder, across those groups: a sort that read
    // the search's numbers would split the groups. Each stays together, in the lister's order.
    void sortsTiedOnSizeFollowTheListersGroups_data() {
        QTest::addColumn<QList<int>>("sortKeys");
        QTest::addColumn<QStringList>("paths"); // of the rows from the top
        QTest::newRow("size descending, then ascending")
            << QList<int>{3, 2} << QStringList{"a.txt", "sub/a.txt", "m.txt", "sub/m.txt"};
        QTest::newRow("size ascending, then descending")
            << QList<int>{2, 3} << QStringList{"a.txt", "sub/a.txt", "m.txt", "sub/m.txt"};
    }
    void sortsTiedOnSizeFollowTheListersGroups() {
        QFETCH(QList<int>, sortKeys);
        QFETCH(QStringList, paths);
        ListerTree& t = F->tree;
        // A second 100-byte name pair, m.txt in the root and in sub, makes two groups of one size
        // under name and size.
        TFileItem* m = NewFileItem(t.Root(), "m.txt", 100, false, 0);
        t.Root()->AddChild(m);
        TFileItem* subM = NewFileItem(t.sub, "m.txt", 100, false, 0);
        t.sub->AddChild(subM);
        t.Root()->RecomputeTotals();
        // Root files get 45000 and the others 45001, so a date search groups a with m and subA
        // with subM, cutting across both name groups.
        for (TFileItem* file : {t.a, t.b, t.zero, m})
            file->SetModified(45000);
        for (TFileItem* file : {t.c, t.subA, subM, t.d, t.e})
            file->SetModified(45001);
        QStringList shown, groups;
        RunLister(t.Root(), 603, [&](TFileListerForm& lister) {
            // The nested same-date lister runs and closes at once; its search renumbers the same
            // files in between the outer lister's build and its sorts.
            RunLister(t.Root(), 604, [](TFileListerForm&) { return true; });
            // The sorts are applied in the order of the data row, so the outcome must not depend
            // on which direction came last.
            for (int key : sortKeys) {
                lister.List()->Columns()->SortKey = key;
                lister.List()->Resort();
            }
            for (TItem* row : Rows(lister))
                shown << (row->GetParent() == t.sub ? QStringLiteral("sub/") : QString()) + row->GetName();
            groups = GroupColumn(lister);
            return true;
        });
        // Whatever the sort directions, the Group column reads 0, 0, 1, 1, with each pair adjacent
        // and the a.txt pair first.
        QCOMPARE(groups, (QStringList{"0", "0", "1", "1"}));
        QCOMPARE(shown, paths);
    }

    void duplicatesBandByGroupAfterEverySort() {
        ListerRun run = RunLister(F->tree.Root(), 603, [&](TFileListerForm& lister) {
            TItemListModel* model = lister.List()->Model();
            // Name and size duplicates: both a.txt rows, group 0 at the top.
            if (model->rowCount() != 2) return true;
            const int32_t first = model->DuplicateGroup(0);
            // QCOMPARE returns from the enclosing function on failure, so it is wrapped in an
            // immediately called void lambda inside this bool-returning callback.
            [&] { QCOMPARE(first, 0); }();
            // A sort code the mode has no order for leaves the rows (and their groups) alone.
            lister.List()->Columns()->SortKey = 6;
            const std::vector<TItem*> before = Rows(lister);
            lister.List()->Resort();
            [&] { QCOMPARE(Rows(lister), before); }();
            return true;
        });
        QVERIFY(run.messages.isEmpty());
        // No duplicates at all: the lister says so and closes.
        run = RunLister(F->tree.deeper, 601, [](TFileListerForm&) { return false; });
        QCOMPARE(run.messages, QStringList{QStringLiteral("No duplicates found!")});
    }

    void levelsLimitTheWalkAndShowInTheStatusBar_data() {
        // Non-negative values index into ListerLevelActions; -1 goes through the custom level
        // dialog instead, set to one level.
        QTest::addColumn<int>("level"); // index into the level actions; -1 custom level 1
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("panel");
        // The root holds a, b and zero; one level adds c and subA from sub; two levels add d from
        // deep; all levels add e from deeper.
        QTest::newRow("current folder") << 0 << 3 << "Show current folder data only";
        QTest::newRow("one level (custom)") << -1 << 5 << "Show 1 level of subfolders data";
        QTest::newRow("two levels") << 2 << 6 << "Show 2 levels of subfolders data";
        QTest::newRow("all levels") << 6 << 7 << "";
    }
    void levelsLimitTheWalkAndShowInTheStatusBar() {
        QFETCH(int, level);
        QFETCH(int, rows);
        QFETCH(QString, panel);
        int builds = 0;
        int rowCount = -1;
        QString text;
        bool panelShown = false;
        bool levelColumn = false;
        RunLister(F->tree.Root(), 0, [&](TFileListerForm& lister) {
            // The first build only changes the level and returns false, so the lister rebuilds;
            // the values are read from the second build.
            if (builds++ == 0) {
                if (level < 0) {
                    // The stubbed dialog sets one level and accepts, standing in for the user.
                    lister.Dialogs.Level = [](TCustomLevelForm& form) {
                        form.SetLevel(1);
                        return true;
                    };
                    lister.CustomLevel();
                } else {
                    lister.SetLevel(ListerLevelActions()[static_cast<size_t>(level)]);
                }
                return false;
            }
            // Read after the rebuild, so it counts the rows the new level actually walked.
            rowCount = lister.List()->RowCount();
            text = lister.LevelText();
            panelShown = lister.LevelPanelShown();
            levelColumn = lister.List()->Columns()->IsVisible(35);
            return true;
        });
        QCOMPARE(rowCount, rows);
        QCOMPARE(text, panel);
        QCOMPARE(panelShown, !panel.isEmpty());
        QCOMPARE(levelColumn, level != 0); // any level below all but the folder's own entries
    }

    void filterOnTop100ShowsFilterOnAlone() {
        QString text;
        RunLister(F->tree.Root(), 100, [&](TFileListerForm& lister) {
            // A default QString is null, while one built from "" is not; this marks the first
            // build, which turns the filter on and asks for a rebuild.
            if (text.isNull()) {
                text = QStringLiteral("");
                lister.FilterRows();
                return false;
            }
            text = lister.LevelText();
            return true;
        });
        QCOMPARE(text, QStringLiteral("FILTER ON"));
    }

    void statusTellsTheSelectionOrTheTotals() {
        QStringList texts;
        RunLister(F->tree.Root(), 0, [&](TFileListerForm& lister) {
            TListViewForm& list = *lister.List();
            // In order: no selection shows the totals; one row shows its size and full path;
            // several rows show the summed size and a count (100+200+300 = 600 bytes for a, b and
            // c).
            texts << lister.StatusText();
            SelectRows(list, {F->tree.a});
            texts << lister.StatusText();
            SelectRows(list, {F->tree.a, F->tree.b, F->tree.c});
            texts << lister.StatusText();
            // The void lambda lets QVERIFY return on failure inside the bool-returning callback.
            [&] {
                QVERIFY(lister.Action(ListerActionId::Delete)->isEnabled());
                QVERIFY(lister.Action(ListerActionId::Export)->isEnabled());
                QVERIFY(lister.Action(ListerActionId::Print)->isEnabled());
            }();
            list.ClearSelection();
            // With nothing selected, Delete must turn off; Export and Print were only checked
            // while rows were selected.
            [&] { QVERIFY(!lister.Action(ListerActionId::Delete)->isEnabled()); }();
            return true;
        });
        QCOMPARE(texts, (QStringList{Totals(7, "files", 1600),
                                     QStringLiteral("Total:   100 bytes    ") + F->tree.a->GetFullPath(),
                                     QStringLiteral("Total:   600 bytes    3 files selected")}));
    }

    // The Display button shows the unit in force, also after a unit command.
    void displayButtonShowsTheUnit() {
        QImage before;
        QImage after;
        // The unit is set before the lister is built, so the button must start from unit 1, and
        // the Gigabytes command must switch it to unit 3.
        ColumnList->ListUnit = 1;
        RunLister(F->tree.Root(), 0, [&](TFileListerForm& lister) {
            const auto* display = lister.findChild<QToolButton*>(QStringLiteral("DisplayItem"));
            if (!display) return true;
            // Rendered 16-pixel images are compared, because QIcon objects cannot be compared
            // directly.
            before = display->icon().pixmap(16).toImage();
            lister.Action(ListerActionId::Gigabytes)->trigger();
            after = display->icon().pixmap(16).toImage();
            return true;
        });
        QCOMPARE(before, DisplayUnitIcon(1).pixmap(16).toImage());
        QCOMPARE(after, DisplayUnitIcon(3).pixmap(16).toImage());
    }

    // Files of 2^62 bytes, as a saved scan may hold: the totals stop at the largest size
    // instead of turning negative, and come back exact once a delete brings them in range.
    void hugeFilesTotalWithoutWrapping() {
        // Three files of 2^62 sum to 1.5 × 2^63, past the int64 maximum of 2^63 − 1, so any plain
        // sum would overflow.
        constexpr int64_t kHuge = int64_t{1} << 62;
        constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
        auto* folder = TItem::Create<TFileFolderItem>("huge", F->tree.Root());
        F->tree.Root()->AddChild(folder);
        std::vector<TItem*> files;
        for (const auto& [name, size] :
             {std::pair{"h1", kHuge}, {"h2", kHuge}, {"h3", kHuge}, {"s", int64_t{1000}}}) {
            files.push_back(NewFileItem(folder, name, size, false, 0));
            folder->AddChild(files.back());
        }
        // The new folder is marked complete and the totals recomputed before the lister opens on
        // it.
        folder->SetComplete(true);
        F->tree.Root()->RecomputeTotals();
        QStringList texts;
        // Two YesButton answers for the message boxes the delete raises.
        BoxAnswers answers({QStringLiteral("YesButton"), QStringLiteral("YesButton")});
        RunLister(folder, 0, [&](TFileListerForm& lister) {
            TListViewForm& list = *lister.List();
            texts << lister.StatusText();
            // Selecting all four files sums the same 3 × 2^62 + 1000, so the selection line must
            // stop at the maximum as well.
            SelectRows(list, files);
            texts << lister.StatusText();
            SelectRows(list, {files[0], files[1]});
            // Deleting h1 and h2 leaves h3 and s, which total 2^62 + 1000 and fit, so the last
            // status line is exact.
            list.Delete(true);
            list.ClearSelection();
            texts << lister.StatusText();
            return true;
        });
        QCOMPARE(texts,
                 (QStringList{Totals(4, "files", kMax),
                              QStringLiteral("Total:   %1 bytes    4 files selected").arg(FormatBytes(kMax)),
                              Totals(2, "files", kHuge + 1000)}));
    }

    void cancelledBuildKeepsItsRowsAndSaysStopped() {
        // Marked as cancelled before the build starts, so the walk stops at once; the file lister
        // still shows what it has and appends " (stopped)".
        F->window.Cancelled = true;
        QString text;
        RunLister(F->tree.Root(), 0, [&](TFileListerForm& lister) {
            text = lister.StatusText();
            return true;
        });
        QVERIFY2(text.endsWith(QStringLiteral(" (stopped)")), qPrintable(text));
        // Duplicates and size-zero listers report the cancel and close instead.
        const ListerRun run = RunLister(F->tree.Root(), 500, [](TFileListerForm&) { return false; });
        QCOMPARE(run.messages, QStringList{QStringLiteral("Operation Cancelled.")});
    }

    // Top 100 reads the file lister's columns but never writes them.
    void layoutColumnsBelongToTheModesThatOwnThem() {
        // Reports whether the column was visible when the mode opened, then shows and applies it
        // before closing, so that a mode which saves its columns would store it.
        const auto showAndClose = [&](int32_t mode, int32_t column) {
            bool shown = false;
            RunLister(F->tree.Root(), mode, [&](TFileListerForm& lister) {
                shown = lister.List()->Columns()->IsVisible(column);
                lister.List()->Columns()->ShowColumn(column);
                lister.List()->ApplyColumns();
                return true;
            });
            return shown;
        };
        // The column starts hidden in the file lister; after this run it was shown there.
        QVERIFY(!showAndClose(0, 16));
        // Top 100 starts with the column visible, taking the value the file lister just wrote.
        QVERIFY(showAndClose(100, 16)); // read from the file lister's value
        QVERIFY(!showAndClose(100, 25));
        // Showing column 25 in top 100 was not written back, so the file lister still has it
        // hidden.
        QVERIFY(!showAndClose(0, 25)); // the top 100 did not write it
    }

    void layoutSavesAtLeast200By200() {
        TListerLayout layout;
        // A 150 × 150 size is saved for mode 100 and read back as 200 × 200, the smallest size
        // kept.
        layout.Width = 150;
        layout.Height = 150;
        layout.Save(100, false);
        TListerLayout read;
        read.Load(100, false, {});
        QCOMPARE(read.Width, 200);
        QCOMPARE(read.Height, 200);
        // No column value for the top 100.
        WithRegistryKey(RegistryRoot::CurrentUser, QString(MainProgramKey) + QStringLiteral("\\FileLister"),
                        KeyAccess::Read, [](TRegistry& registry) {
                            QVERIFY(!registry.ValueExists(QStringLiteral("Columns")));
                        });
    }

    // A nested lister over the rows deletes a file; the outer one, rebuilt and re-levelled,
    // never meets the freed item (ASan sees any touch).
    void nestedDeleteLeavesNoFreedRowAnywhere() {
        // a is the file the nested lister deletes; after that, the outer lister's rows must never
        // include it again.
        TItem* gone = F->tree.a;
        int outerBuilds = 0;
        std::vector<TItem*> outerRows;
        // The answers are handed out in order: Yes to the first box the run raises and No to the
        // second.
        BoxAnswers answers({QStringLiteral("YesButton"), QStringLiteral("NoButton")});
        const ListerRun run = RunLister(F->tree.Root(), 0, [&](TFileListerForm& lister) {
            // Mode 601 is the duplicates lister opened by FindDuplicates; it deletes a only while
            // both a.txt rows are shown.
            if (lister.Mode() == 601) {
                if (lister.List()->RowCount() == 2) {
                    SelectRows(*lister.List(), {gone});
                    lister.List()->Delete(true); // the rebuild finds no duplicates and closes
                }
                return false;
            }
            // Outer builds: the first opens the nested duplicates lister, the second (its rebuild
            // after the delete) applies level 1, and the third records the rows.
            switch (outerBuilds++) {
            case 0:
                lister.FindDuplicates();
                return false;
            case 1:
                lister.SetLevel(ListerActionId::Level1);
                return false;
            default:
                outerRows = Rows(lister);
                return true;
            }
        });
        QCOMPARE(run.result, -1);
        QCOMPARE(outerBuilds, 3);
        // At level 1 the root's and sub's files remain, minus the deleted a: b, zero, c and subA.
        QCOMPARE(Sorted(outerRows), Sorted({F->tree.b, F->tree.zero, F->tree.c, F->tree.subA}));
        QVERIFY(run.messages.contains(QStringLiteral("No duplicates found!")));
    }

    void searchingARowThatIsNotListedFindsNothing() {
        RunLister(F->tree.Root(), 500, [&](TFileListerForm& lister) {
            // a is not in the size-zero listing, so asking to select it must select nothing; the
            // call is also exercised with nullptr.
            lister.List()->SelectItem(F->tree.a);
            [&] { QCOMPARE(lister.List()->SelectedCount(), 0); }();
            lister.List()->SelectItem(nullptr);
            return true;
        });
    }

    void closingHandsOverOnlyItsOwnStillCurrentCut_data() {
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("noticed"); // the clipboard's change notice reached the list
        QTest::newRow("cut still on the clipboard") << false << true;
        QTest::newRow("something else copied since") << true << true;
        // On X11 another program's copy arrives as an event: the lister may close first.
        QTest::newRow("copied elsewhere, notice still on its way") << true << false;
    }
    void closingHandsOverOnlyItsOwnStillCurrentCut() {
        QFETCH(bool, replaced);
        QFETCH(bool, noticed);
        // A separate file clipboard handed in through the host; the lister's cut passes to it on
        // close only when that cut is still what the clipboard holds.
        ClipboardFileList mainClipboard;
        TListerHost host;
        host.Clipboard = &mainClipboard;
        RunLister(
            F->tree.Root(), 0,
            [&](TFileListerForm& lister) {
                SelectRows(*lister.List(), {F->tree.b});
                lister.List()->CutSelected();
                if (replaced) {
                    // A blocker given nullptr blocks nothing. Given the system clipboard, it keeps
                    // the change signal from reaching the list, so the lister closes without
                    // hearing about the new copy.
                    const QSignalBlocker unheard(noticed ? nullptr : QGuiApplication::clipboard());
                    QGuiApplication::clipboard()->setText(QStringLiteral("elsewhere"));
                }
                return true;
            },
            host);
        // Once something else was copied, heard or not, the lister must leave the system text in
        // place and hand nothing over.
        if (replaced) {
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("elsewhere"));
            QVERIFY(mainClipboard.IsEmpty());
        } else {
            // With the cut still current, b moves to the main clipboard and the system clipboard
            // keeps the file URLs.
            QCOMPARE(mainClipboard.Items(), std::vector<TItem*>{F->tree.b});
            QVERIFY(QGuiApplication::clipboard()->mimeData()->hasUrls());
        }
    }

    // The selected rows, in display order, go to the compress dialog; no selection, no command.
    void compressTakesTheSelectedRows() {
        bool enabledWithout = true;
        bool enabledWith = false;
        ListerRun run = RunLister(F->tree.Root(), 0, [&](TFileListerForm& lister) {
            lister.List()->ClearSelection();
            enabledWithout = lister.Action(ListerActionId::Compress)->isEnabled();
            SelectRows(*lister.List(), {F->tree.a, F->tree.c});
            enabledWith = lister.Action(ListerActionId::Compress)->isEnabled();
            lister.Action(ListerActionId::Compress)->trigger();
            return true;
        });
        QVERIFY(!enabledWithout);
        QVERIFY(enabledWith);
        // The rows go in display order, biggest first: c (300 bytes) comes before a (100 bytes),
        // whatever order they were selected in.
        QCOMPARE(run.compressed, (std::vector<TItem*>{F->tree.c, F->tree.a})); // c is the bigger
    }

    void desktopGetsOnlyPathsOnThisDisk() {
        ListerRun run = RunLister(F->tree.Root(), 0, [&](TFileListerForm& lister) {
            SelectRows(*lister.List(), {F->tree.b});
            // Opening b and showing it in the file manager should make exactly two calls, in that
            // order.
            lister.OpenRows();
            lister.Action(ListerActionId::Windows)->trigger();
            return true;
        });
        QCOMPARE(F->operations->calls.size(), size_t{2});
        QCOMPARE(F->operations->calls[0].operation, QStringLiteral("Open"));
        QCOMPARE(F->operations->calls[1].operation, QStringLiteral("ShowInFileManager"));
        // The shown path is b's folder, the root; the '/' is appended because the root's stored
        // full path ends with one.
        QCOMPARE(F->operations->calls[1].paths.front() + '/',
                 QByteArray(F->tree.Root()->GetFullPathUTF8().c_str()));
        // A folder of the scan that is not on this disk is not handed over; the user is told.
        BoxAnswers answers({QStringLiteral("OKButton")});
        RunLister(F->tree.Root(), 0, [&](TFileListerForm& lister) {
            // c lives in sub, a scanned folder that does not exist on this disk, so no call may be
            // made for it.
            SelectRows(*lister.List(), {F->tree.c});
            lister.Action(ListerActionId::Windows)->trigger();
            return true;
        });
        // The call count is still two, and one message box whose text says the folder does not
        // exist.
        QCOMPARE(F->operations->calls.size(), size_t{2});
        QCOMPARE(answers.Texts().size(), 1);
        QVERIFY(answers.Texts().front().contains(QStringLiteral("does not exist")));
    }

    void viewerVariantIsReadOnlyWithoutFileCommands() {
        ListerRun run;
        TFileListerForm lister;
        lister.Dialogs = TestDialogs(run);
        bool built = false;
        lister.OnBuilt = [&](TFileListerForm&) { built = true; };
        // With the sixth argument true, Execute returns 0 at once and the window builds
        // afterwards, hence the wait on built.
        QCOMPARE(lister.Execute(F->tree.Root(), F->tree.Root(), 0, nullptr, {}, true, nullptr, false), 0);
        QTRY_VERIFY_WITH_TIMEOUT(built, test::WaitLimitMs());
        QVERIFY(lister.List()->IsReadOnly());
        QVERIFY(lister.windowFlags() & Qt::WindowMinimizeButtonHint);
        // Each file command is hidden, not just disabled, in the viewer variant.
        for (const ListerActionId id :
             {ListerActionId::Open, ListerActionId::Delete, ListerActionId::Rename, ListerActionId::Cut,
              ListerActionId::Copy, ListerActionId::Compress, ListerActionId::Calculate})
            QVERIFY(!lister.Action(id)->isVisible());
        // Built outside RunLister, this lister is closed here before the test ends.
        lister.close();
    }
};

QM_TEST_MAIN(FileListerFormTest)
#include "FileListerFormTest.moc"
