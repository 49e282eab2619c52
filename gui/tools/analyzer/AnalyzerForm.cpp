/*
 * Builds the analyzer window's ten report pages and runs each analysis for them. ShowItem sets the
 * caption and calls RunAnalysis. RunAnalysis closes modeless listers and drops every page's data,
 * fills the shared TAnalyzerReports inside the progress window, and then hands each page its
 * groups again. Page signals lead back here: moving up or into a folder shows that folder, a new
 * date style or a refresh request reruns the analysis, and a unit change is copied to all pages.
 * Closing saves the size and page settings and ends the modal loop when there is one.
 */
#include "gui/tools/analyzer/AnalyzerForm.h"

#include "core/items/FileListFolderItem.h"
#include "core/items/FolderItem.h"
#include "core/language/KZRWLang.h"
#include "core/scanning/ProgressManager.h"
#include "core/settings/Edition.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"
#include "core/ui/OwnTaskbarWindow.h"
#include "engine/search/SearchFilter.h"
#include "gui/search/SearchForm.h"
#include "gui/tools/analyzer/AnalyzerChartListForm.h"
#include "gui/tools/analyzer/AnalyzerListForm.h"
#include "gui/tools/analyzer/AnalyzerPageSettings.h"
#include "gui/tools/analyzer/AnalyzerReports.h"
#include "gui/tools/analyzer/AnalyzerTestDump.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>

#include <algorithm>
#include <array>

namespace qm {

namespace {

// One tab's untranslated caption, with its & mnemonic, and the page kind the tab shows.
struct TabSpec {
    const char* caption;
    int32_t pageKind;
};

// Indexed by tab; the array size is TabCount, so a new tab needs an entry here and a raised
// TabCount.
constexpr std::array<TabSpec, TAnalyzerForm::TabCount> kTabs = {{{"&Folders", AnalyzerPage::Folders},
                                                                 {"&Size", AnalyzerPage::Size},
                                                                 {"D&ate", AnalyzerPage::Date},
                                                                 {"&Time", AnalyzerPage::Time},
                                                                 {"Attri&butes", AnalyzerPage::Attributes},
                                                                 {"O&wner", AnalyzerPage::Owner},
                                                                 {"&Extension", AnalyzerPage::Extension},
                                                                 {"T&ype", AnalyzerPage::Type},
                                                                 {"C&ustom Ext.", AnalyzerPage::CustomExt},
                                                                 {"Custo&m Type", AnalyzerPage::CustomType}}};

// The window's starting size, and the values ReadSize starts from before reading the stored ones.
constexpr int kDesignWidth = 570;
constexpr int kDesignHeight = 477;

QString AnalyzerKey() {
    return AnalyzerSettingsKey(); // the running edition's
}

} // namespace

struct TAnalyzerForm::Impl {
    TAnalyzerReports reports;
    QTabWidget* tabs = nullptr;
    // Null until CreatePages fills every slot in the constructor.
    std::array<TAnalyzerChartListForm*, TabCount> pages{};
    TItem* item = nullptr;
    TItem* root = nullptr;
    SharedSearchForm searchForm = nullptr;
    bool modeless = false;
    // When set, the destructor frees item; otherwise item and root are borrowed.
    bool ownsItem = false;
    bool firstRun = true;
    // Set while closeEvent saves, so a close re-entered during the saves does not save again.
    bool closing = false;
    TAnalyzerDateStyle dateStyle;
    double referenceDate = 0;
    int width = kDesignWidth;
    int height = kDesignHeight;
    TListerHost host;
    // Points at Execute's local loop only while a modal run waits in it; closeEvent quits it.
    QEventLoop* modalLoop = nullptr;
};

TAnalyzerForm::TAnalyzerForm(QWidget* owner) : QMainWindow(owner), d(new Impl) {
    setObjectName(QStringLiteral("AnalyzerForm"));
    // A modal window must survive its close so that Execute can return; only a modeless run turns
    // deletion on.
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (IsViewerEdition()) MakeOwnTaskbarWindow(*this);
    // The default lister runner; tests may replace RunLister after construction.
    RunLister = [this](QWidget* listOwner, const TAnalyzerListerRun& run) {
        return RunListerWindow(listOwner, run);
    };
    d->tabs = new QTabWidget(this);
    d->tabs->setObjectName(QStringLiteral("PageControl"));
    setCentralWidget(d->tabs);
    // Closes the window from the keyboard, as the pages' Close buttons do.
    auto* closeAction = new QAction(this);
    closeAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::Key_Escape)});
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
    // Pages exist before the first resize, and before Execute can assign them data.
    CreatePages();
    resize(kDesignWidth, kDesignHeight);
}

TAnalyzerForm::~TAnalyzerForm() {
    // Listers and pages borrow the groups and the item: they go first.
    CloseListers();
    // Pages drop their groups before the item they were built over may be freed.
    DropPages();
    if (d->ownsItem) FreeItem(d->item);
    delete d;
}

int32_t TAnalyzerForm::PageKindOfTab(int tab) {
    // Out of range gives -1; for example, tab 7 gives AnalyzerPage::Type.
    return tab >= 0 && tab < TabCount ? kTabs[static_cast<size_t>(tab)].pageKind : -1;
}

TAnalyzerChartListForm* TAnalyzerForm::Page(int tab) const {
    return tab >= 0 && tab < TabCount ? d->pages[static_cast<size_t>(tab)] : nullptr;
}

QTabWidget* TAnalyzerForm::Tabs() const {
    return d->tabs;
}

TAnalyzerReports& TAnalyzerForm::Reports() const {
    return d->reports;
}

TItem* TAnalyzerForm::Item() const {
    return d->item;
}

double TAnalyzerForm::ReferenceDate() const {
    return d->referenceDate;
}

int32_t TAnalyzerForm::DateStyle() const {
    return d->dateStyle.Style;
}

void TAnalyzerForm::SetHost(TListerHost host) {
    d->host = std::move(host);
}

void TAnalyzerForm::CreatePages() {
    for (int tab = 0; tab < TabCount; ++tab) {
        auto* page = new TAnalyzerChartListForm(d->tabs);
        page->setObjectName(QStringLiteral("Page%1").arg(tab));
        d->pages[static_cast<size_t>(tab)] = page;
        d->tabs->addTab(page, Translate(QString::fromLatin1(kTabs[static_cast<size_t>(tab)].caption)));
        connect(page, &TAnalyzerChartListForm::CloseRequested, this, &QWidget::close);
        connect(page, &TAnalyzerChartListForm::UnitChanged, this, &TAnalyzerForm::SyncUnits);
        connect(page, &TAnalyzerChartListForm::UpFolder, this, &TAnalyzerForm::UpFolder);
        connect(page, &TAnalyzerChartListForm::ChangeNode, this,
                [this](TAnalyzerChartListForm*, TFolderItem* folder) { ChangeFolder(folder); });
        connect(page, &TAnalyzerChartListForm::NeedDataRefresh, this, &TAnalyzerForm::RunAnalysis);
        connect(page, &TAnalyzerChartListForm::DateStyleChanged, this, &TAnalyzerForm::AdoptDateStyle);
        // The page calls RunLister when a row is opened, not when it is created, so a runner
        // replaced later still takes effect; with none set, the page gets 0.
        page->SetRunLister([this](QWidget* owner, const TAnalyzerListerRun& run) {
            return RunLister ? RunLister(owner, run) : 0;
        });
        // A page about to change its groups first has this window close the listers that list
        // them.
        page->ReleaseGroups = [this] { CloseListers(); };
        const int32_t kind = PageKindOfTab(tab);
        // The custom pages edit the report lists held in Impl, which live as long as the window
        // does.
        if (kind == AnalyzerPage::CustomExt) page->SetCustomReports(&d->reports.CustomReports(true));
        if (kind == AnalyzerPage::CustomType) page->SetCustomReports(&d->reports.CustomReports(false));
        page->SetPageKind(kind);
    }
    // The list of the page shown takes the keys, so a row can be opened without the mouse.
    connect(d->tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        // Focus is moved only once the window is shown, so tab changes made while building do not
        // grab it.
        if (TAnalyzerChartListForm* page = Page(tab); page && isVisible()) page->List()->setFocus();
    });
}

int TAnalyzerForm::Execute(TItem* item, TItem* root, bool modeless, SharedSearchForm searchForm, bool ownsItem) {
    d->modeless = modeless;
    d->searchForm = std::move(searchForm);
    d->ownsItem = ownsItem;
    setWindowFlag(Qt::WindowMinimizeButtonHint, modeless);
    // Each window keeps its own reference date choice; a loaded exploration starts from its
    // saved date, whatever another analyzer window chose.
    d->dateStyle = {item && item->IsInLoadedRoot() ? 1 : 0, 0};
    // Stored at once, so the options dialog starts from this window's choice.
    WriteDateStyle(d->dateStyle);
    // A first analysis that is cancelled returns 2 before the window is ever shown.
    if (!ShowItem(item, root, true)) return 2;
    if (modeless) {
        // A modeless window is deleted when it closes, and with it the item it owns.
        setAttribute(Qt::WA_DeleteOnClose);
        show();
        return 1;
    }
    // A modal run blocks every other window and waits in its own loop until closeEvent quits it;
    // the result is then always 0.
    setWindowModality(Qt::ApplicationModal);
    show();
    if (TAnalyzerChartListForm* page = Page(d->tabs->currentIndex())) page->List()->setFocus();
    QEventLoop loop;
    d->modalLoop = &loop;
    // Something run from within the loop may delete the window, so d is touched only when self is
    // still alive.
    QPointer<TAnalyzerForm> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (self) d->modalLoop = nullptr;
    return 0;
}

bool TAnalyzerForm::ShowItem(TItem* item, TItem* root, bool firstRun) {
    d->item = item;
    d->root = root;
    d->firstRun = firstRun;
    // A trailing " **" marks a folder that holds data but is not complete.
    QString caption = QStringLiteral("Analyzer - ") + (item ? item->GetFullPath() : QString());
    if (const auto* folder = dynamic_cast<const TFolderItem*>(item);
        folder && !folder->IsComplete() && folder->HasData())
        caption += QStringLiteral(" **");
    if (d->searchForm) caption += QLatin1Char(' ') + Translate(QStringLiteral("(Search Results)"));
    setWindowTitle(caption);
    // The stored size is read only on the first run, so moving between folders keeps the user's
    // size.
    if (firstRun) ReadSize();
    const bool done = RunAnalysis();
    if (firstRun) {
        // A list folder has no folder tree to report, so its Folders tab is hidden and Size (tab
        // 1) is shown first.
        const bool virtualFolder = dynamic_cast<TFileListFolderItem*>(item) != nullptr;
        d->tabs->setTabVisible(0, !virtualFolder);
        d->tabs->setCurrentIndex(virtualFolder ? 1 : 0);
    }
    return done;
}

bool TAnalyzerForm::RunAnalysis() {
    // Nothing that shows or lists the groups may hold their rows while they are reset: the
    // progress window paints and handles events during the walk.
    CloseListers();
    DropPages();
    bool cancelled = false;
    const TProgressTexts texts{Translate(QStringLiteral("Generating reports...")),
                               Translate(QStringLiteral("Generating reports...")),
                               Translate(QStringLiteral("Please wait..."))};
    // On the first run the window is not shown yet, so the progress window stands over its owner.
    QWidget* over = d->firstRun && parentWidget() ? parentWidget() : this;
    // Copies are taken here; the walk reads them through the lambda's references.
    const TAnalyzerDateStyle style = d->dateStyle;
    TItem* item = d->item;
    const TAndGroupFilter* filter = d->searchForm ? d->searchForm->Filter() : nullptr;
    Progress(over, texts, [&](IProgressWindow&) {
        // The gauge's maximum is the file count, so the position set below runs from 0 up to it.
        if (ProgressManager) ProgressManager->SetMax(item ? item->GetFileCount() : 0);
        // Style 1 uses the item's scan date, or now when there is no item; style 2 uses the chosen
        // day; any other style uses now.
        switch (style.Style) {
        case 1:
            d->referenceDate = item ? item->GetScanDate() : DateTimeNow();
            break;
        case 2:
            d->referenceDate = style.Value;
            break;
        default:
            d->referenceDate = DateTimeNow();
        }
        TAnalyzerWalkHooks hooks;
        // With a search form, only files that its filter matches are counted.
        if (filter) hooks.Accepts = [filter](TItem* file) { return filter->Matches(file); };
        QElapsedTimer sincePump;
        sincePump.start();
        int64_t stepped = 0;
        hooks.StepFile = [&sincePump, &stepped] {
            // Without a progress manager, nothing can cancel and the walk runs to its end.
            if (!ProgressManager) return false;
            // Moving the gauge and reading the clock cost more than counting a file: both happen
            // once per 1,024 files; a cancel is still seen at the next file.
            if ((++stepped & 1023) == 0) {
                ProgressManager->SetPosition(stepped);
                // Events at most every 25 ms: the cancel button is seen and painting goes on.
                if (sincePump.elapsed() >= 25) {
                    QCoreApplication::processEvents();
                    sincePump.restart();
                }
            }
            return ProgressManager->IsCancelled();
        };
        try {
            // Analyze returns false when StepFile has reported a cancel.
            cancelled = !d->reports.Analyze(item, d->referenceDate, hooks);
        } catch (const std::exception&) {
            // Nothing escapes into the event loop; the reports show what was counted.
        }
    });
    if (cancelled) {
        // A cancelled first run closes nothing, since the window is not visible yet; a later
        // cancel closes the window.
        if (isVisible()) close();
        return false;
    }
    // Pages get data again only after an analysis that ran to its end.
    AssignPages();
    return true;
}

void TAnalyzerForm::AssignPages() {
    for (int tab = 0; tab < TabCount; ++tab) {
        const int32_t kind = PageKindOfTab(tab);
        d->pages[static_cast<size_t>(tab)]->SetData(d->reports.PageGroup(kind), d->item,
                                                    d->reports.PageGroups(kind), -1, d->searchForm,
                                                    d->modeless, d->root);
    }
}

void TAnalyzerForm::DropPages() {
    // A null slot is skipped, so this also runs before CreatePages has filled every slot.
    for (TAnalyzerChartListForm* page : d->pages)
        if (page) page->DropData();
}

// Listers opened from the pages are this window's children: the modeless ones still open
// list rows of groups that are about to change.
void TAnalyzerForm::CloseListers() {
    // RunListerWindow makes each lister a direct child; modal ones are skipped, since
    // RunListerWindow deletes each when its Execute returns.
    for (TFileListerForm* lister : findChildren<TFileListerForm*>(Qt::FindDirectChildrenOnly)) {
        if (!lister->IsModeless()) continue;
        lister->close();
        delete lister;
    }
}

int TAnalyzerForm::RunListerWindow(QWidget*, const TAnalyzerListerRun& run) {
    // The QPointer turns null if CloseListers deletes a modeless lister while Execute is still
    // running.
    QPointer<TFileListerForm> lister = new TFileListerForm(this);
    lister->SetHost(d->host);
    const int result = lister->Execute(run.Item, run.Root, run.Mode, run.Group, run.Ids, run.Modeless,
                                       run.SearchForm, false);
    // A modeless lister stays as this window's child until CloseListers or the window's own
    // deletion removes it.
    if (!run.Modeless) delete lister.data();
    return result;
}

void TAnalyzerForm::UpFolder() {
    TFolderItem* parent = d->item ? d->item->GetParent() : nullptr;
    // A list folder keeps its own contents and is never left for its parent.
    if (!parent || dynamic_cast<TFileListFolderItem*>(d->item)) return;
    ChangeFolder(parent);
}

void TAnalyzerForm::ChangeFolder(TFolderItem* folder) {
    if (!folder) return;
    // A virtual folder handed over stays ours until the window goes, wherever it moves to.
    if (!ShowItem(folder, d->root, false)) close();
}

// The options dialog stored a new choice: this window takes it as its own.
void TAnalyzerForm::AdoptDateStyle() {
    // The stored choice, which the options dialog has just written, becomes this window's own
    // before the rerun.
    d->dateStyle = ReadDateStyle();
    RunAnalysis();
}

void TAnalyzerForm::SyncUnits() {
    // Every page takes the display unit that the changed page has stored.
    for (TAnalyzerChartListForm* page : d->pages)
        page->SyncDisplayUnit();
}

void TAnalyzerForm::changeEvent(QEvent* event) {
    // The options dialog reads the stored choice: the active window's own one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) WriteDateStyle(d->dateStyle);
    QMainWindow::changeEvent(event);
}

void TAnalyzerForm::closeEvent(QCloseEvent* event) {
    // Settings are saved once per close attempt; the flag is cleared again at the end, so a later
    // close saves again.
    if (!d->closing) {
        d->closing = true;
        WriteAnalyzerRowsIfAsked(*this);
        WriteSize();
        for (TAnalyzerChartListForm* page : d->pages)
            page->SaveSettings();
        CloseListers();
    }
    QMainWindow::closeEvent(event);
    // Runs even when the close is refused, and ends a modal Execute only after the saves above.
    if (d->modalLoop) d->modalLoop->quit();
    d->closing = false;
}

// Starts from the design size, reads the stored one and clamps both sides to between 200 and the
// primary screen's free area.
void TAnalyzerForm::ReadSize() {
    d->width = kDesignWidth;
    d->height = kDesignHeight;
    WithRegistryKey(RegistryRoot::CurrentUser, AnalyzerKey(), KeyAccess::Read, [this](TRegistry& registry) {
        d->width = registry.ReadInteger(QStringLiteral("Width"));
        d->height = registry.ReadInteger(QStringLiteral("Height"));
    });
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        // For example, a stored width of 3000 on a 1920-wide free area gives 1920, and a stored 0
        // gives 200.
        d->width = std::clamp(d->width, 200, std::max(200, desktop.width()));
        d->height = std::clamp(d->height, 200, std::max(200, desktop.height()));
    }
    resize(d->width, d->height);
}

void TAnalyzerForm::WriteSize() const {
    // A failing settings store only loses the size and never stops the window from closing.
    try {
        WithRegistryKey(RegistryRoot::CurrentUser, AnalyzerKey(), KeyAccess::Write,
                        [this](TRegistry& registry) {
                            registry.WriteInteger(QStringLiteral("Width"), width());
                            registry.WriteInteger(QStringLiteral("Height"), height());
                        });
    } catch (const ERegistryException&) {
    }
}

} // namespace qm
