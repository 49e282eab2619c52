/*
 * Builds the analyzer window over a folder tree made in memory and registers four pictures of it.
 * SampleTree creates a root, nested folders and files with derived sizes and times, then
 * recomputes the totals once. Each registered factory makes a new tree and a new window and
 * switches it to its tab and page layout. A connection to the window's destroyed signal keeps the
 * tree alive while the window exists.
 */
#include "gui/screenshots/AnalyzerScreenshot.h"

#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "gui/lister/QuietProgress.h"
#include "gui/tools/analyzer/AnalyzerChartListForm.h"
#include "gui/tools/analyzer/AnalyzerForm.h"

#include <QTabWidget>

#include <memory>
#include <string>
#include <string_view>

namespace qm {

namespace {

// Deleter for shared_ptr, so the root is released through FreeItem rather than delete.
struct ItemFree {
    void operator()(TItem* item) const { FreeItem(item); }
};

TFolderItem* AddFolder(TFolderItem* parent, const char* name) {
    auto* folder = TItem::Create<TFileFolderItem>(std::string_view(name), parent);
    folder->SetComplete(true);
    parent->AddChild(folder);
    return folder;
}

// count files of the extension in folder, of growing sizes from size, a day apart.
void AddFiles(TFolderItem* folder, const char* stem, const char* extension, int count, int64_t size) {
    for (int i = 0; i < count; ++i) {
        TFileItem* file = NewFileItem(folder, std::string(stem) + std::to_string(i + 1) + extension,
                                      size + size * i / 3, false, 0);
        // Times step by 11 for each file, plus a fraction (i % 7) / 8.0 that runs from 0 to 0.75.
        // Created sits 30 before modified, and accessed cycles through five values.
        file->SetModified(45000 + i * 11 + (i % 7) / 8.0);
        file->SetCreated(file->GetModified() - 30);
        file->SetAccessed(45420 + i % 5);
        file->UpdateType();
        folder->AddChild(file);
    }
}

// A home project folder: photos, music, sources, documents and videos in twelve kinds of file.
std::shared_ptr<TFolderItem> SampleTree() {
    std::shared_ptr<TFolderItem> root(TItem::Create<TFileFolderItem>(std::string_view("/home/user/Projects"), nullptr),
                                      ItemFree());
    root->SetComplete(true);
    TFolderItem* photos = AddFolder(root.get(), "photos");
    AddFiles(photos, "IMG_", ".jpg", 38, 2'400'000);
    AddFiles(photos, "scan", ".png", 9, 900'000);
    AddFiles(AddFolder(photos, "edits"), "layer", ".xcf", 3, 12'000'000);
    TFolderItem* music = AddFolder(root.get(), "music");
    AddFiles(music, "track", ".mp3", 24, 4'800'000);
    AddFiles(music, "live", ".flac", 5, 31'000'000);
    TFolderItem* sources = AddFolder(root.get(), "src");
    AddFiles(sources, "module", ".cpp", 17, 14'000);
    AddFiles(sources, "module", ".h", 15, 3'000);
    AddFiles(sources, "icon", ".svg", 4, 6'000);
    TFolderItem* documents = AddFolder(root.get(), "documents");
    AddFiles(documents, "report", ".pdf", 12, 650'000);
    AddFiles(documents, "letter", ".odt", 7, 45'000);
    AddFiles(documents, "notes", ".txt", 11, 2'000);
    AddFiles(AddFolder(root.get(), "videos"), "clip", ".mkv", 6, 700'000'000);
    AddFiles(root.get(), "backup", ".zip", 2, 90'000'000);
    AddFiles(root.get(), "readme", ".txt", 1, 1'200);
    // Totals are computed once, after every file and subfolder is in place.
    root->RecomputeTotals();
    return root;
}

// tab: the tab shown; layout: the page's layout (0 chart and report, 2 report only).
std::unique_ptr<QWidget> MakeAnalyzerScreenshot(QWidget* parent, int tab, int layout) {
    auto form = std::make_unique<TAnalyzerForm>(parent);
    const std::shared_ptr<TFolderItem> tree = SampleTree();
    // Set before ShowItem, so the analysis runs with this progress handler.
    form->Progress = RunWithoutProgressWindow;
    form->ShowItem(tree.get(), tree.get(), true);
    form->Tabs()->setCurrentIndex(tab);
    form->Page(tab)->SetLayoutMode(layout);
    form->resize(760, 600);
    // The tree lives as long as the picture's window.
    QObject::connect(form.get(), &QObject::destroyed, [tree] {});
    return form;
}

} // namespace

void AddAnalyzerScreenshots(TScreenshotRegistry& registry) {
    const struct {
        const char* name;
        int tab;
        int layout;
    } pictures[] = {{"AnalyzerForm-Extension", 6, 2},
                    {"AnalyzerForm-Folders", 0, 0},
                    {"AnalyzerForm-Size", 1, 0},
                    {"AnalyzerForm-Type", 7, 0}};
    for (const auto& picture : pictures) {
        // Copied into locals so each lambda captures values rather than a reference into the local
        // table, which is gone once this function returns.
        const int tab = picture.tab;
        const int layout = picture.layout;
        registry.Add(QString::fromLatin1(picture.name), [tab, layout](QWidget* parent) {
            return MakeAnalyzerScreenshot(parent, tab, layout);
        });
    }
}

} // namespace qm
