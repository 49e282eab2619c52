// The files a list cut or copied to the clipboard: their items (to mark their rows) and
// paths, and whether they were cut or copied. Items freed meanwhile leave the list at once,
// so nothing here ever points at a freed item.
#pragma once

#include "core/items/ItemFreeSubscription.h"
#include "core/shell/FileMimeData.h"

#include <QByteArrayList>

#include <memory>
#include <vector>

class QMimeData;

namespace qm {

class TItem;

class ClipboardFileList {
  public:
    ClipboardFileList();
    ClipboardFileList(const ClipboardFileList&) = delete;
    ClipboardFileList& operator=(const ClipboardFileList&) = delete;

    // Takes the items (their paths now, a folder's without the trailing '/') with Copy or
    // Move; Unsaid clears.
    void Set(const std::vector<TItem*>& items, FileHandover handover);
    void Clear();

    FileHandover Handover() const { return FHandover; }
    bool IsEmpty() const { return FItems.empty(); }
    const std::vector<TItem*>& Items() const { return FItems; }
    const QByteArrayList& Paths() const { return FPaths; }
    bool Contains(const TItem* item) const;

    // The clipboard data of the list's files with its cut-or-copy marks.
    std::unique_ptr<QMimeData> MakeMimeData() const;

    // When this list's data is still what the clipboard holds, `target` takes over its
    // files, cut staying cut and copy copy, and this list is emptied; otherwise (the user
    // put something else on the clipboard since) `target` is left alone. True when handed.
    bool HandOverTo(ClipboardFileList& target, bool stillOnClipboard);

  private:
    void Forget(const TFreedItems& freed);

    std::vector<TItem*> FItems;
    QByteArrayList FPaths; // parallel to FItems
    FileHandover FHandover = FileHandover::Unsaid;
    ItemFreeSubscription FSubscription;
};

} // namespace qm
