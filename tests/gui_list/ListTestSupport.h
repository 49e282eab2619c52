// What the list window tests share: the tables items and columns need, the common message
// box, and a small tree of real files in a scratch folder with items that mirror it.
#pragma once

#include "FakeFileOperations.h"
#include "core/ItemTestSupport.h"

#include "core/formatting/ConvertHelp.h"
#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/ui/MessageDialog.h"
#include "core/ui/SkinForm.h"
#include "engine/columns/Column.h"
#include "engine/sorting/ItemCompare.h"
#include "gui/MessageBoxAnswer.h"
#include "gui/list/ItemListModel.h"
#include "gui/list/ListTreeView.h"
#include "gui/list/ListViewForm.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace qm::test {

// The tables, the catalogue and the skin form, for the life of one test.
class ListEnvironment {
  public:
    ListEnvironment() {
        CreateColumnList({});
        SkinForm = FSkin.get();
    }
    ~ListEnvironment() {
        SkinForm = nullptr;
        FreeColumnList();
    }

  private:
    ItemTables FTables;
    std::unique_ptr<TSkinForm> FSkin = std::make_unique<TSkinForm>();
};

// Files on disk and items that mirror them: root/a.txt, root/b.txt, root/sub/c.txt.
class DiskTree {
  public:
    DiskTree() {
        WriteFile("a.txt", 100);
        WriteFile("b.txt", 200);
        mkdir((FScratch.Path() + "/sub").c_str(), 0755);
        WriteFile("sub/c.txt", 300);
        FRoot = TItem::Create<TFileFolderItem>(FScratch.Path(), nullptr);
        a = AddFile(FRoot, "a.txt", 100);
        b = AddFile(FRoot, "b.txt", 200);
        sub = TItem::Create<TFileFolderItem>("sub", FRoot);
        FRoot->AddChild(sub);
        c = AddFile(sub, "c.txt", 300);
        FRoot->RecomputeTotals();
    }
    ~DiskTree() { FreeItem(FRoot); }
    DiskTree(const DiskTree&) = delete;
    DiskTree& operator=(const DiskTree&) = delete;

    TFileFolderItem* Root() const { return FRoot; }
    std::string PathOf(const char* name) const { return FScratch.Path() + "/" + name; }
    void WriteFile(const char* name, int size) const {
        const int fd = open(PathOf(name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        const std::string bytes(static_cast<size_t>(size), 'x');
        if (fd >= 0 && write(fd, bytes.data(), bytes.size()) < 0) bytes.size();
        if (fd >= 0) close(fd);
    }

    TFileItem* a = nullptr;
    TFileItem* b = nullptr;
    TFileFolderItem* sub = nullptr;
    TFileItem* c = nullptr;

  private:
    static TFileItem* AddFile(TFolderItem* folder, const char* name, int64_t size) {
        TFileItem* file = NewFileItem(folder, name, size, false, 0);
        folder->AddChild(file);
        return file;
    }
    ScratchFolder FScratch;
    TFileFolderItem* FRoot = nullptr;
};

// Sorts by name or size in both directions; every other key has no comparator.
inline TItemCompare NameOrSize(TListViewForm*, int sortKey) {
    switch (sortKey) {
    case 0:
        return CompareItemsByName;
    case 1:
        return CompareItemsByNameDesc;
    case 2:
        return CompareItemsBySize;
    case 3:
        return CompareItemsBySizeDesc;
    default:
        return nullptr;
    }
}

// A list of the given rows with name, size and type columns, open on the root.
inline std::unique_ptr<TListViewForm> OpenList(TItem* root, const std::vector<TItem*>& rows,
                                               std::shared_ptr<FakeFileOperations> operations) {
    auto list = std::make_unique<TListViewForm>();
    list->resize(600, 300);
    list->SetColumns(QStringLiteral("Test"), {0, 1, 2, 17}, 4);
    list->OnSort = NameOrSize;
    list->SetFileOperations(std::move(operations));
    list->AddItems(rows);
    list->Open(root, false, nullptr);
    return list;
}

inline std::vector<TItem*> RowsOf(const TListViewForm& list) {
    return list.Model()->Items();
}

// Selects exactly the rows of the items.
inline void SelectRows(TListViewForm& list, const std::vector<TItem*>& items) {
    list.ClearSelection();
    for (TItem* item : items)
        list.Tree()->selectionModel()->select(list.Model()->index(list.Model()->RowOf(item), 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// What every list test starts from: the environment, the tree on disk and faked operations,
// made afresh by Start (from the test's init slot) and dropped by Stop (cleanup).
class ListTestCase : public QObject {
  protected:
    struct Fixture {
        ListEnvironment environment;
        DiskTree tree;
        std::shared_ptr<FakeFileOperations> operations = std::make_shared<FakeFileOperations>();
    };

    void Start() {
        F = std::make_unique<Fixture>();
        FTree = &F->tree;
        FOperations = F->operations;
    }
    void Stop() {
        FOperations.reset();
        FTree = nullptr;
        F.reset();
    }
    std::unique_ptr<TListViewForm> OpenWith(const std::vector<TItem*>& rows) const {
        return OpenList(FTree->Root(), rows, FOperations);
    }

    std::unique_ptr<Fixture> F;
    DiskTree* FTree = nullptr;
    std::shared_ptr<FakeFileOperations> FOperations;
};

} // namespace qm::test
