/*
 * Loads saved-scan files into file nodes under the loaded root and closes them again. Each file is
 * read into a new node, which is attached and totalled only when the load works; otherwise the
 * node is freed and a message is shown. All the files of one request load inside one progress
 * window whose texts follow the current file. Closing lets the caller drop tool windows and tree
 * nodes first, then detaches the files and frees them together in one batch.
 */
#include "core/ui/ExplorationLoad.h"

#include "core/formatting/ConvertHelp.h"
#include "core/language/KZRWLang.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/scanning/ProgressManager.h"
#include "core/topitems/TopItem.h"
#include "core/ui/MessageKinds.h"

#include <QFileDialog>

#include <algorithm>

namespace qm {

namespace {

// The most characters of the file path shown in the progress window.
constexpr int kShownPathLength = 55;

} // namespace

TProgressTexts LoadingTexts(const QString& fileName) {
    return {Translate(QStringLiteral("Loading file...")),
            TranslateFormat(QStringLiteral("Loading file %s..."), {ShortenPath(fileName, kShownPathLength)}),
            Translate(QStringLiteral("Please wait..."))};
}

QStringList AskLoadFileNamesWithDialog(QWidget* owner) {
    QFileDialog dialog(owner, Translate(QStringLiteral("Load")));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilter(Translate(QStringLiteral("Quarrymapper file (*.qmf)")));
    // A cancelled dialog gives an empty list, which OpenLoadDialog takes as nothing to load.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

TExplorationLoad::TExplorationLoad(TRootTopItem* root, QWidget* owner)
    : AskFileNames(AskLoadFileNamesWithDialog), FRoot(root), FOwner(owner) {}

std::vector<int> TExplorationLoad::OpenLoadDialog() {
    const QStringList files = AskFileNames(FOwner);
    if (files.isEmpty()) return {};
    return LoadExplorationFiles(files);
}

std::vector<int> TExplorationLoad::LoadExplorationFiles(const QStringList& files) {
    std::vector<int> results;
    if (files.isEmpty()) return results;
    // The window's first texts name the first file; LoadOneFile replaces them for each file in
    // turn.
    RunProgress(FOwner, LoadingTexts(files.front()), [&](IProgressWindow&) {
        for (const QString& file : files)
            results.push_back(LoadOneFile(file));
    });
    // A window closed before the work ran loaded nothing.
    results.resize(static_cast<size_t>(files.size()), kLoadCancelled);
    return results;
}

int TExplorationLoad::LoadOneFile(const QString& fileName) {
    // The texts are only changed while a progress form is shown.
    if (ProgressManager && ProgressManager->Form()) {
        const TProgressTexts texts = LoadingTexts(fileName);
        ProgressManager->SetTexts(texts.Caption, texts.Line1, texts.Line2);
    }
    // The first load creates the loaded root.
    TLoadedRootItem* loadedRoot = FRoot->LoadedExplorations(true);
    // The node is named after the file's path, so two files of one name stay apart.
    auto* loaded = TItem::Create<TFileRootItem>(fileName, loadedRoot, fileName);
    mode_t foundKind = 0;
    const int result = loaded->LoadFromFile(fileName, &foundKind);
    if (result != kLoadOK) {
        FreeItem(loaded);
        const QString message = LoadFailureMessage(result, fileName, foundKind);
        // An empty message shows no box, but the result is still returned.
        if (!message.isEmpty())
            Ask(message, Translate(QStringLiteral("Error")), MsgKind::Error, MsgButton::OK);
        return result;
    }
    loadedRoot->AddChild(loaded);
    loadedRoot->SetComplete(true); // a loaded scan is whole, and so is a root of whole scans
    // The totals are recomputed before OnFileLoaded, so the window sees the loaded file already
    // counted.
    loadedRoot->RecomputeFromTop();
    if (OnFileLoaded) OnFileLoaded(loaded);
    return result;
}

// Explicit file nodes win and are kept once each in their order. Otherwise the container of the
// last item that has one is taken: items inside F1 and then inside F2 give [F2], while F1 itself
// plus an item inside F2 give [F1].
std::vector<TFileRootItem*> LoadedFilesToClose(const std::vector<TItem*>& items) {
    std::vector<TFileRootItem*> files;
    TFileRootItem* holding = nullptr;
    for (TItem* item : items) {
        if (!item) continue;
        if (auto* file = dynamic_cast<TFileRootItem*>(item)) {
            if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
        } else if (TFileRootItem* container = item->GetFileRootItem()) {
            holding = container;
        }
    }
    if (files.empty() && holding) files.push_back(holding);
    return files;
}

void CloseLoadedFiles(TRootTopItem* root, const std::vector<TFileRootItem*>& files,
                      const std::function<void(TFileRootItem*)>& closeToolWindows,
                      const std::function<void(TFileRootItem*)>& removeNode) {
    // Passing false means closing never creates the loaded root; with no root there is nothing to
    // close.
    TLoadedRootItem* loadedRoot = root ? root->LoadedExplorations(false) : nullptr;
    if (!loadedRoot) return;
    std::vector<TItem*> closing;
    {
        TRecomputeBatch batch;
        for (TFileRootItem* file : files) {
            // Skips null entries, files that are no longer children of the loaded root, and a file
            // already handled in this call.
            if (!file || file->GetParent() != loadedRoot ||
                std::find(closing.begin(), closing.end(), file) != closing.end())
                continue;
            // Tool windows and the shown node are dropped around the removal from the child list,
            // and all before anything is freed.
            if (closeToolWindows) closeToolWindows(file);
            loadedRoot->RemoveChild(file);
            if (removeNode) removeNode(file);
            closing.push_back(file);
        }
        // An emptied root loses its complete and has-data state, as though nothing had been
        // loaded.
        if (loadedRoot->GetChildCount() == 0) {
            loadedRoot->SetComplete(false);
            loadedRoot->SetHasData(false);
        }
        // One notice for them all: every holder of their items drops them first.
        FreeItems(closing);
    }
}

// A null on either side never closes. A tool window bound to an item in a virtual file list closes
// with any item.
bool ToolWindowClosesWith(const TItem* bound, const TItem* closing) {
    if (!bound || !closing) return false;
    return bound->IsWithin(closing) || closing->IsWithin(bound) || bound->IsInFileList();
}

} // namespace qm
