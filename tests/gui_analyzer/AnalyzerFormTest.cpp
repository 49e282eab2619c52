// The analyzer window: what each report counts, where it opens, what a cancel does, how its
// pages and listers let go of the groups, and how a report row is drilled down.
#include "EditionScope.h"
#include "core/OwnedItems.h"
#include "gui_lister/ListerTestSupport.h"

#include "Patience.h"
#include "core/items/FileListFolderItem.h"
#include "core/settings/SettingsKeys.h"
#include "core/topitems/TopItem.h"
#include "core/ui/MimeIconProvider.h"
#include "engine/analyzer/AnalyzerData.h"
#include "engine/analyzer/AnalyzerFoldGroup.h"
#include "engine/analyzer/AnalyzerListGroups.h"
#include "engine/columns/ColumnGroup.h"
#include "gui/tools/analyzer/AnalyzerChartForm.h"
#include "gui/tools/analyzer/AnalyzerChartListForm.h"
#include "gui/tools/analyzer/AnalyzerDrillDown.h"
#include "gui/tools/analyzer/AnalyzerForm.h"
#include "gui/tools/analyzer/AnalyzerListForm.h"
#include "gui/tools/analyzer/AnalyzerListModel.h"
#include "gui/tools/analyzer/AnalyzerPageSettings.h"
#include "gui/tools/analyzer/AnalyzerReports.h"
#include "platform/settings/Registry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <limits>
#include <set>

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

    // An analysis of search results counts only the files the search accepts, in the folders
    // report as in the per-file reports.
    void onlyAcceptedFilesAreCounted() {
        const struct {
            const char* name;
            std::function<bool(TItem*)> accepts;
            Figures current, sub, total;
        } cases[] = {
            {"every file", {}, {3, 300}, {4, 1300}, {7, 1600}},
            {"200 bytes or more",
             [](TItem* file) { return file->GetSize() >= 200; },
             {1, 200},
             {3, 1200},
             {4, 1400}},
            {"named a.txt",
             [](TItem* file) { return file->GetName() == QStringLiteral("a.txt"); },
             {1, 100},
             {1, 100},
             {2, 200}},
            {"none", [](TItem*) { return false; }, {0, 0}, {0, 0}, {0, 0}},
        };
        for (const auto& c : cases) {
            TAnalyzerReports reports;
            TAnalyzerWalkHooks hooks;
            hooks.Accepts = c.accepts;
            QVERIFY(reports.Analyze(F->tree.Root(), DateTimeNow(), hooks));
            const TAnalyzerFoldGroup& folders = reports.Folders();
            QVERIFY2(FiguresOf(folders.FindRow(folders.CurrentFolderId())) == c.current, c.name);
            const TAnalyzerData* sub = nullptr;
            for (int row = 0; row < folders.Count(); ++row)
                if (folders.Row(row)->GetCaption() == QLatin1String("sub")) sub = folders.Row(row);
            QVERIFY2(FiguresOf(sub) == c.sub, c.name);
            QVERIFY2(FiguresOf(folders.Total()) == c.total, c.name);
            QVERIFY2(FiguresOf(reports.PageGroup(AnalyzerPage::Extension)->Total()) == c.total, c.name);
        }
    }

    // The Date page offers each of its reports once and opens on Months.
    void datePageOffersEachReportOnceAndOpensOnMonths() {
        auto analyzer = MakeAnalyzer();
        QVERIFY(analyzer->form->ShowItem(F->tree.Root(), F->tree.Root(), true));
        TAnalyzerChartListForm* page = nullptr;
        for (int tab = 0; tab < TAnalyzerForm::TabCount; ++tab)
            if (analyzer->form->Page(tab)->PageKind() == AnalyzerPage::Date) page = analyzer->form->Page(tab);
        QVERIFY(page);
        QStringList offered;
        for (int i = 0; i < page->ReportCombo()->count(); ++i)
            offered << page->ReportCombo()->itemText(i);
        QCOMPARE(offered, (QStringList{"Days", "Weeks", "Months", "6 Months", "Years", "Progressive"}));
        QCOMPARE(page->ReportCombo()->currentText(), QStringLiteral("Months"));
        QCOMPARE(page->Group()->GetName(), QStringLiteral("Months"));
        QCOMPARE(page->List()->Model()->Group(), page->Group());
    }

    // Files of 2^62 bytes, as a saved scan may hold: totals stop at the largest size on every
    // page instead of turning negative.
    void hugeFilesTotalWithoutWrapping() {
        constexpr int64_t kHuge = int64_t{1} << 62;
        constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
        auto* huge = TItem::Create<TFileFolderItem>("huge", F->tree.Root());
        F->tree.Root()->AddChild(huge);
        auto* inner = TItem::Create<TFileFolderItem>("inner", huge);
        huge->AddChild(inner);
        for (auto [folder, name] :
             {std::pair<TFolderItem*, const char*>{huge, "h1.bin"}, {huge, "h2.bin"}, {inner, "h3.bin"}})
            folder->AddChild(NewFileItem(folder, name, kHuge, false, 0));
        inner->SetComplete(true);
        huge->SetComplete(true);
        F->tree.Root()->RecomputeTotals();
        auto analyzer = MakeAnalyzer();
        QVERIFY(analyzer->form->ShowItem(F->tree.Root(), F->tree.Root(), true));
        const std::map<QString, Figures> rows = Listed(*analyzer->form, kFoldersTab);
        QCOMPARE(rows.at(QStringLiteral("huge")), (Figures{3, kMax}));
        QCOMPARE(rows.at(QStringLiteral("TOTAL")), (Figures{10, kMax}));
        for (int tab = 0; tab < TAnalyzerForm::TabCount; ++tab)
            for (const auto& [caption, figures] : Listed(*analyzer->form, tab))
                QVERIFY2(figures.count >= 0 && figures.size >= 0, qPrintable(caption));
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
    // Print and Export look different, and the chart can be exported whenever it is shown,
    // beside the report too, through the Export button's menu.
    void theChartIsExportedWhereverItIsShown() {
        auto analyzer = MakeAnalyzer();
        QVERIFY(analyzer->form->ShowItem(F->tree.Root(), F->tree.Root(), true));
        TAnalyzerChartListForm* page = analyzer->form->Page(kSizeTab);
        const auto image = [page](const char* name) {
            return page->findChild<QAction*>(QString::fromLatin1(name))->icon().pixmap(20).toImage();
        };
        QVERIFY(image("ToolPrintButton") != image("ToolExportButton"));
        auto* menu = page->findChild<QMenu*>(QStringLiteral("ExportMenu"));
        QVERIFY(menu);
        auto* chart = menu->findChild<QAction*>(QStringLiteral("ExportChartAction"));
        QVERIFY(chart);
        for (const auto& [mode, offered] : {std::pair{0, true}, {1, true}, {2, false}}) {
            page->SetLayoutMode(mode);
            emit menu->aboutToShow();
            QCOMPARE(chart->isEnabled(), offered);
        }
        page->SetLayoutMode(0);
        emit menu->aboutToShow();
        QString opened;
        QTimer watch; // the dialog runs its own event loop: close it from there once it shows
        connect(&watch, &QTimer::timeout, [&opened] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) {
                    opened = dialog->windowTitle();
                    dialog->reject();
                }
        });
        watch.start(10);
        chart->trigger();
        watch.stop();
        QCOMPARE(opened, QStringLiteral("Export Chart"));
    }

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

    // The first column's icons: a folder's own (faded when the folder is hidden), an
    // extension's and a type's; none on other reports and on TOTAL.
    void listRowsShowTheirIcons_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("look"); // "folder", "faded folder", "some" or "none"
        QTest::addRow("folder") << int(AnalyzerPage::Folders) << QStringLiteral("sub")
                                << QStringLiteral("folder");
        QTest::addRow("hidden folder")
            << int(AnalyzerPage::Folders) << QStringLiteral(".hidden") << QStringLiteral("faded folder");
        QTest::addRow("extension") << int(AnalyzerPage::Extension) << QStringLiteral(".TXT")
                                   << QStringLiteral("some");
        QTest::addRow("type") << int(AnalyzerPage::Type) << QStringLiteral("type of .txt")
                              << QStringLiteral("some");
        QTest::addRow("size") << int(AnalyzerPage::Size) << QString() << QStringLiteral("none");
        QTest::addRow("total") << int(AnalyzerPage::Extension) << QStringLiteral("TOTAL")
                               << QStringLiteral("none");
    }
    void listRowsShowTheirIcons() {
        QFETCH(int, page);
        QFETCH(QString, caption);
        QFETCH(QString, look);
        TMimeIconProvider icons;
        IconManager->SetProvider(&icons);
        auto* hidden = TItem::Create<TFileFolderItem>(".hidden", F->tree.Root());
        F->tree.Root()->AddChild(hidden);
        hidden->SetAttributes(kAttrHidden | kAttrDirectory);
        hidden->SetComplete(true);
        hidden->AddChild(NewFileItem(hidden, "x.txt", 7, false, 0));
        // The folders and sizes as the analyzer counts them; the extension and type reports
        // straight from the type table, as their rows are the table's values.
        auto analyzer = MakeAnalyzer();
        QVERIFY(analyzer->form->ShowItem(F->tree.Root(), F->tree.Root(), true));
        TAnalyzerListForm* list = nullptr;
        for (int tab = 0; tab < TAnalyzerForm::TabCount; ++tab)
            if (TAnalyzerForm::PageKindOfTab(tab) == page) list = analyzer->form->Page(tab)->List();
        QVERIFY(list);
        std::unique_ptr<TAnalyzerDataGroup> group;
        if (page == AnalyzerPage::Extension) group = std::make_unique<TAnalyzerExtGroup>();
        if (page == AnalyzerPage::Type) group = std::make_unique<TAnalyzerTypeGroup>();
        if (group) list->SetData(group.get(), F->tree.Root(), nullptr, false, F->tree.Root());
        const TAnalyzerListModel& model = *list->Model();
        if (caption == QLatin1String("type of .txt"))
            caption = TypeList->GetTypeName(TypeList->FindOrAddExtension(QStringLiteral(".txt")));
        int row = 0; // the first row unless a caption is named
        while (!caption.isEmpty() && row < model.rowCount() && model.Row(row)->GetCaption() != caption)
            ++row;
        QVERIFY(row < model.rowCount());
        const QIcon shown = model.index(row, 0).data(Qt::DecorationRole).value<QIcon>();
        TItem* shownFolder = caption == QLatin1String("sub") ? static_cast<TItem*>(F->tree.sub) : hidden;
        const QIcon folder = icons.Icon(shownFolder->GetIconIndex());
        const auto image = [](const QIcon& icon) { return icon.pixmap(16).toImage(); };
        if (look == QLatin1String("none")) QVERIFY(shown.isNull());
        if (look == QLatin1String("some")) QVERIFY(!shown.isNull());
        if (look == QLatin1String("folder")) {
            QVERIFY(!shown.isNull());
            QCOMPARE(image(shown), image(folder));
        }
        if (look == QLatin1String("faded folder")) {
            QVERIFY(!shown.isNull());
            QVERIFY(image(shown) != image(folder));
        }
        list->DropData();
        analyzer.reset();
        IconManager->SetProvider(nullptr);
    }

    // A stored list height taller than the window: the page splits its own height between
    // chart and list once it is shown, instead of squeezing the chart.
    void aTooTallListLeavesTheChartItsHalf() {
        WriteChartListMode(AnalyzerPage::Folders, {0, 5000});
        auto analyzer = MakeAnalyzer();
        analyzer->form->resize(800, 600);
        QVERIFY(analyzer->form->ShowItem(F->tree.Root(), F->tree.Root(), true));
        analyzer->form->show();
        QVERIFY(QTest::qWaitForWindowExposed(analyzer->form.get(), test::WaitLimitMs()));
        const TAnalyzerChartListForm* page = analyzer->form->Page(kFoldersTab);
        QVERIFY(page->isVisible());
        QVERIFY2(page->Chart()->height() >= page->List()->height() / 2,
                 qPrintable(QStringLiteral("chart %1, list %2")
                                .arg(page->Chart()->height())
                                .arg(page->List()->height())));
    }

    // Two folders of one name (the same scan loaded twice) keep a row each, and each row opens
    // its own folder.
    void sameNamedFoldersKeepARowEach() {
        std::vector<TFolderItem*> copies;
        for (int64_t size : {7, 11}) {
            auto* copy = TItem::Create<TFileFolderItem>("/scans/home.qmf", F->tree.Root());
            F->tree.Root()->AddChild(copy);
            copy->SetComplete(true);
            copy->AddChild(NewFileItem(copy, "x.bin", size, false, 0));
            copies.push_back(copy);
        }
        auto analyzer = MakeAnalyzer();
        QVERIFY(analyzer->form->ShowItem(F->tree.Root(), F->tree.Root(), true));
        TAnalyzerListForm* list = analyzer->form->Page(kFoldersTab)->List();
        std::vector<int> copyRows;
        const std::vector<TAnalyzerBaseData*>& rows = list->Model()->Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->GetCaption() == QStringLiteral("/scans/home.qmf"))
                copyRows.push_back(static_cast<int>(i));
        QCOMPARE(copyRows.size(), size_t{2});
        std::set<int64_t> sizes;
        for (int row : copyRows)
            sizes.insert(FiguresOf(static_cast<TAnalyzerData*>(rows[static_cast<size_t>(row)])).size);
        std::set<TItem*> opened;
        for (int row : copyRows) {
            QVERIFY(analyzer->form->ShowItem(F->tree.Root(), F->tree.Root(), false));
            list->OpenRow(row);
            opened.insert(analyzer->form->Item());
        }
        QCOMPARE(sizes, (std::set<int64_t>{7, 11}));
        QCOMPARE(opened, (std::set<TItem*>{copies[0], copies[1]}));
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
        QVERIFY(QTest::qWaitForWindowActive(&form, test::WaitLimitMs()));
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

QM_TEST_MAIN(AnalyzerFormTest)
#include "AnalyzerFormTest.moc"
