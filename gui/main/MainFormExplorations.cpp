// The main window's explorations: manual and favourite explorations, the favourites kept in
// the settings, saving explorations to a file, loading saved scans and closing them again,
// and the command line. The window-free pieces (favourites store, manual entries, command
// line, save and load chains) do the work; this file keeps the tree nodes in step.
#include "core/items/FileListFolderItem.h"
#include "core/items/FolderItem.h"
#include "core/settings/Edition.h"
#include "core/topitems/DriveItem.h"
#include "core/topitems/FavoritesStore.h"
#include "core/topitems/ManualEntries.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/TopItem.h"
#include "core/ui/BusyCursor.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/ShellUtilUi.h"
#include "gui/dialogs/ManualScanForm.h"
#include "gui/dialogs/SaveForm.h"
#include "gui/list/ListViewForm.h"
#include "gui/lister/FileListerForm.h"
#include "core/ui/ExplorationLoad.h"
#include "gui/main/ExplorationSave.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainCommandLine.h"
#include "gui/main/MainForm.h"
#include "gui/tools/analyzer/AnalyzerForm.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"
#include "platform/LosslessText.h"

#include <QAction>
#include <QPointer>

#include <algorithm>

namespace qm {

namespace {

void SetAutoExplore(TItem* item, bool flag) {
    if (auto* favourite = dynamic_cast<TPreferredItem*>(item))
        favourite->SetAutoExplore(flag);
    else if (auto* drive = dynamic_cast<TPreferredDriveItem*>(item))
        drive->SetAutoExplore(flag);
}

// The command a tool switch of the command line runs on the new exploration.
MainActionId ToolCommand(ParamTool tool) {
    switch (tool) {
    case ParamTool::Analyzer:
        return MainActionId::Analyzer;
    case ParamTool::FileLister:
        return MainActionId::FileLister;
    case ParamTool::ExportData:
        return MainActionId::Export;
    default:
        return MainActionId::Print;
    }
}

bool Contains(const TItem* outer, const TItem* inner) {
    for (const TItem* step = inner; step; step = step->GetParent())
        if (step == outer) return true;
    return false;
}

bool AnalyzerShows(TItem* analysed, const TItem* removed) {
    if (!analysed) return false;
    if (Contains(removed, analysed) || Contains(analysed, removed)) return true;
    if (const auto* rows = dynamic_cast<const TFileListFolderItem*>(analysed))
        for (const TItem* row : rows->GetItems())
            if (Contains(removed, row)) return true;
    return false;
}

} // namespace

bool TMainForm::RunExplorationCommand(MainActionId id) {
    switch (id) {
    case MainActionId::Manual:
        NewManualExploration();
        break;
    case MainActionId::AddFav:
        AddFavorite();
        break;
    case MainActionId::AddToFav:
        ReselectContextNode();
        AddCurrentToFavorites();
        break;
    case MainActionId::Auto:
        ReselectContextNode();
        ToggleAutoExplore();
        break;
    case MainActionId::New:
        ReselectContextNode();
        NewFromPopup();
        break;
    case MainActionId::Save:
        SaveExploration(false);
        break;
    case MainActionId::Save2:
        ReselectContextNode();
        SaveExploration(true);
        break;
    case MainActionId::Load:
        OpenLoadDialog();
        break;
    case MainActionId::Close:
        ReselectContextNode();
        CloseLoadedExploration();
        break;
    default:
        return false;
    }
    UpdateActions();
    return true;
}

// A command from a popup menu acts on the node the menu was opened for.
void TMainForm::ReselectContextNode() {
    if (!ContextNode.isValid()) return;
    SelectNode(ContextNode);
    ContextNode = QPersistentModelIndex();
}

// The node of a top item (favourites, manual or loaded root) below the root node; invalid
// when the tree has none.
QModelIndex TMainForm::TopNodeOf(const TItem* topItem) const {
    const QModelIndex rootNode = FTreeModel->RootNode();
    if (!topItem || !rootNode.isValid()) return {};
    if (topItem == RootItem) return rootNode; // the viewer's loaded explorations
    QModelIndex node = FTreeModel->FindChildNode(rootNode, topItem);
    if (!node.isValid()) { // a top item made just now gets its node
        FTreeModel->RebuildChildren(rootNode);
        node = FTreeModel->FindChildNode(rootNode, topItem);
    }
    return node;
}

// ---- Manual and favourite explorations -------------------------------------------------

void TMainForm::NewManualExploration() {
    if (IsViewerEdition()) return; // explores nothing
    TManualScanForm dialog(this);
    dialog.Ask = ExplorationAsks.Ask;
    TShellUtilUi::CenterForm(&dialog, this);
    if (ExplorationAsks.PathDialog(dialog, false) == QDialog::Accepted) AddManualExploration(dialog);
}

void TMainForm::AddFavorite() {
    TManualScanForm dialog(this);
    dialog.Ask = ExplorationAsks.Ask;
    TShellUtilUi::CenterForm(&dialog, this);
    if (ExplorationAsks.PathDialog(dialog, true) == QDialog::Accepted) AddManualExploration(dialog, true);
}

TFolderItem* TMainForm::AddManualExploration(const TManualScanForm& dialog, bool favourite) {
    if (!Root() || dialog.GetPath().isEmpty()) return nullptr;
    const QByteArray path = LosslessEncode(dialog.GetPath());
    const std::string_view bytes(path.constData(), static_cast<size_t>(path.size()));
    TManualRootItem* entryRoot = nullptr;
    TFolderItem* entry = nullptr;
    if (favourite) {
        TPreferredRootItem* favourites = Root()->GetOrCreateFavoritesRoot();
        entryRoot = favourites;
        entry = AddFavoriteByPath(*favourites, bytes, dialog.IsAutoExplore());
    } else {
        entryRoot = Root()->GetOrCreateManualRoot();
        // One reading of the mount table both tells a drive's root and gives its drive.
        const auto volume = DriveOfRootPath(bytes);
        if (volume)
            entry = TLocalDriveItem::Add<TManualDriveItem>(entryRoot, *volume);
        else
            entry = TManualItem::Add(entryRoot, bytes);
    }
    entry->Explore();
    if (!entry->IsComplete()) { // cancelled: nothing of it stays
        TItem* const cancelled[] = {entry};
        qm::RemoveManualEntries(cancelled);
        return nullptr;
    }
    // A new manual exploration exists only in this window until it is saved; favourites are
    // explored again from the stored list.
    if (!favourite) {
        entryRoot->SetComplete(true);
        Unsaved = true;
    }
    Root()->RecomputeFromTop();
    ShowNewEntry(entryRoot, entry);
    return entry;
}

// Adds the node of an entry just appended to a top item, opens both and selects the entry.
void TMainForm::ShowNewEntry(TFolderItem* entryRoot, TFolderItem* entry) {
    FTreeView->expand(FTreeModel->RootNode());
    const QPersistentModelIndex rootNode = TopNodeOf(entryRoot);
    if (!rootNode.isValid()) return;
    const QModelIndex node = FTreeModel->AddChildNode(rootNode, entry);
    FTreeModel->UpdateNodeImages(node);
    FTreeView->expand(rootNode);
    FTreeView->expand(node);
    SelectNode(node);
    RefreshView();
}

// The target's folder joins the favourites, unexplored and without auto-explore.
void TMainForm::AddCurrentToFavorites() {
    TItem* target = GetTargetItem();
    if (!Root() || !target || !target->IsFolder()) return;
    const std::string path = target->GetFullPathUTF8();
    if (!IsFavoritePath(path)) return;
    TPreferredRootItem* favourites = Root()->GetOrCreateFavoritesRoot();
    TFolderItem* entry = AddFavoriteByPath(*favourites, path, false);
    Root()->RecomputeFromTop();
    ShowNewEntry(favourites, entry);
}

void TMainForm::ToggleAutoExplore() {
    TItem* target = GetTargetItem();
    bool flag = false;
    if (!IsFavoriteEntry(target, &flag)) return;
    SetAutoExplore(target, !flag);
    FActions->Get(MainActionId::Auto)->setChecked(!flag);
    // The selected node when it holds the favourite, else its child row that does.
    FTreeModel->UpdateNodeImages(FTreeModel->FindChildNode(SelectedNode(), target));
}

// "New" of the popup menus: what is new depends on the root it was asked on.
void TMainForm::NewFromPopup() {
    const TItem* target = GetTargetItem();
    if (!target) return;
    if (dynamic_cast<const TLoadedRootItem*>(target))
        OpenLoadDialog();
    else if (dynamic_cast<const TPreferredRootItem*>(target))
        AddFavorite();
    else
        NewManualExploration();
}

void TMainForm::RemoveEntryItems(const std::vector<TItem*>& entries) {
    const bool favourites =
        std::any_of(entries.begin(), entries.end(), [](const TItem* item) { return IsFavoriteEntry(item); });
    if (!entries.empty()) RemoveManualEntries(entries, favourites);
}

// Takes the entries out of the tree and frees them; the folders on disk stay as they are.
void TMainForm::RemoveManualEntries(const std::vector<TItem*>& items, bool favourites) {
    if (!Root()) return;
    TManualRootItem* entryRoot = favourites ? Root()->GetFavoritesRoot() : Root()->GetManualRoot();
    const QPersistentModelIndex rootNode = TopNodeOf(entryRoot);
    if (!rootNode.isValid()) return;
    BusyCursor busy;
    // The root's node is selected first, so that no row being removed becomes the current one.
    SelectNode(rootNode);
    FListWindow->Clear();
    qm::RemoveManualEntries(items); // the nodes and rows leave on the item-free notice
    FTreeView->expand(rootNode);
    SelectNode(rootNode);
    if (favourites) UpdateFavoritesComplete();
    RefreshView();
}

void TMainForm::UpdateFavoritesComplete() {
    if (TPreferredRootItem* favourites = Root() ? Root()->GetFavoritesRoot() : nullptr)
        qm::UpdateFavoritesComplete(*favourites);
}

// ---- Favourites in the settings ---------------------------------------------------------

void TMainForm::LoadFavorites() {
    TPreferredRootItem* favourites = Root() ? Root()->GetFavoritesRoot() : nullptr;
    if (!favourites) return;
    qm::LoadFavorites(*favourites);
    FFavoritesLoaded = true;
    const bool explore = CountAutoExploreFavorites(*favourites) > 0 && !HasExploreOrLoadParam(CommandLine);
    if (explore) favourites->Explore(); // one scan window for all of them
    if (favourites->GetChildCount() == 0) return;
    FTreeView->expand(FTreeModel->RootNode());
    const QModelIndex node = TopNodeOf(favourites);
    FTreeModel->RebuildChildren(node);
    if (explore) FTreeView->expand(node);
}

void TMainForm::SaveFavorites() {
    TPreferredRootItem* favourites = Root() ? Root()->GetFavoritesRoot() : nullptr;
    // A start-up that never read them must not write an empty list over the stored one.
    if (favourites && FFavoritesLoaded) qm::SaveFavorites(*favourites);
}

// ---- Saving ----------------------------------------------------------------------------

// The close question's Yes: closes only when the file was written.
bool TMainForm::SaveExploration() {
    return SaveExploration(false) == TSaveForm::ResultSave && FLastSaveWrote;
}

int TMainForm::SaveExploration(bool selectedFirst) {
    const ModalStepDepth::Guard step(&FModalSteps);
    FLastSaveWrote = false;
    if (!RootItem) return TSaveForm::ResultCancel;
    TExplorationSave save(RootItem, this);
    save.Ask = ExplorationAsks.Ask;
    save.RunProgress = ExplorationAsks.RunProgress;
    save.AskFileName = ExplorationAsks.SaveFileName;
    save.ChooseWhat = ExplorationAsks.ChooseWhatToSave;
    const int result = save.SaveExploration(selectedFirst, ItemsToSave());
    const TSaveOutcome outcome = save.LastOutcome();
    FLastSaveWrote = outcome == TSaveOutcome::SavedAll || outcome == TSaveOutcome::SavedPart;
    if (outcome == TSaveOutcome::SavedAll) Unsaved = false;
    return result;
}

// The selection a save may be limited to: the list's rows when it has the focus and they
// are all folders, else the selected node's item.
std::vector<TItem*> TMainForm::ItemsToSave() const {
    if (ListFocused() && FListWindow->SelectedCount() > 0) {
        std::vector<TItem*> rows = FListWindow->GetSelectedItems(true);
        if (std::all_of(rows.begin(), rows.end(), [](const TItem* item) { return item && item->IsFolder(); }))
            return rows;
    }
    if (TItem* item = SelectedNodeItem()) return {item};
    return {};
}

// ---- Loading and closing ---------------------------------------------------------------

void TMainForm::OpenLoadDialog() {
    const QStringList files = ExplorationAsks.LoadFileNames(this);
    if (!files.isEmpty()) LoadExplorationFiles(files);
}

// Each file that loads gets its node at once; each that does not is named in a message.
void TMainForm::LoadExplorationFiles(const QStringList& files) {
    if (!RootItem) return;
    const QPersistentModelIndex loadedNode = TopNodeOf(RootItem->LoadedExplorations(true));
    FListWindow->Clear();
    FTreeView->setUpdatesEnabled(false);
    TExplorationLoad load(RootItem, this);
    load.Ask = ExplorationAsks.Ask;
    load.RunProgress = ExplorationAsks.RunProgress;
    load.OnFileLoaded = [&](TFileRootItem* loaded) {
        if (loadedNode.isValid()) FTreeModel->AddChildNode(loadedNode, loaded);
    };
    load.LoadExplorationFiles(files);
    FTreeView->setUpdatesEnabled(true);
    FTreeView->expand(loadedNode);
    SelectNode(loadedNode);
    RefreshView();
}

// The loaded files the selection means: the selected file nodes, else the file holding the
// selection, however deep.
void TMainForm::CloseLoadedExploration() {
    std::vector<TItem*> items;
    if (ListFocused() && FListWindow->SelectedCount() > 0)
        items = FListWindow->GetSelectedItems(false);
    else if (TItem* item = SelectedNodeItem())
        items.push_back(item);
    CloseLoadedFiles(LoadedFilesToClose(items));
}

void TMainForm::CloseLoadedFiles(const std::vector<TFileRootItem*>& files) {
    if (!RootItem || files.empty()) return;
    const QPersistentModelIndex loadedNode = TopNodeOf(RootItem->LoadedExplorations(false));
    if (!loadedNode.isValid()) return;
    BusyCursor busy;
    SelectNode(loadedNode); // no row of a closed file stays the current one
    FListWindow->Clear();
    qm::CloseLoadedFiles(
        RootItem, files, [this](TFileRootItem* file) { CloseToolWindowsFor(file); },
        [this, &loadedNode](TFileRootItem* file) {
            FTreeModel->RemoveNode(FTreeModel->FindChildNode(loadedNode, file));
        });
    FTreeView->expand(loadedNode);
    SelectNode(loadedNode);
    RefreshView();
}

// The analyzers and listers left open (modeless ones, also a lister closed but not yet deleted)
// that show anything of the item close with it: the folder they show lies within it or
// contains it, or their virtual folder lists its files. Modal tool windows cannot be open while
// the main window takes a command. A window may own others (an analyzer its listers), so each
// is looked at only while it still exists.
void TMainForm::CloseToolWindowsFor(TItem* item) {
    if (!item) return;
    std::vector<QPointer<QWidget>> closing;
    for (TAnalyzerForm* analyzer : findChildren<TAnalyzerForm*>())
        if (!analyzer->isModal() && AnalyzerShows(analyzer->Item(), item)) closing.emplace_back(analyzer);
    for (TFileListerForm* lister : findChildren<TFileListerForm*>())
        if (!lister->isModal() && AnalyzerShows(lister->Item(), item)) closing.emplace_back(lister);
    for (const QPointer<QWidget>& window : closing) {
        if (!window) continue;
        window->close();
        delete window.data();
    }
}

void TMainForm::CloseAllToolWindows() {
    std::vector<QPointer<QWidget>> closing;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow() && child->isVisible() && !child->isModal()) closing.emplace_back(child);
    // A closed one goes when its own close says so; a window closing one may close another.
    for (const QPointer<QWidget>& window : closing)
        if (window) window->close();
}

// ---- Command line ----------------------------------------------------------------------

// The viewer takes one saved scan to open and nothing else: any other command line, switches
// included, is ignored.
bool TMainForm::ProcessCommandLine() {
    if (IsViewerEdition()) {
        if (CommandLine.size() != 1) return false;
        LoadExplorationFiles(CommandLine);
        return true;
    }
    MainCommandLineHooks hooks;
    hooks.explorePath = [this](const QString& path) { return ExploreParamPath(path); };
    hooks.loadFiles = [this](const QStringList& files) { LoadExplorationFiles(files); };
    hooks.showError = [this](const QString& text, const QString& caption) {
        ExplorationAsks.Ask(text, caption, MsgKind::Error, MsgButton::OK);
    };
    hooks.focusTree = [this] {
        FTreeView->setFocus();
        RefreshView();
    };
    // A tool runs only when its command is enabled for the new exploration (the viewer's
    // refusals included), as if the user had chosen it.
    hooks.runTool = [this](ParamTool tool) {
        UpdateActions();
        QAction* command = FActions->Get(ToolCommand(tool));
        if (command->isEnabled()) command->trigger();
    };
    return ProcessMainCommandLine(CommandLine, hooks);
}

// The path dialog checks the path without being shown.
int TMainForm::ExploreParamPath(const QString& path) {
    TManualScanForm dialog(this);
    dialog.Ask = ExplorationAsks.Ask;
    TShellUtilUi::CenterForm(&dialog, this);
    dialog.SetPath(path);
    if (!dialog.ValidatePath()) return kExploreParamInvalidPath;
    return AddManualExploration(dialog) ? kExploreParamExplored : kExploreParamCancelled;
}

} // namespace qm
