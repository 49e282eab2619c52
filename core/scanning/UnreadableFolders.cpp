#include "core/scanning/UnreadableFolders.h"

#include "core/formatting/ConvertHelp.h"
#include "core/items/FolderItem.h"
#include "core/language/KZRWLang.h"
#include "platform/Process.h"

#include <vector>

namespace qm {

QString UnreadableFoldersText(int64_t count) {
    if (count == 1) return Translate(QStringLiteral("1 folder could not be read"));
    return TranslateFormat(QStringLiteral("%s folders could not be read"), {FormatBytes(count)});
}

QString ReadErrorText(int error) {
    return TranslateFormat(QStringLiteral("Could not be read: %s"),
                           {QString::fromLocal8Bit(ErrorText(error))});
}

int64_t CountUnreadableFolders(const TFolderItem& folder) {
    int64_t count = 0;
    std::vector<const TFolderItem*> pending{&folder};
    while (!pending.empty()) {
        const TFolderItem* next = pending.back();
        pending.pop_back();
        if (next->GetReadError() != 0) ++count;
        // Children are sorted folders first, so a folder's files are never looked at: the
        // walk costs one step per folder, however many files the tree holds.
        for (const TItem* child : next->GetChildren()) {
            if (!child->IsFolder()) break;
            pending.push_back(static_cast<const TFolderItem*>(child));
        }
    }
    return count;
}

} // namespace qm
