// The main window's tool commands: the listers, the searches, duplicates, checksums, the file
// manager and the terminal, and the help. Each works on the target of the selection, opens its
// window through ToolWindows, and afterwards shows the target again.
#include "core/items/FolderItem.h"
#include "core/items/Item.h"
#include "core/language/KZRWLang.h"
#include "core/settings/Edition.h"
#include "core/topitems/TopItem.h"
#include "core/ui/HelpAsk.h"
#include "core/ui/HelpTopic.h"
#include "engine/columns/ChecksumColumns.h"
#include "gui/list/ItemFileSteps.h"
#include "gui/list/ListTreeView.h"
#include "gui/list/ListViewForm.h"
#include "gui/main/MainForm.h"
#include "gui/search/SearchForm.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"

namespace qm {

bool TMainForm::RunToolCommand(MainActionId id) {
    switch (id) {
    case MainActionId::FileLister:
        ListerCommand(ListerMode::Files);
        break;
    case MainActionId::FolderLister:
        FolderListerCommand();
        break;
    case MainActionId::Top100:
        ListerCommand(ListerMode::Top100);
        break;
    case MainActionId::SizeAtZero:
        ListerCommand(ListerMode::SizeZero);
        break;
    case MainActionId::SearchFile:
        SearchCommand(TSearchForm::ModeFiles, ListerMode::SearchFiles);
        break;
    case MainActionId::SearchFolder:
        SearchCommand(TSearchForm::ModeFolders, ListerMode::SearchFolders);
        break;
    case MainActionId::Analyzer:
        AnalyzerCommand();
        break;
    case MainActionId::SearchAnalyzer:
        SearchAnalyzerCommand();
        break;
    case MainActionId::Duplicates:
        DuplicatesCommand();
        break;
    case MainActionId::Calculate:
        CalculateCommand();
        break;
    case MainActionId::Export:
        ExportCommand();
        break;
    case MainActionId::Print:
        PrintCommand();
        break;
    case MainActionId::Compress:
        CompressCommand();
        break;
    case MainActionId::Compare:
        ToolWindows.CompareFiles.Run(this);
        break;
    case MainActionId::OpenInWindows:
        FileManagerCommand();
        break;
    case MainActionId::Prompt:
        TerminalCommand();
        break;
    case MainActionId::Options:
        OptionsCommand();
        break;
    case MainActionId::Contents:
    case MainActionId::OnlineHelp:
        HelpCommand(QString());
        break;
    case MainActionId::CommandHelp: // qmreport is the console program that scans here
    case MainActionId::ReportHelp:
        HelpCommand(QStringLiteral("QMReport.chm"));
        break;
    default:
        return false;
    }
    return true;
}

// The selection the tool commands act on, taken after a popup menu's node was selected again.
TItem* TMainForm::TakeToolTarget() {
    ReselectContextNode();
    return GetTargetItem();
}

// The window's RunCommand holds a modal step across every command, so nothing frees the
// target or the rows while the lister runs. The viewer's listers are modeless: the command
// returns at once, and since the viewer changes no data, the tree and the list need nothing
// afterwards.
int TMainForm::RunListerOn(TItem* target, int32_t mode, const SharedSearchForm& searchForm) {
    return ToolWindows.RunLister(this, ListerHost(),
                                 TListerRun{target, RootItem, mode, searchForm, IsViewerEdition()});
}

TListerHost TMainForm::ListerHost() {
    TListerHost host;
    host.RefreshView = [this] { RefreshView(); };
    host.Clipboard = &ClipboardSource;
    host.ModalSteps = &FModalSteps;
    host.FileOperations = FFileOps;
    return host;
}

// After a tool: the list follows what may have changed and the target's row is selected.
void TMainForm::ShowToolTarget(TItem* target) {
    RefreshView();
    FListWindow->SelectItem(target);
}

// The listers that only change something when the user deletes or moves files from them.
void TMainForm::ListerCommand(int32_t mode) {
    TItem* target = TakeToolTarget();
    if (!target) return;
    const int result = RunListerOn(target, mode);
    if (IsViewerEdition()) return;
    const bool changesOnly = mode == ListerMode::Top100 || mode == ListerMode::SizeZero;
    if (!changesOnly || result == -1) ShowToolTarget(target);
}

// The lister may have deleted folders: the selected node's children are built again, the
// node open or closed as it was.
void TMainForm::FolderListerCommand() {
    TItem* target = TakeToolTarget();
    if (!target) return;
    RunListerOn(target, ListerMode::Folders);
    if (IsViewerEdition()) return;
    const QModelIndex node = SelectedNode();
    const bool expanded = FTreeView->isExpanded(node);
    RebuildNode(node); // refreshes the view
    FTreeView->setExpanded(node, expanded);
    FListWindow->SelectItem(target);
}

// A modeless window keeps using the search dialog it was handed, so the viewer's dialog stays
// with the main window rather than going when the command ends.
SharedSearchForm TMainForm::AskToolSearch(TItem* target, int32_t dialogMode) {
    SharedSearchForm dialog = TSearchForm::CreateShared(this);
    if (ToolWindows.AskSearch(*dialog, target, dialogMode, target->GetFullPath())) return dialog;
    return nullptr;
}

void TMainForm::SearchCommand(int32_t dialogMode, int32_t listerMode) {
    TItem* target = TakeToolTarget();
    if (!target) return;
    const SharedSearchForm dialog = AskToolSearch(target, dialogMode);
    if (!dialog) return;
    RunListerOn(target, listerMode, dialog);
    if (!IsViewerEdition()) ShowToolTarget(target);
}

int TMainForm::RunAnalyzerOn(TItem* target, const SharedSearchForm& searchForm) {
    return ToolWindows.RunAnalyzer(this, ListerHost(), target, RootItem, searchForm);
}

void TMainForm::AnalyzerCommand() {
    TItem* target = TakeToolTarget();
    if (!target) return;
    RunAnalyzerOn(target, nullptr);
    if (!IsViewerEdition()) ShowToolTarget(target);
}

// Only the files the search accepts are counted.
void TMainForm::SearchAnalyzerCommand() {
    TItem* target = TakeToolTarget();
    if (!target) return;
    const SharedSearchForm dialog = AskToolSearch(target, TSearchForm::ModeAnalyze);
    if (!dialog) return;
    RunAnalyzerOn(target, dialog);
    if (!IsViewerEdition()) ShowToolTarget(target);
}

// The content of files inside a loaded exploration is not on this disk: it cannot be compared.
void TMainForm::DuplicatesCommand() {
    TItem* target = TakeToolTarget();
    if (!target) return;
    const int32_t criteria = ToolWindows.AskDuplicateCriteria(this, target->GetFullPath(),
                                                              IsViewerEdition() || target->IsInLoadedRoot());
    if (criteria <= 0) return;
    RunListerOn(target, ListerMode::DuplicatesBase + criteria);
    if (!IsViewerEdition()) ShowToolTarget(target);
}

// Hashing and compressing take every selected row of the focused list, files too, or else the
// node's item.
std::vector<TItem*> TMainForm::ItemsForChecksums() {
    ReselectContextNode();
    if (!TreeFocused() && ListFocused() && FListWindow->SelectedCount() > 0)
        return FListWindow->GetSelectedItems();
    if (TItem* item = SelectedNodeItem()) return {item};
    return {};
}

void TMainForm::CompressCommand() {
    const std::vector<TItem*> items = ItemsForChecksums();
    if (!items.empty()) ToolWindows.CompressItems(this, items);
}

// The columns the new checksums appear in are shown where they are hidden; the list repaints
// in any case, since rows already showing them have new values.
void TMainForm::CalculateCommand() {
    const std::vector<TItem*> items = ItemsForChecksums();
    if (items.empty()) return;
    const int32_t types = ToolWindows.CalculateChecksums(this, items);
    if (types > 0 && FListWindow->Columns()) {
        FListWindow->StoreColumns();
        if (ShowChecksumColumns(*FListWindow->Columns(), types)) FListWindow->ApplyColumns();
    }
    FListWindow->Tree()->viewport()->update();
}

// The list's rows as the user sees them, titled by the selected node: the root by its name, any
// other item by its path, marked when it is a folder explored only in part.
// The selected node's rows in the list's order and the subtitle that export and print give
// them; false without a selected node.
bool TMainForm::TakeListOutput(std::vector<TItem*>& rows, QString& subtitle) {
    ReselectContextNode();
    TItem* item = SelectedNodeItem();
    if (!item) return false;
    subtitle = item->GetFullPath();
    if (item == RootItem) {
        subtitle = item->GetName();
    } else if (const auto* folder = dynamic_cast<const TFolderItem*>(item);
               folder && !folder->IsComplete() && folder->HasData()) {
        subtitle += QStringLiteral(" **");
    }
    FListWindow->StoreColumns();
    rows = FListWindow->GetAllItems();
    return true;
}

void TMainForm::ExportCommand() {
    std::vector<TItem*> rows;
    QString subtitle;
    if (!TakeListOutput(rows, subtitle)) return;
    ToolWindows.ExportData(this, {TExportDataForm::ModeMainList,
                                  {rows.begin(), rows.end()},
                                  FListWindow->Columns(),
                                  Translate(QStringLiteral("File listing")),
                                  subtitle,
                                  false,
                                  nullptr});
}

void TMainForm::PrintCommand() {
    std::vector<TItem*> rows;
    QString subtitle;
    if (!TakeListOutput(rows, subtitle)) return;
    TPrintRequest request;
    request.Mode = 0;
    request.Rows.assign(rows.begin(), rows.end());
    request.Columns = FListWindow->Columns();
    request.Title = Translate(QStringLiteral("File listing"));
    request.Subtitle = subtitle;
    ToolWindows.PrintData(this, request);
}

// The file manager opens the selected node's folder, whatever rows the list has selected.
void TMainForm::FileManagerCommand() {
    ReselectContextNode();
    if (const TItem* item = SelectedNodeItem())
        OpenFolderOnDesktop(*FFileOps, ItemPath(item), DesktopFolderTool::FileManager);
}

void TMainForm::TerminalCommand() {
    if (const TItem* target = TakeToolTarget())
        OpenFolderOnDesktop(*FFileOps, ItemPath(target), DesktopFolderTool::Terminal);
}

// The help pages are installed separately from the program: without them the user is told
// rather than left wondering why nothing opened.
void TMainForm::HelpCommand(const QString& helpFile) {
    const bool shown = helpFile.isEmpty() ? ShowHelpTopic(QString()) : ShowHelpContents(helpFile);
    if (shown) return;
    SayHelpMissing(ExplorationAsks.Ask);
}

} // namespace qm
