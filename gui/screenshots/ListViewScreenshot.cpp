/*
 * Builds a small folder tree in memory and shows it in a list window sorted by size, for the
 * screenshot run. TSampleListForm creates the root and adds folders and files through its two
 * static helpers. It then sorts the children and computes the totals, sets the columns and the
 * sort rule, adds the root's direct children as rows and opens the root. Its destructor frees the
 * whole tree. TSkinnedSampleListForm builds that same list first, then copies the application's
 * palette and style sheet, applies the skin and puts both back when it is destroyed.
 */
#include "gui/screenshots/ListViewScreenshot.h"

#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/ui/SkinData.h"
#include "engine/sorting/ItemCompare.h"
#include "gui/list/ListViewForm.h"

#include <QApplication>

#include <cerrno>
#include <string_view>

namespace qm {

namespace {

// A concrete folder type for the sample's top item, built with nullptr where the sample folders
// get their parent.
class ListViewSampleRoot : public TFolderItem {
  public:
    ListViewSampleRoot() : TFolderItem(nullptr) {}
};

// The list owns its sample tree and frees it when it goes.
class TSampleListForm : public TListViewForm {
  public:
    explicit TSampleListForm(QWidget* parent) : TListViewForm(parent) {
        FRoot = TItem::Create<ListViewSampleRoot>(std::string_view("/home/user/"));
        // The root gets the same three flags that AddFolder gives every folder below it.
        FRoot->SetListed(true);
        FRoot->SetComplete(true);
        FRoot->SetSubLevelListed(true);
        auto* documents = AddFolder(FRoot, "Documents");
        AddFile(documents, "thesis.odt", 4'200'000, 45200.4);
        AddFile(documents, "budget.ods", 880'000, 45310.7);
        auto* music = AddFolder(FRoot, "Music");
        AddFile(music, "concert.flac", 61'000'000, 44980.9);
        // Set after the files are added, each folder gets the date of its newest file: 45310.7 is
        // budget.ods and 44980.9 is concert.flac.
        documents->SetModified(45310.7);
        music->SetModified(44980.9);
        AddFile(FRoot, "holiday.jpg", 3'600'000, 45401.5);
        AddFile(FRoot, "backup.tar.gz", 25'000'000, 45150.2);
        AddFile(FRoot, "notes.txt", 12'500, 45420.1);
        AddFile(FRoot, "setup.sh", 2'300, 45012.3);
        // A folder the scan could not list (marked, its reason as tool tip) and a link.
        auto* secret = AddFolder(FRoot, "Private");
        // EACCES is the errno code for a refused permission.
        secret->SetReadError(EACCES);
        secret->SetModified(45300.2);
        // AddFile returns the item, so the attribute can be set on the same line; the 13 bytes are
        // the size of the link itself.
        AddFile(FRoot, "latest-backup.tar.gz", 13, 45420.3)->SetAttributes(kAttrReparsePoint);
        // Sorting comes before the loop below, because the rows are added in the order GetChildren
        // returns.
        FRoot->SortChildren();
        FRoot->RecomputeTotals();

        SetColumns(QStringLiteral("Sample"), {0, 1, 26, 2, 3, 9}, 6);
        Columns()->SortKey = 3; // size, largest first
        // Key 2 sorts by size ascending and key 3 descending; any other key yields nullptr.
        OnSort = [](TListViewForm*, int key) -> TItemCompare {
            return key == 2 ? CompareItemsBySize : key == 3 ? CompareItemsBySizeDesc : nullptr;
        };
        // Only the root's direct children become rows; the files inside Documents and Music stay
        // inside their folders.
        for (TItem* item : FRoot->GetChildren())
            AddItem(item);
        Open(FRoot, false, FRoot);
        resize(760, 260);
    }
    // This body runs before the TListViewForm destructor, so the list still exists when the tree
    // is freed.
    ~TSampleListForm() override { FreeItem(FRoot); }

  private:
    static TFolderItem* AddFolder(TFolderItem* parent, const char* name) {
        auto* folder = TItem::Create<TFileFolderItem>(std::string_view(name), parent);
        folder->SetListed(true);
        folder->SetComplete(true);
        folder->SetSubLevelListed(true);
        parent->AddChild(folder);
        return folder;
    }
    // Returns the new item so that callers can set more on it, as the link line does.
    static TFileItem* AddFile(TFolderItem* parent, const char* name, int64_t size, TDateTime modified) {
        TFileItem* file = NewFileItem(parent, name, size, false, 0);
        file->SetModified(modified);
        parent->AddChild(file);
        return file;
    }
    // Created in the constructor and freed only by the destructor.
    ListViewSampleRoot* FRoot;
};

// A skin reaches a list through the whole application (the sorted column's shade included),
// so the list wears it for its lifetime and gives the previous look back when it goes.
class TSkinnedSampleListForm : public TSampleListForm {
  public:
    // The base list is fully built before FPalette and FStyleSheet are copied, so the saved look
    // is the one from before the skin.
    TSkinnedSampleListForm(QWidget* parent, const TSkinData& skin)
        : TSampleListForm(parent), FPalette(QApplication::palette()), FStyleSheet(qApp->styleSheet()) {
        // Applied only after the copies are taken; the other order would save the skin as the look
        // to give back.
        skin.Apply(*qApp);
    }
    ~TSkinnedSampleListForm() override {
        // Both the style sheet and the palette are put back, because Apply changes them for the
        // whole application.
        qApp->setStyleSheet(FStyleSheet);
        QApplication::setPalette(FPalette);
    }

  private:
    QPalette FPalette;
    QString FStyleSheet;
};

} // namespace

std::unique_ptr<QWidget> MakeListViewScreenshot(QWidget* parent) {
    return std::make_unique<TSampleListForm>(parent);
}

std::unique_ptr<QWidget> MakeSkinnedListViewScreenshot(QWidget* parent, const QString& skinFile) {
    TSkinData skin;
    // A skin file that fails to load yields nullptr: no skin is applied and no list is made.
    if (!skin.LoadFromFile(skinFile)) return nullptr;
    return std::make_unique<TSkinnedSampleListForm>(parent, skin);
}

} // namespace qm
