// The list of compare nodes that the compare window and the compare lister embed: it shows
// the nodes it is given with the columns of its own column set, each row in its status
// colour, sorts with the comparator its owner supplies for the set's sort key, and reports
// selection, keys, double clicks, display-unit changes and context menus to its owner through
// the hooks. The rows are borrowed: the owner empties the list before it frees the tree.
#pragma once

#include "engine/columns/ColumnGroup.h"
#include "engine/compare/CompareSort.h"
#include "gui/columns/ColumnsForm.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QTimer;

namespace qm {

class TCompareItem;
class TCompareListModel;
class TCompareRootItem;
class TListHeaderAdapter;
class TListTreeView;

class TCompareListViewForm : public QWidget {
    Q_OBJECT
  public:
    explicit TCompareListViewForm(QWidget* parent = nullptr);
    ~TCompareListViewForm() override;

    // A new column set from the ids (visible count as given); caption names it in the
    // columns dialog.
    void SetColumns(const QString& caption, const std::vector<int32_t>& ids, int32_t visibleCount);
    TColumnGroup* Columns() const { return FColumns.get(); }
    // Throws std::logic_error without a column set.
    void Open(TCompareRootItem* root);
    TCompareRootItem* Root() const { return FRoot; }

    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return FUpdating; }
    void Clear();
    void AddNode(TCompareItem* node);
    void AddNodes(const std::vector<TCompareItem*>& nodes);
    void ClearSelection();
    void SelectFirst();
    void SelectAll();
    void Refresh();

    bool Focused() const;
    int NodeCount() const;
    int64_t SelectedCount() const { return FSelectedCount; }
    bool HasSelection() const { return FHasSelection; }
    TCompareItem* FirstSelected() const;
    std::vector<TCompareItem*> CollectSelected() const;
    std::vector<TCompareItem*> CollectAll() const;

    // Rebuilds the header from the set, then sorts.
    void ApplyColumns();
    void Sort();
    void ReadColumnsBack();
    void Customize();
    void CopyNames();
    void CopyFolderNames();
    void CopyPaths();
    void SyncDisplayUnit();
    void UpdateSelection();

    // The hooks; each gets the list first.
    std::function<TCompareNodeCompare(TCompareListViewForm*, int sortKey)> OnSort;
    std::function<void(TCompareListViewForm*, TCompareItem* node, QMenu*& menu)> OnGetPopupMenu;
    std::function<void(TCompareListViewForm*)> OnUpdateDisplayMode;
    std::function<void(TCompareListViewForm*)> OnDblClick;
    std::function<void(TCompareListViewForm*)> OnUpdateStatus;
    std::function<void(TCompareListViewForm*, int& key, Qt::KeyboardModifiers)> OnKeyDown;
    // The columns dialog over one set; true when it closed with OK. Tests set another.
    std::function<bool(QWidget* owner, TColumnGroup& columns)> ColumnsDialog = RunColumnsDialog;

    TListTreeView* Tree() const { return FTree; }
    TCompareListModel* Model() const { return FModel; }
    QMenu* HeaderMenu() const { return FHeaderMenu; }
    // Asks the owner for the comparator of a sort key: a header click with none does nothing.
    void HeaderClicked(int section);

  private:
    void SortRows(bool withProgress);
    void HeaderContextMenu(const QPoint& point);
    void SortFromMenu(bool descending);
    void MarkSortColumn();
    void ContextMenuAt(const QPoint& point);
    void ShowPendingPopup();
    void CopyTexts(const std::function<QString(TCompareItem*)>& text);
    TCompareNodeCompare ComparatorFor(int sortKey);

    TListTreeView* FTree = nullptr;
    TCompareListModel* FModel = nullptr;
    std::unique_ptr<TListHeaderAdapter> FHeader;
    std::unique_ptr<TColumnGroup> FColumns;
    QTimer* FUnitTimer = nullptr;
    QTimer* FPopupTimer = nullptr;
    QMenu* FHeaderMenu = nullptr;
    QAction* FSortAscending = nullptr;
    QAction* FSortDescending = nullptr;
    TCompareRootItem* FRoot = nullptr;
    TCompareNodeCompare FComparator = nullptr;
    bool FUpdating = false;
    int FShownUnit = -1;
    int FHeaderMenuColumn = -1;
    int64_t FSelectedCount = 0;
    bool FHasSelection = false;
    QPoint FPopupPoint;
    int FPopupRow = -1;
};

} // namespace qm
