/*
 * Holds one cut or copy as two parallel lists, the items and their byte paths, plus the handover
 * mode. The mode stays Unsaid whenever the lists are empty. The subscription calls Forget for
 * freed items, which compacts both lists together. Set refills the lists, and HandOverTo moves
 * them whole into another list.
 */
#include "core/shell/ClipboardFileList.h"

#include "core/items/FreedItems.h"
#include "core/items/Item.h"

#include <QMimeData>

#include <algorithm>

namespace qm {

// The callback captures `this`, which is why copying is deleted.
ClipboardFileList::ClipboardFileList() : FSubscription([this](const TFreedItems& freed) { Forget(freed); }) {}

void ClipboardFileList::Set(const std::vector<TItem*>& items, FileHandover handover) {
    Clear();
    if (handover == FileHandover::Unsaid) return;
    for (TItem* item : items) {
        if (!item) continue;
        QByteArray path = QByteArray::fromStdString(item->GetFullPathUTF8());
        // Example: "/a/b//" becomes "/a/b", while a lone "/" stays.
        while (path.size() > 1 && path.endsWith('/'))
            path.chop(1);
        FItems.push_back(item);
        FPaths.append(path);
    }
    // When every item was null, the mode stays Unsaid.
    if (!FItems.empty()) FHandover = handover;
}

void ClipboardFileList::Clear() {
    FItems.clear();
    FPaths.clear();
    FHandover = FileHandover::Unsaid;
}

bool ClipboardFileList::Contains(const TItem* item) const {
    return std::find(FItems.begin(), FItems.end(), item) != FItems.end();
}

std::unique_ptr<QMimeData> ClipboardFileList::MakeMimeData() const {
    return MakeFileMimeData(FPaths, FHandover);
}

bool ClipboardFileList::HandOverTo(ClipboardFileList& target, bool stillOnClipboard) {
    // A list cannot hand over to itself, because clearing the target would empty the source.
    if (!stillOnClipboard || FItems.empty() || &target == this) return false;
    target.Clear();
    target.FItems = std::move(FItems);
    target.FPaths = std::move(FPaths);
    target.FHandover = FHandover;
    Clear();
    return true;
}

void ClipboardFileList::Forget(const TFreedItems& freed) {
    // One pass that keeps the survivors in order, items and paths alike.
    size_t kept = 0;
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (freed.Covers(FItems[i])) continue;
        FItems[kept] = FItems[i];
        FPaths[static_cast<qsizetype>(kept)] = FPaths[static_cast<qsizetype>(i)];
        ++kept;
    }
    FItems.resize(kept);
    FPaths.resize(static_cast<qsizetype>(kept));
    if (FItems.empty()) FHandover = FileHandover::Unsaid;
}

} // namespace qm
