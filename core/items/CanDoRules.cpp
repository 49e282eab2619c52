/*
 * Decides whether a command is allowed by looking up the command's rule in a class's row and
 * testing that rule against the item, the selection size, where the request came from and the
 * clipboard.
 */
#include "core/items/CanDoRules.h"

#include "core/items/FolderItem.h"

namespace qm {

std::function<bool()> ClipboardOffersFiles;

namespace {

bool HasDataOf(const TItem& item) {
    return item.IsFolder() && static_cast<const TFolderItem&>(item).HasData();
}

bool ClipboardHasFiles() {
    // An unset callback counts as a clipboard without files.
    return ClipboardOffersFiles && ClipboardOffersFiles();
}

} // namespace

bool EvaluateCanDo(const CanDoRow& row, const TItem& item, int action, bool multiple, bool fromList) {
    // Command codes start at 1, so code 1 reads row[0]; 0, negative codes and codes past the row's
    // 16 entries are refused.
    if (action < 1 || action > static_cast<int>(row.size())) return false;
    switch (row[static_cast<size_t>(action - 1)]) {
    case CanDoRule::No:
        return false;
    case CanDoRule::Yes:
        return true;
    case CanDoRule::NotLoaded:
        return !item.IsInLoadedRoot();
    case CanDoRule::HasData:
        return HasDataOf(item);
    case CanDoRule::Single:
        return !multiple;
    case CanDoRule::FromTree:
        return !fromList;
    case CanDoRule::Clipboard:
        return ClipboardHasFiles();
    case CanDoRule::SingleNotLoaded:
        return !multiple && !item.IsInLoadedRoot();
    case CanDoRule::ClipboardNotLoaded:
        return ClipboardHasFiles() && !item.IsInLoadedRoot();
    case CanDoRule::HasDataNotLoaded:
        return HasDataOf(item) && !item.IsInLoadedRoot();
    }
    // Reached only for a rule value outside the enumerators.
    return false;
}

} // namespace qm
