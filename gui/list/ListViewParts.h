// The parts the item list and the compare list are both made of: the report-mode tree over
// the list's model filling its window, the header the column set lays out (whose first
// column never moves), the header's sort menu, the unit and pop-up timers, and the small
// steps both lists take on them. Each list keeps what its rows mean to itself.
#pragma once

#include <QModelIndexList>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QTimer;
class QTreeView;
class QWidget;

namespace qm {

class TColumnTableModel;
class TListHeaderAdapter;
class TListTreeView;

struct TListViewParts {
    TListTreeView* Tree = nullptr;
    std::unique_ptr<TListHeaderAdapter> Header;
    QMenu* HeaderMenu = nullptr;
    QAction* SortAscending = nullptr;
    QAction* SortDescending = nullptr;
    QAction* CustomizeColumns = nullptr; // F9 anywhere in the list
    QTimer* UnitTimer = nullptr;
    QTimer* PopupTimer = nullptr;
};

// Builds the parts inside owner over model; the owner connects the menu's actions.
TListViewParts BuildListViewParts(QWidget* owner, TColumnTableModel* model);

// Shows the sort column of a sort key (column id × 2, plus 1 descending) in the header and
// on the model.
void MarkSortColumn(TListHeaderAdapter& header, TColumnTableModel& model, int32_t sortKey);
// Checks the header menu's sort items for the column right-clicked.
void CheckSortItems(const TListHeaderAdapter& header, QAction* ascending, QAction* descending, int section);

// Runs the sort of a list: with progress asked for and no progress window open, inside a
// "Sorting data..." window without gauge centred over the list, so the program repaints;
// otherwise directly. The busy cursor shows meanwhile.
void SortInProgressWindow(QWidget* list, bool withProgress, const std::function<void()>& sort);

// The selected rows, top to bottom.
QModelIndexList SelectedRowsInOrder(const QTreeView* tree);
void SelectFirstRow(QTreeView* tree);
// Puts the texts on the clipboard: one alone as it is, several each ended by a line break.
void CopyLines(const QStringList& texts);

} // namespace qm
