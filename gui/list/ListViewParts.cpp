/*
 * Builds the parts that the item list and the compare list share, and the small steps both take on
 * them. BuildListViewParts puts a tree over the owner's model into a margin-free layout that fills
 * the owner, wraps its header in a TListHeaderAdapter, and makes two 100 ms single-shot timers and
 * the header's sort menu, all parented to the owner. MarkSortColumn and CheckSortItems then keep
 * the header, the model and that menu in line with the current sort key. SortInProgressWindow
 * registers a progress form with ProgressManager only while one sort runs.
 */
#include "gui/list/ListViewParts.h"

#include "core/language/KZRWLang.h"
#include "core/scanning/ProgressManager.h"
#include "core/ui/BusyCursor.h"
#include "core/ui/ProgressForm.h"
#include "core/ui/ShellUtilUi.h"
#include "gui/list/ColumnTableModel.h"
#include "gui/list/ListCellDelegate.h"
#include "gui/list/ListHeaderAdapter.h"
#include "gui/list/ListTreeView.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {

// Each timer fires once, 100 ms after it is started. Being a child of the owner, it is freed with
// it; the caller connects its timeout.
QTimer* MakeTimer(QObject* parent) {
    auto* timer = new QTimer(parent);
    timer->setInterval(100);
    timer->setSingleShot(true);
    return timer;
}

// The two sort items are checkable so CheckSortItems can tick the active direction. Customize
// Columns is also added to the owner itself, so its F9 shortcut, scoped to the owner and its
// children, works while focus is anywhere in the list and not only while the menu is open.
void BuildHeaderMenu(QWidget* owner, TListViewParts& parts) {
    parts.HeaderMenu = new QMenu(owner);
    parts.HeaderMenu->setObjectName(QStringLiteral("TntPopupMenu1"));
    parts.SortAscending = parts.HeaderMenu->addAction(Translate(QStringLiteral("Sort &Ascending")));
    parts.SortAscending->setObjectName(QStringLiteral("SortAscending1"));
    parts.SortAscending->setCheckable(true);
    parts.SortDescending = parts.HeaderMenu->addAction(Translate(QStringLiteral("Sort &Descending")));
    parts.SortDescending->setObjectName(QStringLiteral("SortDescending1"));
    parts.SortDescending->setCheckable(true);
    parts.HeaderMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    parts.CustomizeColumns = parts.HeaderMenu->addAction(Translate(QStringLiteral("&Customize Columns...")));
    parts.CustomizeColumns->setObjectName(QStringLiteral("CustomizeColumns2"));
    parts.CustomizeColumns->setShortcut(Qt::Key_F9);
    parts.CustomizeColumns->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    owner->addAction(parts.CustomizeColumns);
}

// The first column stays first: it holds the name and the icon.
void KeepFirstSectionFirst(QHeaderView* header, int logical, int oldVisual, int newVisual) {
    // Only a move that involves the first column is undone: column 0 dragged away, or another
    // column dropped at visual 0. For example, column 2 dragged from visual 2 to 0 is moved back
    // from 0 to 2.
    if (logical != 0 && newVisual != 0) return;
    // Blocking the header's signals keeps the move back from raising sectionMoved again and
    // re-entering this function.
    const QSignalBlocker blocker(header);
    header->moveSection(newVisual, oldVisual);
}

} // namespace

TListViewParts BuildListViewParts(QWidget* owner, TColumnTableModel* model) {
    TListViewParts parts;
    TListTreeView* tree = parts.Tree = new TListTreeView(owner);
    tree->setObjectName(QStringLiteral("VST"));
    tree->setModel(model);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true); // no per-row measuring: a million rows lay out at once
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setAllColumnsShowFocus(true);
    tree->setSortingEnabled(false);
    tree->setItemDelegate(new TListCellDelegate(tree));
    QHeaderView* header = tree->header();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    parts.Header = std::make_unique<TListHeaderAdapter>(model, header);
    // The owner is the connection's context, so the connection ends when the owner is destroyed.
    QObject::connect(header, &QHeaderView::sectionMoved, owner,
                     [header](int logical, int oldVisual, int newVisual) {
                         KeepFirstSectionFirst(header, logical, oldVisual, newVisual);
                     });

    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree);
    parts.UnitTimer = MakeTimer(owner);
    parts.PopupTimer = MakeTimer(owner);
    BuildHeaderMenu(owner, parts);
    return parts;
}

// A sort key packs a column tag and a direction: key 7 gives tag 3, descending, and key 6 gives
// tag 3, ascending. The loop keeps the last column whose tag matches. With no match, the column is
// -1 and no header section is marked as sorted.
void MarkSortColumn(TListHeaderAdapter& header, TColumnTableModel& model, int32_t sortKey) {
    int sortColumn = -1;
    for (int column = 0; column < header.ColumnCount(); ++column)
        if (header.ColumnTag(column) == sortKey / 2) sortColumn = column;
    header.SetSortColumn(sortColumn);
    header.SetSortDescending(sortKey % 2 != 0);
    model.SetSortColumn(sortColumn);
}

void CheckSortItems(const TListHeaderAdapter& header, QAction* ascending, QAction* descending, int section) {
    // A section of -1, or a section other than the sort column, leaves both items unchecked.
    const bool sorted = section >= 0 && section == header.SortColumn();
    ascending->setChecked(sorted && !header.SortDescending());
    descending->setChecked(sorted && header.SortDescending());
}

QModelIndexList SelectedRowsInOrder(const QTreeView* tree) {
    // selectedRows gives the rows in the order they were selected, so they are sorted by row
    // number here.
    QModelIndexList rows = tree->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return rows;
}

void SelectFirstRow(QTreeView* tree) {
    // With no model, or a model without rows, nothing is selected and the current index is left
    // alone.
    if (!tree->model() || tree->model()->rowCount() == 0) return;
    tree->selectionModel()->setCurrentIndex(tree->model()->index(0, 0), QItemSelectionModel::ClearAndSelect |
                                                                             QItemSelectionModel::Rows);
}

void CopyLines(const QStringList& texts) {
    QString all;
    // A single text gets no line break: {"a"} gives "a", but {"a","b"} gives "a\nb\n". If the
    // result is empty, for example from no texts at all, the clipboard keeps what it held.
    if (texts.size() == 1)
        all = texts.front();
    else
        for (const QString& text : texts)
            all += text + QLatin1Char('\n');
    if (!all.isEmpty()) QGuiApplication::clipboard()->setText(all);
}

void SortInProgressWindow(QWidget* list, bool withProgress, const std::function<void()>& sort) {
    BusyCursor busy;
    // The sort runs directly when no progress was asked for, when there is no ProgressManager, or
    // when the manager already has a form open. That last case keeps a nested sort from opening a
    // second progress window.
    if (!withProgress || !ProgressManager || ProgressManager->Form()) {
        sort();
        return;
    }
    TProgressForm progress(list->window());
    TShellUtilUi::CenterForm(&progress, list);
    const QString sorting = Translate(QStringLiteral("Sorting data..."));
    progress.SetTexts(sorting, sorting, Translate(QStringLiteral("Please wait...")));
    // The form is registered only for the duration of Execute. It is unregistered before the local
    // form is destroyed at the end of this function.
    ProgressManager->SetForm(&progress);
    progress.ShowGauge(false);
    progress.Execute(
        [&](void*, IProgressWindow& window) {
            sort();
            window.SetModalResult(TProgressForm::ResultOk);
        },
        nullptr);
    ProgressManager->SetForm(nullptr);
}

} // namespace qm
