#include "gui/list/ItemFileSteps.h"

#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/items/Item.h"
#include "core/language/KZRWLang.h"
#include "core/shell/EntryRename.h"
#include "core/shell/PathGuard.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/SkinForm.h"

#include <sys/stat.h>

#include <cstring>
#include <unordered_set>

namespace qm {

QByteArray ItemPath(const TItem* item) {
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
    const TItem* top = item->GetParent();
    while (top && !top->IsTopItem())
        top = top->GetParent();
    if (!top || item->IsTopItem()) return ListedEntry(path);
    const QByteArray root = ItemPath(top);
    if (!path.startsWith(root)) return ListedEntry(path);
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
    return lstat(ItemPath(item).constData(), &info) == 0;
}

bool IsDirectoryPath(const QByteArray& path) {
    struct stat info {};
    return stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

int AskUser(const QString& text, const QString& caption, int kind, int buttons) {
    if (!SkinForm) return MsgResult::Cancel;
    return SkinForm->MessageBox(text, caption, kind, buttons);
}

namespace {

// To the trash; what the trash would not take (another file system without a trash folder,
// a name that is not UTF-8) may then go for good, when the user agrees.
FileOpReport TrashOrDelete(IFileOperations& operations, const ListedEntries& entries) {
    FileOpReport report = operations.Trash(entries);
    ListedEntries untrashed;
    QString why;
    for (size_t i = 0; i < report.entries.size() && i < entries.size(); ++i)
        if (report.entries[i].status == FileOpStatus::Failed) {
            untrashed.push_back(entries[i]);
            if (why.isEmpty()) why = report.entries[i].message;
        }
    if (untrashed.empty()) return report;
    const QString question = TranslateFormat(
        QStringLiteral("%d items could not be moved to the trash: %s\\nDo you want to delete them for good?"),
        {static_cast<int>(untrashed.size()), why});
    if (AskUser(question, Translate(QStringLiteral("Confirm Delete")), MsgKind::Confirm, MsgButton::YesNo) !=
        MsgResult::Yes)
        return report;
    return operations.Delete(untrashed, {});
}

} // namespace

DeleteOutcome AskAndDelete(IFileOperations& operations, const std::vector<TItem*>& items, bool allowUndo) {
    if (items.empty()) return DeleteOutcome::Declined;
    const ListedEntries entries = ItemEntries(items);
    for (const ListedEntry& entry : entries) {
        const PathRefusal refusal = CheckRemovablePath(entry.path);
        if (refusal != PathRefusal::None) {
            AskUser(RefusalText(refusal), Translate(QStringLiteral("Error")), MsgKind::Error, MsgButton::OK);
            return DeleteOutcome::Refused;
        }
    }
    const QString what =
        items.size() > 1 ? TranslateFormat(QStringLiteral("these %d items"), {static_cast<int>(items.size())})
                         : QStringLiteral("\"%1\"").arg(items.front()->GetName());
    const QString question =
        allowUndo
            ? TranslateFormat(QStringLiteral("Do you want to move %s to the trash?"), {what})
            : TranslateFormat(QStringLiteral("Do you want to delete %s for good?\\nThis cannot be undone."),
                              {what});
    if (AskUser(question, Translate(QStringLiteral("Confirm Delete")), MsgKind::Confirm, MsgButton::YesNo) !=
        MsgResult::Yes)
        return DeleteOutcome::Declined;
    if (allowUndo)
        TrashOrDelete(operations, entries);
    else
        operations.Delete(entries, {});
    return DeleteOutcome::Ran;
}

bool RenameItemOnDisk(IFileOperations& operations, TItem* item, const QString& newName) {
    auto* file = dynamic_cast<TFileItem*>(item);
    auto* folder = dynamic_cast<TFileFolderItem*>(item);
    if (!file && !folder) return false;
    const QString caption = Translate(QStringLiteral("Error"));
    const QByteArray name = newName.toUtf8();
    if (const QString why = CheckNewName(name); !why.isEmpty()) {
        AskUser(why, caption, MsgKind::Error, MsgButton::OK);
        return false;
    }
    const FileOpEntry entry = operations.Rename(ItemEntry(item), name);
    if (entry.status != FileOpStatus::Done) {
        QString why = entry.message;
        if (why.isEmpty() && entry.error != 0) why = QString::fromLocal8Bit(strerror(entry.error));
        if (why.isEmpty()) why = Translate(QStringLiteral("The name could not be changed."));
        AskUser(TranslateFormat(QStringLiteral("Unable to rename \"%s\".\\n%s"), {item->GetName(), why}),
                caption, MsgKind::Error, MsgButton::OK);
        return false;
    }
    if (file) file->Rename(newName);
    if (folder) folder->Rename(newName);
    return true;
}

std::vector<TItem*> OutermostItems(const std::vector<TItem*>& items) {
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
    if (items.empty()) return;
    std::vector<TItem*> owned;
    TRecomputeBatch batch;
    for (TItem* item : OutermostItems(items)) {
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
