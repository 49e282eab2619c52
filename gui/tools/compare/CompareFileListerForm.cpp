/*
 * A modal lister window over a compare tree. Setup builds the list and its columns, restores the
 * stored layout and opens the root. Execute then shows the window application-modal and spins a
 * local event loop until closeEvent quits it. Generate starts from a 100 ms single-shot timer and
 * runs again on every filter or level change. It collects rows under the progress dialog, using
 * the hidden statuses and the level limit, then sorts them. UpdateStatus fills both status labels
 * from the selection, counts, level and filters. Layout lives under the CompareLister key, with
 * separate column arrays for folder and file modes.
 */
#include "gui/tools/compare/CompareFileListerForm.h"

#include "core/formatting/ConvertHelp.h"
#include "core/language/KZRWLang.h"
#include "core/scanning/ProgressManager.h"
#include "core/settings/Edition.h"
#include "core/settings/RegistryAccess.h"
#include "core/ui/OwnTaskbarWindow.h"
#include "engine/columns/Column.h"
#include "engine/columns/ColumnArrayBytes.h"
#include "engine/compare/CompareItem2.h"
#include "engine/compare/CompareListerWalk.h"
#include "gui/dialogs/CustomLevelForm.h"
#include "gui/tools/compare/CompareListViewForm.h"
#include "gui/tools/compare/CompareSettings.h"
#include "gui/tools/compare/CompareTestDump.h"
#include "gui/tools/compare/CompareViews.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

namespace {

// A key in FLevels that cannot clash with the real limits: 0 to 5, and INT32_MAX for no limit.
constexpr int32_t kCustomLevel = -1;

// Ties a filter action's object name and caption to the status it hides.
struct FilterFacts {
    const char* Name;
    const char* Caption;
    uint8_t Status;
};

// The index of an entry must match the Filter value that ToggleFilter casts from it. Status is a
// bit position: Generate sets bit 1 << Status in HiddenStatuses, so status n hides mask 2 to the
// power n.
constexpr FilterFacts kFilters[] = {
    {"ActionHideAdded", "Hide data with \"&Added\" status", kStatusAdded},
    {"ActionHideRemoved", "Hide data with \"&Removed\" status", kStatusRemoved},
    {"ActionHideChanged", "Hide data with \"&Changed\" status", kStatusChanged},
    {"ActionHideNotChanged", "Hide data with \"&Not Changed\" status", kStatusNotChanged},
};

} // namespace

TCompareFileListerForm::TCompareFileListerForm(QWidget* owner) : QMainWindow(owner, Qt::Window) {
    setObjectName(QStringLiteral("CompareFileListerForm"));
    setWindowTitle(Translate(QStringLiteral("File Lister")));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    // In the viewer edition the lister gets a taskbar entry of its own.
    if (IsViewerEdition()) MakeOwnTaskbarWindow(*this);
    resize(623, 502);
    // The default level hook runs the dialog modally; a replaced Dialogs.Level can answer without
    // showing it.
    Dialogs.Level = [](TCustomLevelForm& form) { return form.exec() == QDialog::Accepted; };
    CreateActions();
    FStatusLabel = new QLabel(this);
    FStatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    FStatusLabel->setTextFormat(Qt::PlainText);
    FStatusLabel2 = new QLabel(this);
    FStatusLabel2->setObjectName(QStringLiteral("StatusLabel2"));
    FStatusLabel2->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(FStatusLabel, 1);
    statusBar()->addPermanentWidget(FStatusLabel2);
    // The timer lets Generate run from inside Execute's local loop after the window is shown, not
    // before show returns.
    FBuildTimer = new QTimer(this);
    FBuildTimer->setInterval(100);
    FBuildTimer->setSingleShot(true);
    connect(FBuildTimer, &QTimer::timeout, this, &TCompareFileListerForm::Generate);
}

TCompareFileListerForm::~TCompareFileListerForm() {
    delete FList;
    FList = nullptr;
}

void TCompareFileListerForm::CreateActions() {
    // Adds a translated action with an optional shortcut, connects it to the given callable and
    // returns it so that callers can keep or style it.
    const auto add = [this](QMenu* menu, const char* caption, const QKeySequence& keys, auto slot) {
        QAction* action = menu->addAction(Translate(QString::fromUtf8(caption)));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu* file = menuBar()->addMenu(Translate(QStringLiteral("&File")));
    QAction* exportAction =
        add(file, "&Export Data...", QKeySequence(Qt::CTRL | Qt::Key_T), [this] { ExportRows(); });
    file->addSeparator();
    QAction* printAction =
        add(file, "&Print Data...", QKeySequence(Qt::CTRL | Qt::Key_P), [this] { PrintRows(); });
    file->addSeparator();
    QAction* closeAction = add(file, "&Close", QKeySequence(Qt::CTRL | Qt::Key_F4), [this] { close(); });

    QMenu* edit = menuBar()->addMenu(Translate(QStringLiteral("&Edit")));
    // The three copy actions sit in both the Edit menu and the list's popup; UpdateStatus enables
    // them only while there is a selection.
    FCopyActions[0] = add(edit, "C&opy File Name", {}, [this] { FList->CopyFileName(); });
    FCopyActions[1] = add(edit, "Co&py Folder Name", {}, [this] { FList->CopyFolderName(); });
    FCopyActions[2] = add(edit, "Cop&y Complete Path", {}, [this] { FList->CopyCompletePath(); });
    edit->addSeparator();
    add(edit, "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A), [this] { FList->SelectAll(); });
    FPopup = new QMenu(this);
    for (QAction* copy : FCopyActions)
        FPopup->addAction(copy);

    QMenu* filter = menuBar()->addMenu(Translate(QStringLiteral("F&ilter")));
    // The bound 4 assumes that kFilters and FFilters have four entries each.
    for (int i = 0; i < 4; ++i) {
        FFilters[i] =
            add(filter, kFilters[i].Caption, {}, [this, i] { ToggleFilter(static_cast<Filter>(i)); });
        FFilters[i]->setObjectName(QString::fromLatin1(kFilters[i].Name));
        FFilters[i]->setCheckable(true);
    }

    QMenu* levels = menuBar()->addMenu(Translate(QStringLiteral("&Levels")));
    FLevelGroup = new QActionGroup(this);
    // Registers a radio action in FLevelGroup under its limit in FLevels. Only the custom entry
    // opens the dialog; the others set their fixed limit.
    const auto level = [&](const QString& caption, int32_t limit) {
        QAction* action = levels->addAction(caption);
        action->setCheckable(true);
        FLevelGroup->addAction(action);
        FLevels[limit] = action;
        if (limit == kCustomLevel)
            connect(action, &QAction::triggered, this, &TCompareFileListerForm::CustomLevel);
        else
            connect(action, &QAction::triggered, this, [this, limit] { SetLevel(limit); });
    };
    // INT32_MAX stands for no depth limit; it is also the level checked at start, matching
    // FLevelLimit's use in Generate.
    level(Translate(QStringLiteral("Show &all subfolders data")), INT32_MAX);
    levels->addSeparator();
    level(Translate(QStringLiteral("Show current &folder data only")), 0);
    level(Translate(QStringLiteral("Show &1 level of subfolders data")), 1);
    for (int32_t n = 2; n <= 5; ++n)
        level(TranslateFormat(QStringLiteral("Show &%d levels of subfolders data"), {n}), n);
    level(Translate(QStringLiteral("&Custom level...")), kCustomLevel);
    FLevels[INT32_MAX]->setChecked(true);

    QMenu* view = menuBar()->addMenu(Translate(QStringLiteral("&View")));
    // The action only shows or hides the toolbar; LoadLayout and SaveLayout keep its check in the
    // registry.
    FToolbarAction = add(view, "Tool&bar", {}, [this] { FToolBar->setVisible(FToolbarAction->isChecked()); });
    FToolbarAction->setCheckable(true);
    FToolbarAction->setChecked(true);
    FButtonLabelAction = add(view, "B&utton Label", {}, [this] { ShowButtonLabels(); });
    FButtonLabelAction->setCheckable(true);
    FButtonLabelAction->setChecked(true);
    view->addSeparator();
    FUnitControls.AddMenu(this, view, [this](int unit) { SetUnit(unit); });
    view->addSeparator();
    add(view, "&Customize Columns...", QKeySequence(Qt::Key_F9), [this] { FList->CustomizeColumns(); });

    FToolBar = addToolBar(Translate(QStringLiteral("Toolbar")));
    FToolBar->setObjectName(QStringLiteral("ToolBar1"));
    FToolBar->setMovable(false);
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Styles an action for the toolbar: a short icon text, a tooltip, and a theme icon with a
    // standard style icon as fallback.
    const auto button = [this](QAction* action, const char* caption, const char* hint, const char* theme,
                               QStyle::StandardPixmap fallback) {
        action->setIconText(Translate(QString::fromUtf8(caption)));
        action->setToolTip(Translate(QString::fromUtf8(hint)));
        action->setIcon(QIcon::fromTheme(QString::fromLatin1(theme), style()->standardIcon(fallback)));
    };
    button(printAction, "Print", "Print current list", "document-print", QStyle::SP_DialogSaveButton);
    button(exportAction, "Export", "Export current list", "document-save-as", QStyle::SP_DialogSaveButton);
    button(closeAction, "Close", "Close this tool", "window-close", QStyle::SP_DialogCloseButton);
    FToolBar->addAction(printAction);
    FToolBar->addAction(exportAction);
    // The unit control is a widget, placed between Export and Close.
    FUnitControls.AddButton(FToolBar, QStringLiteral("DisplayItem"));
    FToolBar->addAction(closeAction);
    // Applies the label setting once, so the unit button matches the actions from the start.
    ShowButtonLabels();
}

// Until Setup calls this, FList is null, and the menu lambdas that use FList depend on it having
// run.
void TCompareFileListerForm::CreateList() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    FList = new TCompareListViewForm(panel);
    FList->hide();
    layout->addWidget(FList);
    setCentralWidget(panel);
    // Each sort key maps to a node comparator; the second argument is always false here.
    FList->OnSort = [](TCompareListViewForm*, int key) { return CompareNodeComparatorFor(key, false); };
    // Every row shares the one popup built in CreateActions.
    FList->OnGetPopupMenu = [this](TCompareListViewForm*, TCompareItem*, QMenu*& menu) { menu = FPopup; };
    FList->OnUpdateDisplayMode = [this](TCompareListViewForm*) { FUnitControls.Show(); };
    FList->OnDblClick = [this](TCompareListViewForm*) { OpenNested(); };
    FList->OnUpdateStatus = [this](TCompareListViewForm*) { UpdateStatus(); };
}

// The default columns are set before LoadLayout, so a stored column array can override them. The
// root is opened only after the layout is in place.
void TCompareFileListerForm::Setup(TCompareFolderItem* item, TCompareRootItem* root, int32_t mode) {
    FItem = item;
    FRoot = root;
    FMode = mode;
    CreateList();
    const TCompareColumnSet set = CompareListerColumns(mode == ModeFolders);
    FList->SetColumns(Translate(QString::fromLatin1(set.Caption)), set.Ids, set.VisibleCount);
    FList->Columns()->SortKey = set.SortKey;
    FUnitControls.Show();
    LoadLayout();
    setWindowTitle(
        Translate(mode == ModeFolders ? QStringLiteral("Folder Lister") : QStringLiteral("File Lister")) +
        QStringLiteral(" - ") + (item ? item->GetFullPath() : QString()));
    FList->Open(root);
    FStatusLabel2->clear();
    FStatusLabel2->hide();
}

// Blocks until closeEvent quits the loop. If the window closed before the loop started, exec is
// skipped, because nothing would quit it.
void TCompareFileListerForm::Execute(TCompareFolderItem* item, TCompareRootItem* root, int32_t mode) {
    Setup(item, root, mode);
    setWindowModality(Qt::ApplicationModal);
    show();
    FBuildTimer->start();
    QEventLoop loop;
    FModalLoop = &loop;
    if (!FClosed) loop.exec();
    FModalLoop = nullptr;
}

void TCompareFileListerForm::Generate() {
    FBuildTimer->stop();
    // A Generate left on the timer after close, or before Setup, does nothing.
    if (!FList || FClosed) return;
    // While this is set, closeEvent refuses to close and UpdateStatus returns at once.
    FBuilding = true;
    const bool folders = FMode == ModeFolders;
    FProgressMax = CompareListerProgressMax(FItem, folders);
    TCompareListerRules rules;
    rules.Folders = folders;
    rules.LevelLimit = FLevelLimit;
    for (int i = 0; i < 4; ++i)
        if (FFilters[i]->isChecked()) rules.HiddenStatuses |= static_cast<uint8_t>(1u << kFilters[i].Status);
    const QString generating = Translate(QStringLiteral("Generating list..."));
    const QString wait = Translate(QStringLiteral("Please wait..."));
    FStopped = false;
    // Menus and toolbar are disabled inside the progress run, because events are pumped there and
    // an action could otherwise start another Generate or touch the list mid-build.
    Dialogs.Progress(this, {generating, generating, wait}, [&](IProgressWindow&) {
        if (ProgressManager) ProgressManager->SetMax(FProgressMax);
        menuBar()->setEnabled(false);
        FToolBar->setEnabled(false);
        FList->BeginUpdate();
        // The old rows are cleared first, so a rebuild never mixes the earlier result with the new
        // one.
        FList->Clear();
        std::vector<TCompareItem*> rows;
        QElapsedTimer sincePump;
        sincePump.start();
        // The first sink gathers each node and steps the progress bar. The second pumps events and
        // reports a cancel, which ends the walk.
        const TCompareListerSinks sinks{[&rows](TCompareItem* node) {
                                            rows.push_back(node);
                                            if (ProgressManager) ProgressManager->StepIt();
                                        },
                                        [&sincePump] {
                                            // Events at most every 25 ms: a cancel is seen,
                                            // painting goes on.
                                            if (sincePump.elapsed() >= 25) {
                                                QCoreApplication::processEvents();
                                                sincePump.restart();
                                            }
                                            return ProgressManager && ProgressManager->IsCancelled();
                                        }};
        // A cancelled walk returns false; the rows gathered so far are still added, and the status
        // adds "(stopped)".
        FStopped = !CollectCompareListerRows(FItem, rules, sinks);
        const QString sorting = Translate(QStringLiteral("Sorting data..."));
        if (ProgressManager) ProgressManager->SetTexts(sorting, sorting, wait);
        FList->AddNodes(rows);
        FList->Resort();
        FList->EndUpdate();
        FToolBar->setEnabled(true);
        menuBar()->setEnabled(true);
    });
    // UpdateStatus ignored calls during the build, so selection and status are refreshed once
    // here.
    FBuilding = false;
    FList->UpdateSelectionStatus();
    UpdateStatus();
    // OnBuilt, when set, runs after each finished build.
    if (OnBuilt) OnBuilt(*this);
}

// Gives null for limits with no menu entry, such as a custom level of 7.
QAction* TCompareFileListerForm::LevelAction(int32_t limit) const {
    const auto found = FLevels.find(limit);
    return found == FLevels.end() ? nullptr : found->second;
}

void TCompareFileListerForm::ToggleFilter(Filter filter) {
    // The menu toggled the check already; a call from elsewhere toggles it here.
    QAction* action = FilterAction(filter);
    // A menu click has already flipped the check before this runs; any other caller needs the flip
    // done here, or the filter would not change.
    if (sender() != action) action->setChecked(!action->isChecked());
    Generate();
}

// Checking the matching radio entry keeps the menu in line when this is called from outside the
// menu.
void TCompareFileListerForm::SetLevel(int32_t limit) {
    if (QAction* action = LevelAction(limit)) action->setChecked(true);
    FLevelLimit = limit;
    Generate();
}

void TCompareFileListerForm::CustomLevel() {
    QAction* custom = LevelAction(kCustomLevel);
    TCustomLevelForm dialog(this);
    // The dialog is preset only when the current limit is itself custom: 7 presets 7, while 3 or
    // no limit leave the dialog's default.
    if (FLevelLimit != INT32_MAX && LevelAction(FLevelLimit) == nullptr) dialog.SetLevel(FLevelLimit);
    // With no hook or a cancelled dialog, the check returns to the entry of the level in use, or
    // to Custom when that level has no entry of its own.
    if (!Dialogs.Level || !Dialogs.Level(dialog)) {
        // The radio group moved the check: it goes back to the level in use.
        QAction* current = LevelAction(FLevelLimit);
        (current ? current : custom)->setChecked(true);
        return;
    }
    custom->setChecked(true);
    // Setting the level again through Custom replaces any earlier limit; the menu does not track
    // the number.
    FLevelLimit = dialog.GetLevel();
    Generate();
}

QString TCompareFileListerForm::StatusText() const {
    return FStatusLabel->text();
}

QString TCompareFileListerForm::LevelText() const {
    return FStatusLabel2->text();
}

// Skipped during a build and before the list exists; Generate calls it again when done.
void TCompareFileListerForm::UpdateStatus() {
    if (FBuilding || !FList) return;
    const QString noun =
        Translate(FMode == ModeFolders ? QStringLiteral("folders") : QStringLiteral("files"));
    const bool selection = FList->HasSelection();
    for (QAction* copy : FCopyActions)
        copy->setEnabled(selection);
    // More than one selected row shows a count, exactly one shows its full path, and none shows
    // the total.
    if (selection && FList->SelectedCount() != 1) {
        FStatusLabel->setText(
            TranslateFormat(QStringLiteral("%s %s selected"), {FormatBytes(FList->SelectedCount()), noun}));
    } else if (selection) {
        TCompareItem* node = FList->FirstSelected();
        FStatusLabel->setText(node ? node->GetFullPath() : QString());
    } else {
        QString text =
            TranslateFormat(QStringLiteral("Total:   %s %s"), {FormatBytes(FList->NodeCount()), noun});
        if (FStopped) text += QLatin1Char(' ') + Translate(QStringLiteral("(stopped)"));
        FStatusLabel->setText(text);
    }
    QString level;
    // The level note is empty for no limit. Otherwise it reads "current folder only" for 0, the
    // plural wording above 1, and the singular wording for 1.
    if (LevelAction(INT32_MAX)->isChecked())
        level.clear();
    else if (LevelAction(0)->isChecked())
        level = Translate(QStringLiteral("Show current folder data only"));
    else if (FLevelLimit > 1)
        level = TranslateFormat(QStringLiteral("Show %d levels of subfolders data"), {FLevelLimit});
    else
        level = TranslateFormat(QStringLiteral("Show %d level of subfolders data"), {FLevelLimit});
    bool filtered = false;
    for (QAction* filter : FFilters)
        filtered = filtered || filter->isChecked();
    // Any checked filter puts "FILTER ON" first, as in "FILTER ON - Show 2 levels of subfolders
    // data", or alone when no level note exists.
    if (filtered)
        level = Translate(QStringLiteral("FILTER ON")) +
                (level.isEmpty() ? QString() : QStringLiteral(" - ") + level);
    FStatusLabel2->setText(level);
    // The label takes no room when there is nothing to say.
    FStatusLabel2->setVisible(!level.isEmpty());
}

void TCompareFileListerForm::ShowButtonLabels() {
    FToolBar->setToolButtonStyle(FButtonLabelAction->isChecked() ? Qt::ToolButtonTextBesideIcon
                                                                 : Qt::ToolButtonIconOnly);
    FUnitControls.Button()->setToolButtonStyle(FToolBar->toolButtonStyle()); // a widget, not an action
}

void TCompareFileListerForm::SetUnit(int unit) {
    FUnitControls.Set(unit, FList);
    FList->Refresh();
}

// A folder row opens a file lister of its own on that folder.
void TCompareFileListerForm::OpenNested() {
    // Opens a nested lister only in folder mode and only on a folder row. The nested window shares
    // this one's dialog hooks and root, lists files, and blocks here until it closes.
    TCompareItem* node = FList->FirstSelected();
    if (FMode != ModeFolders || !node || !node->IsFolder()) return;
    TCompareFileListerForm nested(this);
    nested.Dialogs = Dialogs;
    nested.Execute(static_cast<TCompareFolderItem*>(node), FRoot, ModeFiles);
}

QString TCompareFileListerForm::ListTitle() const {
    return Translate(FMode == ModeFolders ? QStringLiteral("Folder Lister") : QStringLiteral("File Lister")) +
           QLatin1Char(' ') + Translate(QStringLiteral("listing"));
}

void TCompareFileListerForm::ExportRows() {
    // Column state is taken from the list before the columns are handed to the export request.
    FList->StoreColumns();
    TExportRequest request;
    request.Mode = TExportDataForm::ModeLister;
    // Every row the list holds is exported, not just the selection.
    for (TCompareItem* node : FList->CollectAll())
        request.Rows.emplace_back(static_cast<TColumnRow*>(node));
    request.Columns = FList->Columns();
    request.Title = ListTitle();
    request.Subtitle = FItem ? FItem->GetFullPath() : QString();
    if (Dialogs.Export) Dialogs.Export(this, request);
}

void TCompareFileListerForm::PrintRows() {
    // The print request is built from the same state as the export, after the columns are brought
    // up to date.
    FList->StoreColumns();
    repaint();
    TPrintRequest request;
    request.Mode = 2;
    for (TCompareItem* node : FList->CollectAll())
        request.Rows.emplace_back(static_cast<TColumnRow*>(node));
    request.Columns = FList->Columns();
    request.Title = ListTitle();
    request.Subtitle = FItem ? FItem->GetFullPath() : QString();
    if (Dialogs.Print) Dialogs.Print(this, request);
}

// Defaults centre the current size on the available desktop, or on 1280x1024 when there is no
// screen. For 623x502 on a 1920x1080 desktop at the origin, left is 648 and top is 289.
void TCompareFileListerForm::LoadLayout() {
    const char* columnsValue = FMode == ModeFolders ? "ColumnsFolder" : "Columns";
    // Centred on the desktop unless a place was stored.
    const QRect desktop = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
    int32_t w = width();
    int32_t h = height();
    int32_t left = desktop.left() + (desktop.width() - w) / 2;
    int32_t top = desktop.top() + (desktop.height() - h) / 2;
    WithRegistryKey(
        RegistryRoot::CurrentUser, CompareSettingsKey("CompareLister"), KeyAccess::Read,
        [&](TRegistry& registry) {
            std::vector<int32_t> columns;
            // Each stored value goes through ReadOrKeep, starting from the defaults above.
            ReadOrKeep(columns, [&] {
                return ColumnArrayFromBytes(registry.ReadBinaryData(QString::fromLatin1(columnsValue)));
            });
            // An empty column array leaves the columns that Setup set.
            if (!columns.empty()) FList->Columns()->LoadFromArray(columns);
            bool toolbar = true;
            ReadOrKeep(toolbar, [&] { return registry.ReadBool(QStringLiteral("Toolbar")); });
            FToolbarAction->setChecked(toolbar);
            FToolBar->setVisible(toolbar);
            bool labels = true;
            ReadOrKeep(labels, [&] { return registry.ReadBool(QStringLiteral("ShowButtonLabel")); });
            FButtonLabelAction->setChecked(labels);
            ShowButtonLabels();
            ReadOrKeep(w, [&] { return registry.ReadInteger(QStringLiteral("Width")); });
            ReadOrKeep(h, [&] { return registry.ReadInteger(QStringLiteral("Height")); });
            ReadOrKeep(top, [&] { return registry.ReadInteger(QStringLiteral("Top")); });
            ReadOrKeep(left, [&] { return registry.ReadInteger(QStringLiteral("Left")); });
        });
    // The frame is at least 200 by 200, and KeepOnDesktop fits it to the desktop before it is
    // applied.
    const QRect frame = KeepOnDesktop(QRect(left, top, std::max(w, 200), std::max(h, 200)), desktop);
    resize(frame.size());
    move(frame.topLeft());
}

void TCompareFileListerForm::SaveLayout() {
    FList->StoreColumns();
    // A registry error is swallowed, so closing goes on even when the layout cannot be saved.
    try {
        WithRegistryKey(RegistryRoot::CurrentUser, CompareSettingsKey("CompareLister"), KeyAccess::Write,
                        [&](TRegistry& registry) {
                            registry.WriteBinaryData(FMode == ModeFolders ? QStringLiteral("ColumnsFolder")
                                                                          : QStringLiteral("Columns"),
                                                     ColumnArrayToBytes(FList->Columns()->SaveToArray()));
                            registry.WriteBool(QStringLiteral("Toolbar"), FToolbarAction->isChecked());
                            registry.WriteBool(QStringLiteral("ShowButtonLabel"),
                                               FButtonLabelAction->isChecked());
                            registry.WriteInteger(QStringLiteral("Width"), std::max(width(), 200));
                            registry.WriteInteger(QStringLiteral("Height"), std::max(height(), 200));
                            // Negative positions are stored as 0, and sizes are stored as at least
                            // 200.
                            registry.WriteInteger(QStringLiteral("Top"), std::max(y(), 0));
                            registry.WriteInteger(QStringLiteral("Left"), std::max(x(), 0));
                        });
    } catch (const ERegistryException&) {
    }
}

// Refused while a build runs, since the list is being filled inside the progress loop.
void TCompareFileListerForm::closeEvent(QCloseEvent* event) {
    if (FBuilding) {
        event->ignore();
        return;
    }
    // Only the first close saves the layout and writes the test dump, and it does so before the
    // list is cleared.
    if (FList && !FClosed) {
        SaveLayout();
        if (CompareDumpAsked()) WriteCompareListerRows(FMode, FList->CollectAll());
        // Nothing of the tree stays in the list once the lister is closed.
        FList->Clear();
    }
    // Set before quitting the loop, so that a late timer Generate and a second close do nothing.
    FClosed = true;
    QMainWindow::closeEvent(event);
    // Lets Execute return once the window has closed.
    if (FModalLoop) FModalLoop->quit();
}

} // namespace qm
