// The analyzer window: what each report counts, where it opens, what a cancel does, how its
// pages and listers let go of the groups, and how a report row is drilled down.
#include "EditionScope.h"
#include "core/OwnedItems.h"
#include "gui_lister/ListerTestSupport.h"

#include "core/items/FileListFolderItem.h"
#include "core/settings/SettingsKeys.h"
#include "platform/Registry.h"
#include "core/topitems/TopItem.h"
#include "engine/analyzer/AnalyzerData.h"
#include "engine/analyzer/AnalyzerFoldGroup.h"
#include "engine/columns/ColumnGroup.h"
#include "gui/tools/analyzer/AnalyzerChartListForm.h"
#include "gui/tools/analyzer/AnalyzerDrillDown.h"
#include "gui/tools/analyzer/AnalyzerForm.h"
#include "gui/tools/analyzer/AnalyzerListForm.h"
#include "gui/tools/analyzer/AnalyzerListModel.h"
#include "gui/tools/analyzer/AnalyzerReports.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

using namespace qm;
using namespace qm::test;

namespace {

constexpr int kFoldersTab = 0;
constexpr int kSizeTab = 1;
constexpr int kExtensionTab = 6;

// A row's creation count and size.
struct Figures {
    int64_t count;
    int64_t size;
    bool operator==(const Figures&) const = default;
};

Figures FiguresOf(const TAnalyzerData* row) {
    return row ? Figures{row->GetCount(1), row->GetSize(1)} : Figures{-1, -1};
}

// The rows a page's list shows, by caption.
std::map<QString, Figures> Listed(const TAnalyzerForm& form, int tab) {
    std::map<QString, Figures> rows;
    for (TAnalyzerBaseData* row : form.Page(tab)->List()->Model()->Rows())
        if (!row->IsSeparator()) rows[row->GetCaption()] = {row->RowCount(1), row->RowSize(1)};
    return rows;
}

} // namespace

class AnalyzerFormTest : public ListerTestCase {
    Q_OBJECT

    // An analyzer whose analyses run in the test's progress window; `during` runs inside each.
    struct Analyzer {
        std::unique_ptr<TAnalyzerForm> form = std::make_unique<TAnalyzerForm>();
        int analyses = 0;
        std::vector<TAnalyzerListerRun> listerRuns;
    };
    // recordListers: drill-downs are noted instead of opening the window's own listers.
    std::unique_ptr<Analyzer> MakeAnalyzer(const std::function<void(TAnalyzerForm&)>& during = {},
                                           bool recordListers = true) {
        auto analyzer = std::make_unique<Analyzer>();
        Fixture* fixture = F.get();
        Analyzer* raw = analyzer.get();
        analyzer->form->Progress = [fixture, raw, during](QWidget*, const TProgressTexts&,
                                                          const std::function<void(IProgressWindow&)>& work) {
            ++raw->analyses;
            if (during) during(*raw->form);
            fixture->progress.SetForm(&fixture->window);
            work(fixture->window);
            fixture->progress.SetForm(nullptr);
        };
        if (recordListers)
            analyzer->form->RunLister = [raw](QWidget*, const TAnalyzerListerRun& run) {
                raw->listerRuns.push_back(run);
                return 0;
            };
        return analyzer;
    }

  private slots:
    void init() { Start(); }
    void cleanup() { Stop(); }

    // "Current Folder" counts the folder's own files; a subfolder's row its whole subtree.
    void foldersReportCountsOwnFilesAndSubtrees() {
        auto analyzer = MakeAnalyzer();
        QVERIFY(analyzer->form->ShowItem(F->tree.Root(), F->tree.Root(), true));
        const TAnalyzerFoldGroup& folders = analyzer->form->Reports().Folders();
        QCOMPARE(FiguresOf(folders.FindRow(folders.CurrentFolderId())), (Figures{3, 300}));
        const std::map<QString, Figures> rows = Listed(*analyzer->form, kFoldersTab);
        QCOMPARE(rows.at(QStringLiteral("sub")), (Figures{4, 1300}));
        QCOMPARE(rows.at(QStringLiteral("TOTAL")), (Figures{7, 1600}));
        QCOMPARE(analyzer->form->Tabs()->currentIndex(), kFoldersTab);
        QVERIFY(analyzer->form->Tabs()->isTabVisible(kFoldersTab));
    }

    // A folder without files: only zero rows, on every page.
    void emptyFolderCountsNothing() {
        auto analyzer = MakeAnalyzer();
        QVERIFY(analyzer->form->ShowItem(F->tree.deeper->GetParent(), F->tree.Root(), true));
        auto* empty = TItem::Create<TFileFolderItem>("empty", F->tree.deep);
        F->tree.deep->AddChild(empty);
        empty->SetComplete(true);
        auto* inner = TItem::Create<TFileFolderItem>("inner", empty);
        empty->AddChild(inner);
        inner->SetComplete(true);
        QVERIFY(analyzer->form->ShowItem(empty, F->tree.Root(), false));
        const std::map<QString, Figures> folders = Listed(*analyzer->form, kFoldersTab);
        QCOMPARE(folders.size(), size_t{3}); // Current Folder, inner, TOTAL
        QCOMPARE(folders.at(QStringLiteral("inner")), (Figures{0, 0}));
        for (int tab = 0; tab < TAnalyzerForm::TabCount; ++tab)
            for (const auto& [caption, figures] : Listed(*analyzer->form, tab))
                QVERIFY2(figures == (Figures{0, 0}), qPrintable(caption));
    }

    // A lister's rows handed over as a virtual folder: no folders to show, the sizes first.
    void virtualFolderOpensOnTheSizeTab() {
        auto analyzer = MakeAnalyzer();
        auto* rows = TItem::Create<TFileListFolderItem>(QStringLiteral("rows"), F->tree.AllFiles());
        QVERIFY(analyzer->form->Execute(rows, F->tree.Root(), true, nullptr, true) == 1);
        QCOMPARE(analyzer->form->Tabs()->currentIndex(), kSizeTab);
        QVERIFY(!analyzer->form->Tabs()->isTabVisible(kFoldersTab));
        QCOMPARE(Listed(*analyzer->form, kSizeTab).at(QStringLiteral("TOTAL")), (Figures{7, 1600}));
        analyzer->form->close();
        analyzer->form.release(); // deleted on close with the virtual folder it owns
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The viewer's analyzer keeps its size and its pages' values under the viewer's key; the
    // main program's key is neither read nor written.
    void theViewerKeepsItsOwnSize() {
        EditionScope viewer(true);
        {
            auto analyzer = MakeAnalyzer();
            QVERIFY(analyzer->form->ShowItem(F->tree.Root(), F->tree.Root(), true));
            analyzer->form->resize(610, 430);
            analyzer->form->close();
        }
        TRegistry registry;
        QVERIFY(registry.OpenKeyReadOnly(QString(ViewerProgramKey) + "\\Analyzer"));
        QCOMPARE(registry.ReadInteger("Width"), 610);
        QCOMPARE(registry.ReadInteger("Height"), 430);
        QVERIFY(!registry.KeyExists(MainProgramKey));
        auto next = MakeAnalyzer();
        QVERIFY(next->form->ShowItem(F->tree.Root(), F->tree.Root(), true));
        QCOMPARE(next->form->size(), QSize(610, 430));
    }

    void cancellingTheFirstAnalysisReturnsTwoAndShowsNothing() {
        Fixture* fixture = F.get();
        auto analyzer = MakeAnalyzer([fixture](TAnalyzerForm&) { fixture->window.Cancelled = true; });
        QCOMPARE(analyzer->form->Execute(F->tree.Root(), F->tree.Root(), false, nullptr, false), 2);
        QVERIFY(!analyzer->form->isVisible());
    }

    // The top of a tree has no folder above it: Up does nothing, not even an analysis.
    void upAtTheTopDoesNothing() {
        auto analyzer = MakeAnalyzer();
        QVERIFY(analyzer->form->ShowItem(F->tree.Root(), F->tree.Root(), true));
        analyzer->form->Page(kFoldersTab)->UpAction()->trigger();
        QCOMPARE(analyzer->form->Item(), F->tree.Root());
        QCOMPARE(analyzer->analyses, 1);
        QVERIFY(analyzer->form->ShowItem(F->tree.deep, F->tree.Root(), false));
        analyzer->form->Page(kFoldersTab)->UpAction()->trigger();
        QCOMPARE(analyzer->form->Item(), static_cast<TItem*>(F->tree.sub));
    }

    // While a re-analysis resets the groups, the progress window paints: no page may still
    // show a row of them.
    void pagesHoldNoRowsWhileTheGroupsAreReset() {
        int rowsSeen = -1;
        auto analyzer = MakeAnalyzer([&rowsSeen](TAnalyzerForm& form) {
            rowsSeen = 0;
            for (int tab = 0; tab < TAnalyzerForm::TabCount; ++tab)
                rowsSeen += form.Page(tab)->List()->Model()->rowCount();
        });
        QVERIFY(analyzer->form->ShowItem(F->tree.Root(), F->tree.Root(), true));
        QVERIFY(analyzer->form->Page(kFoldersTab)->List()->Model()->rowCount() > 0);
        QVERIFY(analyzer->form->RunAnalysis());
        QCOMPARE(rowsSeen, 0);
        QVERIFY(analyzer->form->Page(kFoldersTab)->List()->Model()->rowCount() > 0);
    }

    // Modeless listers opened from the pages list rows of the window's groups: they close
    // before a re-analysis and when the window goes.
    void modelessListersCloseBeforeTheirGroupsChange() {
        auto analyzer = MakeAnalyzer({}, false);
        QVERIFY(analyzer->form->ShowItem(F->tree.Root(), F->tree.Root(), true));
        TAnalyzerListForm* list = analyzer->form->Page(kExtensionTab)->List();
        list->SetData(analyzer->form->Page(kExtensionTab)->Group(), F->tree.Root(), nullptr, true,
                      F->tree.Root());
        list->OpenRow(0);
        QList<TFileListerForm*> listers = analyzer->form->findChildren<TFileListerForm*>();
        QCOMPARE(listers.size(), 1);
        QPointer<TFileListerForm> first = listers.front();
        QVERIFY(analyzer->form->RunAnalysis());
        QVERIFY(!first);
        analyzer->form->Page(kExtensionTab)
            ->List()
            ->SetData(analyzer->form->Page(kExtensionTab)->Group(), F->tree.Root(), nullptr, true,
                      F->tree.Root());
        analyzer->form->Page(kExtensionTab)->List()->OpenRow(0);
        QPointer<TFileListerForm> second = analyzer->form->findChildren<TFileListerForm*>().value(0);
        QVERIFY(second);
        analyzer->form.reset();
        QVERIFY(!second);
    }

    // The row of the folder's own files is known by its id: a subfolder whose name is that
    // caption is still a subfolder.
    void currentFolderRowIsKnownByItsId() {
        auto* named = TItem::Create<TFileFolderItem>("Current Folder", F->tree.Root());
        F->tree.Root()->AddChild(named);
        named->SetComplete(true);
        named->AddChild(NewFileItem(named, "x.bin", 7, false, 0));
        auto analyzer = MakeAnalyzer();
        QVERIFY(analyzer->form->ShowItem(F->tree.Root(), F->tree.Root(), true));
        TAnalyzerListForm* list = analyzer->form->Page(kFoldersTab)->List();
        const TAnalyzerFoldGroup& folders = analyzer->form->Reports().Folders();
        int ownRow = -1;
        int namedRow = -1;
        const std::vector<TAnalyzerBaseData*>& rows = list->Model()->Rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i]->GetId() == folders.CurrentFolderId())
                ownRow = static_cast<int>(i);
            else if (rows[i]->GetCaption() == QStringLiteral("Current Folder"))
                namedRow = static_cast<int>(i);
        }
        QVERIFY(ownRow >= 0 && namedRow >= 0);
        QCOMPARE(FiguresOf(static_cast<TAnalyzerData*>(rows[static_cast<size_t>(namedRow)])),
                 (Figures{1, 7}));
        list->OpenRow(ownRow);
        QCOMPARE(analyzer->form->Item(), F->tree.Root());
        list->OpenRow(namedRow);
        QCOMPARE(analyzer->form->Item(), static_cast<TItem*>(named));
    }

    // A stored report choice beyond the list (fewer custom reports than before) shows the first.
    void reportChoiceOutOfRangeShowsTheFirstReport() {
        auto analyzer = MakeAnalyzer();
        QVERIFY(analyzer->form->ShowItem(F->tree.Root(), F->tree.Root(), true));
        TAnalyzerChartListForm* page = analyzer->form->Page(kSizeTab);
        const std::vector<TAnalyzerDataGroup*> groups = page->Groups();
        QVERIFY(groups.size() > 1);
        page->SetData(nullptr, F->tree.Root(), groups, 99, nullptr, false, F->tree.Root());
        QCOMPARE(page->ComboPos(), 0);
        QCOMPARE(page->Group(), groups.front());
        QCOMPARE(page->List()->Model()->Group(), groups.front());
        QCOMPARE(page->ReportCombo()->currentIndex(), 0);
    }

    // Choosing a report switches the list without a new analysis.
    void choosingAReportNeedsNoAnalysis() {
        auto analyzer = MakeAnalyzer();
        QVERIFY(analyzer->form->ShowItem(F->tree.Root(), F->tree.Root(), true));
        TAnalyzerChartListForm* page = analyzer->form->Page(kSizeTab);
        page->ReportCombo()->setCurrentIndex(3);
        QCOMPARE(page->List()->Model()->Group(), page->Groups()[3]);
        QCOMPARE(analyzer->analyses, 1);
    }

    void drillDownModeFollowsTheShownColumns_data() {
        QTest::addColumn<std::vector<int32_t>>("shown");
        QTest::addColumn<int>("mode");
        QTest::newRow("creation") << std::vector<int32_t>{57, 60} << 2;
        QTest::newRow("last write") << std::vector<int32_t>{65} << 3;
        QTest::newRow("last access") << std::vector<int32_t>{72} << 4;
        QTest::newRow("creation, write") << std::vector<int32_t>{61, 66} << 5;
        QTest::newRow("creation, access") << std::vector<int32_t>{64, 70} << 6;
        QTest::newRow("write, access") << std::vector<int32_t>{67, 69} << 7;
        QTest::newRow("all three") << std::vector<int32_t>{62, 68, 71} << 8;
        // No count or size column: the row's files by any date, never an empty list.
        QTest::newRow("none") << std::vector<int32_t>{} << 8;
    }
    void drillDownModeFollowsTheShownColumns() {
        QFETCH(std::vector<int32_t>, shown);
        QFETCH(int, mode);
        QCOMPARE(DrillDownMode(shown), mode);
    }

    // With only the first column left, a size row still lists its files.
    void drillDownWithoutFigureColumnsListsTheRowsFiles() {
        auto analyzer = MakeAnalyzer();
        QVERIFY(analyzer->form->ShowItem(F->tree.Root(), F->tree.Root(), true));
        TAnalyzerListForm* list = analyzer->form->Page(kExtensionTab)->List();
        list->Columns()->SetVisibleCount(1);
        list->Columns()->UpdateTree();
        QCOMPARE(list->Model()->columnCount(), 1);
        list->FillRows();
        list->OpenRow(0);
        QCOMPARE(analyzer->listerRuns.size(), size_t{1});
        const TAnalyzerListerRun& run = analyzer->listerRuns.front();
        QCOMPARE(run.Mode, 8);
        // The lister would list exactly the files of that row.
        int listed = 0;
        for (TItem* file : F->tree.AllFiles())
            for (int kind = 1; kind <= 3; ++kind)
                if (run.Group->Matches(kind, run.Ids.front(), file)) {
                    ++listed;
                    break;
                }
        QCOMPARE(listed, static_cast<int>(run.Group->FindRow(run.Ids.front())->GetCount(1)));
        QVERIFY(listed > 0);
    }

    // The shown page's list takes the keys once its tab is chosen: End and Return open TOTAL,
    // Home and Return the first row.
    void keysOpenTheShownPagesRows_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("total");
        QTest::newRow("End, Return") << QStringLiteral("End") << true;
        QTest::newRow("Home, Return") << QStringLiteral("Home") << false;
    }
    void keysOpenTheShownPagesRows() {
        QFETCH(QString, action);
        QFETCH(bool, total);
        auto analyzer = MakeAnalyzer();
        TAnalyzerForm& form = *analyzer->form;
        QCOMPARE(form.Execute(F->tree.Root(), F->tree.Root(), true, nullptr, false), 1);
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Tabs()->setCurrentIndex(kExtensionTab);
        TAnalyzerListForm* list = form.Page(kExtensionTab)->List();
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, action == QStringLiteral("End") ? Qt::Key_End : Qt::Key_Home);
        QTest::keyClick(focused, Qt::Key_Return);
        QCOMPARE(analyzer->listerRuns.size(), size_t{1});
        const TAnalyzerListerRun& run = analyzer->listerRuns.front();
        if (total) {
            QCOMPARE(run.Mode, 0);
            QVERIFY(run.Ids.empty());
        } else {
            QCOMPARE(run.Mode, 2);
            QCOMPARE(run.Ids, std::vector<int32_t>{list->Model()->Rows().front()->GetId()});
        }
    }

    // Separator and TOTAL stay the last two rows whatever the column and direction.
    void totalAndSeparatorStayLastInEverySort() {
        auto analyzer = MakeAnalyzer();
        QVERIFY(analyzer->form->ShowItem(F->tree.Root(), F->tree.Root(), true));
        for (int tab : {kFoldersTab, kExtensionTab}) {
            TAnalyzerListForm* list = analyzer->form->Page(tab)->List();
            for (int column = 0; column < list->Model()->columnCount(); ++column) {
                for (int descending = 0; descending < 2; ++descending) {
                    list->SortBy(list->Model()->ColumnId(column) * 2 + descending);
                    const std::vector<TAnalyzerBaseData*>& rows = list->Model()->Rows();
                    QVERIFY(rows.size() >= 3);
                    QVERIFY(rows[rows.size() - 2]->IsSeparator());
                    QVERIFY(rows.back()->IsTotal());
                }
            }
        }
    }

    // Each window keeps the reference date it started with: one on a loaded exploration uses
    // that exploration's date even after another window chose "now".
    void eachWindowKeepsItsOwnDateStyle() {
        std::unique_ptr<TRootItem, ItemFree> top(TItem::Create<TRootItem>("Root"));
        auto* loaded = TItem::Create<TLoadedRootItem>("loaded", top.get());
        top->AddChild(loaded);
        auto* folder = TItem::Create<TFileFolderItem>("saved", loaded);
        loaded->AddChild(folder);
        folder->SetComplete(true);
        auto first = MakeAnalyzer();
        QCOMPARE(first->form->Execute(folder, top.get(), true, nullptr, false), 1);
        auto second = MakeAnalyzer();
        QCOMPARE(second->form->Execute(F->tree.Root(), F->tree.Root(), true, nullptr, false), 1);
        QCOMPARE(first->form->DateStyle(), 1);
        QCOMPARE(second->form->DateStyle(), 0);
        QVERIFY(first->form->RunAnalysis());
        QCOMPARE(first->form->DateStyle(), 1);
        first->form->setAttribute(Qt::WA_DeleteOnClose, false);
        second->form->setAttribute(Qt::WA_DeleteOnClose, false);
    }
};

QTEST_MAIN(AnalyzerFormTest)
#include "AnalyzerFormTest.moc"
