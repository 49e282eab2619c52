#include "gui/tree/ExplorationTreeModel.h"

#include "core/items/FolderItem.h"
#include "core/items/FreedItems.h"
#include "core/ui/MimeIconProvider.h"
#include "gui/list/GhostedIcon.h"
#include "gui/list/IconOverlays.h"
#include "gui/list/ItemFileSteps.h"

#include <unordered_set>

namespace qm {

namespace {

// Closed and open form of a folder's icon in one, so the view's open rows show the open one.
QIcon FolderIcon(const QIcon& closed, const QIcon& open) {
    QIcon icon;
    for (const int size : {16, 32}) {
        icon.addPixmap(closed.pixmap(size), QIcon::Normal, QIcon::Off);
        icon.addPixmap(open.pixmap(size), QIcon::Normal, QIcon::On);
    }
    return icon;
}

} // namespace

TExplorationTreeModel::TExplorationTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void TExplorationTreeModel::ListOneLevelBelow(TFolderItem* folder) {
    if (folder->IsSubLevelListed()) return;
    if (folder->IsListed())
        folder->ListChildrenLevel();
    else
        folder->ListLevel(false, true);
}

// Only the folder's own children: a virtual folder borrows items that live elsewhere in the
// tree, and a row must have exactly one place.
std::vector<TFolderItem*> TExplorationTreeModel::FolderChildren(const TFolderItem* folder) {
    std::vector<TFolderItem*> children;
    const int count = folder->GetChildCount();
    for (int i = 0; i < count; ++i) {
        TItem* child = folder->GetChild(i);
        if (child && child->IsFolder() && child->GetParent() == folder)
            children.push_back(static_cast<TFolderItem*>(child));
    }
    children.shrink_to_fit();
    return children;
}

// Folders come first among sorted children, so this usually stops at the first child.
bool TExplorationTreeModel::HasFolderChild(const TFolderItem* folder) {
    const int count = folder->GetChildCount();
    for (int i = 0; i < count; ++i) {
        const TItem* child = folder->GetChild(i);
        if (child && child->IsFolder() && child->GetParent() == folder) return true;
    }
    return false;
}

TExplorationTreeModel::Node& TExplorationTreeModel::NodeOf(TFolderItem* folder) const {
    const auto found = FNodes.find(folder);
    if (found != FNodes.end()) return found->second;
    Node& node = FNodes[folder];
    node.children = FolderChildren(folder);
    return node;
}

const TExplorationTreeModel::Node* TExplorationTreeModel::FindNode(const TFolderItem* folder) const {
    const auto found = FNodes.find(folder);
    return found == FNodes.end() ? nullptr : &found->second;
}

int TExplorationTreeModel::RowOf(const TFolderItem* folder) const {
    if (folder == FRoot) return 0;
    if (!folder->GetParent()) return -1;
    const Node& parent = NodeOf(folder->GetParent());
    const auto* own = FindNode(folder);
    const int hint = own ? own->row : -1;
    if (hint >= 0 && hint < static_cast<int>(parent.children.size()) &&
        parent.children[static_cast<size_t>(hint)] == folder)
        return hint;
    for (size_t row = 0; row < parent.children.size(); ++row) {
        if (parent.children[row] != folder) continue;
        if (own) own->row = static_cast<int>(row);
        return static_cast<int>(row);
    }
    return -1;
}

QModelIndex TExplorationTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    if (!parent.isValid()) return row == 0 && FRoot ? createIndex(0, 0, FRoot) : QModelIndex();
    const Node& node = NodeOf(FolderOf(parent));
    if (row >= static_cast<int>(node.children.size())) return {};
    return createIndex(row, 0, node.children[static_cast<size_t>(row)]);
}

QModelIndex TExplorationTreeModel::parent(const QModelIndex& child) const {
    const TFolderItem* folder = FolderOf(child);
    if (!folder || folder == FRoot) return {};
    TFolderItem* parentFolder = folder->GetParent();
    const int row = RowOf(parentFolder);
    return row < 0 ? QModelIndex() : createIndex(row, 0, parentFolder);
}

int TExplorationTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return FRoot ? 1 : 0;
    if (parent.column() != 0) return 0;
    return static_cast<int>(NodeOf(FolderOf(parent)).children.size());
}

int TExplorationTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

// An unlisted folder always offers to open: opening lists it. The rows are not worked out
// for this question, since the view asks it of every row it lays out.
bool TExplorationTreeModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) return FRoot != nullptr;
    const TFolderItem* folder = FolderOf(parent);
    if (!folder || parent.column() != 0) return false;
    if (!folder->IsListed()) return true;
    if (const Node* node = FindNode(folder)) return !node->children.empty();
    return HasFolderChild(folder);
}

bool TExplorationTreeModel::canFetchMore(const QModelIndex& parent) const {
    const TFolderItem* folder = FolderOf(parent);
    return folder && FListing && !FRebuilding && !folder->IsSubLevelListed();
}

void TExplorationTreeModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    TFolderItem* folder = FolderOf(parent);
    const QPersistentModelIndex kept(parent);
    FListing(folder);
    // The listing may have freed the folder's old children (their rows left on the notice),
    // or the folder itself.
    if (kept.isValid()) RebuildChildren(kept);
}

TItem* TExplorationTreeModel::ItemOf(const QModelIndex& index) const {
    return FolderOf(index);
}

TFolderItem* TExplorationTreeModel::FolderOf(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this) return nullptr;
    return static_cast<TFolderItem*>(index.internalPointer());
}

QModelIndex TExplorationTreeModel::RootNode() const {
    return FRoot ? createIndex(0, 0, FRoot) : QModelIndex();
}

void TExplorationTreeModel::SetRoot(TFolderItem* root) {
    beginResetModel();
    FNodes.clear();
    FRoot = root;
    endResetModel();
}

void TExplorationTreeModel::SetRootIcon(const QIcon& icon) {
    FRootIcon = icon;
    if (FRoot) emit dataChanged(RootNode(), RootNode());
}

QIcon TExplorationTreeModel::IconOf(TFolderItem* folder) const {
    if (folder == FRoot && !FRootIcon.isNull()) return FRootIcon;
    TMimeIconProvider* table = TMimeIconProvider::Installed();
    if (!table) return {};
    if (folder->GetIconIndex() == -1 || folder->GetOpenIconIndex() == -1) folder->UpdateIcon();
    const int closed = folder->GetIconIndex();
    const int open = folder->GetOpenIconIndex() == -1 ? closed : folder->GetOpenIconIndex();
    const bool ghosted = folder->GetAttributes() & kAttrHidden;
    const uint64_t key = (uint64_t(uint32_t(closed)) << 33) | (uint64_t(uint32_t(open)) << 1) | (ghosted ? 1 : 0);
    const bool unreadable = OverlayOf(folder) == IconOverlay::Unreadable;
    auto& cache = unreadable ? FUnreadableIconCache : FIconCache;
    const auto cached = cache.constFind(key);
    if (cached != cache.cend()) return *cached;
    QIcon icon = FolderIcon(table->Icon(closed), table->Icon(open));
    if (ghosted) icon = GhostedIcon(icon);
    if (unreadable) icon = OverlaidIcon(icon, IconOverlay::Unreadable);
    cache.insert(key, icon);
    return icon;
}

QVariant TExplorationTreeModel::data(const QModelIndex& index, int role) const {
    TFolderItem* folder = FolderOf(index);
    if (!folder) return {};
    switch (role) {
    case Qt::DisplayRole:
        return folder->GetName();
    case Qt::EditRole:
        return EditableName(folder);
    case Qt::DecorationRole:
        return IconOf(folder);
    case Qt::ToolTipRole:
        return UnreadableTip(folder);
    case kTreeGhostedRole:
        return bool(folder->GetAttributes() & kAttrHidden);
    case kTreeStateImageRole: {
        const int state = folder->GetStateIndex();
        return state > 0 ? QVariant(state) : QVariant();
    }
    default:
        return {};
    }
}

bool TExplorationTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TFolderItem* folder = FolderOf(index);
    if (role != Qt::EditRole || !folder || !FRename) return false;
    const QString name = value.toString();
    if (name == EditableName(folder) || !FRename(folder, name)) return false;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags TExplorationTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (FRename) flags |= Qt::ItemIsEditable;
    return flags;
}

QModelIndex TExplorationTreeModel::IndexOf(const TItem* item) {
    if (!FRoot || !item || !item->IsFolder()) return {};
    // The folders from the item up to (not including) the root, found without recursion.
    std::vector<const TFolderItem*> chain;
    const TFolderItem* folder = static_cast<const TFolderItem*>(item);
    for (; folder && folder != FRoot; folder = folder->GetParent())
        chain.push_back(folder);
    if (!folder) return {};
    QModelIndex current = RootNode();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        current = FindChildNode(current, *it);
        if (!current.isValid()) return {};
    }
    return current;
}

QModelIndex TExplorationTreeModel::FindChildNode(const QModelIndex& node, const TItem* item) const {
    TFolderItem* folder = FolderOf(node);
    if (!folder || !item) return {};
    if (folder == item) return node;
    const Node& own = NodeOf(folder);
    for (size_t row = 0; row < own.children.size(); ++row)
        if (own.children[row] == item) return createIndex(static_cast<int>(row), 0, own.children[row]);
    return {};
}

QModelIndex TExplorationTreeModel::FindNodeDeep(const QModelIndex& node, const TItem* item) const {
    TFolderItem* start = FolderOf(node);
    if (!start || !item) return {};
    NodeOf(start);
    // Depth first without recursion: each folder's own children are looked at before any
    // subtree, and the last child's subtree is searched first.
    std::vector<const TFolderItem*> pending{start};
    while (!pending.empty()) {
        const TFolderItem* folder = pending.back();
        pending.pop_back();
        const Node* own = FindNode(folder);
        if (!own) continue;
        for (size_t row = 0; row < own->children.size(); ++row)
            if (own->children[row] == item) return createIndex(static_cast<int>(row), 0, own->children[row]);
        pending.insert(pending.end(), own->children.begin(), own->children.end());
    }
    return {};
}

void TExplorationTreeModel::UpdateNodeImages(const QModelIndex& node) {
    TFolderItem* folder = FolderOf(node);
    if (!folder) return;
    if (folder->GetIconIndex() == -1 || folder->GetOpenIconIndex() == -1) folder->UpdateIcon();
    emit dataChanged(node, node);
}

void TExplorationTreeModel::RebuildChildren(const QModelIndex& node) {
    TFolderItem* top = FolderOf(node);
    if (!top || FRebuilding) return;
    FRebuilding = true;
    if (!FindNode(top)) FNodes.emplace(top, Node{});
    // Every node below whose rows were worked out is brought in line too, top down, so a
    // rebuilt folder's open subfolders show what they now hold.
    std::vector<QPersistentModelIndex> pending{QPersistentModelIndex(node)};
    while (!pending.empty()) {
        const QModelIndex current = pending.back();
        pending.pop_back();
        TFolderItem* folder = FolderOf(current);
        if (!folder || !FindNode(folder)) continue;
        RebuildOne(current, FolderChildren(folder));
        const Node& rebuilt = FNodes.at(folder);
        for (size_t row = 0; row < rebuilt.children.size(); ++row)
            if (FindNode(rebuilt.children[row]))
                pending.emplace_back(createIndex(static_cast<int>(row), 0, rebuilt.children[row]));
    }
    FRebuilding = false;
}

void TExplorationTreeModel::RebuildOne(const QModelIndex& parent, std::vector<TFolderItem*> wanted) {
    TFolderItem* folder = FolderOf(parent);
    const std::unordered_set<const TFolderItem*> wantedSet(wanted.begin(), wanted.end());
    RemoveRows(parent, [&](const TFolderItem* child) { return !wantedSet.contains(child); });
    Node& node = FNodes.at(folder);

    // Kept rows in a new order (a refresh sorted the folder again): one layout change that
    // moves every persistent index along, so expansion and selection follow their folders.
    const std::unordered_set<const TFolderItem*> kept(node.children.begin(), node.children.end());
    std::vector<TFolderItem*> keptInNewOrder;
    keptInNewOrder.reserve(kept.size());
    for (TFolderItem* child : wanted)
        if (kept.contains(child)) keptInNewOrder.push_back(child);
    if (keptInNewOrder != node.children) {
        emit layoutAboutToBeChanged({QPersistentModelIndex(parent)});
        std::unordered_map<const TFolderItem*, int> newRow;
        for (size_t row = 0; row < keptInNewOrder.size(); ++row)
            newRow.emplace(keptInNewOrder[row], static_cast<int>(row));
        node.children = std::move(keptInNewOrder);
        for (const QModelIndex& old : persistentIndexList()) {
            const auto found = newRow.find(FolderOf(old));
            if (found != newRow.end() && old.row() != found->second)
                changePersistentIndex(old, createIndex(found->second, 0, old.internalPointer()));
        }
        emit layoutChanged({QPersistentModelIndex(parent)});
    }

    // New folders come in as runs at their places.
    const bool hadRows = !node.children.empty();
    for (size_t row = 0; row < wanted.size();) {
        if (kept.contains(wanted[row])) {
            ++row;
            continue;
        }
        size_t end = row;
        while (end < wanted.size() && !kept.contains(wanted[end]))
            ++end;
        beginInsertRows(parent, static_cast<int>(row), static_cast<int>(end) - 1);
        node.children.insert(node.children.begin() + static_cast<std::ptrdiff_t>(row),
                             wanted.begin() + static_cast<std::ptrdiff_t>(row),
                             wanted.begin() + static_cast<std::ptrdiff_t>(end));
        endInsertRows();
        row = end;
    }
    // A folder that turned out empty repaints without its expand button.
    if (!hadRows && node.children.empty()) emit dataChanged(parent, parent);
}

void TExplorationTreeModel::RemoveRows(const QModelIndex& parent,
                                       const std::function<bool(const TFolderItem*)>& gone) {
    const auto found = FNodes.find(FolderOf(parent));
    if (found == FNodes.end()) return;
    std::vector<TFolderItem*>& children = found->second.children;
    std::vector<const TFolderItem*> removed;
    // Runs from the back, so the rows in front keep their numbers.
    for (int last = static_cast<int>(children.size()) - 1; last >= 0;) {
        if (!gone(children[static_cast<size_t>(last)])) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && gone(children[static_cast<size_t>(first - 1)]))
            --first;
        beginRemoveRows(parent, first, last);
        removed.insert(removed.end(), children.begin() + first, children.begin() + last + 1);
        children.erase(children.begin() + first, children.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }
    ForgetNodesBelow(removed);
}

// Walks down through the nodes only, never through the items, so it is safe for folders
// that have left the tree.
void TExplorationTreeModel::ForgetNodesBelow(const std::vector<const TFolderItem*>& gone) {
    std::vector<const TFolderItem*> pending = gone;
    while (!pending.empty()) {
        const TFolderItem* folder = pending.back();
        pending.pop_back();
        const auto found = FNodes.find(folder);
        if (found == FNodes.end()) continue;
        pending.insert(pending.end(), found->second.children.begin(), found->second.children.end());
        FNodes.erase(found);
    }
}

void TExplorationTreeModel::RemoveNode(const QModelIndex& node) {
    const TFolderItem* folder = FolderOf(node);
    if (!folder) return;
    if (folder == FRoot) {
        SetRoot(nullptr);
        return;
    }
    RemoveRows(node.parent(), [folder](const TFolderItem* child) { return child == folder; });
}

QModelIndex TExplorationTreeModel::AddChildNode(const QModelIndex& parentNode, TFolderItem* item) {
    TFolderItem* folder = FolderOf(parentNode);
    if (!folder || !item || item->GetParent() != folder) return {};
    // Rows not worked out yet are worked out as they were before the item came, so that it
    // arrives as an insertion: a view that was told of no rows would otherwise never show it.
    if (!FindNode(folder)) {
        Node& fresh = FNodes[folder];
        fresh.children = FolderChildren(folder);
        std::erase(fresh.children, item);
    }
    if (const QModelIndex existing = FindChildNode(parentNode, item); existing.isValid()) return existing;
    Node& node = NodeOf(folder);
    const int row = static_cast<int>(node.children.size());
    beginInsertRows(parentNode, row, row);
    node.children.push_back(item);
    endInsertRows();
    return createIndex(row, 0, item);
}

// One pass per batch: rows of freed folders leave from the nodes that are not freed
// themselves, then every node of a freed folder is forgotten. Both happen while the items
// are still whole, since the view may ask about the rows it is told to drop.
void TExplorationTreeModel::DropFreed(const TFreedItems& freed) {
    if (!FRoot) return;
    if (freed.Covers(FRoot)) {
        SetRoot(nullptr);
        return;
    }
    std::vector<TFolderItem*> touched;
    for (const auto& [folder, node] : FNodes) {
        if (freed.Covers(folder)) continue;
        for (const TFolderItem* child : node.children)
            if (freed.Covers(child)) {
                touched.push_back(const_cast<TFolderItem*>(folder));
                break;
            }
    }
    for (TFolderItem* folder : touched) {
        const int row = RowOf(folder);
        if (row < 0) continue;
        RemoveRows(createIndex(row, 0, folder),
                   [&](const TFolderItem* child) { return freed.Covers(child); });
    }
    std::erase_if(FNodes, [&](const auto& entry) { return freed.Covers(entry.first); });
}

} // namespace qm
