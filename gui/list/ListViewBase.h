// What the item list and the compare list share: the report-mode tree over the list's model
// with its column set, the header's sort clicks and sort menu, the sorted-column shade, the
// columns dialog, the display-unit check and the Return key that opens a row. What a row is,
// how rows sort and what their context menu shows stay with each list; the owner hears of
// the list through the hooks of TTypedListView.
#pragma once

#include "engine/columns/ColumnGroup.h"
#include "gui/columns/ColumnsForm.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;
class QTimer;

namespace qm {

class TColumnTableModel;
class TListHeaderAdapter;
class TListTreeView;

class TListViewBase : public QWidget {
    Q_OBJECT
  public:
    ~TListViewBase() override;

    // A new column set from the ids (visible count as given); caption names it in the
    // columns dialog.
    void SetColumns(const QString& caption, const std::vector<int32_t>& ids, int32_t visibleCount);
    TColumnGroup* Columns() const { return FColumns.get(); }

    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return FUpdating; }
    // Rebuilds the header from the set, then sorts.
    void ApplyColumns();
    // Reads the header's widths and order back into the set.
    void StoreColumns();
    void CustomizeColumns();
    // Sorts the rows by the set's sort key.
    virtual void Resort() = 0;
    // Tells the owner (OnUpdateDisplayMode) once the list unit changed since it last did.
    void SyncDisplayUnit();
    // Recounts the selection and tells the owner (OnUpdateStatus).
    virtual void UpdateSelectionStatus() {}

    void SelectAll();
    void ClearSelection();
    void SelectFirst();
    bool IsFocused() const;
    // Sorts by the clicked column, ascending first, when the list may sort now.
    void HeaderClicked(int section);

    // The columns dialog over one set, owned by the given window; true when it closed with OK.
    // The "Columns" dialog unless an owner or a test sets another.
    std::function<bool(QWidget* owner, TColumnGroup& columns)> ColumnsDialog = RunColumnsDialog;

    TListTreeView* Tree() const { return FTree; }
    QMenu* HeaderMenu() const { return FHeaderMenu; }

  protected:
    // The list takes the model over.
    TListViewBase(QWidget* parent, const QString& name, std::unique_ptr<TColumnTableModel> model);
    TColumnTableModel* ColumnModel() const { return FColumnModel; }

    // Whether a header click or the sort menu may sort now.
    virtual bool CanSortOnRequest() { return true; }
    // The sort a header click or the sort menu asks for.
    virtual void SortOnRequest() {}
    // Enables the header menu's sort items for the column id right-clicked (-1: none).
    virtual void EnableSortItems(int32_t id);
    void MarkSortColumn();

    // The owner's hooks, called through TTypedListView.
    virtual void DisplayUnitChanged() {}
    virtual void DoubleClicked() {}
    // Hands the key to the owner, who sets it to 0 when it took it; false without a hook.
    virtual bool PassKey(int& key, Qt::KeyboardModifiers modifiers) = 0;
    // A key the list itself handles besides Return; true when it took it.
    virtual bool OwnKey(QKeyEvent*) { return false; }

    virtual void ContextMenuAt(const QPoint&) {}
    virtual void ShowPendingPopup() {}
    // Opens the pending context menu at the point a moment later, after the click's selection
    // took effect.
    void SchedulePopup(const QPoint& point);

    TListTreeView* FTree = nullptr;
    std::unique_ptr<TListHeaderAdapter> FHeader;
    std::unique_ptr<TColumnGroup> FColumns;
    QTimer* FUnitTimer = nullptr;
    QTimer* FPopupTimer = nullptr;
    QMenu* FHeaderMenu = nullptr;
    QAction* FSortAscending = nullptr;
    QAction* FSortDescending = nullptr;
    QAction* FCustomizeColumns = nullptr;
    bool FUpdating = false;
    int FShownUnit = -1;
    QPoint FPopupPoint;

  private:
    bool KeyPressed(QKeyEvent* event);
    void HeaderContextMenu(const QPoint& point);
    void SortFromMenu(bool descending);

    TColumnTableModel* FColumnModel = nullptr;
    int FHeaderMenuColumn = -1;
};

} // namespace qm
