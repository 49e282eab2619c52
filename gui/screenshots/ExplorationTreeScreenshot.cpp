/*
 * Builds a small exploration tree view over folder items that are made in memory and owned by the
 * widget. A root holds two preferred folders and one manual folder, each with subfolders, all
 * marked as listed one level down. The model is given the root before the view is attached. Then
 * the root, home and backup nodes are expanded and home is made current. The destructor frees the
 * whole item tree through its root.
 */
#include "gui/screenshots/ExplorationTreeScreenshot.h"

#include "core/language/KZRWLang.h"
#include "core/topitems/ManualItems.h"
#include "core/ui/MimeIconProvider.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"

#include <QVBoxLayout>

#include <initializer_list>
#include <string_view>

namespace qm {

namespace {

class SampleRoot : public TFolderItem {
  public:
    // A concrete folder with no parent, used as the tree's root.
    SampleRoot() : TFolderItem(nullptr) {}
};

template <class T = TFileFolderItem>
T* AddFolder(TFolderItem* parent, std::string_view name, uint32_t attributes = kAttrDirectory) {
    T* folder = TItem::Create<T>(name, parent);
    folder->SetAttributes(attributes);
    folder->SetListed(true);
    folder->SetSubLevelListed(true);
    parent->AddChild(folder);
    return folder;
}

void AddFolders(TFolderItem* parent, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
        AddFolder(parent, name);
}

// The tree owns its sample items and frees them when it goes.
class TSampleTree : public QWidget {
  public:
    explicit TSampleTree(QWidget* parent) : QWidget(parent) {
        FRoot = TItem::Create<SampleRoot>(Translate(QStringLiteral("My Quarrymapper")));
        FRoot->SetListed(true);
        FRoot->SetSubLevelListed(true);
        auto* home = AddFolder<TPreferredItem>(FRoot, "/home/user/");
        home->SetAutoExplore(true);
        // Carries the hidden attribute alongside the directory one.
        AddFolder(home, ".cache", kAttrDirectory | kAttrHidden);
        AddFolders(AddFolder(home, "Documents"), {"Invoices", "Letters"});
        AddFolders(home, {"Music", "Pictures"});
        AddFolders(AddFolder(home, "Projects"), {"garden", "website"});
        auto* backup = AddFolder<TPreferredItem>(FRoot, "/srv/backup/");
        AddFolders(backup, {"2024", "2025"});
        AddFolders(AddFolder<TManualItem>(FRoot, "/var/log/"), {"apt", "journal"});

        FModel.SetRoot(FRoot);
        // Without an installed icon provider, the root icon is left unset.
        if (TMimeIconProvider* icons = TMimeIconProvider::Installed())
            FModel.SetRootIcon(icons->Icon(icons->ProgramIcon()));
        FView = new TExplorationTreeView(this);
        FView->setModel(&FModel);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(FView);
        FView->expand(FModel.RootNode());
        FView->expand(FModel.IndexOf(home));
        FView->expand(FModel.IndexOf(backup));
        FView->setCurrentIndex(FModel.IndexOf(home));
        resize(260, 330);
    }
    ~TSampleTree() override { FreeItem(FRoot); }

  private:
    SampleRoot* FRoot;
    TExplorationTreeModel FModel;
    TExplorationTreeView* FView;
};

} // namespace

std::unique_ptr<QWidget> MakeExplorationTreeScreenshot(QWidget* parent) {
    return std::make_unique<TSampleTree>(parent);
}

} // namespace qm
