#include "gui/screenshots/OpenMenuScreenshot.h"

#include "core/items/FolderItem.h"
#include "core/topitems/LoadedItems.h"
#include "core/topitems/TopItem.h"
#include "gui/main/ActionEnabling.h"
#include "gui/main/CoolBar.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainLayout.h"
#include "gui/main/MainToolBar.h"
#include "gui/screenshots/MainLayoutScreenshot.h"

#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <string_view>

namespace qm {

namespace {

// A loaded scan of one folder root with one folder in it; the sample owns and frees it.
class TLoadedSample {
  public:
    TLoadedSample() : FRoot(TItem::Create<TRootItem>(std::string_view("Root"))) {
        TLoadedRootItem* loaded = FRoot->GetOrCreateLoadedRoot();
        const QString file = QStringLiteral("/home/user/monday.qmf");
        auto* scan = TItem::Create<TFileRootItem>(file, loaded, file);
        loaded->AddChild(scan);
        FFolderRoot = TItem::Create<TLoadedFolderRootItem>(std::string_view("/home/user/"), scan);
        scan->AddChild(FFolderRoot);
        FFolder = TItem::Create<TFileFolderItem>(std::string_view("Documents"), FFolderRoot);
        FFolderRoot->AddChild(FFolder);
        for (TFolderItem* folder : {static_cast<TFolderItem*>(loaded), static_cast<TFolderItem*>(scan),
                                    static_cast<TFolderItem*>(FFolderRoot), FFolder}) {
            folder->SetListed(true);
            folder->SetComplete(true);
            folder->SetSubLevelListed(true);
        }
        FRoot->RecomputeTotals();
    }
    ~TLoadedSample() { FreeItem(FRoot); }
    TLoadedSample(const TLoadedSample&) = delete;
    TLoadedSample& operator=(const TLoadedSample&) = delete;

    // The folder chosen in the list, inside the loaded scan's folder root.
    MainSelection FolderInTheList() const {
        MainSelection selection;
        selection.Items = {FFolder};
        selection.FromList = true;
        selection.NodeItem = FFolderRoot;
        selection.NodeExpanded = true;
        selection.NodeHasChildren = true;
        return selection;
    }

  private:
    TRootItem* FRoot;
    TFolderItem* FFolderRoot = nullptr;
    TFolderItem* FFolder = nullptr;
};

// The frame with a copy of its Edit menu drawn open below the menu bar's Edit title: a
// popup is a window of its own, and one picture must hold both.
class TOpenMenuSample : public QWidget {
  public:
    explicit TOpenMenuSample(QWidget* parent) : QWidget(parent, Qt::Window) {
        setObjectName(QStringLiteral("OpenMenuSample"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* frame = new TMainLayoutSample(this);
        frame->setWindowFlags(Qt::Widget);
        frame->Layout->ApplySettings();
        layout->addWidget(frame);
        const MainActionState state = UpdateActions(FSample.FolderInTheList());
        frame->Actions->Apply(state);
        frame->CoolBar->ToolBar()->Apply(state);
        QMenu* edit = frame->Actions->Menu("Edit1");
        auto* open = new QMenu(this);
        open->setWindowFlags(Qt::Widget); // drawn inside this window instead of as a popup
        open->addActions(edit->actions());
        open->adjustSize();
        const QRect title = frame->menuBar()->actionGeometry(edit->menuAction());
        open->move(frame->menuBar()->mapTo(this, title.bottomLeft() + QPoint(0, 1)));
        resize(frame->Settings.Width, frame->Settings.Height);
        open->show();
        open->raise();
    }

  private:
    TLoadedSample FSample;
};

} // namespace

std::unique_ptr<QWidget> MakeOpenMenuScreenshot(QWidget* parent) {
    return std::make_unique<TOpenMenuSample>(parent);
}

} // namespace qm
