/*
 * Builds a small file tree in memory and shows it in a file lister, one registered picture per
 * lister mode. TSampleListerForm fills the tree through its two static helpers and computes the
 * totals. It then turns off the progress window, runs Setup with the given mode and rebuilds the
 * list; its destructor frees the tree. AddListerScreenshots registers four names, and each
 * registered factory builds a new lister with its own mode.
 */
#include "gui/screenshots/ListerScreenshot.h"

#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "gui/lister/FileListerForm.h"
#include "gui/lister/QuietProgress.h"
#include "gui/search/SearchForm.h"

#include <string_view>

namespace qm {

namespace {

class ListerSampleRoot : public TFolderItem {
  public:
    ListerSampleRoot() : TFolderItem(nullptr) {}
};

// A lister that owns its sample tree (and the search dialog of the search-results picture).
class TSampleListerForm : public TFileListerForm {
  public:
    // The mode is only passed on to Setup; the tree is the same in every mode.
    TSampleListerForm(QWidget* parent, int32_t mode) : TFileListerForm(parent) {
        FRoot = TItem::Create<ListerSampleRoot>(std::string_view("/home/user/"));
        // Unlike the list-view sample, these folders are marked complete only, not listed.
        FRoot->SetComplete(true);
        auto* photos = AddFolder(FRoot, "Photos");
        AddFile(photos, "holiday.jpg", 3'600'000, 45401.5);
        // The same size and date as holiday.jpg, as are the copies under Backup, so the tree holds
        // repeated files.
        AddFile(photos, "holiday (copy).jpg", 3'600'000, 45401.5);
        AddFile(photos, "portrait.png", 1'250'000, 45380.2);
        auto* backup = AddFolder(photos, "Backup");
        AddFile(backup, "holiday.jpg", 3'600'000, 45401.5);
        AddFile(backup, "portrait.png", 1'250'000, 45380.2);
        auto* documents = AddFolder(FRoot, "Documents");
        AddFile(documents, "thesis.odt", 4'200'000, 45200.4);
        AddFile(documents, "budget.ods", 880'000, 45310.7);
        AddFile(documents, "notes.txt", 12'500, 45420.1);
        // A file of size 0, so the tree also holds an empty file.
        AddFile(documents, "empty.log", 0, 45420.2);
        AddFile(FRoot, "concert.flac", 61'000'000, 44980.9);
        AddFile(FRoot, "backup.tar.gz", 25'000'000, 45150.2);
        FRoot->RecomputeTotals();
        // Replaced before Setup and RebuildList, so that no progress window appears while the list
        // is built.
        Dialogs.Progress = RunWithoutProgressWindow;
        SharedSearchForm search;
        // A search form is created only in search mode; every other mode passes an empty
        // SharedSearchForm.
        if (mode == ListerMode::SearchFiles) search = TSearchForm::CreateShared(nullptr);
        Setup(FRoot, FRoot, mode, nullptr, {}, false, search, false);
        // Runs after Setup, which is given the tree and the mode.
        RebuildList();
        resize(820, 340);
    }
    // The list drops its rows on the item-free notice.
    ~TSampleListerForm() override { FreeItem(FRoot); }

  private:
    static TFolderItem* AddFolder(TFolderItem* parent, const char* name) {
        auto* folder = TItem::Create<TFileFolderItem>(std::string_view(name), parent);
        folder->SetComplete(true);
        parent->AddChild(folder);
        return folder;
    }
    // Unlike the list-view helper, this one returns nothing, since no caller sets more on a file.
    static void AddFile(TFolderItem* parent, const char* name, int64_t size, TDateTime modified) {
        TFileItem* file = NewFileItem(parent, name, size, false, 0);
        file->SetModified(modified);
        parent->AddChild(file);
    }
    ListerSampleRoot* FRoot;
};

// The lambda captures mode by value, so each registered name builds its own lister with that mode
// whenever the picture is taken.
void AddLister(TScreenshotRegistry& registry, const char* name, int32_t mode) {
    registry.Add(QString::fromLatin1(name), [mode](QWidget* parent) -> std::unique_ptr<QWidget> {
        return std::make_unique<TSampleListerForm>(parent, mode);
    });
}

} // namespace

void AddListerScreenshots(TScreenshotRegistry& registry) {
    AddLister(registry, "FileListerForm", ListerMode::Files);
    AddLister(registry, "FileListerForm-Duplicates", ListerMode::DuplicatesBase + 3);
    AddLister(registry, "FileListerForm-SearchResults", ListerMode::SearchFiles);
    AddLister(registry, "FileListerForm-Top100", ListerMode::Top100);
}

} // namespace qm
