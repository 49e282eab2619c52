/*
 * Runs the compare window: a tree of folder nodes on the left, the current folder's children in a
 * compare list on the right, an info panel naming the two compared sides, and path, tool and
 * status bars. The constructor builds the actions, layout and list in that order, and Setup or
 * Execute then takes ownership of the root, reads the stored settings and builds the tree. Each
 * change of the tree's current node runs UpdateView, which switches the list between the root view
 * and the folder view, each with its own stored columns and sort key, and refills it. Listers run
 * modally as children and are deleted when they return. closeEvent closes any open listers, writes
 * the settings, frees the tree and ends the loop that Execute waits in.
 */
#include "gui/tools/compare/CompareForm.h"

#include "core/formatting/ConvertHelp.h"
#include "core/language/KZRWLang.h"
#include "core/settings/RegistryAccess.h"
#include "core/ui/BusyCursor.h"
#include "core/ui/PlainLabel.h"
#include "engine/columns/Column.h"
#include "engine/columns/ColumnArrayBytes.h"
#include "engine/columns/DateText.h"
#include "gui/list/ListTreeView.h"
#include "gui/tools/compare/CompareListModel.h"
#include "gui/tools/compare/CompareListViewForm.h"
#include "gui/tools/compare/CompareSettings.h"
#include "gui/tools/compare/CompareTestDump.h"
#include "gui/tools/compare/CompareTreeModel.h"
#include "gui/tools/compare/CompareViews.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

// The fixed facts of one action: its caption before translation, its shortcut (empty for none) and
// whether it toggles.
struct ActFacts {
    const char* Caption;
    QKeySequence Keys;
    bool Checkable;
};

// Rows are picked by the Act value cast to an index, so the table's order has to follow the Act
// enum exactly; a row in the wrong place gives an action another action's caption and keys.
const ActFacts& FactsOf(TCompareForm::Act act) {
    static const ActFacts kFacts[] = {
        {"Export D&ata...", QKeySequence(Qt::CTRL | Qt::Key_T), false},
        {"&Print Data...", QKeySequence(Qt::CTRL | Qt::Key_P), false},
        {"E&xit", {}, false},
        {"C&opy File Name", {}, false},
        {"Co&py Folder Name", {}, false},
        {"Cop&y Complete Path", {}, false},
        {"&Select All", QKeySequence(Qt::CTRL | Qt::Key_A), false},
        {"&Up One Level", {}, false},
        {"&Collapse All", {}, false},
        {"T&ree View", {}, true},
        {"Tool&bar", {}, true},
        {"B&utton Label", {}, true},
        {"&Path", {}, true},
        {"Info Panel", {}, true},
        {"&Status Bar", {}, true},
        {"&Customize Columns...", QKeySequence(Qt::Key_F9), false},
        {"File &Lister...", QKeySequence(Qt::Key_F1), false},
        {"&Folder Lister...", QKeySequence(Qt::Key_F5), false},
    };
    return kFacts[static_cast<size_t>(act)];
}

// The show settings and the actions that show each part.
struct ShowValue {
    // The registry value that stores whether a part is shown.
    const char* Name;
    // The checkable action that shows or hides that part; ReadSettings sets its check state and
    // WriteSettings stores it.
    TCompareForm::Act Act;
};
// ReadSettings and WriteSettings both walk this table, so a part added here is read and written in
// one place. The info panel is stored as "ShowFileInfo".
constexpr ShowValue kShowValues[] = {
    {"ShowTreeView", TCompareForm::Act::TreeView},       {"ShowToolbar", TCompareForm::Act::Toolbar},
    {"ShowButtonLabel", TCompareForm::Act::ButtonLabel}, {"ShowPath", TCompareForm::Act::Path},
    {"ShowStatusBar", TCompareForm::Act::StatusBar},     {"ShowFileInfo", TCompareForm::Act::InfoPanel},
};

} // namespace

// CreateActions has to come before CreateLayout, because the tree panel's close button unchecks
// the Tree View action. CreateList has to come last, because it puts the list into the right
// splitter's first panel, which CreateLayout makes.
TCompareForm::TCompareForm(QWidget* owner) : QMainWindow(owner, Qt::Window) {
    setObjectName(QStringLiteral("CompareForm"));
    setWindowTitle(Translate(QStringLiteral("Compare")));
    resize(737, 572);
    CreateActions();
    CreateLayout();
    CreateList();
}

// FRoot, a member, is freed only after this body has run, so the tree model is emptied first and
// never holds a freed root.
TCompareForm::~TCompareForm() {
    // The views go before the tree they show.
    delete FList;
    FList = nullptr;
    if (FTreeView) FTreeView->setModel(nullptr);
    FTreeModel->SetRoot(nullptr);
}

// Builds one QAction per table row and connects each one. It then adds the actions to the menus,
// the two popups and the tool bar. The menus, popups and tool bar share the same QAction objects,
// so a single setEnabled call in UpdateActions covers every place an action appears.
void TCompareForm::CreateActions() {
    for (size_t i = 0; i < FActions.size(); ++i) {
        const ActFacts& facts = FactsOf(static_cast<Act>(i));
        QAction* action = new QAction(Translate(QString::fromUtf8(facts.Caption)), this);
        action->setShortcut(facts.Keys);
        action->setCheckable(facts.Checkable);
        // A checkable action starts checked, so every part shows until ReadSettings applies the
        // stored choices.
        action->setChecked(facts.Checkable);
        FActions[i] = action;
    }
    // With this as the context object, the connection ends when the window is destroyed.
    const auto on = [this](Act act, auto slot) { connect(Action(act), &QAction::triggered, this, slot); };
    on(Act::Export, [this] { ExportRows(); });
    on(Act::Print, [this] { PrintRows(); });
    on(Act::Exit, [this] { close(); });
    // While the list has the focus, the list's own copy runs over its selection. Otherwise the
    // tree's current folder is copied only while the tree itself has the focus. If neither has the
    // focus, nothing is copied.
    const auto copy = [this](void (TCompareListViewForm::*listCopy)(), QString (*text)(TCompareItem*)) {
        if (FList->IsFocused()) {
            (FList->*listCopy)();
        } else if (TCompareFolderItem* node = SelectedFolder(); node && FTreeView->hasFocus()) {
            QGuiApplication::clipboard()->setText(text(node));
        }
    };
    // For a tree node the file name is the node's own name.
    on(Act::CopyFileName,
       [copy] { copy(&TCompareListViewForm::CopyFileName, [](TCompareItem* n) { return n->GetName(); }); });
    on(Act::CopyFolderName, [copy] {
        copy(&TCompareListViewForm::CopyFolderName, [](TCompareItem* n) { return n->GetParentPath(); });
    });
    on(Act::CopyPath, [copy] {
        copy(&TCompareListViewForm::CopyCompletePath, [](TCompareItem* n) { return n->GetFullPath(); });
    });
    on(Act::SelectAll, [this] { FList->SelectAll(); });
    on(Act::Up, [this] { GoUp(); });
    // After collapsing, the root is made current and expanded again, so its top folders stay
    // visible. The explicit UpdateView covers the case where the root was already current and no
    // currentChanged signal fires.
    on(Act::CollapseAll, [this] {
        FTreeView->collapseAll();
        SelectNode(FRoot.get());
        FTreeView->expand(FTreeModel->IndexOf(FRoot.get()));
        UpdateView();
    });
    // Tree View, Info Panel and Status Bar toggle their own part directly. Toolbar, Button Label
    // and Path go through ApplyShowSettings, because whether Button Label is enabled depends on
    // the Toolbar check.
    on(Act::TreeView, [this] { FTreePanel->setVisible(Action(Act::TreeView)->isChecked()); });
    on(Act::Toolbar, [this] { ApplyShowSettings(); });
    on(Act::ButtonLabel, [this] { ApplyShowSettings(); });
    on(Act::Path, [this] { ApplyShowSettings(); });
    on(Act::InfoPanel, [this] { FInfo->setVisible(Action(Act::InfoPanel)->isChecked()); });
    on(Act::StatusBar, [this] { statusBar()->setVisible(Action(Act::StatusBar)->isChecked()); });
    on(Act::Customize, [this] { FList->CustomizeColumns(); });
    on(Act::FileLister, [this] { OpenLister(TCompareFileListerForm::ModeFiles); });
    on(Act::FolderLister, [this] { OpenLister(TCompareFileListerForm::ModeFolders); });

    QMenu* file = menuBar()->addMenu(Translate(QStringLiteral("&File")));
    file->addActions({Action(Act::Export)});
    file->addSeparator();
    file->addAction(Action(Act::Print));
    file->addSeparator();
    file->addAction(Action(Act::Exit));
    QMenu* edit = menuBar()->addMenu(Translate(QStringLiteral("&Edit")));
    edit->addActions({Action(Act::CopyFileName), Action(Act::CopyFolderName), Action(Act::CopyPath)});
    edit->addSeparator();
    edit->addAction(Action(Act::SelectAll));
    QMenu* go = menuBar()->addMenu(Translate(QStringLiteral("&Go")));
    go->addAction(Action(Act::Up));
    go->addSeparator();
    go->addAction(Action(Act::CollapseAll));
    QMenu* view = menuBar()->addMenu(Translate(QStringLiteral("&View")));
    view->addAction(Action(Act::TreeView));
    view->addSeparator();
    view->addActions({Action(Act::Toolbar), Action(Act::ButtonLabel), Action(Act::Path)});
    view->addSeparator();
    view->addAction(Action(Act::InfoPanel));
    view->addSeparator();
    view->addAction(Action(Act::StatusBar));
    view->addSeparator();
    // Choosing a unit from the menu sets it on the list and redraws it through SetUnit.
    FUnitControls.AddMenu(this, view, [this](int unit) { SetUnit(unit); });
    view->addSeparator();
    view->addAction(Action(Act::Customize));
    QMenu* tools = menuBar()->addMenu(Translate(QStringLiteral("&Tools")));
    tools->addActions({Action(Act::FileLister), Action(Act::FolderLister)});

    // The file popup offers all three copies. The folder popup leaves out Copy Folder Name, and
    // OnGetPopupMenu chooses between the two.
    FPopupFile = new QMenu(this);
    FPopupFile->addActions({Action(Act::CopyFileName), Action(Act::CopyFolderName), Action(Act::CopyPath)});
    FPopupFolder = new QMenu(this);
    FPopupFolder->addActions({Action(Act::CopyFileName), Action(Act::CopyPath)});

    FToolBar = addToolBar(Translate(QStringLiteral("Toolbar")));
    FToolBar->setObjectName(QStringLiteral("ToolBar2"));
    FToolBar->setMovable(false);
    // Sets the short caption, the tool tip and the icon on the shared action before adding it to
    // the tool bar. The theme icon is used when the desktop theme has one, otherwise the style's
    // standard pixmap.
    const auto button = [this](Act act, const char* caption, const char* hint, const char* theme,
                               QStyle::StandardPixmap fallback) {
        Action(act)->setIconText(Translate(QString::fromUtf8(caption)));
        Action(act)->setToolTip(Translate(QString::fromUtf8(hint)));
        Action(act)->setIcon(QIcon::fromTheme(QString::fromLatin1(theme), style()->standardIcon(fallback)));
        FToolBar->addAction(Action(act));
    };
    button(Act::Up, "Up", "Go Up One Level", "go-up", QStyle::SP_FileDialogToParent);
    // The unit button is a widget placed between Up and the two lister buttons.
    FUnitControls.AddButton(FToolBar, QStringLiteral("DisplayToolButton"));
    button(Act::FileLister, "File Lister", "List all files of current folder/drive", "text-x-generic",
           QStyle::SP_FileIcon);
    button(Act::FolderLister, "Folder Lister", "List all folders of current folder/drive", "folder",
           QStyle::SP_DirIcon);
    // The break puts the path bar on a row of its own below the tool bar.
    addToolBarBreak();
    FPathBar = addToolBar(Translate(QStringLiteral("Path")));
    FPathBar->setMovable(false);
    FPathBar->addWidget(MakePlainLabel(Translate(QStringLiteral(" Path: ")), FPathBar));
    FPathIcon = new QLabel(FPathBar);
    FPathIcon->setFixedSize(16, 16);
    FPathBar->addWidget(FPathIcon);
    FPathEdit = new QLineEdit(FPathBar);
    FPathEdit->setObjectName(QStringLiteral("PathEdit"));
    FPathEdit->setReadOnly(true);
    FPathBar->addWidget(FPathEdit);
}

// Lays the window out as a horizontal splitter. The tree panel sits on the left, and on the right
// a vertical splitter holds the list panel above the info panel. It also wires the tree's
// selection and context menu to the list.
void TCompareForm::CreateLayout() {
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FTreePanel = new QWidget(FSplitter);
    FTreePanel->setObjectName(QStringLiteral("Panel4"));
    auto* treeLayout = new QVBoxLayout(FTreePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    // The panel's caption with its own close button, which hides the panel as "Tree View" does.
    auto* caption = new QHBoxLayout;
    caption->setContentsMargins(4, 0, 0, 0);
    caption->addWidget(MakePlainLabel(Translate(QStringLiteral("Tree View")), FTreePanel), 1);
    FTreeClose = new QToolButton(FTreePanel);
    FTreeClose->setObjectName(QStringLiteral("Panel4Close"));
    FTreeClose->setAutoRaise(true);
    FTreeClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    FTreeClose->setIconSize(QSize(10, 10));
    // setChecked does not emit triggered, so the panel is hidden here directly rather than through
    // the action's slot.
    connect(FTreeClose, &QToolButton::clicked, this, [this] {
        Action(Act::TreeView)->setChecked(false);
        FTreePanel->hide();
    });
    caption->addWidget(FTreeClose);
    treeLayout->addLayout(caption);
    FTreeView = new QTreeView(FTreePanel);
    FTreeView->setObjectName(QStringLiteral("TreeView"));
    FTreeView->setHeaderHidden(true);
    FTreeView->setUniformRowHeights(true);
    FTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    FTreeModel = new TCompareTreeModel(this);
    FTreeView->setModel(FTreeModel);
    // Focus events arrive at the view, but mouse events arrive at its viewport, so eventFilter
    // needs both.
    FTreeView->installEventFilter(this);
    FTreeView->viewport()->installEventFilter(this);
    treeLayout->addWidget(FTreeView);
    FRightSplitter = new QSplitter(Qt::Vertical, FSplitter);
    auto* listPanel = new QWidget(FRightSplitter);
    listPanel->setObjectName(QStringLiteral("ListPanel"));
    // The panel's layout stays empty until CreateList adds the list to it.
    listPanel->setLayout(new QVBoxLayout);
    listPanel->layout()->setContentsMargins(0, 0, 0, 0);
    // Gets one row per compared side, numbered 1 and 2, each with its file name and date; Setup
    // fills them.
    FInfo = new QTreeWidget(FRightSplitter);
    FInfo->setObjectName(QStringLiteral("VSTInfo"));
    FInfo->setRootIsDecorated(false);
    FInfo->setColumnCount(3);
    FInfo->setHeaderLabels({QStringLiteral("#"), Translate(QStringLiteral("Filename")),
                            Translate(QStringLiteral("Exploration Date"))});
    FInfo->header()->resizeSection(0, 40);
    FInfo->header()->resizeSection(1, 220);
    FInfo->header()->resizeSection(2, 150);
    FRightSplitter->setStretchFactor(0, 1);
    // These sizes are starting values only; ReadSettings replaces them with the stored tree width
    // and info height.
    FRightSplitter->setSizes({400, 73});
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setSizes({185, 550});
    setCentralWidget(FSplitter);
    // Label 0 holds the node or count text, and label 1 the node's status text.
    for (QLabel*& label : FStatusLabels) {
        label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
    }
    FStatusLabels[0]->setMinimumWidth(150);
    statusBar()->addWidget(FStatusLabels[0]);
    statusBar()->addWidget(FStatusLabels[1], 1);

    // A node that is already shown is not rebuilt. The selection is cleared both before and after
    // UpdateView, because UpdateView selects the first row when the list has the focus; the second
    // clear drops that row as well.
    connect(FTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        TCompareFolderItem* node = SelectedFolder();
        if (node == FLastNode) return;
        FList->ClearSelection();
        UpdateView();
        FLastNode = node;
        FList->ClearSelection();
    });
    // Right-clicking a node makes it current, which triggers currentChanged and shows it. The
    // actions and status are then updated for that node before the menu opens. A click on empty
    // space opens no menu.
    connect(FTreeView, &QTreeView::customContextMenuRequested, this, [this](const QPoint& point) {
        const QModelIndex index = FTreeView->indexAt(point);
        TCompareFolderItem* node = FTreeModel->Node(index);
        if (!node) return;
        FTreeView->setCurrentIndex(index);
        UpdateActions();
        UpdateStatus();
        // The tree holds folder nodes only: theirs is the folder menu.
        FPopupFolder->popup(FTreeView->viewport()->mapToGlobal(point));
    });
}

// Puts the list, hidden at first, into the right splitter's upper panel and hooks its callbacks to
// the window. The list stays hidden until it is opened.
void TCompareForm::CreateList() {
    auto* panel = FRightSplitter->widget(0);
    FList = new TCompareListViewForm(panel);
    FList->hide();
    panel->layout()->addWidget(FList);
    // The comparator depends on both the sort key and whether the root view is showing.
    FList->OnSort = [this](TCompareListViewForm*, int key) {
        return CompareNodeComparatorFor(key, FView == CompareView::Root);
    };
    FList->OnGetPopupMenu = [this](TCompareListViewForm* list, TCompareItem* node, QMenu*& menu) {
        // The folder popup is used only for a single folder row. Several selected rows, a file row
        // or no row at all get the file popup.
        menu = list->SelectedCount() < 2 && node && node->IsFolder() ? FPopupFolder : FPopupFile;
    };
    FList->OnUpdateDisplayMode = [this](TCompareListViewForm*) { FUnitControls.Show(); };
    FList->OnDblClick = [this](TCompareListViewForm*) { ListDoubleClicked(); };
    FList->OnKeyDown = [this](TCompareListViewForm*, int& key, Qt::KeyboardModifiers) { ListKey(key); };
    // Both view sets, so each view's stored form exists before the first switch.
    for (int view : {CompareView::Folder, CompareView::Root}) {
        const TCompareColumnSet& set = CompareViewColumns(view);
        FList->SetColumns(Translate(QString::fromLatin1(set.Caption)), set.Ids, set.VisibleCount);
        FViewColumns[static_cast<size_t>(view)] = FList->Columns()->SaveToArray();
        FSortKeys[static_cast<size_t>(view)] = set.SortKey;
    }
}

// Takes ownership of the root. Settings are read before anything is shown, so the stored columns
// and visibility apply from the first view onward.
void TCompareForm::Setup(std::unique_ptr<TCompareRootItem> root) {
    FRoot = std::move(root);
    ReadSettings();
    FInfo->clear();
    for (int side = 0; side < 2; ++side) {
        auto* row = new QTreeWidgetItem(FInfo);
        row->setText(0, QString::number(side + 1));
        row->setText(1, FRoot->GetFileName(side));
        // Each side's row shows the date that side's file was created.
        row->setText(2, DateTimeText(FRoot->GetCreated(side), true));
    }
    FList->Open(FRoot.get());
    BuildTree();
    FTreeView->setFocus();
}

// Runs as an application-modal window inside a local event loop, which closeEvent quits. The
// FClosed check skips the loop if the window was already closed while it was being set up or
// shown. FModalLoop is cleared afterwards, so a later close does not touch the finished loop.
void TCompareForm::Execute(std::unique_ptr<TCompareRootItem> root) {
    Setup(std::move(root));
    setWindowModality(Qt::ApplicationModal);
    if (FMaximized)
        showMaximized();
    else
        show();
    QEventLoop loop;
    FModalLoop = &loop;
    if (!FClosed) loop.exec();
    FModalLoop = nullptr;
}

// Making the root current emits currentChanged, whose handler shows the root and records it in
// FLastNode. UpdateView runs here only when that handler did not already show the root.
void TCompareForm::BuildTree() {
    BusyCursor busy;
    FTreeModel->SetRoot(FRoot.get());
    const QModelIndex root = FTreeModel->IndexOf(FRoot.get());
    FTreeView->expand(root);
    FTreeView->setCurrentIndex(root);
    if (FLastNode != FRoot.get()) UpdateView();
    FLastNode = FRoot.get();
}

// The tree model maps the current index to its folder node.
TCompareFolderItem* TCompareForm::SelectedFolder() const {
    return FTreeModel->Node(FTreeView->currentIndex());
}

// A node that is not in the tree is ignored. Its ancestors are expanded so the row is visible, and
// making it current shows its children through currentChanged.
void TCompareForm::SelectNode(TCompareFolderItem* node) {
    const QModelIndex index = FTreeModel->IndexOf(node);
    if (!index.isValid()) return;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        FTreeView->expand(parent);
    FTreeView->setCurrentIndex(index);
}

// The list is filled between BeginUpdate and EndUpdate and resorted once. When the list has the
// focus but nothing is selected, its first row is selected so the keyboard has a row to start
// from.
void TCompareForm::UpdateView() {
    FList->BeginUpdate();
    if (TCompareFolderItem* node = SelectedFolder()) {
        UpdateActions();
        ShowView(node == FRoot.get() ? CompareView::Root : CompareView::Folder, node);
        ShowPath(node);
    }
    FList->Resort();
    FList->EndUpdate();
    if (FList->IsFocused() && FList->NodeCount() > 0 && !FList->HasSelection()) FList->SelectFirst();
    UpdateStatus();
}

// The view's columns and sort key are kept when the list leaves it.
void TCompareForm::KeepCurrentView() {
    // A negative FView is skipped, so nothing is ever stored under a negative index.
    if (FView < 0) return;
    FList->StoreColumns();
    FViewColumns[static_cast<size_t>(FView)] = FList->Columns()->SaveToArray();
    FSortKeys[static_cast<size_t>(FView)] = FList->Columns()->SortKey;
}

// The list's column set is swapped only when the view actually changes. The outgoing view's
// columns and sort key are stored first, and the incoming view's are then loaded.
void TCompareForm::ShowView(int view, TCompareFolderItem* node) {
    FList->Clear();
    if (FView != view) {
        KeepCurrentView();
        FView = view;
        const TCompareColumnSet& set = CompareViewColumns(view);
        FList->SetColumns(Translate(QString::fromLatin1(set.Caption)), set.Ids, set.VisibleCount);
        FList->Columns()->LoadFromArray(FViewColumns[static_cast<size_t>(view)]);
        FList->Columns()->SortKey = FSortKeys[static_cast<size_t>(view)];
        FList->ApplyColumns();
    }
    const std::vector<TCompareItem*>& children = node->Children().Items();
    for (TCompareItem* child : children)
        if (child->GetTypeIndex() == -1) child->UpdateType();
    FList->AddNodes(children);
    FUnitControls.Show();
}

// The root's path uses the normal text colour, and any other node's path uses its status colour. A
// status with no colour falls back to the window's text colour as well. The icon is copied from
// the tree's current row.
void TCompareForm::ShowPath(TCompareFolderItem* node) {
    FPathEdit->setText(node->GetFullPath());
    QPalette palette = FPathEdit->palette();
    const QColor color = node == FRoot.get() ? QColor() : CompareStatusColor(node->GetStatus());
    palette.setColor(QPalette::Text, color.isValid() ? color : this->palette().color(QPalette::Text));
    FPathEdit->setPalette(palette);
    const QIcon icon = FTreeModel->data(FTreeView->currentIndex(), Qt::DecorationRole).value<QIcon>();
    FPathIcon->setPixmap(icon.pixmap(16, 16));
}

// The node the commands act on: the list's first selected row while the list has the focus
// and a selection, else the tree's node while the tree has the focus, else either.
TCompareItem* TCompareForm::CurrentNode() const {
    if (FList->IsFocused() && FList->HasSelection()) return FList->FirstSelected();
    if (FTreeView->hasFocus()) return SelectedFolder();
    if (FList->HasSelection()) return FList->FirstSelected();
    return SelectedFolder();
}

// Export and Print are disabled only for the root when it has no children. Up and the copies are
// off for the root and for no node. With several rows selected in the focused list, a root or null
// node turns them off too. For a drive, Up works only from the tree. For example, with the tree
// focused on the root, Up and every copy are off.
void TCompareForm::UpdateActions() {
    TCompareItem* node = CurrentNode();
    const bool many = FList->SelectedCount() >= 2 && FList->IsFocused();
    const bool isRoot = node == FRoot.get();
    bool up = node && !isRoot;
    bool copy = up;
    bool exportRows = true;
    if (many && (isRoot || !node)) {
        up = copy = false;
    } else if (isRoot) {
        exportRows = FRoot->GetChildCount() > 0;
    } else if (node && node->IsDrive()) {
        up = FTreeView->hasFocus();
    }
    Action(Act::Up)->setEnabled(up);
    Action(Act::Export)->setEnabled(exportRows);
    Action(Act::Print)->setEnabled(exportRows);
    Action(Act::CopyFileName)->setEnabled(copy);
    Action(Act::CopyFolderName)->setEnabled(copy);
    Action(Act::CopyPath)->setEnabled(copy);
}

// Several rows selected in the focused list show a formatted count. One row, or none, shows that
// row or the current folder as a drive, folder or file, with its status in the second label. The
// root shows its caption. When neither the list nor the tree has the focus, both labels are
// cleared.
void TCompareForm::UpdateStatus() {
    TCompareItem* node = nullptr;
    int64_t count = 0;
    if (FList->IsFocused()) {
        if (FList->SelectedCount() >= 2)
            count = FList->SelectedCount();
        else
            node = FList->HasSelection() ? FList->FirstSelected() : SelectedFolder();
    } else if (FTreeView->hasFocus()) {
        node = SelectedFolder();
    }
    QString text0;
    QString text1;
    if (count > 0) {
        text0 = TranslateFormat(QStringLiteral("%s objects"), {FormatBytes(count)});
    } else if (node == FRoot.get() && node) {
        text0 = FRoot->Caption();
    } else if (node) {
        const QString format = node->IsDrive()    ? QStringLiteral("Drive %s")
                               : node->IsFolder() ? QStringLiteral("Folder %s")
                                                  : QStringLiteral("File %s");
        text0 = TranslateFormat(format, {node->GetName()});
        text1 = node->GetStatusText();
    }
    FStatusLabels[0]->setText(text0);
    FStatusLabels[1]->setText(text1);
}

// Masking with 1 keeps the index at 0 or 1, the only labels there are.
QString TCompareForm::StatusText(int label) const {
    return FStatusLabels[label & 1]->text();
}

// The tree taking the focus shows its node's commands and status; a double click on the root
// keeps it open (it has no parent to go back to).
bool TCompareForm::eventFilter(QObject* watched, QEvent* event) {
    // The FRoot check skips focus changes that arrive before Setup.
    if (watched == FTreeView && event->type() == QEvent::FocusIn && FRoot) {
        UpdateActions();
        UpdateStatus();
    } else if (watched == FTreeView->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex node = FTreeView->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (node.isValid() && FTreeModel->Node(node) == FRoot.get()) {
            FTreeView->expand(node);
            // Eating the double click stops the view's default toggle from collapsing the root.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The whole view is redrawn so every row shows its sizes in the new unit.
void TCompareForm::SetUnit(int unit) {
    FUnitControls.Set(unit, FList);
    UpdateView();
}

// The root's parent index is invalid, so Up on the root does nothing.
void TCompareForm::GoUp() {
    const QModelIndex parent = FTreeView->currentIndex().parent();
    if (parent.isValid()) FTreeView->setCurrentIndex(parent);
}

// Selecting the folder in the tree triggers currentChanged, which lists its children.
void TCompareForm::ListDoubleClicked() {
    TCompareItem* node = FList->FirstSelected();
    if (!node || !node->IsFolder()) return;
    SelectNode(static_cast<TCompareFolderItem*>(node));
}

// Setting key to 0 tells the list the key was handled. Right opens only a folder row and leaves
// the key alone for a file row.
void TCompareForm::ListKey(int& key) {
    if (key == Qt::Key_Backspace || key == Qt::Key_Left) {
        GoUp();
        key = 0;
    } else if (key == Qt::Key_Right) {
        TCompareItem* node = FList->FirstSelected();
        if (node && node->IsFolder()) {
            ListDoubleClicked();
            key = 0;
        }
    }
}

// While the list has the focus with a selection, only a folder row can be the target, so a file
// row opens nothing. With the list focused and nothing selected, or with the tree focused, the
// tree's folder is used. Otherwise the target stays null and RunLister returns.
void TCompareForm::OpenLister(int32_t mode) {
    TCompareFolderItem* target = nullptr;
    if (FList->IsFocused() && FList->HasSelection()) {
        TCompareItem* node = FList->FirstSelected();
        target = node && node->IsFolder() ? static_cast<TCompareFolderItem*>(node) : nullptr;
    } else if (FList->IsFocused() || FTreeView->hasFocus()) {
        target = SelectedFolder();
    }
    RunLister(target, mode);
}

// The QPointer in FListers lets closeEvent close a lister that is still running. Execute blocks
// until the lister closes. The delete is a no-op if the lister is already gone, and entries left
// null afterwards are dropped from FListers.
void TCompareForm::RunLister(TCompareFolderItem* target, int32_t mode) {
    if (!target || FClosed) return;
    auto* lister = new TCompareFileListerForm(this);
    QPointer<TCompareFileListerForm> held(lister);
    FListers.push_back(held);
    lister->Dialogs = ListerDialogs;
    if (OnListerCreated) OnListerCreated(*lister);
    lister->Execute(target, FRoot.get(), mode);
    delete held.data();
    std::erase_if(FListers, [](const QPointer<TCompareFileListerForm>& l) { return l.isNull(); });
}

// The subtitle is the root's name for the root and the full path for any other folder.
// StoreColumns runs first, so the request sees the list's current column layout. The rows are all
// of the list's rows, not only the selected ones.
void TCompareForm::FillRequest(std::vector<TColumnObject>& rows, QString& subtitle) {
    TCompareFolderItem* node = SelectedFolder();
    subtitle = node == FRoot.get() ? FRoot->GetName() : node ? node->GetFullPath() : QString();
    FList->StoreColumns();
    for (TCompareItem* row : FList->CollectAll())
        rows.emplace_back(static_cast<TColumnRow*>(row));
}

// Nothing happens without a current folder or without an Export handler.
void TCompareForm::ExportRows() {
    if (!SelectedFolder() || !Export) return;
    TExportRequest request;
    request.Mode = TExportDataForm::ModeMainList;
    FillRequest(request.Rows, request.Subtitle);
    request.Columns = FList->Columns();
    request.Title = Translate(QStringLiteral("Compare File listing"));
    Export(this, request);
}

// Nothing happens without a current folder or without a Print handler; the request is otherwise
// built as for export.
void TCompareForm::PrintRows() {
    if (!SelectedFolder() || !Print) return;
    TPrintRequest request;
    FillRequest(request.Rows, request.Subtitle);
    request.Columns = FList->Columns();
    request.Title = Translate(QStringLiteral("Compare File listing"));
    Print(this, request);
}

// Button Label can only be toggled while the tool bar is shown.
void TCompareForm::ApplyShowSettings() {
    const bool toolbar = Action(Act::Toolbar)->isChecked();
    FToolBar->setVisible(toolbar);
    FPathBar->setVisible(Action(Act::Path)->isChecked());
    Action(Act::ButtonLabel)->setEnabled(toolbar);
    FToolBar->setToolButtonStyle(Action(Act::ButtonLabel)->isChecked() ? Qt::ToolButtonTextBesideIcon
                                                                       : Qt::ToolButtonIconOnly);
    FUnitControls.Button()->setToolButtonStyle(FToolBar->toolButtonStyle()); // a widget, not an action
    FTreePanel->setVisible(Action(Act::TreeView)->isChecked());
    statusBar()->setVisible(Action(Act::StatusBar)->isChecked());
    FInfo->setVisible(Action(Act::InfoPanel)->isChecked());
}

// The defaults are the window's current size, centred on the screen's available area, or on a
// fixed rectangle when there is no screen. Column arrays that read back empty leave the defaults
// set in CreateList.
void TCompareForm::ReadSettings() {
    // Centred on the desktop unless a place was stored.
    const QRect desktop = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
    int32_t w = width();
    int32_t h = height();
    int32_t left = desktop.left() + (desktop.width() - w) / 2;
    int32_t top = desktop.top() + (desktop.height() - h) / 2;
    int32_t treeWidth = 185;
    int32_t infoHeight = 73;
    WithRegistryKey(
        RegistryRoot::CurrentUser, CompareSettingsKey("Compare"), KeyAccess::Read, [&](TRegistry& registry) {
            for (int view : {0, 1}) {
                std::vector<int32_t> columns;
                ReadOrKeep(columns, [&] {
                    return ColumnArrayFromBytes(
                        registry.ReadBinaryData(QStringLiteral("Columns %1").arg(view)));
                });
                if (!columns.empty()) FViewColumns[static_cast<size_t>(view)] = columns;
            }
            ReadOrKeep(w, [&] { return registry.ReadInteger(QStringLiteral("Width")); });
            ReadOrKeep(h, [&] { return registry.ReadInteger(QStringLiteral("Height")); });
            ReadOrKeep(top, [&] { return registry.ReadInteger(QStringLiteral("Top")); });
            ReadOrKeep(left, [&] { return registry.ReadInteger(QStringLiteral("Left")); });
            ReadOrKeep(FMaximized, [&] { return registry.ReadBool(QStringLiteral("Maximized")); });
            ReadOrKeep(treeWidth, [&] { return registry.ReadInteger(QStringLiteral("TreeViewWidth")); });
            ReadOrKeep(infoHeight, [&] { return registry.ReadInteger(QStringLiteral("FileInfoHeight")); });
            for (const ShowValue& value : kShowValues) {
                bool shown = true;
                ReadOrKeep(shown, [&] { return registry.ReadBool(QString::fromLatin1(value.Name)); });
                Action(value.Act)->setChecked(shown);
            }
        });
    // The stored visibility is applied before the geometry, so the parts' sizes below match what
    // is shown.
    ApplyShowSettings();
    // A stored size is raised to at least 400 by 200, and KeepOnDesktop then fits the frame to the
    // desktop.
    const QRect frame = KeepOnDesktop(QRect(left, top, std::max(w, 400), std::max(h, 200)), desktop);
    resize(frame.size());
    move(frame.topLeft());
    // The tree width is clamped below the window width. For example, a stored 900 in a 737-pixel
    // window becomes 736, which leaves the list a column.
    FSplitter->setSizes({std::clamp(treeWidth, 0, width() - 1), width()});
    FRightSplitter->setSizes({height(), std::clamp(infoHeight, 0, height() - 1)});
}

// KeepCurrentView runs first, so the view on screen is saved with its latest columns and sort key.
void TCompareForm::WriteSettings() {
    KeepCurrentView();
    try {
        WithRegistryKey(
            RegistryRoot::CurrentUser, CompareSettingsKey("Compare"), KeyAccess::Write,
            [&](TRegistry& registry) {
                for (int view : {0, 1})
                    registry.WriteBinaryData(QStringLiteral("Columns %1").arg(view),
                                             ColumnArrayToBytes(FViewColumns[static_cast<size_t>(view)]));
                registry.WriteBool(QStringLiteral("Maximized"), isMaximized());
                // Size and place are written only for a normal window, so a maximized or minimized
                // state does not replace the restored geometry.
                if (!isMaximized() && !isMinimized()) {
                    registry.WriteInteger(QStringLiteral("Width"), width());
                    registry.WriteInteger(QStringLiteral("Height"), height());
                    registry.WriteInteger(QStringLiteral("Top"), y());
                    registry.WriteInteger(QStringLiteral("Left"), x());
                }
                registry.WriteInteger(QStringLiteral("TreeViewWidth"), FSplitter->sizes().value(0));
                registry.WriteInteger(QStringLiteral("FileInfoHeight"), FRightSplitter->sizes().value(1));
                for (const ShowValue& value : kShowValues)
                    registry.WriteBool(QString::fromLatin1(value.Name), Action(value.Act)->isChecked());
            });
    } catch (const ERegistryException&) {
    }
}

void TCompareForm::closeEvent(QCloseEvent* event) {
    // FClosed makes the teardown run once, and it also stops RunLister and Execute's loop
    // afterwards.
    if (!FClosed) {
        // Listers first: each empties its list as it closes, so none shows a node freed below.
        for (const QPointer<TCompareFileListerForm>& lister : FListers)
            if (lister) lister->close();
        WriteSettings();
        // When a dump is asked for, it records each list row with its foreground colour, plus each
        // view's sort key and columns.
        if (CompareDumpAsked()) {
            std::vector<TCompareRowDump> rows;
            for (int row = 0; row < FList->NodeCount(); ++row)
                rows.push_back({FList->Model()->Node(row),
                                FList->Model()->data(FList->Model()->index(row, 0), Qt::ForegroundRole)
                                    .value<QColor>()});
            WriteCompareWindow(FRoot.get(), rows,
                               {{0, FSortKeys[0], FViewColumns[0]}, {1, FSortKeys[1], FViewColumns[1]}});
        }
        // The list, the last-node pointer and the tree model all drop their references before the
        // root they point into is freed.
        FList->Clear();
        FLastNode = nullptr;
        FTreeModel->SetRoot(nullptr);
        FRoot.reset();
    }
    FClosed = true;
    QMainWindow::closeEvent(event);
    // Quitting the modal loop lets Execute return.
    if (FModalLoop) FModalLoop->quit();
}

} // namespace qm
