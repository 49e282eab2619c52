/*
 * Builds the two status-bar texts for a subject. A selection gets an object count and summed
 * totals; a folder gets a caption by its kind plus its totals, the excluded notice or the
 * unexplored text; a file gets its name and size. Totals of folders explored only in part carry a
 * marker after each number, and folder totals add how many folders could not be read.
 * TStatusSubject's factories drop null items, and ListStatusSubject picks the subject from the
 * list selection, falling back to the tree node.
 */
#include "gui/main/MainStatusTexts.h"

#include "core/formatting/ConvertHelp.h"
#include "core/items/FolderItem.h"
#include "core/items/SaturatingSum.h"
#include "core/language/KZRWLang.h"
#include "core/scanning/ExcludeFolderList.h"
#include "core/scanning/UnreadableFolders.h"
#include "core/topitems/ComputerRootItem.h"
#include "core/topitems/DriveItem.h"
#include "core/topitems/NetworkItems.h"
#include "core/topitems/TopItem.h"

#include <algorithm>

namespace qm {

namespace {

// Appended after each formatted number rather than once per line, so every figure of an incomplete
// total is marked.
const QString kPartMarker = QStringLiteral("** ");

template <class T> bool IsStatusKind(const TItem* item) {
    return dynamic_cast<const T*>(item) != nullptr;
}

// A folder explored in part, and one never explored at all.
bool IsPartial(const TFolderItem& folder) {
    // Has data but is not complete: counts exist but may still be too low.
    return !folder.IsComplete() && folder.HasData();
}
bool IsUnexplored(const TItem* item) {
    const auto* folder = dynamic_cast<const TFolderItem*>(item);
    // Anything that is not a folder is never unexplored, so a file in a selection keeps the all_of
    // test in SelectionTexts false.
    return folder && !folder->IsComplete() && !folder->HasData();
}

QString SizeNumber(int64_t value, const QString& marker = {}) {
    return FormatBytes(value) + marker;
}

QString TotalText(const TItem& item, const QString& marker) {
    return TranslateFormat(QStringLiteral("Total:   %s files    %s folders    %s bytes"),
                           {SizeNumber(item.GetFileCount(), marker),
                            SizeNumber(item.GetFolderCount(), marker), SizeNumber(item.GetSize(), marker)});
}

// Totals that lack what some folders hold say how many folders could not be read.
QString WithUnreadable(const QString& totals, const TFolderItem& folder) {
    const int64_t unreadable = CountUnreadableFolders(folder);
    // A count of zero returns the totals unchanged.
    return unreadable > 0 ? totals + QStringLiteral("    ") + UnreadableFoldersText(unreadable) : totals;
}

QString ExcludedText() {
    return Translate(QStringLiteral("EXCLUDED: This folder is in the excluded list so it was not explored!"));
}

bool IsExcluded(const TItem& item, const TExcludeFolderList* excluded) {
    // A null list means nothing is excluded.
    return excluded && excluded->IsExcluded(item.GetFullPath());
}

TStatusTexts SelectionTexts(const std::vector<const TItem*>& items) {
    int64_t files = 0;
    int64_t folders = 0;
    int64_t size = 0;
    bool partial = false;
    for (const TItem* item : items) {
        AddSaturated(files, item->GetFileCount());
        AddSaturated(folders, item->GetFolderCount());
        AddSaturated(size, item->GetSize());
        const auto* folder = dynamic_cast<const TFolderItem*>(item);
        // Any incomplete folder, whether partial or unexplored, marks every number of the combined
        // total.
        if (folder && !folder->IsComplete()) partial = true;
    }
    TStatusTexts texts;
    texts.Left =
        TranslateFormat(QStringLiteral("%s objects"), {SizeNumber(static_cast<int64_t>(items.size()))});
    // If every item is an unexplored folder (say two never-listed subfolders), the sums would all
    // be zero, so only the word is shown. An empty item list also lands here, since all_of over
    // nothing is true.
    if (std::all_of(items.begin(), items.end(), IsUnexplored)) {
        texts.Right = Translate(QStringLiteral("Unexplored"));
        return texts;
    }
    const QString marker = partial ? kPartMarker : QString();
    texts.Right =
        TranslateFormat(QStringLiteral("Total:   %s files    %s folders    %s bytes"),
                        {SizeNumber(files, marker), SizeNumber(folders, marker), SizeNumber(size, marker)});
    return texts;
}

// The second text of a folder: what it says while unexplored, then the excluded notice, then
// its totals.
QString FolderRight(const TFolderItem& folder, const QString& unexplored,
                    const TExcludeFolderList* excluded) {
    if (IsUnexplored(&folder)) return unexplored;
    if (IsExcluded(folder, excluded)) return ExcludedText();
    return WithUnreadable(TotalText(folder, IsPartial(folder) ? kPartMarker : QString()), folder);
}

TStatusTexts FolderTexts(const TFolderItem& folder, const TExcludeFolderList* excluded) {
    const QString unexplored = Translate(QStringLiteral("Unexplored"));
    const QString marker = IsPartial(folder) ? kPartMarker : QString();
    // A root shows its name, and an empty right text rather than the unexplored word while it has
    // no data.
    if (IsStatusKind<TRootItem>(&folder))
        return {folder.GetName(),
                IsUnexplored(&folder) ? QString() : WithUnreadable(TotalText(folder, marker), folder)};
    // Drives put their name in a "Drive" caption. Free space is not marked and is clamped at 0, so
    // a negative value such as -1 shows as 0.
    if (const auto* drive = dynamic_cast<const TDriveItem*>(&folder)) {
        QString right;
        if (IsUnexplored(drive))
            right = unexplored;
        else if (IsExcluded(*drive, excluded))
            right = ExcludedText();
        else
            // Free space is not known before the drive is listed.
            right = WithUnreadable(
                TranslateFormat(
                    QStringLiteral("Total:   %s files    %s folders    %s bytes    Free: %s bytes"),
                    {SizeNumber(drive->GetFileCount(), marker), SizeNumber(drive->GetFolderCount(), marker),
                     SizeNumber(drive->GetSize(), marker),
                     SizeNumber(std::max<int64_t>(0, drive->GetFreeSpace()))}),
                *drive);
        return {TranslateFormat(QStringLiteral("Drive %s"), {drive->GetName()}), right};
    }
    // Network containers and the computer node use their own name as the caption.
    if (IsStatusKind<TNetworkContainerItem>(&folder) || IsStatusKind<TComputerRootItem>(&folder))
        return {folder.GetName(), FolderRight(folder, unexplored, excluded)};
    // Manual and loaded roots leave the right text empty while unexplored.
    if (IsStatusKind<TManualRootItem>(&folder) || IsStatusKind<TLoadedRootItem>(&folder))
        return {folder.GetName(), FolderRight(folder, QString(), excluded)};
    // Any other folder gets a "Folder" caption.
    return {TranslateFormat(QStringLiteral("Folder %s"), {folder.GetName()}),
            FolderRight(folder, unexplored, excluded)};
}

} // namespace

TStatusSubject TStatusSubject::One(const TItem* item) {
    TStatusSubject subject;
    // A null item gives the same empty subject as Nothing.
    if (item) subject.Items.push_back(item);
    return subject;
}

TStatusSubject TStatusSubject::Selection(const std::vector<const TItem*>& items) {
    TStatusSubject subject;
    // Multiple is set even when dropped nulls leave fewer than two items, so the texts still come
    // from SelectionTexts.
    subject.Multiple = true;
    for (const TItem* item : items)
        if (item) subject.Items.push_back(item);
    return subject;
}

TStatusSubject ListStatusSubject(const std::vector<const TItem*>& selectedRows, const TItem* nodeItem) {
    // For example, rows {A, B} describe both items, {A} only A, and {} the tree node. That node
    // may itself be null, which yields empty texts.
    if (selectedRows.size() >= 2) return TStatusSubject::Selection(selectedRows);
    if (selectedRows.size() == 1) return TStatusSubject::One(selectedRows.front());
    return TStatusSubject::One(nodeItem);
}

TStatusTexts MainStatusTexts(const TStatusSubject& subject, const TExcludeFolderList* excluded) {
    if (subject.Multiple) return SelectionTexts(subject.Items);
    // Nothing, or a single null item: both texts are empty.
    if (subject.Items.empty()) return {};
    const TItem* item = subject.Items.front();
    // Folders are tested first because every other item falls through to the file texts.
    if (const auto* folder = dynamic_cast<const TFolderItem*>(item)) return FolderTexts(*folder, excluded);
    return {TranslateFormat(QStringLiteral("File %s"), {item->GetName()}),
            TranslateFormat(QStringLiteral("Total:   %s bytes"), {SizeNumber(item->GetSize())})};
}

} // namespace qm
