// The list of compare nodes that the compare window and the compare lister embed: it shows
// the nodes it is given with the columns of its own column set, each row in its status
// colour, sorts with the comparator its owner supplies for the set's sort key, and reports
// selection, keys, double clicks, display-unit changes and context menus to its owner through
// the hooks. The rows are borrowed: the owner empties the list before it frees the tree.
#pragma once

#include "engine/compare/CompareSort.h"
#include "gui/list/TypedListView.h"
#include "gui/tools/compare/CompareListModel.h"

#include <functional>
#include <vector>

class QMenu;

namespace qm {

class TCompareItem;
class TCompareListViewForm;
class TCompareRootItem;

using TCompareListViewBase = TTypedListView<TCompareListViewForm, TCompareListModel>;

class TCompareListViewForm : public TCompareListViewBase {
    Q_OBJECT
  public:
    explicit TCompareListViewForm(QWidget* parent = nullptr);

    // Throws std::logic_error without a column set.
    void Open(TCompareRootItem* root);
    TCompareRootItem* Root() const { return FRoot; }

    void AddNode(TCompareItem* node);
    void AddNodes(const std::vector<TCompareItem*>& nodes);
    void Refresh();

    int NodeCount() const;
    int64_t SelectedCount() const { return FSelectedCount; }
    bool HasSelection() const { return FHasSelection; }
    TCompareItem* FirstSelected() const;
    std::vector<TCompareItem*> CollectSelected() const;
    std::vector<TCompareItem*> CollectAll() const;

    void Resort() override;
    void UpdateSelectionStatus() override;

    // The hooks; each gets the list first.
    std::function<TCompareNodeCompare(TCompareListViewForm*, int sortKey)> OnSort;
    std::function<void(TCompareListViewForm*, TCompareItem* node, QMenu*& menu)> OnGetPopupMenu;

  protected:
    // A header click or the sort menu sorts only when the owner has a comparator.
    bool CanSortOnRequest() override;
    void SortOnRequest() override;
    void ContextMenuAt(const QPoint& point) override;
    void ShowPendingPopup() override;
    std::vector<TCompareItem*> RowsToCopy() const override { return CollectSelected(); }

  private:
    void SortRows(bool withProgress);
    TCompareNodeCompare ComparatorFor(int sortKey);

    TCompareRootItem* FRoot = nullptr;
    TCompareNodeCompare FComparator = nullptr;
    int64_t FSelectedCount = 0;
    bool FHasSelection = false;
    int FPopupRow = -1;
};

} // namespace qm
