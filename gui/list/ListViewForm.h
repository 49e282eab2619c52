// The reusable item list of the program: a borderless widget its owner places in a panel,
// gives a column set, hooks and rows, then opens. It knows nothing of what it shows: texts
// come from the column catalogue through the set, the sort order from the owner's OnSort
// hook, and what an item allows from the item itself. It carries out the file operations of
// its rows (through IFileOperations) and tells its owner through the hooks.
#pragma once

#include "core/items/Item.h"
#include "core/items/ItemFreeSubscription.h"
#include "core/shell/ClipboardFileList.h"
#include "core/shell/FileOperations.h"
#include "core/ui/ModalStepDepth.h"
#include "gui/list/ItemListModel.h"
#include "gui/list/ListOrder.h"
#include "gui/list/TypedListView.h"

#include <QDrag>
#include <QMimeData>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace qm {

class TItem;
class TFolderItem;
class TKZRFont;
class TKZRWLang;
class TListViewForm;
class IProgressWindow;

// The capability bits of the selection, and the CanDo action that clears each.
namespace ListCapability {
inline constexpr uint32_t Explorer = 0x10;
inline constexpr uint32_t Open = 0x20;
inline constexpr uint32_t Cut = 0x100;
inline constexpr uint32_t Copy = 0x200;
inline constexpr uint32_t Delete = 0x800;
inline constexpr uint32_t Rename = 0x1000;
inline constexpr uint32_t CompressOrHash = 0x10000;
inline constexpr uint32_t All = 0x11B30;
struct BitAction {
    uint32_t bit;
    int action;
};
inline constexpr BitAction kBits[] = {{Explorer, kActExplorer},
                                      {Open, kActOpen},
                                      {Cut, kActCut},
                                      {Copy, kActCopy},
                                      {Delete, kActDelete},
                                      {Rename, kActRename},
                                      {CompressOrHash, kActCompressOrHash}};
} // namespace ListCapability

using TItemListViewBase = TTypedListView<TListViewForm, TItemListModel>;

class TListViewForm : public TItemListViewBase {
    Q_OBJECT
  public:
    explicit TListViewForm(QWidget* parent = nullptr);
    ~TListViewForm() override;

    // Set-up and content.
    // Throws std::logic_error without a column set.
    void Open(TItem* root, bool readOnly, TItem* context);
    void AddItem(TItem* item);
    void AddItems(const std::vector<TItem*>& items);
    void SetDuplicatesMode();
    // Uses the given clipboard list (not owned) instead of the list's own.
    void SetClipboardSource(ClipboardFileList* source);
    void SetHandoverSource(ClipboardFileList* source) { FHandoverSource = source; }
    // The owner's count of running modal steps (not owned), held by the list's file
    // operations while they keep rows' items across one.
    void SetModalSteps(ModalStepDepth* steps) { FModalSteps = steps; }
    // A list that is not read-only takes drops until this turns them off (and while the
    // program's drag-and-drop switch is on).
    void EnableDropTarget(bool enable);
    // Folder rows show their state image (the favourites' auto-explore mark) while on.
    void SetStateImages(bool on);
    void Resort() override;

    // Queries.
    int RowCount() const;
    int SelectedCount() const;
    TItem* FirstSelectedItem() const;
    bool IsBlankRowSelected() const;
    std::vector<TItem*> GetSelectedItems(bool includeBlanks = false) const;
    std::vector<TItem*> GetAllItems() const;
    bool IsReadOnly() const { return FReadOnly; }
    int64_t SelectedItemCount() const { return FSelectedItemCount; }
    int64_t SelectedSize() const { return FSelectedSize; }
    bool HasSelection() const { return FHasSelection; }
    uint32_t Capabilities() const { return FCapabilities; }

    // Selection.
    void SelectItem(TItem* item);
    // In duplicates mode: every row of a duplicate group but its first.
    void SelectDuplicates();
    void UpdateSelectionStatus() override;

    // File operations of the selected rows.
    void Delete(bool allowUndo);
    void DeleteSelected(bool allowUndo);
    void CopySelected();
    void CutSelected();
    void ShowSelectionAsCut();
    void ShowItemsAsCut(const std::vector<TItem*>& items);
    void Rename();
    // The rename of one row to the typed name; true when the item took it.
    bool RenameItem(TItem* item, const QString& newName);
    void OpenInExplorer();
    void OpenCommandPrompt();
    void ShowProperties();
    void OpenSelected();
    // Opens one row's entry with its program; says so when it is not on this disk. True when it opened.
    bool OpenItem(TItem* item);
    // Copies or moves the paths into the folder (never replacing anything) inside a progress
    // window whose Cancel stops the operation, then OnAfterDrop when anything was done. Rows of
    // moved sources leave the list; the report tells per source what became of it.
    FileOpReport DropFiles(TFolderItem* folder, bool move, const QByteArrayList& paths);
    // Frees the items whose entries are gone from disk (checked with lstat, inside a progress
    // window when there are many; a cancel keeps the unchecked ones) and drops their rows.
    // With lookInside, also the items gone from inside folders that are still there.
    void RemoveVanished(const std::vector<TItem*>& items, bool lookInside = false);
    // Pops the menu up at the point, with the system submenu when the selection allows it.
    void ShellContextMenu(QMenu* menu, const QPoint& globalPoint);

    // The hooks; each gets the list first.
    std::function<TListOrder(TListViewForm*, int sortKey)> OnSort;
    std::function<void(TListViewForm*)> OnSortFinished;
    std::function<void(TListViewForm*, TItem* item, QMenu*& menu, bool& useShellMenu)> OnGetPopupMenu;
    std::function<void(TListViewForm*)> OnAfterDelete;
    // A delete of manual or favourite explorations: the owner takes these entries off their
    // list; their folders are never touched.
    std::function<void(TListViewForm*, const std::vector<TItem*>& entries)> OnRemoveEntries;
    std::function<void(TListViewForm*, TItem*)> OnDelete;
    std::function<void(TListViewForm*)> OnRenameFolder;
    std::function<void(TListViewForm*)> OnCopy;
    std::function<void(TListViewForm*)> OnCut;
    std::function<void(TListViewForm*, TFolderItem*& folder)> OnGetDropFolder;
    std::function<void(TListViewForm*, TFolderItem*)> OnAfterDrop;
    // Runs a drag of the selected rows (the windowing system's drag loop); tests replace it,
    // since the offscreen platform ends every drag at once.
    std::function<Qt::DropAction(QDrag& drag, Qt::DropActions actions)> RunDrag =
        [](QDrag& drag, Qt::DropActions actions) { return drag.exec(actions, Qt::CopyAction); };
    // Where file operations go; the desktop's own unless a test or owner sets another.
    void SetFileOperations(std::shared_ptr<IFileOperations> operations) { FFileOps = std::move(operations); }

    bool SortWithProgress = false;

    ClipboardFileList* ClipboardSource() const { return FClipboardSource; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void SortOnRequest() override { Resort(); }
    // The sort items are enabled for the directions the owner can sort the column in.
    void EnableSortItems(int32_t id) override;
    // Delete deletes the selection when it may (with Shift alone: without undo).
    bool OwnKey(QKeyEvent* event) override;
    void ContextMenuAt(const QPoint& point) override;
    void ShowPendingPopup() override;
    std::vector<TItem*> RowsToCopy() const override { return GetSelectedItems(); }

  private:
    void ForgetPopupItem(const TFreedItems& freed);
    bool IsMarked(const TItem* item) const;
    void ClipboardChanged();
    void PutOnClipboard(int action, FileHandover handover);
    QByteArray FolderOfFirstSelected() const;

    // File operation steps.
    void PruneNestedSelection();
    void RemoveItems(const std::vector<TItem*>& items);
    void RemoveMovedRows(const FileOpReport& report);
    void StartDrag(Qt::DropActions actions);
    Qt::DropAction DragOver(const QMimeData* data, const QPoint& point, Qt::DropActions offered,
                            Qt::KeyboardModifiers keys, bool fromHere);
    void Drop(const QMimeData* data, const QPoint& point, Qt::DropAction action, bool fromHere);
    TFolderItem* FolderRowAt(const QPoint& point) const;
    void ApplyDropTarget();

    TKZRWLang* FLang = nullptr;
    TKZRFont* FFont = nullptr;

    TItem* FRoot = nullptr;
    TItem* FContext = nullptr;
    bool FReadOnly = false;
    bool FDuplicatesMode = false;
    bool FDropTarget = true;
    std::unique_ptr<ClipboardFileList> FOwnClipboard;
    ClipboardFileList* FClipboardSource = nullptr;
    ClipboardFileList* FHandoverSource = nullptr;
    ModalStepDepth* FModalSteps = nullptr;
    QPointer<QMimeData> FClipboardData; // what this list last put on the clipboard
    TListOrder FOrder;
    TItem* FPopupItem = nullptr;
    int64_t FSelectedItemCount = 0;
    int64_t FSelectedSize = 0;
    bool FHasSelection = false;
    uint32_t FCapabilities = 0;
    std::shared_ptr<IFileOperations> FFileOps;
    // The pending context menu never opens on an item freed meanwhile.
    ItemFreeSubscription FPopupSubscription{[this](const TFreedItems& freed) { ForgetPopupItem(freed); }};
};

} // namespace qm
