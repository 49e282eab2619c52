/*
 * A Qt item model that shows a compare tree with a single top row for the root and, below each
 * node, only its folder children. FoldersOf lists a folder's folder children the first time they
 * are needed and caches them in FFolders. In the same pass it records each child's row in FRowOf.
 * index, rowCount, hasChildren and IndexOf all go through it, so rows are gathered lazily as the
 * view asks. Indexes carry raw node pointers, and SetRoot drops both caches inside a model reset.
 */
#include "gui/tools/compare/CompareTreeModel.h"

#include "core/ui/MimeIconProvider.h"
#include "engine/compare/CompareItem2.h"
#include "gui/list/GhostedIcon.h"
#include "gui/tools/compare/CompareViews.h"

namespace qm {

TCompareTreeModel::TCompareTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void TCompareTreeModel::SetRoot(TCompareRootItem* root) {
    beginResetModel();
    FRoot = root;
    FFolders.clear();
    FRowOf.clear();
    endResetModel();
}

// The row map is filled only here, so a node's row is known only once its parent's list has been
// built. Files are skipped, so rows count folders only: children file, A, file, B give A row 0 and
// B row 1.
const std::vector<TCompareFolderItem*>& TCompareTreeModel::FoldersOf(TCompareFolderItem* folder) const {
    auto found = FFolders.find(folder);
    if (found != FFolders.end()) return found->second;
    std::vector<TCompareFolderItem*> folders;
    for (TCompareItem* child : folder->Children().Items())
        if (child->IsFolder()) {
            auto* sub = static_cast<TCompareFolderItem*>(child);
            FRowOf[sub] = static_cast<int>(folders.size());
            folders.push_back(sub);
        }
    // The returned reference outlives later inserts, because rehashing an unordered_map keeps
    // references to its elements.
    return FFolders.emplace(folder, std::move(folders)).first->second;
}

TCompareFolderItem* TCompareTreeModel::Node(const QModelIndex& index) const {
    return index.isValid() ? static_cast<TCompareFolderItem*>(index.internalPointer()) : nullptr;
}

// The root is row 0 under the invalid index. For any other node, FoldersOf is called only to fill
// FRowOf for the parent. A node that is not a folder child of its parent comes back invalid.
QModelIndex TCompareTreeModel::IndexOf(TCompareFolderItem* node) const {
    if (!node || !FRoot) return {};
    if (node == FRoot) return createIndex(0, 0, node);
    TCompareFolderItem* parent = node->GetParent();
    if (!parent) return {};
    FoldersOf(parent);
    const auto row = FRowOf.find(node);
    return row == FRowOf.end() ? QModelIndex() : createIndex(row->second, 0, node);
}

QModelIndex TCompareTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (!FRoot || column != 0 || row < 0) return {};
    // The top level holds exactly one row, the root; any other row number there is invalid.
    if (!parent.isValid())
        return row == 0 ? createIndex(0, 0, static_cast<TCompareFolderItem*>(FRoot)) : QModelIndex();
    const std::vector<TCompareFolderItem*>& folders = FoldersOf(Node(parent));
    return row < static_cast<int>(folders.size()) ? createIndex(row, 0, folders[static_cast<size_t>(row)])
                                                  : QModelIndex();
}

QModelIndex TCompareTreeModel::parent(const QModelIndex& child) const {
    TCompareFolderItem* node = Node(child);
    if (!node || node == FRoot) return {};
    // This can build the grandparent's folder list, since IndexOf needs the parent's row.
    return IndexOf(node->GetParent());
}

int TCompareTreeModel::rowCount(const QModelIndex& parent) const {
    if (!FRoot) return 0;
    if (!parent.isValid()) return 1;
    return static_cast<int>(FoldersOf(Node(parent)).size());
}

int TCompareTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

// This goes through rowCount, so asking builds the folder's child list for every row the view lays
// out.
bool TCompareTreeModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QVariant TCompareTreeModel::data(const QModelIndex& index, int role) const {
    TCompareFolderItem* node = Node(index);
    if (!node) return {};
    switch (role) {
    case Qt::DisplayRole:
        return node == FRoot ? FRoot->Caption() : node->GetName();
    case Qt::DecorationRole: {
        TMimeIconProvider* table = TMimeIconProvider::Installed();
        if (!table) return {};
        if (node == FRoot) return table->Icon(table->ComputerIcon());
        // An icon index of -1 makes UpdateIcon run before the lookup.
        if (node->GetIconIndex() == -1) node->UpdateIcon();
        const QIcon icon = table->Icon(node->GetIconIndex());
        // A node with attribute bit 0x2 set gets the ghosted form, unless the table has no icon
        // for it.
        return (node->GetAttributes(0) & 0x2) && !icon.isNull() ? GhostedIcon(icon) : icon;
    }
    case Qt::ForegroundRole: {
        // The root is never coloured. An invalid status colour becomes an empty variant, so the
        // view keeps its own text colour.
        const QColor color = node == FRoot ? QColor() : CompareStatusColor(node->GetStatus());
        return color.isValid() ? QVariant(color) : QVariant();
    }
    default:
        return {};
    }
}

} // namespace qm
