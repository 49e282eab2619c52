/*
 * Builds the four compare windows over two real scans of a scratch folder. SampleCompare writes
 * files, saves a scan, changes the tree, saves a second scan and loads both into one compare root.
 * The temporary directory and its files are deleted on return, after both scans are read. The list
 * and lister windows each own their own tree and clear their list before it is freed, while the
 * compare window takes its tree over.
 */
#include "gui/screenshots/CompareScreenshot.h"

#include "core/items/Item.h"
#include "core/savedscans/SaveScanOf.h"
#include "gui/lister/QuietProgress.h"
#include "gui/screenshots/SampleScans.h"
#include "gui/tools/compare/CompareFileListerForm.h"
#include "gui/tools/compare/CompareForm.h"
#include "gui/tools/compare/CompareListViewForm.h"
#include "gui/tools/compare/CompareSelectForm.h"
#include "gui/tools/compare/CompareViews.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>

#include <memory>
#include <string_view>

namespace qm {

namespace {

// The sample folder's two scans in one compare tree (null when the disk refused).
std::unique_ptr<TCompareRootItem> SampleCompare() {
    QTemporaryDir scratch;
    const QString tree = scratch.filePath(QStringLiteral("Projects"));
    const auto at = [&](const char* name) { return tree + QLatin1Char('/') + QLatin1String(name); };
    WriteSized(at("Photos/holiday.jpg"), 3'600'000);
    WriteSized(at("Photos/portrait.png"), 1'250'000);
    WriteSized(at("Documents/thesis.odt"), 4'200'000);
    WriteSized(at("Documents/budget.ods"), 880'000);
    WriteSized(at("Old drafts/chapter 1.odt"), 310'000);
    WriteSized(at("Old drafts/chapter 2.odt"), 295'000);
    WriteSized(at("concert.flac"), 61'000'000);
    WriteSized(at("notes.txt"), 12'500);
    WriteSized(at("old backup.tar.gz"), 25'000'000);
    // Any failed save or load returns null.
    if (!SaveScanOf(tree.toStdString(), scratch.filePath(QStringLiteral("before.qmf")))) return nullptr;
    // The second state: portrait.png grows from 1'250'000 to 1'900'000; budget.ods and the Old
    // drafts folder go; plan.odp, a Music folder and a new backup appear; notes.txt grows.
    WriteSized(at("Photos/portrait.png"), 1'900'000);
    QFile::remove(at("Documents/budget.ods"));
    WriteSized(at("Documents/plan.odp"), 2'100'000);
    QDir(at("Old drafts")).removeRecursively();
    WriteSized(at("Music/live.flac"), 48'000'000);
    WriteSized(at("notes.txt"), 14'800);
    QFile::remove(at("old backup.tar.gz"));
    WriteSized(at("new backup.tar.gz"), 26'500'000);
    if (!SaveScanOf(tree.toStdString(), scratch.filePath(QStringLiteral("after.qmf")))) return nullptr;
    auto root = std::make_unique<TCompareRootItem>(QStringLiteral("My Compare"));
    // Slot 0 takes the earlier scan and slot 1 the later one; any non-zero result is treated as
    // failure.
    if (root->LoadFromFile(scratch.filePath(QStringLiteral("before.qmf")), 0) != 0 ||
        root->LoadFromFile(scratch.filePath(QStringLiteral("after.qmf")), 1) != 0)
        return nullptr;
    return root;
}

TCompareFolderItem* TopOf(TCompareRootItem* root) {
    // Null for a null root or one with no children; otherwise the root's first child.
    return root && root->GetChildCount() > 0 ? static_cast<TCompareFolderItem*>(root->GetChild(0)) : nullptr;
}

// The window with its folder node selected, so the list shows every status.
std::unique_ptr<QWidget> MakeCompareForm(QWidget* parent) {
    auto window = std::make_unique<TCompareForm>(parent);
    std::unique_ptr<TCompareRootItem> root = SampleCompare();
    // Read before root is moved into the window, which leaves root empty.
    TCompareFolderItem* top = TopOf(root.get());
    // On failure the window is returned without data.
    if (!root) return window;
    window->Setup(std::move(root));
    window->SelectNode(top);
    window->Tree()->expandAll();
    window->resize(900, 520);
    return window;
}

// A list and the tree it shows, freed together.
class TSampleCompareList : public TCompareListViewForm {
  public:
    explicit TSampleCompareList(QWidget* parent) : TCompareListViewForm(parent), FRoot(SampleCompare()) {
        const TCompareColumnSet& set = CompareViewColumns(CompareView::Folder);
        SetColumns(QString::fromLatin1(set.Caption), set.Ids, set.VisibleCount);
        Columns()->SortKey = set.SortKey;
        OnSort = [](TCompareListViewForm*, int key) { return CompareNodeComparatorFor(key, false); };
        Open(FRoot.get());
        // Only the top folder's direct children are listed, then sorted by the set's key.
        if (TCompareFolderItem* top = TopOf(FRoot.get())) AddNodes(top->Children().Items());
        Resort();
        resize(820, 260);
    }
    // Cleared in the body, while FRoot still holds the tree the nodes come from; FRoot is
    // destroyed only after this body has run.
    ~TSampleCompareList() override { Clear(); }

  private:
    std::unique_ptr<TCompareRootItem> FRoot;
};

class TSampleCompareLister : public TCompareFileListerForm {
  public:
    explicit TSampleCompareLister(QWidget* parent) : TCompareFileListerForm(parent), FRoot(SampleCompare()) {
        // Set before Generate, so the list is built with this progress handler.
        Dialogs.Progress = RunWithoutProgressWindow;
        if (TCompareFolderItem* top = TopOf(FRoot.get())) {
            Setup(top, FRoot.get(), ModeFiles);
            Generate();
        }
        resize(860, 380);
    }
    ~TSampleCompareLister() override {
        // List() may be null, so it is checked before clearing.
        if (List()) List()->Clear();
    }

  private:
    std::unique_ptr<TCompareRootItem> FRoot;
};

std::unique_ptr<QWidget> MakeCompareSelectForm(QWidget* parent) {
    auto form = std::make_unique<TCompareSelectForm>(parent);
    form->Prepare();
    form->Edit1->setText(QStringLiteral("/home/user/scans/projects-march.qmf"));
    form->Edit2->setText(QStringLiteral("/home/user/scans/projects-april.qmf"));
    return form;
}

} // namespace

void AddCompareScreenshots(TScreenshotRegistry& registry) {
    // The explicit return type converts the derived pointer into the unique_ptr<QWidget> that the
    // factory returns.
    registry.Add(QStringLiteral("CompareFileListerForm"), [](QWidget* parent) -> std::unique_ptr<QWidget> {
        return std::make_unique<TSampleCompareLister>(parent);
    });
    registry.Add(QStringLiteral("CompareForm"), MakeCompareForm);
    registry.Add(QStringLiteral("CompareListViewForm"), [](QWidget* parent) -> std::unique_ptr<QWidget> {
        return std::make_unique<TSampleCompareList>(parent);
    });
    registry.Add(QStringLiteral("CompareSelectForm"), MakeCompareSelectForm);
}

} // namespace qm
