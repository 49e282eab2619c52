// The virtual tree of a compare window: the compare root and, below it, every folder node
// (drives, explored folder tops, folders; files are not in the tree), each in its status
// colour. A folder's folder children are gathered when the view first asks for them. The
// nodes are borrowed: the window empties the model before it frees the tree.
#pragma once

#include <QAbstractItemModel>

#include <unordered_map>
#include <vector>

namespace qm {

class TCompareFolderItem;
class TCompareRootItem;

class TCompareTreeModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    explicit TCompareTreeModel(QObject* parent = nullptr);

    void SetRoot(TCompareRootItem* root);
    TCompareRootItem* Root() const { return FRoot; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    TCompareFolderItem* Node(const QModelIndex& index) const;
    QModelIndex IndexOf(TCompareFolderItem* node) const;

  private:
    const std::vector<TCompareFolderItem*>& FoldersOf(TCompareFolderItem* folder) const;

    TCompareRootItem* FRoot = nullptr;
    mutable std::unordered_map<const TCompareFolderItem*, std::vector<TCompareFolderItem*>> FFolders;
    mutable std::unordered_map<const TCompareFolderItem*, int> FRowOf;
};

} // namespace qm
