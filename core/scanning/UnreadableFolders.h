// Folders the scanner could not list show empty whatever they hold, so their totals are short.
// These are the words and the count every window uses to say so.
#pragma once

#include <QString>

#include <cstdint>

namespace qm {

class TFolderItem;

// "1 folder could not be read", "3 folders could not be read".
QString UnreadableFoldersText(int64_t count);

// The tool tip of an unreadable folder: the system's reason, e.g. "Could not be read:
// Permission denied".
QString ReadErrorText(int error);

// How many folders in the subtree of `folder` (itself included) could not be listed. Walks
// the folders of a sorted tree only (folders come first), without recursion.
int64_t CountUnreadableFolders(const TFolderItem& folder);

} // namespace qm
