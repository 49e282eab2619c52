/*
 * Shows a main window that lists items from a folder tree in one of several modes, such as top
 * 100, duplicates, zero size, analyzer restrictions or search results. Execute calls Setup, which
 * builds the list widget, sets columns from the mode's facts, loads the layout and sets the
 * titles. It then shows the window and starts a single-shot timer that runs RebuildList.
 * RebuildList runs BuildList inside a progress dialog, which collects rows, adds them in one batch
 * and sorts them. FBuilding blocks closing during a build, and FClosed stops later rebuilds and
 * lets closeEvent end a modal Execute.
 */
#include "gui/lister/FileListerForm.h"

#include "core/items/FileListFolderItem.h"
#include "core/items/FolderItem.h"
#include "core/items/SaturatingSum.h"
#include "core/language/KZRWLang.h"
#include "core/scanning/ProgressManager.h"
#include "core/settings/Edition.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/OwnTaskbarWindow.h"
#include "engine/analyzer/AnalyzerData.h"
#include "engine/columns/Column.h"
#include "engine/columns/ColumnGroup.h"
#include "engine/duplicates/DuplicatesList.h"
#include "engine/search/SearchFilter.h"
#include "engine/search/Top100List.h"
#include "gui/dialogs/CalculateHashForm.h"
#include "gui/dialogs/CustomLevelForm.h"
#include "gui/dialogs/DuplicatesSelectForm.h"
#include "gui/list/ItemListModel.h"
#include "gui/list/ListViewForm.h"
#include "gui/lister/ListerLayout.h"
#include "gui/lister/ListerModes.h"
#include "gui/lister/ListerSort.h"
#include "gui/lister/ListerTestDump.h"
#include "engine/search/ListerWalk.h"
#include "gui/search/SearchForm.h"
#include "output/ui/CompressForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace qm {

namespace {

// Returns an empty function when there is no form or the form has no filter, so callers can test
// it with a plain if to skip filtering. The lambda captures the filter pointer, not the form.
std::function<bool(TItem*)> FilterOf(const TSearchForm* form) {
    const TAndGroupFilter* filter = form ? form->Filter() : nullptr;
    if (!filter) return {};
    return [filter](TItem* item) { return filter->Matches(item); };
}

// Does nothing when there is no ProgressManager, so item collection also works outside a progress
// window.
void StepProgress() {
    if (ProgressManager) ProgressManager->StepIt();
}

} // namespace

// The modal form hooks report true only when the dialog is accepted. The hash, compress and
// duplicates hooks pass through whatever the form's Execute returns.
TListerDialogs DefaultListerDialogs() {
    TListerDialogs dialogs;
    dialogs.Search = [](TSearchForm& form) { return form.exec() == QDialog::Accepted; };
    dialogs.Level = [](TCustomLevelForm& form) { return form.exec() == QDialog::Accepted; };
    dialogs.Hash = [](TCalculateHashForm& form, const std::vector<TItem*>& items) {
        return form.Execute(items);
    };
    dialogs.Compress = [](TCompressForm& form, const std::vector<TItem*>& items) {
        return form.Execute(items);
    };
    dialogs.Duplicates = [](TDuplicatesSelectForm& form, const QString& path, bool hideContent) {
        return form.Execute(path, hideContent);
    };
    dialogs.Ask = AskThroughSkinForm;
    dialogs.Progress = RunInProgressForm;
    dialogs.Export = RunExportDialog;
    dialogs.Print = RunPrintDialog;
    return dialogs;
}

// The 100 ms single-shot timer runs RebuildList from the event loop after Execute has shown the
// window, not inside the constructor.
TFileListerForm::TFileListerForm(QWidget* owner) : QMainWindow(owner, Qt::Window) {
    setObjectName(QStringLiteral("FileListerForm"));
    setWindowTitle(Translate(QStringLiteral("File Lister")));
    resize(640, 420);
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    FBuildTimer = new QTimer(this);
    FBuildTimer->setInterval(100);
    FBuildTimer->setSingleShot(true);
    connect(FBuildTimer, &QTimer::timeout, this, &TFileListerForm::RebuildList);
    if (IsViewerEdition()) MakeOwnTaskbarWindow(*this);
}

TFileListerForm::~TFileListerForm() {
    // The list goes first: its rows may be the virtual folder's.
    delete FList;
    FList = nullptr;
    FFilterForm.reset();
    // The item is freed only when Setup was told this form owns it; otherwise the caller keeps it.
    if (FOwnsItem) FreeItem(FItem);
}

// The list starts hidden and sorts without a progress window. Setup turns progress sorting on only
// after the list has been opened.
void TFileListerForm::CreateList() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    FList = new TListViewForm(panel);
    FList->hide();
    layout->addWidget(FList);
    setCentralWidget(panel);
    // FMode is read each time a sort runs, so the comparator always matches the current mode.
    FList->OnSort = [this](TListViewForm*, int code) { return ListerComparatorFor(FMode, code); };
    FList->OnSortFinished = [this](TListViewForm*) { SortFinished(); };
    FList->OnGetPopupMenu = [this](TListViewForm*, TItem* item, QMenu*& menu, bool& shell) {
        ShowPopup(item, menu, shell);
    };
    FList->OnUpdateDisplayMode = [this](TListViewForm*) { UpdateUnitControls(); };
    FList->OnDelete = [this](TListViewForm*, TItem* item) { RowDeleted(item); };
    FList->OnAfterDelete = [this](TListViewForm*) { AfterDelete(); };
    FList->OnDblClick = [this](TListViewForm*) { OpenRows(); };
    FList->OnUpdateStatus = [this](TListViewForm*) { UpdateStatus(); };
    FList->SortWithProgress = false;
    FList->SetHandoverSource(FHost.Clipboard);
    FList->SetModalSteps(FHost.ModalSteps);
    // File operations are passed on only when the host provides them, so the list's own default is
    // otherwise kept.
    if (FHost.FileOperations) FList->SetFileOperations(FHost.FileOperations);
}

// Order matters here: the list must exist before columns are set, and FIds must be assigned before
// SetSuffix reads them. Returns false only when SetSuffix rejects the analyzer input. In that case
// the list has been created but never opened.
bool TFileListerForm::Setup(TItem* item, TItem* root, int32_t mode, TAnalyzerDataGroup* group,
                            const std::vector<int32_t>& ids, bool modeless, SharedSearchForm searchForm,
                            bool ownsItem) {
    FItem = item;
    FRoot = root;
    FMode = mode;
    FAnalyzerGroup = group;
    FModeless = modeless;
    FSearchForm = std::move(searchForm);
    FOwnsItem = ownsItem;
    FFilterForm.reset();
    FFilesChanged = false;
    // -1 means no known count, so RebuildList sizes the progress from folder counts instead.
    FExpectedCount = -1;
    CreateList();
    const TListerModeFacts facts = ListerModes::FactsOf(mode);
    FList->SetColumns(Translate(QString::fromLatin1(facts.ColumnSetName)), facts.ColumnIds,
                      facts.VisibleCount);
    FList->Columns()->SortKey = facts.DefaultSortKey;
    ShowForMode();
    FIds = ids;
    if (modeless) HideForModeless();
    SetMinimizeButton(modeless);
    UpdateUnitControls();
    LoadLayout();
    if (!SetSuffix()) return false;
    ShowNeededColumns();
    SetTitles();
    // Cleared again just before Open, so nothing flagged by the earlier steps is reported by
    // Execute.
    FFilesChanged = false;
    FList->Open(root, modeless, item);
    FStatusLabel->clear();
    FStatusLabel2->clear();
    FStatusLabel2->hide();
    FList->SortWithProgress = true;
    return true;
}

int TFileListerForm::Execute(TItem* item, TItem* root, int32_t mode, TAnalyzerDataGroup* group,
                             const std::vector<int32_t>& ids, bool modeless, SharedSearchForm searchForm,
                             bool ownsItem) {
    // Returns 0 when setup fails or the lister is modeless. A modal run returns -1 if files
    // changed, otherwise 0.
    if (!Setup(item, root, mode, group, ids, modeless, std::move(searchForm), ownsItem)) return 0;
    setWindowModality(modeless ? Qt::NonModal : Qt::ApplicationModal);
    // Nobody waits for a modeless lister: it goes when the user closes it.
    if (modeless) setAttribute(Qt::WA_DeleteOnClose);
    show();
    FBuildTimer->start();
    if (modeless) return 0;
    QEventLoop loop;
    FModalLoop = &loop;
    // The nested loop ends when closeEvent calls quit. If the window is already closed, the loop
    // is skipped because nothing would end it.
    if (!FClosed) loop.exec();
    FModalLoop = nullptr;
    return FFilesChanged ? -1 : 0;
}

void TFileListerForm::SetMinimizeButton(bool on) {
    setWindowFlag(Qt::WindowMinimizeButtonHint, on);
}

// Only analyzer modes get a suffix. They need a group, and exactly one id for modes up to 8 or
// exactly ten for mode 9; otherwise setup aborts. For example, mode 5 with ids {42} takes row 42's
// caption and restriction title index 3, giving " (title: caption)". Higher modes use index 0 and
// a fixed caption.
bool TFileListerForm::SetSuffix() {
    FSuffix.clear();
    const int32_t mode = FMode;
    if (!ListerModes::IsAnalyzer(mode)) return true;
    if (!FAnalyzerGroup || (mode <= 8 && FIds.size() != 1) || (mode == 9 && FIds.size() != 10)) return false;
    TListerWalkRules rules;
    rules.Mode = mode;
    rules.Group = FAnalyzerGroup;
    rules.Ids = FIds;
    // The expected count comes from the same walk rules the build uses, and is 0 when there is no
    // item.
    FExpectedCount = FItem ? ListerExpectedCount(rules, FItem) : 0;
    QString caption;
    if (mode <= 8) {
        const TAnalyzerData* row = FAnalyzerGroup->FindRow(FIds.front());
        caption = row ? row->GetCaption() : QString();
    } else {
        caption =
            Translate(mode == 9 ? QStringLiteral("All others") : QStringLiteral("All in custom report"));
    }
    FSuffix = QStringLiteral(" (") + FAnalyzerGroup->GetRestrictionTitle(mode <= 8 ? mode - 2 : 0) +
              QStringLiteral(": ") + caption + QStringLiteral(")");
    return true;
}

// The " **  " marker flags a folder that is incomplete but already has some data.
void TFileListerForm::SetTitles() {
    const auto* folder = dynamic_cast<const TFolderItem*>(FItem);
    const bool partial = folder && !folder->IsComplete() && folder->HasData();
    FTitle = (FItem ? FItem->GetFullPath() : QString()) + (partial ? QStringLiteral(" **  ") : QString()) +
             FSuffix;
    // The search tag is added only when a search form came with a mode that is not itself a search
    // mode.
    if (FSearchForm && !ListerModes::IsSearchMode(FMode))
        FTitle += QLatin1Char(' ') + Translate(QStringLiteral("(Search Results)"));
    setWindowTitle(ListerModes::CaptionPrefix(FMode) + QStringLiteral(" - ") + FTitle);
}

// Building the rows.

void TFileListerForm::RebuildList() {
    FBuildTimer->stop();
    if (!FList || FClosed) return;
    FBuilding = true;
    auto* folder = dynamic_cast<TFolderItem*>(FItem);
    if (FExpectedCount != -1)
        FProgressMax = FExpectedCount;
    else if (!folder)
        FProgressMax = 0;
    else
        FProgressMax = ListerModes::IsFolderMode(FMode) ? folder->GetFolderCount() : folder->GetFileCount();
    if (FMode == ListerMode::Top100) FProgressMax = std::min<int64_t>(FProgressMax, 100);
    FListedSize = 0;
    FListedSizeStale = false;
    FCancelled = false;
    const QString wait = Translate(QStringLiteral("Please wait..."));
    const QString generating = Translate(QStringLiteral("Generating list..."));
    Dialogs.Progress(this, {generating, generating, wait}, [&](IProgressWindow&) {
        if (ProgressManager) ProgressManager->SetMax(FProgressMax);
        BuildList();
        // The cancel state is read inside the progress run, while ProgressManager still reflects
        // it.
        FCancelled = ProgressManager && ProgressManager->IsCancelled();
    });
    FBuilding = false;
    FList->UpdateSelectionStatus();
    UpdateLevelPanel();
    if (OnBuilt) OnBuilt(*this);
    ReportEmptyOrCancelled();
}

// Only duplicates and zero-size modes report. A cancel takes precedence over an empty result, and
// either message closes the form. Other modes just show an empty list.
void TFileListerForm::ReportEmptyOrCancelled() {
    const bool duplicates = ListerModes::IsDuplicates(FMode);
    if (!duplicates && FMode != ListerMode::SizeZero) return;
    const QString caption =
        Translate(duplicates ? QStringLiteral("Duplicates results") : QStringLiteral("Results"));
    QString text;
    if (FCancelled)
        text = Translate(QStringLiteral("Operation Cancelled."));
    else if (FList->RowCount() == 0)
        text =
            Translate(duplicates ? QStringLiteral("No duplicates found!") : QStringLiteral("No data found!"));
    if (text.isEmpty()) return;
    Dialogs.Ask(text, caption, MsgKind::Information, MsgButton::OK);
    close();
}

// Menus and toolbar stay disabled while building. Rows are gathered first and then added in one
// batch between BeginUpdate and EndUpdate. A non-folder item produces no rows.
void TFileListerForm::BuildList() {
    menuBar()->setEnabled(false);
    FToolBar->setEnabled(false);
    FList->BeginUpdate();
    FList->Clear();
    std::vector<TItem*> rows;
    const auto add = [&](TItem* item) {
        rows.push_back(item);
        // The total size uses a saturating add, so a very large sum clamps instead of overflowing.
        AddSaturated(FListedSize, item->GetSize());
        StepProgress();
    };
    const std::function<bool(TItem*)> ownFilter = FilterOf(FFilterForm.get());
    auto* folder = dynamic_cast<TFolderItem*>(FItem);
    const QString wait = Translate(QStringLiteral("Please wait..."));
    try {
        if (!folder) {
        } else if (FMode == ListerMode::Top100) {
            TTop100List top(false);
            top.AddTree(folder);
            // The filter is applied after the top entries are chosen, so a filter can leave fewer
            // than 100 rows.
            for (int i = 0; i < top.Count(); ++i)
                if (!ownFilter || ownFilter(top.Item(i))) add(top.Item(i));
        } else if (ListerModes::IsDuplicates(FMode)) {
            TDuplicatesList duplicates(ListerModes::Criteria(FMode), false);
            FList->SetDuplicatesMode();
            // Here the filter acts before duplicates are searched, unlike the Top100 path.
            if (ownFilter) duplicates.SetFilter(ownFilter);
            const QString finding = Translate(QStringLiteral("Finding duplicates..."));
            if (ProgressManager) ProgressManager->SetTexts(finding, finding, wait);
            duplicates.AddTree(folder);
            duplicates.Find();
            // The earlier maximum was a file-based estimate. It is replaced by the real duplicate
            // count once Find is done.
            FProgressMax = duplicates.Count();
            if (ProgressManager) {
                ProgressManager->SetMax(FProgressMax);
                ProgressManager->SetTexts(finding, Translate(QStringLiteral("Generating list...")), wait);
            }
            rows.reserve(duplicates.Items().size());
            for (TItem* item : duplicates.Items())
                add(item);
        } else {
            TListerWalkRules rules;
            rules.Mode = FMode;
            rules.LevelLimit = FLevelLimit;
            rules.Group = FAnalyzerGroup;
            rules.Ids = FIds;
            // Both the search form's filter and this form's own filter go to the walk. Either may
            // be empty.
            rules.SearchFilter = FilterOf(FSearchForm.get());
            rules.OwnFilter = ownFilter;
            QElapsedTimer sincePump;
            sincePump.start();
            const TListerWalkSinks sinks{add, StepProgress, [&sincePump] {
                                             // Events at most every 25 ms: a cancel is seen, painting goes
                                             // on.
                                             if (sincePump.elapsed() >= 25) {
                                                 QCoreApplication::processEvents();
                                                 sincePump.restart();
                                             }
                                             return ProgressManager && ProgressManager->IsCancelled();
                                         }};
            // The third sink pumps events and returns true once the user has cancelled, which
            // stops the walk.
            CollectListerItems(folder, rules, sinks);
        }
        const QString sorting = Translate(QStringLiteral("Sorting data..."));
        if (ProgressManager) ProgressManager->SetTexts(sorting, sorting, wait);
        // All rows are sorted once, after the whole batch is in.
        FList->AddItems(rows);
        FList->Resort();
    } catch (const std::exception&) {
        // The rows found so far stay; nothing escapes into the event loop.
    }
    FList->EndUpdate();
    FToolBar->setEnabled(true);
    menuBar()->setEnabled(true);
    if (ListerModes::IsFolderMode(FMode)) {
        // Folder modes hide the Open action as well as disabling it.
        Action(ListerActionId::Open)->setEnabled(false);
        Action(ListerActionId::Open)->setVisible(false);
    }
    if (ProgressManager) ProgressManager->SetGauge100();
}

void TFileListerForm::SortFinished() {
    if (!ListerModes::IsDuplicates(FMode)) return;
    // In duplicates mode the group numbers are renumbered after each sort so they follow the new
    // row order.
    FList->Model()->RenumberDuplicateGroups();
    FList->Model()->RepaintAll();
}

// Layout.

void TFileListerForm::LoadLayout() {
    TListerLayout layout;
    layout.Toolbar = Action(ListerActionId::Toolbar)->isChecked();
    layout.ShowButtonLabel = Action(ListerActionId::Button)->isChecked();
    layout.Width = width();
    layout.Height = height();
    const QScreen* screen = this->screen();
    layout.Load(FMode, FModeless, screen ? screen->availableGeometry() : QRect());
    if (!layout.Columns.empty()) FList->Columns()->LoadFromArray(layout.Columns);
    Action(ListerActionId::Toolbar)->setChecked(layout.Toolbar);
    FToolBar->setVisible(layout.Toolbar);
    Action(ListerActionId::Button)->setChecked(layout.ShowButtonLabel);
    // Applies the loaded label setting to the toolbar buttons.
    ToggleButtonLabels();
    resize(layout.Width, layout.Height);
}

// The window is first grown so each side is at least MinSize, so the saved size is never below
// that minimum.
void TFileListerForm::SaveLayout() {
    FList->StoreColumns();
    TListerLayout layout;
    layout.Columns = FList->Columns()->SaveToArray();
    layout.Toolbar = Action(ListerActionId::Toolbar)->isChecked();
    layout.ShowButtonLabel = Action(ListerActionId::Button)->isChecked();
    if (width() < TListerLayout::MinSize || height() < TListerLayout::MinSize)
        resize(std::max(width(), TListerLayout::MinSize), std::max(height(), TListerLayout::MinSize));
    layout.Width = width();
    layout.Height = height();
    layout.Save(FMode, FModeless);
}

// Each restriction kind index matches SetSuffix's mode-2 mapping (mode 2 shows kind 0, mode 3 kind
// 1, mode 4 kind 2). Mode 8 shows all three kinds. Negative column ids are skipped.
void TFileListerForm::ShowNeededColumns() {
    TColumnGroup& columns = *FList->Columns();
    const auto restriction = [&](int kindIndex) {
        const int32_t id = FAnalyzerGroup ? FAnalyzerGroup->GetRestrictionColumn(kindIndex) : -1;
        if (id >= 0) columns.ShowColumn(id);
    };
    const int32_t mode = FMode;
    if (mode == 2 || mode == 5 || mode == 6 || mode == 8 || mode == 9 || mode == 10) restriction(0);
    if (mode == 3 || mode == 5 || mode == 7 || mode == 8) restriction(1);
    if (mode == 4 || mode == 6 || mode == 7 || mode == 8) restriction(2);
    if (mode == ListerMode::SizeZero) {
        columns.ShowColumn(0);
        columns.ShowColumn(1);
    }
    if (ListerModes::IsDuplicates(mode))
        for (const int32_t id : {0, 1, 3})
            columns.ShowColumn(id);
    // Every column the search form filters on is made visible, so the filtered values can be seen.
    if (FSearchForm)
        for (int i = 0; i < FSearchForm->FilteredColumnCount(); ++i)
            if (const int32_t id = FSearchForm->FilteredColumn(i); id >= 0) columns.ShowColumn(id);
}

// Closing.

void TFileListerForm::closeEvent(QCloseEvent* event) {
    if (FBuilding) {
        event->ignore();
        return;
    }
    if (FList && !FClosed) {
        SaveLayout();
        WriteListerRowsIfAsked(FMode, FList->GetAllItems(), FList->Model()->ShownGroups());
        // The list hands what it put on the clipboard over to the main window, if still there.
        FList->close();
    }
    FClosed = true;
    QMainWindow::closeEvent(event);
    if (FModalLoop) FModalLoop->quit();
}

} // namespace qm
