// The virtual model of the exploration tree: one row per folder item (files never get one),
// in the order of the folder's children, below a single top row for the tree's root. A
// folder's rows are worked out only when a view asks for them and kept as one vector of
// borrowed folder pointers per such folder; the items stay owned by the item tree, and every
// reference to an item about to be freed leaves on the item-free notice.
#pragma once

#include "core/items/ItemFreeSubscription.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace qm {

class TItem;
class TFolderItem;
class TFreedItems;

// A hidden folder's row answers true (a bool): its icon is drawn ghosted.
inline constexpr int kTreeGhostedRole = Qt::UserRole + 20;
// The folder's state image (an int: 1 auto-explore on, 2 off), absent when it has none.
inline constexpr int kTreeStateImageRole = Qt::UserRole + 21;

class TExplorationTreeModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    // Lists a folder one level further when the view opens it.
    using ListingHook = std::function<void(TFolderItem* folder)>;
    // Renames a folder to the name typed in the tree; false when it keeps its name.
    using RenameHook = std::function<bool(TFolderItem* folder, const QString& newName)>;

    explicit TExplorationTreeModel(QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The folder the top row shows (null: no rows). The model never frees it.
    void SetRoot(TFolderItem* root);
    TFolderItem* Root() const { return FRoot; }
    QModelIndex RootNode() const;
    // The top row's icon (the program's own); without one it asks the icon table.
    void SetRootIcon(const QIcon& icon);

    TItem* ItemOf(const QModelIndex& index) const;
    TFolderItem* FolderOf(const QModelIndex& index) const;
    // The row of a folder, working out the rows of its ancestors when needed; invalid for an
    // item that is not a folder of this tree.
    QModelIndex IndexOf(const TItem* item);

    // Brings the rows below the node (and below each node under it whose rows were asked
    // for) in line with the folders' children: rows of gone folders leave, new ones come in,
    // kept rows keep their expansion and selection.
    void RebuildChildren(const QModelIndex& node);
    // Takes out the node's row (and everything below it). The item is the caller's: it may be
    // taken out of its parent and freed before or after this call.
    void RemoveNode(const QModelIndex& node);
    // A row for a folder the caller has just appended to the node's folder.
    QModelIndex AddChildNode(const QModelIndex& parentNode, TFolderItem* item);
    // The node itself when it holds the item, else its direct child that does, else invalid.
    QModelIndex FindChildNode(const QModelIndex& node, const TItem* item) const;
    // The direct child of the node holding the item, else the first match in each child's
    // subtree, last child first; only rows already worked out are searched.
    QModelIndex FindNodeDeep(const QModelIndex& node, const TItem* item) const;
    // Resolves the icons of the node's folder when still unknown and repaints its row.
    void UpdateNodeImages(const QModelIndex& node);

    // Runs the listing when the view opens a folder that is not listed one level below.
    void SetListingHook(ListingHook hook) { FListing = std::move(hook); }
    void SetRenameHook(RenameHook hook) { FRename = std::move(hook); }
    // The listing a view's opening runs by default.
    static void ListOneLevelBelow(TFolderItem* folder);

    // Folders whose rows have been worked out (for tests and the memory benchmark).
    std::size_t NodeCount() const { return FNodes.size(); }

  private:
    // What the model keeps of a folder whose rows were asked for.
    struct Node {
        std::vector<TFolderItem*> children; // the folder's folder children, in its order
        mutable int row = 0;                // where the folder sat in its parent's rows last
    };

    Node& NodeOf(TFolderItem* folder) const;
    const Node* FindNode(const TFolderItem* folder) const;
    int RowOf(const TFolderItem* folder) const;
    static std::vector<TFolderItem*> FolderChildren(const TFolderItem* folder);
    static bool HasFolderChild(const TFolderItem* folder);
    void RebuildOne(const QModelIndex& node, std::vector<TFolderItem*> wanted);
    void RemoveRows(const QModelIndex& parent, const std::function<bool(const TFolderItem*)>& gone);
    void ForgetNodesBelow(const std::vector<const TFolderItem*>& gone);
    void DropFreed(const TFreedItems& freed);
    QIcon IconOf(TFolderItem* folder) const;

    TFolderItem* FRoot = nullptr;
    // Set while rows are being rebuilt: a listener that asks for more rows then gets none.
    bool FRebuilding = false;
    mutable std::unordered_map<const TFolderItem*, Node> FNodes;
    QIcon FRootIcon;
    // Combined closed/open icons, ghosted or not, by their two indices.
    mutable QHash<uint64_t, QIcon> FIconCache;
    mutable QHash<uint64_t, QIcon> FUnreadableIconCache; // the same icons with the unreadable mark
    ListingHook FListing = ListOneLevelBelow;
    RenameHook FRename;
    ItemFreeSubscription FSubscription{[this](const TFreedItems& freed) { DropFreed(freed); }};
};

} // namespace qm
