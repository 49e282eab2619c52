// What the exploration tree tests share: the tables items need, folder items built in
// memory, and a small folder tree on disk read by the scanner.
#pragma once

#include "core/ItemTestSupport.h"
#include "core/ScannerTestSupport.h"

#include "core/items/FolderItem.h"
#include "gui/tree/ExplorationTreeModel.h"

#include <QStringList>

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace qm::test {

// A folder as a listing leaves it: listed, and its own children's levels listed too.
inline TFileFolderItem* AddFolder(TFolderItem* parent, std::string_view name, uint32_t attributes = kAttrDirectory) {
    auto* folder = TItem::Create<TFileFolderItem>(name, parent);
    folder->SetAttributes(attributes);
    folder->SetListed(true);
    folder->SetSubLevelListed(true);
    parent->AddChild(folder);
    return folder;
}

inline RootPtr MakeListedRoot(const char* name = "/memory/") {
    RootPtr root = MakeRoot(name);
    root->SetListed(true);
    root->SetSubLevelListed(true);
    return root;
}

// The names the model shows below a node, in row order.
inline QStringList RowNames(const TExplorationTreeModel& model, const QModelIndex& parent) {
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names << model.index(row, 0, parent).data().toString();
    return names;
}

// On disk: alpha/one/deep/, alpha/two/, alpha/a.txt, beta/, .secret/, top.txt and a folder
// whose name is not UTF-8.
class DiskFolders {
  public:
    DiskFolders() {
        for (const char* folder : {"/alpha", "/alpha/one", "/alpha/one/deep", "/alpha/two", "/beta", "/.secret",
                                   "/caf\xE9"})
            mkdir((FScratch.Path() + folder).c_str(), 0755);
        WriteFile(FScratch.Path() + "/alpha/a.txt", 10);
        WriteFile(FScratch.Path() + "/top.txt", 20);
    }
    RootPtr NewRoot() const { return MakeRoot(FScratch.Path()); }

  private:
    ScratchFolder FScratch;
};

} // namespace qm::test
