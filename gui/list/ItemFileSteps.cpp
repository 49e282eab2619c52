/*
 * Turns list and tree items into what the file operations take (tidied UTF-8 paths, and entries
 * that carry their exploration root and kind), checks them against the disk, and runs the checked
 * rename. When a step fails or is refused, the user is told through AskUser. FreeRemovedItems uses
 * OutermostItems to detach only the top of each selected subtree before freeing everything in one
 * call.
 */
#include "gui/list/ItemFileSteps.h"

#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/items/Item.h"
#include "core/language/KZRWLang.h"
#include "core/shell/EntryRename.h"
#include "core/shell/PathGuard.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/SkinForm.h"
#include "platform/LosslessText.h"

#include <sys/stat.h>

#include <cstring>
#include <unordered_set>

namespace qm {

QByteArray ItemPath(const TItem* item) {
    // The item's full UTF-8 path passes through TidyPath, so every caller compares and sends the
    // same form of a path.
    const std::string full = item->GetFullPathUTF8();
    return TidyPath(QByteArray(full.data(), static_cast<qsizetype>(full.size())));
}

QByteArrayList ItemPaths(const std::vector<TItem*>& items) {
    QByteArrayList paths;
    paths.reserve(static_cast<qsizetype>(items.size()));
    for (const TItem* item : items)
        paths.push_back(ItemPath(item));
    return paths;
}

ListedEntry ItemEntry(const TItem* item) {
    const QByteArray path = ItemPath(item);
    // Climb to the nearest top item, which is the folder the exploration started from.
    const TItem* top = item->GetParent();
    while (top && !top->IsTopItem())
        top = top->GetParent();
    // A top item, or one with no top ancestor, is sent as a bare path with no root or kind.
    if (!top || item->IsTopItem()) return ListedEntry(path);
    const QByteArray root = ItemPath(top);
    // A path that does not lie under its root's path also gets a bare entry. Otherwise the root
    // length is kept: root "/home/a" and item "/home/a/b/c.txt" give 7.
    if (!path.startsWith(root)) return ListedEntry(path);
    // The reparse attribute turns a folder into a mount point and a file into a link, so the kind
    // matches what the scan listed.
    const bool reparse = item->GetAttributes() & kAttrReparsePoint;
    const EntryKind kind = item->IsFolder() ? (reparse ? EntryKind::MountPoint : EntryKind::Folder)
                                            : (reparse ? EntryKind::Link : EntryKind::File);
    return ListedEntry(path, root.size(), kind);
}

ListedEntries ItemEntries(const std::vector<TItem*>& items) {
    ListedEntries entries;
    entries.reserve(items.size());
    for (const TItem* item : items)
        entries.push_back(ItemEntry(item));
    return entries;
}

bool StillOnDisk(const TItem* item) {
    struct stat info {};
    // lstat does not follow links, so a dangling symlink still counts as present.
    return lstat(ItemPath(item).constData(), &info) == 0;
}

bool IsDirectoryPath(const QByteArray& path) {
    struct stat info {};
    // stat follows links, so a link to a folder passes as a folder.
    return stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

void OpenFolderOnDesktop(IFileOperations& operations, const QByteArray& folder, DesktopFolderTool tool) {
    const bool manager = tool == DesktopFolderTool::FileManager;
    // Only an absolute path: a loaded scan's "C:\..." would otherwise name something below the
    // working folder.
    if (folder.startsWith('/') && IsDirectoryPath(folder) &&
        (manager ? operations.ShowInFileManager(folder) : operations.OpenTerminal(folder)).isEmpty())
        return;
    // This is reached when the path is relative, when it is not a folder, or when the tool
    // returned a non-empty result, which counts as failure.
    const QString failure = manager ? QStringLiteral("Unable to open this folder in the file manager.")
                                    : QStringLiteral("Unable to open this folder in a terminal.");
    AskUser(
        Translate(failure +
                  QStringLiteral("\\nThis folder does not exist or cannot be accessed from this computer.")),
        Translate(QStringLiteral("Error")), MsgKind::Error, MsgButton::OK);
}

// Stops at missing entries: the children of a vanished folder are not walked, so only the
// outermost missing items are collected.
std::vector<TItem*> VanishedInside(const std::vector<TItem*>& folders) {
    std::vector<TItem*> gone;
    std::vector<const TFolderItem*> work;
    for (const TItem* item : folders)
        if (item && item->IsFolder()) work.push_back(static_cast<const TFolderItem*>(item));
    while (!work.empty()) {
        const TFolderItem* folder = work.back();
        work.pop_back();
        for (int i = 0; i < folder->GetChildCount(); ++i) {
            TItem* child = folder->GetChild(i);
            if (!StillOnDisk(child))
                gone.push_back(child);
            else if (child->IsFolder())
                work.push_back(static_cast<const TFolderItem*>(child));
        }
    }
    return gone;
}

int AskUser(const QString& text, const QString& caption, int kind, int buttons) {
    // With no skin form, no box is shown and callers get Cancel, which they treat as a refusal.
    if (!SkinForm) return MsgResult::Cancel;
    return SkinForm->MessageBox(text, caption, kind, buttons);
}

QString EditableName(const TItem* item) {
    const std::string_view name = item->GetNameUTF8();
    return LosslessDecode(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
}

bool RenameItemOnDisk(IFileOperations& operations, TItem* item, const QString& newName) {
    // Only file items and file-folder items can be renamed. Any other kind returns false without a
    // message.
    auto* file = dynamic_cast<TFileItem*>(item);
    auto* folder = dynamic_cast<TFileFolderItem*>(item);
    if (!file && !folder) return false;
    const QString caption = Translate(QStringLiteral("Error"));
    // The edited text is encoded back to raw bytes, so name bytes that are not UTF-8 and were left
    // untouched reach the disk unchanged.
    const QByteArray name = LosslessEncode(newName);
    // CheckNewName returns a reason when the name breaks the rules, or an empty string when it
    // passes.
    if (const QString why = CheckNewName(name); !why.isEmpty()) {
        AskUser(why, caption, MsgKind::Error, MsgButton::OK);
        return false;
    }
    const FileOpEntry entry = operations.Rename(ItemEntry(item), name);
    if (entry.status != FileOpStatus::Done) {
        QString why = entry.message;
        // The explanation falls back step by step: the operation's own message, then the system
        // text for its error number, then a generic sentence.
        if (why.isEmpty() && entry.error != 0) why = QString::fromLocal8Bit(strerror(entry.error));
        if (why.isEmpty()) why = Translate(QStringLiteral("The name could not be changed."));
        AskUser(TranslateFormat(QStringLiteral("Unable to rename \"%s\".\\n%s"), {item->GetName(), why}),
                caption, MsgKind::Error, MsgButton::OK);
        return false;
    }
    // The item is renamed only after the disk rename is done, and with the same bytes, so the item
    // matches the entry on disk.
    const std::string_view bytes(name.constData(), static_cast<size_t>(name.size()));
    if (file) file->Rename(bytes);
    if (folder) folder->Rename(bytes);
    return true;
}

std::vector<TItem*> OutermostItems(const std::vector<TItem*>& items) {
    // A set makes each ancestor test a single lookup, so the cost is the number of items times
    // their depth.
    const std::unordered_set<const TItem*> all(items.begin(), items.end());
    std::vector<TItem*> outer;
    for (TItem* item : items) {
        bool inside = false;
        for (const TItem* up = item->GetParent(); up && !inside; up = up->GetParent())
            inside = all.count(up) > 0;
        if (!inside) outer.push_back(item);
    }
    return outer;
}

void FreeRemovedItems(const std::vector<TItem*>& items, const std::function<void(TItem*)>& before,
                      std::vector<TItem*>* loose) {
    // An empty list returns before a recompute batch is opened.
    if (items.empty()) return;
    std::vector<TItem*> owned;
    // The batch object lives until return, so it spans every removal and the FreeItems call.
    TRecomputeBatch batch;
    for (TItem* item : OutermostItems(items)) {
        // The callback sees each item while it is still attached to its parent.
        if (before) before(item);
        if (TFolderItem* parent = item->GetParent()) {
            parent->RemoveChild(item);
            owned.push_back(item);
        } else if (loose) {
            loose->push_back(item);
        }
    }
    FreeItems(owned);
}

} // namespace qm
