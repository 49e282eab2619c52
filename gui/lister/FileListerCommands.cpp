// The lister's actions, menus, toolbar and status bar, and the commands behind them.
#include "gui/lister/FileListerForm.h"

#include "core/items/FileListFolderItem.h"
#include "core/items/FolderItem.h"
#include "core/items/SaturatingSum.h"
#include "core/language/KZRWLang.h"
#include "core/ui/MenuSeparators.h"
#include "core/ui/ShellUtilUi.h"
#include "engine/columns/ChecksumColumns.h"
#include "engine/columns/Column.h"
#include "engine/columns/ColumnGroup.h"
#include "gui/dialogs/CalculateHashForm.h"
#include "gui/dialogs/CustomLevelForm.h"
#include "gui/dialogs/DuplicatesSelectForm.h"
#include "gui/list/DisplayUnitIcon.h"
#include "gui/list/ItemListModel.h"
#include "gui/list/ListViewForm.h"
#include "gui/lister/ListerModes.h"
#include "gui/lister/ListerStatusTexts.h"
#include "gui/search/SearchForm.h"
#include "gui/tools/analyzer/AnalyzerForm.h"
#include "output/ui/CompressForm.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace qm {

namespace {

using Id = ListerActionId;

// What each command does.
std::function<void(TFileListerForm&)> HandlerOf(Id id) {
    switch (id) {
    case Id::Open:
        return &TFileListerForm::OpenRows;
    case Id::Delete:
        return [](TFileListerForm& f) {
            if (!f.IsModeless()) f.List()->Delete(true);
        };
    case Id::Rename:
        return [](TFileListerForm& f) { f.List()->Rename(); };
    case Id::Close:
        return [](TFileListerForm& f) { f.close(); };
    case Id::Cut:
        return [](TFileListerForm& f) { f.List()->CutSelected(); };
    case Id::Copy:
        return [](TFileListerForm& f) { f.List()->CopySelected(); };
    case Id::CopyFileName:
        return [](TFileListerForm& f) { f.List()->CopyFileName(); };
    case Id::CopyFolderName:
        return [](TFileListerForm& f) { f.List()->CopyFolderName(); };
    case Id::CopyCompletePath:
        return [](TFileListerForm& f) { f.List()->CopyCompletePath(); };
    case Id::SelectAll:
        return [](TFileListerForm& f) { f.List()->SelectAll(); };
    case Id::ModifySearch:
        return &TFileListerForm::ModifySearch;
    case Id::Search:
        return &TFileListerForm::SearchRows;
    case Id::Filter:
        return &TFileListerForm::FilterRows;
    case Id::Customize:
        return [](TFileListerForm& f) { f.List()->CustomizeColumns(); };
    case Id::Windows:
        return [](TFileListerForm& f) { f.List()->OpenInExplorer(); };
    case Id::OpenLister:
        return &TFileListerForm::OpenInLister;
    case Id::Toolbar:
        return &TFileListerForm::ToggleToolbar;
    case Id::Button:
        return &TFileListerForm::ToggleButtonLabels;
    case Id::LevelCustom:
        return &TFileListerForm::CustomLevel;
    case Id::Calculate:
        return &TFileListerForm::CalculateHash;
    case Id::Compress:
        return &TFileListerForm::CompressRows;
    case Id::Prompt:
        return [](TFileListerForm& f) { f.List()->OpenCommandPrompt(); };
    case Id::Duplicates:
        return &TFileListerForm::FindDuplicates;
    case Id::SelectDuplicates:
        return [](TFileListerForm& f) { f.List()->SelectDuplicates(); };
    case Id::Bytes:
    case Id::Kilobytes:
    case Id::Megabytes:
    case Id::Gigabytes:
        return [id](TFileListerForm& f) { f.SetUnit(ListerActionSpecOf(id).Tag); };
    case Id::Level0:
    case Id::Level1:
    case Id::Level2:
    case Id::Level3:
    case Id::Level4:
    case Id::Level5:
    case Id::LevelAll:
        return [id](TFileListerForm& f) { f.SetLevel(id); };
    case Id::Export:
        return &TFileListerForm::ExportRows;
    case Id::Analyzer:
        return &TFileListerForm::AnalyzeRows;
    case Id::Print:
        return &TFileListerForm::PrintRows;
    default:
        return {};
    }
}

} // namespace

void TFileListerForm::CreateActions() {
    auto* units = new QActionGroup(this);
    auto* levels = new QActionGroup(this);
    for (const ListerActionSpec& spec : ListerActionTable()) {
        auto* action = new QAction(Translate(QString::fromLatin1(spec.Caption)), this);
        action->setObjectName(QString::fromLatin1(spec.Name));
        if (*spec.Shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(spec.Shortcut)));
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(spec.Checkable);
        action->setEnabled(spec.Available);
        if (const auto handler = HandlerOf(spec.Id))
            connect(action, &QAction::triggered, this, [this, handler] { handler(*this); });
        FActions[static_cast<size_t>(spec.Id)] = action;
        addAction(action);
    }
    for (const Id id : ListerUnitActions())
        units->addAction(Action(id));
    for (const Id id : ListerLevelActions())
        levels->addAction(Action(id));
    Action(Id::LevelAll)->setChecked(true);
    Action(Id::Toolbar)->setChecked(true);
    Action(Id::Button)->setChecked(true);
}

namespace {

void AddEntries(QWidget* target, std::span<const ListerMenuEntry> entries, const TFileListerForm& form,
                QMenu* unitMenu) {
    for (const ListerMenuEntry& entry : entries) {
        if (entry.EntryKind == ListerMenuEntry::Separator) {
            QAction* separator = new QAction(target);
            separator->setSeparator(true);
            target->addAction(separator);
        } else if (entry.EntryKind == ListerMenuEntry::UnitSubmenu) {
            if (auto* menu = qobject_cast<QMenu*>(target)) menu->addMenu(unitMenu);
        } else {
            target->addAction(form.Action(entry.Id));
        }
    }
}

} // namespace

void TFileListerForm::CreateMenus() {
    FUnitMenu = new QMenu(Translate(QStringLiteral("&Display Unit")), this);
    FUnitMenu->setObjectName(QStringLiteral("DisplayUnit1"));
    for (const Id id : ListerUnitActions())
        FUnitMenu->addAction(Action(id));
    for (const ListerMenuSpec& spec : ListerMenus()) {
        QMenu* menu = menuBar()->addMenu(Translate(QString::fromLatin1(spec.Caption)));
        menu->setObjectName(QString::fromLatin1(spec.Name));
        AddEntries(menu, spec.Entries, *this, FUnitMenu);
        if (QLatin1String(spec.Name) == QLatin1String("Levels1")) FLevelsMenu = menu;
    }
    FPopup = new QMenu(this);
    FPopup->setObjectName(QStringLiteral("spSkinPopupMenu3"));
    AddEntries(FPopup, ListerPopup(), *this, FUnitMenu);
    FPopup->setDefaultAction(Action(Id::OpenLister));
}

void TFileListerForm::CreateToolBar() {
    FToolBar = addToolBar(QStringLiteral("ToolBar"));
    FToolBar->setObjectName(QStringLiteral("ToolBar"));
    FToolBar->setMovable(false);
    // The buttons' labels and glyphs: the desktop theme's icon, else the style's own.
    const auto labelled = [this](Id id, const char* label, const char* themeIcon,
                                 QStyle::StandardPixmap fallback) {
        QAction* action = Action(id);
        action->setIconText(Translate(QString::fromLatin1(label)));
        action->setIcon(QIcon::fromTheme(QString::fromLatin1(themeIcon), style()->standardIcon(fallback)));
    };
    labelled(Id::Print, "Print", "document-print", QStyle::SP_FileIcon);
    labelled(Id::Export, "Export", "x-office-spreadsheet", QStyle::SP_FileDialogInfoView);
    labelled(Id::Search, "Search", "edit-find", QStyle::SP_FileDialogContentsView);
    labelled(Id::Delete, "Delete", "edit-delete", QStyle::SP_TrashIcon);
    labelled(Id::Analyzer, "Analyzer", "office-chart-bar", QStyle::SP_FileDialogDetailedView);
    labelled(Id::Close, "Close", "window-close", QStyle::SP_DialogCloseButton);
    FToolBar->setIconSize(QSize(16, 16));
    for (const ListerMenuEntry& entry : ListerToolbar()) {
        if (entry.EntryKind == ListerMenuEntry::Separator) {
            FToolBar->addSeparator();
        } else if (entry.EntryKind == ListerMenuEntry::UnitSubmenu) {
            FDisplayButton = new QToolButton(FToolBar);
            FDisplayButton->setObjectName(QStringLiteral("DisplayItem"));
            FDisplayButton->setText(Translate(QStringLiteral("Display")));
            FDisplayButton->setMenu(FUnitMenu);
            FDisplayButton->setPopupMode(QToolButton::InstantPopup);
            FDisplayButton->setIcon(DisplayUnitIcon(ColumnList ? ColumnList->ListUnit : 0));
            FToolBar->addWidget(FDisplayButton);
        } else {
            FToolBar->addAction(Action(entry.Id));
        }
    }
}

void TFileListerForm::CreateStatusBar() {
    FStatusLabel = new QLabel(this);
    FStatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    FStatusLabel->setTextFormat(Qt::PlainText); // paths are data
    FStatusLabel2 = new QLabel(this);
    FStatusLabel2->setObjectName(QStringLiteral("StatusLabel2"));
    FStatusLabel2->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(FStatusLabel, 1);
    statusBar()->addPermanentWidget(FStatusLabel2);
    FStatusLabel2->hide();
}

void TFileListerForm::ShowForMode() {
    const bool folders = ListerModes::IsFolderMode(FMode);
    const bool duplicates = ListerModes::IsDuplicates(FMode);
    Action(Id::OpenLister)->setVisible(folders);
    FPopup->actions().at(1)->setVisible(folders); // the separator after it
    Action(Id::Duplicates)->setVisible(!folders);
    Action(Id::ModifySearch)->setVisible(ListerModes::IsSearchMode(FMode));
    FLevelsMenu->menuAction()->setVisible(ListerModes::HasLevels(FMode));
    Action(Id::SelectDuplicates)->setVisible(duplicates);
}

void TFileListerForm::HideForModeless() {
    for (const Id id : {Id::Open, Id::Delete, Id::Rename, Id::Cut, Id::Copy, Id::Compress, Id::Calculate})
        Action(id)->setVisible(false);
    // Separators left with nothing between them would stack up.
    for (QMenu* menu : findChildren<QMenu*>())
        HideSpareSeparators(*menu);
}

// Commands.

void TFileListerForm::SetLevel(ListerActionId level) {
    ApplyLevel(level, ListerActionSpecOf(level).Tag);
}

void TFileListerForm::CustomLevel() {
    TCustomLevelForm form(this);
    if (FLevelAction == Id::LevelCustom) form.SetLevel(FLevelLimit);
    if (Dialogs.Level(form))
        ApplyLevel(Id::LevelCustom, form.GetLevel());
    else
        Action(FLevelAction)->setChecked(true); // the menu keeps showing the level in force
}

void TFileListerForm::ApplyLevel(ListerActionId action, int32_t limit) {
    Action(action)->setChecked(true);
    FLevelAction = action;
    FLevelLimit = limit;
    if (limit != 0) {
        FList->StoreColumns();
        FList->Columns()->ShowColumn(35);
        FList->ApplyColumns();
    }
    RebuildList();
}

void TFileListerForm::OpenRows() {
    if (ListerModes::IsFolderMode(FMode)) {
        OpenInLister();
        return;
    }
    if (FModeless || !Action(Id::Open)->isEnabled()) return;
    TItem* first = FList->FirstSelectedItem();
    if (!first) return;
    if (first->IsFolder())
        RunNested(first, ListerMode::Files, nullptr, false);
    else
        FList->OpenItem(first);
}

void TFileListerForm::OpenInLister() {
    TItem* first = FList->FirstSelectedItem();
    if (first && first->IsFolder()) RunNested(first, ListerMode::Files, nullptr, false);
}

// The title names the kind of listing; the subtitle is the listed folder, marked as the
// caption marks it.
// The titles and rows that export and print give the listed rows.
TFileListerForm::ListOutput TFileListerForm::TakeListOutput() {
    FList->StoreColumns();
    ListOutput output;
    const auto* folder = dynamic_cast<const TFolderItem*>(FItem);
    output.Subtitle = FItem ? FItem->GetFullPath() : QString();
    if (folder && !folder->IsComplete() && folder->HasData()) output.Subtitle += QStringLiteral(" **");
    if (FSearchForm && !ListerModes::IsSearchMode(FMode))
        output.Subtitle += QLatin1Char(' ') + Translate(QStringLiteral("(Search Results)"));
    output.Title = ListerModes::ReportPrefix(FMode) + FSuffix + u' ' + Translate(QStringLiteral("listing"));
    const std::vector<TItem*> rows = FList->GetAllItems();
    output.Rows.assign(rows.begin(), rows.end());
    return output;
}

void TFileListerForm::ExportRows() {
    ListOutput output = TakeListOutput();
    const TDupGroupsInUse groups(FList->Model()->ShownGroups());
    Dialogs.Export(this, {TExportDataForm::ModeLister, std::move(output.Rows), FList->Columns(), output.Title,
                          output.Subtitle, false, FItem});
}

void TFileListerForm::PrintRows() {
    ListOutput output = TakeListOutput();
    repaint();
    TPrintRequest request;
    request.Mode = TExportDataForm::ModeLister;
    request.Rows = std::move(output.Rows);
    request.Columns = FList->Columns();
    request.Title = output.Title;
    request.Subtitle = output.Subtitle;
    // Duplicate groups are banded on paper as on the screen.
    request.DuplicatesMode = ListerModes::IsDuplicates(FMode);
    request.ColumnContext = FItem;
    const TDupGroupsInUse groups(FList->Model()->ShownGroups());
    Dialogs.Print(this, request);
}

TItem* TFileListerForm::RowsAsFolder(bool searchMarker) const {
    const QString name =
        FTitle +
        (searchMarker ? QLatin1Char(' ') + Translate(QStringLiteral("(Search Results)")) : QString());
    return TItem::Create<TFileListFolderItem>(name, FList->GetAllItems());
}

void TFileListerForm::RunNested(TItem* item, int32_t mode, const SharedSearchForm& searchForm,
                                bool virtualFolder) {
    // Nested listers belong to the main window, as this one does.
    auto* nested = new TFileListerForm(parentWidget());
    nested->SetHost(FHost);
    nested->Dialogs = Dialogs;
    nested->OnBuilt = OnBuilt;
    const bool owned = virtualFolder && FModeless;
    const int result = nested->Execute(item, FRoot, mode, nullptr, {}, FModeless, searchForm, owned);
    if (FModeless) return;
    delete nested;
    if (virtualFolder) FreeItem(item);
    if (result == -1) FFilesChanged = true;
}

// The folder lister analyses the selected folder; the other modes their rows, as a virtual
// folder named after the listing.
void TFileListerForm::AnalyzeRows() {
    TItem* item = nullptr;
    bool virtualFolder = false;
    if (ListerModes::IsFolderMode(FMode)) {
        item = FList->FirstSelectedItem();
        if (!item || !item->IsFolder()) return;
    } else {
        item = RowsAsFolder(FMode == ListerMode::SearchFiles);
        virtualFolder = true;
    }
    // Owned by the main window, as this lister is.
    QPointer<TAnalyzerForm> analyzer = new TAnalyzerForm(parentWidget());
    analyzer->SetHost(FHost);
    const bool owned = virtualFolder && FModeless;
    analyzer->Execute(item, FRoot, FModeless, nullptr, owned);
    if (FModeless) return; // deleted when closed
    delete analyzer.data();
    if (virtualFolder) FreeItem(item);
    RebuildList();
}

// The dialog belongs to the results and to what they open, not to this lister: a modeless
// results window outlives it.
void TFileListerForm::SearchRows() {
    const SharedSearchForm form = TSearchForm::CreateShared(parentWidget());
    TShellUtilUi::CenterForm(form.get(), this);
    form->SetupMode(FItem, TSearchForm::ModeFiles, windowTitle());
    if (!Dialogs.Search(*form)) return;
    TItem* rows = RowsAsFolder(ListerModes::IsSearchMode(FMode));
    RunNested(rows, ListerMode::SearchFiles, form, true);
    if (!FModeless) RebuildList();
}

void TFileListerForm::ModifySearch() {
    if (!FSearchForm || !Dialogs.Search(*FSearchForm)) return;
    RebuildList();
}

void TFileListerForm::FilterRows() {
    if (!FFilterForm) {
        FFilterForm = std::make_unique<TSearchForm>(this);
        TShellUtilUi::CenterForm(FFilterForm.get(), this);
        FFilterForm->SetupMode(FItem, TSearchForm::ModeFilter, windowTitle());
    }
    if (!Dialogs.Search(*FFilterForm)) FFilterForm.reset();
    RebuildList();
}

void TFileListerForm::FindDuplicates() {
    TDuplicatesSelectForm form(parentWidget());
    const bool hideContent = FModeless || (FItem && FItem->IsInLoadedRoot());
    if (Dialogs.Duplicates(form, windowTitle(), hideContent) != QDialog::Accepted || form.Criteria() <= 0)
        return;
    TItem* rows = RowsAsFolder(ListerModes::IsSearchMode(FMode));
    RunNested(rows, ListerMode::DuplicatesBase + form.Criteria(), nullptr, true);
    if (!FModeless) RebuildList();
}

void TFileListerForm::CalculateHash() {
    const std::vector<TItem*> selected = FList->GetSelectedItems();
    if (selected.empty()) return;
    TCalculateHashForm form(this);
    if (Dialogs.Hash(form, selected) != 1) return;
    FList->StoreColumns();
    if (ShowChecksumColumns(*FList->Columns(), form.SelectedTypes())) FList->ApplyColumns();
    FList->Model()->RepaintAll();
}

void TFileListerForm::CompressRows() {
    const std::vector<TItem*> selected = FList->GetSelectedItems();
    if (selected.empty()) return;
    TCompressForm form(this);
    TShellUtilUi::CenterForm(&form, this);
    Dialogs.Compress(form, selected);
}

void TFileListerForm::SetUnit(int32_t unit) {
    if (ColumnList) ColumnList->ListUnit = unit;
    UpdateUnitControls();
    FList->Model()->RepaintAll();
}

void TFileListerForm::UpdateUnitControls() {
    if (!ColumnList || ColumnList->ListUnit == FShownUnit) return;
    const int32_t unit = ColumnList->ListUnit;
    const std::span<const Id> units = ListerUnitActions();
    if (unit >= 0 && unit < static_cast<int32_t>(units.size()))
        Action(units[static_cast<size_t>(unit)])->setChecked(true);
    ShowDisplayUnitIcon(unit, FDisplayButton, FUnitMenu);
    FShownUnit = unit;
}

void TFileListerForm::ToggleToolbar() {
    FToolBar->setVisible(Action(Id::Toolbar)->isChecked());
}

void TFileListerForm::ToggleButtonLabels() {
    const bool labels = Action(Id::Button)->isChecked();
    FToolBar->setToolButtonStyle(labels ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    if (FDisplayButton) FDisplayButton->setToolButtonStyle(FToolBar->toolButtonStyle());
}

// The list's hooks.

void TFileListerForm::ShowPopup(TItem*, QMenu*& menu, bool& useShellMenu) {
    menu = FPopup;
    useShellMenu = !FModeless;
}

void TFileListerForm::RowDeleted(TItem* item) {
    // A saturated total no longer knows what it holds; it is summed again from the rows left.
    if (FListedSize == std::numeric_limits<int64_t>::max())
        FListedSizeStale = true;
    else
        FListedSize -= item->GetSize();
    if (FHost.RefreshView) FHost.RefreshView();
}

void TFileListerForm::AfterDelete() {
    FFilesChanged = true;
    if (ListerModes::IsDuplicates(FMode)) RebuildList();
}

void TFileListerForm::UpdateStatus() {
    if (FBuilding || !FList) return;
    EnableForSelection();
    TListerTotals totals;
    totals.Folders = ListerModes::IsFolderMode(FMode);
    totals.Cancelled = FCancelled;
    totals.RowCount = FList->RowCount();
    if (FListedSizeStale) {
        FListedSize = 0;
        for (const TItem* row : FList->Model()->Items())
            if (row) AddSaturated(FListedSize, row->GetSize());
        FListedSizeStale = false;
    }
    totals.ListedSize = FListedSize;
    if (FList->HasSelection() && FList->FirstSelectedItem()) {
        totals.SelectedCount = FList->SelectedItemCount();
        totals.SelectedSize = FList->SelectedSize();
        if (totals.SelectedCount == 1) totals.FirstSelectedPath = FList->FirstSelectedItem()->GetFullPath();
    }
    FStatusLabel->setText(ListerTotalsText(totals));
}

void TFileListerForm::EnableForSelection() {
    const bool folders = ListerModes::IsFolderMode(FMode);
    const bool selection = FList->HasSelection() && FList->FirstSelectedItem();
    const uint32_t bits = selection ? FList->Capabilities() : 0;
    const auto enable = [this](Id id, bool on) {
        if (ListerActionSpecOf(id).Available) Action(id)->setEnabled(on);
    };
    for (const Id id : {Id::CopyFileName, Id::CopyFolderName, Id::CopyCompletePath})
        enable(id, selection);
    enable(Id::SelectAll, true);
    enable(Id::Cut, bits & ListCapability::Cut);
    enable(Id::Delete, bits & ListCapability::Delete);
    enable(Id::Copy, bits & ListCapability::Copy);
    enable(Id::Compress, bits & ListCapability::CompressOrHash);
    enable(Id::Calculate, bits & ListCapability::CompressOrHash);
    enable(Id::Rename, bits & ListCapability::Rename);
    enable(Id::Open, (bits & ListCapability::Open) && !folders);
    enable(Id::Windows, bits & ListCapability::Explorer);
    enable(Id::Prompt, bits & ListCapability::Explorer);
    enable(Id::OpenLister, selection && FList->SelectedItemCount() == 1);
    if (folders) enable(Id::Analyzer, selection && FList->SelectedItemCount() == 1);
    if (ListerModes::IsDuplicates(FMode)) enable(Id::SelectDuplicates, FList->RowCount() > 0);
    if (FModeless)
        for (const Id id : {Id::Delete, Id::Open, Id::Cut, Id::Copy, Id::Rename, Id::Compress, Id::Calculate})
            enable(id, false);
}

void TFileListerForm::UpdateLevelPanel() {
    const QString text = LevelText();
    FStatusLabel2->setText(text);
    FStatusLabel2->setVisible(!text.isEmpty());
}

QString TFileListerForm::StatusText() const {
    return FStatusLabel->text();
}

QString TFileListerForm::LevelText() const {
    return ListerLevelText(FMode, FLevelLimit, FFilterForm != nullptr);
}

bool TFileListerForm::LevelPanelShown() const {
    return !FStatusLabel2->isHidden();
}

} // namespace qm
