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

using ListerId = ListerActionId;

// What each command does.
std::function<void(TFileListerForm&)> HandlerOf(ListerId id) {
    // Ids that are not listed return an empty function, and CreateActions then leaves that action
    // unconnected. The four unit ids share one lambda that reads the unit from the action table's
    // Tag, and the seven level ids pass their own id to SetLevel.
    switch (id) {
    case ListerId::Open:
        return &TFileListerForm::OpenRows;
    case ListerId::Delete:
        return [](TFileListerForm& f) {
            // A modeless lister never deletes. Otherwise the delete asks for undo, as the true
            // argument does throughout the list.
            if (!f.IsModeless()) f.List()->Delete(true);
        };
    case ListerId::Rename:
        return [](TFileListerForm& f) { f.List()->Rename(); };
    case ListerId::Close:
        return [](TFileListerForm& f) { f.close(); };
    case ListerId::Cut:
        return [](TFileListerForm& f) { f.List()->CutSelected(); };
    case ListerId::Copy:
        return [](TFileListerForm& f) { f.List()->CopySelected(); };
    case ListerId::CopyFileName:
        return [](TFileListerForm& f) { f.List()->CopyFileName(); };
    case ListerId::CopyFolderName:
        return [](TFileListerForm& f) { f.List()->CopyFolderName(); };
    case ListerId::CopyCompletePath:
        return [](TFileListerForm& f) { f.List()->CopyCompletePath(); };
    case ListerId::SelectAll:
        return [](TFileListerForm& f) { f.List()->SelectAll(); };
    case ListerId::ModifySearch:
        return &TFileListerForm::ModifySearch;
    case ListerId::Search:
        return &TFileListerForm::SearchRows;
    case ListerId::Filter:
        return &TFileListerForm::FilterRows;
    case ListerId::Customize:
        return [](TFileListerForm& f) { f.List()->CustomizeColumns(); };
    case ListerId::Windows:
        return [](TFileListerForm& f) { f.List()->OpenInExplorer(); };
    case ListerId::OpenLister:
        return &TFileListerForm::OpenInLister;
    case ListerId::Toolbar:
        return &TFileListerForm::ToggleToolbar;
    case ListerId::Button:
        return &TFileListerForm::ToggleButtonLabels;
    case ListerId::LevelCustom:
        return &TFileListerForm::CustomLevel;
    case ListerId::Calculate:
        return &TFileListerForm::CalculateHash;
    case ListerId::Compress:
        return &TFileListerForm::CompressRows;
    case ListerId::Prompt:
        return [](TFileListerForm& f) { f.List()->OpenCommandPrompt(); };
    case ListerId::Duplicates:
        return &TFileListerForm::FindDuplicates;
    case ListerId::SelectDuplicates:
        return [](TFileListerForm& f) { f.List()->SelectDuplicates(); };
    case ListerId::Bytes:
    case ListerId::Kilobytes:
    case ListerId::Megabytes:
    case ListerId::Gigabytes:
        return [id](TFileListerForm& f) { f.SetUnit(ListerActionSpecOf(id).Tag); };
    case ListerId::Level0:
    case ListerId::Level1:
    case ListerId::Level2:
    case ListerId::Level3:
    case ListerId::Level4:
    case ListerId::Level5:
    case ListerId::LevelAll:
        return [id](TFileListerForm& f) { f.SetLevel(id); };
    case ListerId::Export:
        return &TFileListerForm::ExportRows;
    case ListerId::Analyzer:
        return &TFileListerForm::AnalyzeRows;
    case ListerId::Print:
        return &TFileListerForm::PrintRows;
    default:
        return {};
    }
}

} // namespace

// Makes one QAction per row of the action table and stores it under its id. Each action is also
// added to the window itself, so its window-wide shortcut works even when the action sits in no
// visible menu. The unit and level actions go into exclusive groups, so checking one unchecks the
// rest. Everything that builds menus or the toolbar from Action(id) has to run after this.
void TFileListerForm::CreateActions() {
    auto* units = new QActionGroup(this);
    auto* levels = new QActionGroup(this);
    for (const ListerActionSpec& spec : ListerActionTable()) {
        auto* action = new QAction(Translate(QString::fromLatin1(spec.Caption)), this);
        action->setObjectName(QString::fromLatin1(spec.Name));
        // An empty shortcut string in the table means no shortcut.
        if (*spec.Shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(spec.Shortcut)));
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(spec.Checkable);
        // Actions that the table marks unavailable start disabled and stay so, since
        // EnableForSelection only touches available ones.
        action->setEnabled(spec.Available);
        if (const auto handler = HandlerOf(spec.Id))
            connect(action, &QAction::triggered, this, [this, handler] { handler(*this); });
        FActions[static_cast<size_t>(spec.Id)] = action;
        addAction(action);
    }
    for (const ListerId id : ListerUnitActions())
        units->addAction(Action(id));
    for (const ListerId id : ListerLevelActions())
        levels->addAction(Action(id));
    // The initial state: all levels, the toolbar shown, and labels beside the icons.
    Action(ListerId::LevelAll)->setChecked(true);
    Action(ListerId::Toolbar)->setChecked(true);
    Action(ListerId::Button)->setChecked(true);
}

namespace {

// Menu entries and toolbar buttons reuse the same QAction, so the checked and enabled states show
// alike everywhere. A separator entry gets a fresh separator action owned by the target. The unit
// submenu is added only when the target is a QMenu; for any other widget it is skipped.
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

// The single unit menu is shared by the menu bar, the pop-up and the toolbar's Display button. The
// Levels menu is kept by its object name so ShowForMode can hide all of it at once. The pop-up's
// default action, Open in lister, is the one shown as default.
void TFileListerForm::CreateMenus() {
    FUnitMenu = new QMenu(Translate(QStringLiteral("&Display Unit")), this);
    FUnitMenu->setObjectName(QStringLiteral("DisplayUnit1"));
    for (const ListerId id : ListerUnitActions())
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
    FPopup->setDefaultAction(Action(ListerId::OpenLister));
}

// Needs FUnitMenu, so it runs after CreateMenus. The Display button takes the icon of the current
// unit, or of unit 0 when there is no ColumnList.
void TFileListerForm::CreateToolBar() {
    FToolBar = addToolBar(QStringLiteral("ToolBar"));
    FToolBar->setObjectName(QStringLiteral("ToolBar"));
    FToolBar->setMovable(false);
    // The buttons' labels and glyphs: the desktop theme's icon, else the style's own.
    const auto labelled = [this](ListerId id, const char* label, const char* themeIcon,
                                 QStyle::StandardPixmap fallback) {
        QAction* action = Action(id);
        action->setIconText(Translate(QString::fromLatin1(label)));
        // The fallback standard icon is used only when the desktop theme has no icon of that name.
        action->setIcon(QIcon::fromTheme(QString::fromLatin1(themeIcon), style()->standardIcon(fallback)));
    };
    labelled(ListerId::Print, "Print", "document-print", QStyle::SP_FileIcon);
    labelled(ListerId::Export, "Export", "x-office-spreadsheet", QStyle::SP_FileDialogInfoView);
    labelled(ListerId::Search, "Search", "edit-find", QStyle::SP_FileDialogContentsView);
    labelled(ListerId::Delete, "Delete", "edit-delete", QStyle::SP_TrashIcon);
    labelled(ListerId::Analyzer, "Analyzer", "office-chart-bar", QStyle::SP_FileDialogDetailedView);
    labelled(ListerId::Close, "Close", "window-close", QStyle::SP_DialogCloseButton);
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
    // The second label stays hidden until UpdateLevelPanel gives it some text.
    FStatusLabel2->hide();
}

void TFileListerForm::ShowForMode() {
    const bool folders = ListerModes::IsFolderMode(FMode);
    const bool duplicates = ListerModes::IsDuplicates(FMode);
    Action(ListerId::OpenLister)->setVisible(folders);
    // This depends on ListerPopup placing Open in lister first and its separator second.
    FPopup->actions().at(1)->setVisible(folders); // the separator after it
    Action(ListerId::Duplicates)->setVisible(!folders);
    Action(ListerId::ModifySearch)->setVisible(ListerModes::IsSearchMode(FMode));
    // Hiding the menu's own action removes the whole Levels menu from the menu bar.
    FLevelsMenu->menuAction()->setVisible(ListerModes::HasLevels(FMode));
    Action(ListerId::SelectDuplicates)->setVisible(duplicates);
}

void TFileListerForm::HideForModeless() {
    // These are the actions that change or open files. A modeless lister hides them;
    // EnableForSelection also keeps them disabled.
    for (const ListerId id : {ListerId::Open, ListerId::Delete, ListerId::Rename, ListerId::Cut,
                              ListerId::Copy, ListerId::Compress, ListerId::Calculate})
        Action(id)->setVisible(false);
    // Separators left with nothing between them would stack up.
    for (QMenu* menu : findChildren<QMenu*>())
        HideSpareSeparators(*menu);
}

// Commands.

void TFileListerForm::SetLevel(ListerActionId level) {
    // The level's limit comes from the action table's Tag for that id.
    ApplyLevel(level, ListerActionSpecOf(level).Tag);
}

void TFileListerForm::CustomLevel() {
    TCustomLevelForm form(this);
    // The dialog is preloaded with the current limit only when a custom level is already in force.
    if (FLevelAction == ListerId::LevelCustom) form.SetLevel(FLevelLimit);
    if (Dialogs.Level(form))
        ApplyLevel(ListerId::LevelCustom, form.GetLevel());
    else
        Action(FLevelAction)->setChecked(true); // the menu keeps showing the level in force
}

void TFileListerForm::ApplyLevel(ListerActionId action, int32_t limit) {
    Action(action)->setChecked(true);
    FLevelAction = action;
    FLevelLimit = limit;
    // Any non-zero limit stores the current columns, shows column 35 and applies the set. A limit
    // of 0 leaves the columns as they are. The list is rebuilt in both cases.
    if (limit != 0) {
        FList->StoreColumns();
        FList->Columns()->ShowColumn(35);
        FList->ApplyColumns();
    }
    RebuildList();
}

void TFileListerForm::OpenRows() {
    // In folder mode, Open means open in a nested lister. Otherwise nothing happens when modeless
    // or when Open is disabled. A first selected row that is a folder opens a nested files lister;
    // a file opens with its program.
    if (ListerModes::IsFolderMode(FMode)) {
        OpenInLister();
        return;
    }
    if (FModeless || !Action(ListerId::Open)->isEnabled()) return;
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
    // The list's columns are stored before the column set is handed on to export or print.
    FList->StoreColumns();
    ListOutput output;
    const auto* folder = dynamic_cast<const TFolderItem*>(FItem);
    output.Subtitle = FItem ? FItem->GetFullPath() : QString();
    // An incomplete folder that has data gets the caption's mark: "/data" becomes "/data **".
    if (folder && !folder->IsComplete() && folder->HasData()) output.Subtitle += QStringLiteral(" **");
    // A lister that was reached from search results, without being a search listing itself, says
    // so in its subtitle.
    if (FSearchForm && !ListerModes::IsSearchMode(FMode))
        output.Subtitle += QLatin1Char(' ') + Translate(QStringLiteral("(Search Results)"));
    output.Title = ListerModes::ReportPrefix(FMode) + FSuffix + u' ' + Translate(QStringLiteral("listing"));
    const std::vector<TItem*> rows = FList->GetAllItems();
    output.Rows.assign(rows.begin(), rows.end());
    return output;
}

void TFileListerForm::ExportRows() {
    ListOutput output = TakeListOutput();
    Dialogs.Export(this, {TExportDataForm::ModeLister,
                          std::move(output.Rows),
                          FList->Columns(),
                          output.Title,
                          output.Subtitle,
                          false,
                          {FItem, FList->Model()->ShownGroups()}});
}

void TFileListerForm::PrintRows() {
    ListOutput output = TakeListOutput();
    // The lister is repainted at once, before the print dialog opens over it.
    repaint();
    TPrintRequest request;
    request.Mode = TExportDataForm::ModeLister;
    request.Rows = std::move(output.Rows);
    request.Columns = FList->Columns();
    request.Title = output.Title;
    request.Subtitle = output.Subtitle;
    // Duplicate groups are banded on paper as on the screen.
    request.DuplicatesMode = ListerModes::IsDuplicates(FMode);
    request.ColumnContext = {FItem, FList->Model()->ShownGroups()};
    Dialogs.Print(this, request);
}

// Wraps every listed row, blank rows included as GetAllItems gives them, in a new virtual folder
// named after the lister's title. The caller frees it: RunNested and AnalyzeRows do so when they
// are modal.
TItem* TFileListerForm::RowsAsFolder(bool searchMarker) const {
    const QString name =
        FTitle +
        (searchMarker ? QLatin1Char(' ') + Translate(QStringLiteral("(Search Results)")) : QString());
    return TItem::Create<TFileListFolderItem>(name, FList->GetAllItems());
}

// The nested lister gets this lister's host, dialogs and OnBuilt hook. When modeless, it is left
// running and, for a virtual folder, takes that folder as its own. When modal, Execute returns
// once it closes: the nested lister and any virtual folder are freed here, and a result of -1
// marks files as changed.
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
    // Folder mode needs a selected folder row; with none, or with a file row first, nothing
    // happens.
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
    // A modal analyzer is deleted here, its virtual folder freed, and the list rebuilt.
    if (FModeless) return; // deleted when closed
    delete analyzer.data();
    if (virtualFolder) FreeItem(item);
    RebuildList();
}

// The dialog belongs to the results and to what they open, not to this lister: a modeless
// results window outlives it.
void TFileListerForm::SearchRows() {
    // The search dialog is shared and parented to the main window. A cancelled dialog ends the
    // command. Otherwise this lister's rows become a virtual folder searched by a nested results
    // lister, and a modal lister rebuilds itself afterwards.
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
    // The filter form is created once and kept between calls, so its criteria remain. A cancel
    // drops it, which turns the filter off, and the list is rebuilt either way. LevelText reports
    // a filter for as long as the form exists.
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
    // Content criteria are hidden when the lister is modeless or its item lies in a loaded root.
    const bool hideContent = FModeless || (FItem && FItem->IsInLoadedRoot());
    // Only an accepted dialog with a positive criterion goes on. The nested mode is DuplicatesBase
    // plus that criterion.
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
    // Only a dialog result of 1 goes on. The checksum columns are reapplied only when
    // ShowChecksumColumns reports a change, but every row is repainted either way.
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
    // The unit lives on ColumnList, so without one, only the controls and the repaint follow.
    if (ColumnList) ColumnList->ListUnit = unit;
    UpdateUnitControls();
    FList->Model()->RepaintAll();
}

void TFileListerForm::UpdateUnitControls() {
    // FShownUnit remembers the unit the controls show, so an unchanged unit costs nothing. A unit
    // outside the unit actions' range leaves the checked item as it was, but still updates the
    // icon.
    if (!ColumnList || ColumnList->ListUnit == FShownUnit) return;
    const int32_t unit = ColumnList->ListUnit;
    const std::span<const ListerId> units = ListerUnitActions();
    if (unit >= 0 && unit < static_cast<int32_t>(units.size()))
        Action(units[static_cast<size_t>(unit)])->setChecked(true);
    ShowDisplayUnitIcon(unit, FDisplayButton, FUnitMenu);
    FShownUnit = unit;
}

void TFileListerForm::ToggleToolbar() {
    FToolBar->setVisible(Action(ListerId::Toolbar)->isChecked());
}

void TFileListerForm::ToggleButtonLabels() {
    const bool labels = Action(ListerId::Button)->isChecked();
    FToolBar->setToolButtonStyle(labels ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    // The Display button is a separate widget, so it does not follow the toolbar's style by
    // itself.
    if (FDisplayButton) FDisplayButton->setToolButtonStyle(FToolBar->toolButtonStyle());
}

// The list's hooks.

void TFileListerForm::ShowPopup(TItem*, QMenu*& menu, bool& useShellMenu) {
    menu = FPopup;
    // The system submenu is offered only when the lister is not modeless.
    useShellMenu = !FModeless;
}

// Keeps the listed total without re-summing: 500 bytes listed and a 200-byte row deleted leave
// 300.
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
    // Only duplicate listings are rebuilt after a delete; the other modes keep their remaining
    // rows.
    if (ListerModes::IsDuplicates(FMode)) RebuildList();
}

void TFileListerForm::UpdateStatus() {
    // While the list is being built, or before it exists, the status is left as it is.
    if (FBuilding || !FList) return;
    EnableForSelection();
    TListerTotals totals;
    totals.Folders = ListerModes::IsFolderMode(FMode);
    totals.Cancelled = FCancelled;
    totals.RowCount = FList->RowCount();
    if (FListedSizeStale) {
        FListedSize = 0;
        // The re-sum skips blank rows, which are null, and adds with saturation again.
        for (const TItem* row : FList->Model()->Items())
            if (row) AddSaturated(FListedSize, row->GetSize());
        FListedSizeStale = false;
    }
    totals.ListedSize = FListedSize;
    // Selection totals are filled only when a real item is selected, so a lone blank row counts as
    // no selection. The path is shown only for exactly one selected item.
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
    // Without a real selected item, the bits are 0 and every capability-driven action is disabled.
    const uint32_t bits = selection ? FList->Capabilities() : 0;
    const auto enable = [this](ListerId id, bool on) {
        // An action the table marks unavailable is never enabled here.
        if (ListerActionSpecOf(id).Available) Action(id)->setEnabled(on);
    };
    for (const ListerId id : {ListerId::CopyFileName, ListerId::CopyFolderName, ListerId::CopyCompletePath})
        enable(id, selection);
    enable(ListerId::SelectAll, true);
    enable(ListerId::Cut, bits & ListCapability::Cut);
    enable(ListerId::Delete, bits & ListCapability::Delete);
    enable(ListerId::Copy, bits & ListCapability::Copy);
    enable(ListerId::Compress, bits & ListCapability::CompressOrHash);
    enable(ListerId::Calculate, bits & ListCapability::CompressOrHash);
    enable(ListerId::Rename, bits & ListCapability::Rename);
    enable(ListerId::Open, (bits & ListCapability::Open) && !folders);
    enable(ListerId::Windows, bits & ListCapability::Explorer);
    enable(ListerId::Prompt, bits & ListCapability::Explorer);
    enable(ListerId::OpenLister, selection && FList->SelectedItemCount() == 1);
    if (folders) enable(ListerId::Analyzer, selection && FList->SelectedItemCount() == 1);
    if (ListerModes::IsDuplicates(FMode)) enable(ListerId::SelectDuplicates, FList->RowCount() > 0);
    // This runs last, so in a modeless lister it overrides whatever the capability bits enabled
    // above.
    if (FModeless)
        for (const ListerId id : {ListerId::Delete, ListerId::Open, ListerId::Cut, ListerId::Copy,
                                  ListerId::Rename, ListerId::Compress, ListerId::Calculate})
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
