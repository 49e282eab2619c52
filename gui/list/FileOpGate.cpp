/*
 * Sends every delete request through one decision. DecideRemoval sorts the items into nothing,
 * list entries or disk items. DeleteThroughGate then either removes entries through the request's
 * callback, or checks every path, asks, and runs a trash or a delete in the modal progress window.
 * A trash that fails for some entries offers those entries for deletion for good in a second run,
 * and the failures of each run are shown in one message.
 */
#include "gui/list/FileOpGate.h"

#include "core/items/Item.h"
#include "core/language/KZRWLang.h"
#include "core/scanning/ProgressManager.h"
#include "core/shell/PathGuard.h"
#include "core/topitems/ManualEntries.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/ProgressRun.h"
#include "gui/list/FileOpFailures.h"
#include "gui/list/ItemFileSteps.h"

#include <QFile>

#include <algorithm>

namespace qm {

namespace {

// True as soon as one item is a manual or favourite exploration entry; an empty list gives false.
bool AnyEntry(const std::vector<TItem*>& items) {
    return std::any_of(items.begin(), items.end(), [](const TItem* item) { return IsManualEntry(item); });
}

// "name" for one item, else "these 3 items".
QString WhatText(const std::vector<TItem*>& items) {
    if (items.size() == 1) return QStringLiteral("\"%1\"").arg(items.front()->GetName());
    return TranslateFormat(QStringLiteral("these %d items"), {static_cast<int>(items.size())});
}

// A question whose Yes cannot be undone answers No to Enter.
bool AskYes(const QString& question, bool forGood) {
    // Only a Yes answer counts; any other result is taken as No.
    return AskUser(question, Translate(QStringLiteral("Confirm Delete")), MsgKind::Confirm,
                   MsgButton::YesNo | (forGood ? MsgButton::DefaultNo : 0)) == MsgResult::Yes;
}

DeleteOutcome RemoveEntries(const DeleteRequest& request) {
    // Only entry items are kept. When DecideRemoval chose entries for a mixed selection, its plain
    // files and folders are left alone here.
    std::vector<TItem*> entries;
    for (TItem* item : request.items)
        if (IsManualEntry(item)) entries.push_back(item);
    // One favourite in the selection is enough for the question to name the favourites list.
    const bool favourites =
        std::any_of(entries.begin(), entries.end(), [](const TItem* item) { return IsFavoriteEntry(item); });
    const QString list =
        favourites ? QStringLiteral("My Favorite Explorations") : QStringLiteral("My Manual Explorations");
    const QString question = TranslateFormat(
        QStringLiteral("Do you want to remove %s from %s?\\nThe folders on disk are left as they are."),
        {WhatText(entries), Translate(list)});
    if (!AskYes(question, false)) return DeleteOutcome::Declined;
    // The callback is optional; Entries is returned once the user agrees, whether or not a
    // callback was set.
    if (request.removeEntries) request.removeEntries(entries);
    return DeleteOutcome::Entries;
}

// Runs one operation in the progress window, its callback showing the path under way.
FileOpReport RunInWindow(QWidget* owner, const QString& caption,
                         const std::function<FileOpReport(const FileOpProgress&)>& operation) {
    // Filled through the reference the work captures; if the work never runs, an empty report is
    // returned.
    FileOpReport report;
    RunFileWork(owner, caption,
                [&](IProgressWindow& window) { report = operation(WindowProgress(window, caption)); });
    return report;
}

void DeleteInWindow(IFileOperations& operations, QWidget* owner, const ListedEntries& entries) {
    const FileOpReport report =
        RunInWindow(owner, Translate(QStringLiteral("Deleting files...")),
                    [&](const FileOpProgress& progress) { return operations.Delete(entries, progress); });
    ShowFailures(report, FileOpKind::Delete);
}

// To the trash; what the trash would not take (another file system without a trash folder,
// a name that is not UTF-8) may then go for good, when the user agrees.
void TrashOrDelete(IFileOperations& operations, QWidget* owner, const ListedEntries& entries) {
    const FileOpReport report =
        RunInWindow(owner, Translate(QStringLiteral("Moving files to the trash...")),
                    [&](const FileOpProgress& progress) { return operations.Trash(entries, progress); });
    // Report entries are matched to the listed entries by position, so this relies on the
    // operation reporting them in the order given. The loop stops at the shorter of the two.
    ListedEntries untrashed;
    // Only Failed entries are offered for deletion for good; Refused entries are reported but not
    // offered.
    for (size_t i = 0; i < report.entries.size() && i < entries.size(); ++i)
        if (report.entries[i].status == FileOpStatus::Failed) untrashed.push_back(entries[i]);
    if (untrashed.empty()) {
        ShowFailures(report, FileOpKind::Trash);
        return;
    }
    // The failure text heads the question, so the entries that failed are shown here and not in a
    // separate box.
    const QString question =
        FailureText(report, FileOpKind::Trash) + QLatin1Char('\n') +
        Translate(untrashed.size() == 1 ? QStringLiteral("Do you want to delete it for good?")
                                        : QStringLiteral("Do you want to delete them for good?"));
    // The second run reports its own failures through DeleteInWindow.
    if (AskYes(question, true)) DeleteInWindow(operations, owner, untrashed);
}

} // namespace

RemovalKind DecideRemoval(const std::vector<TItem*>& items, bool fromList) {
    if (items.empty()) return RemovalKind::None;
    // One entry makes the whole request an entry removal, before any other item is looked at.
    if (AnyEntry(items)) return RemovalKind::Entries;
    const bool multiple = items.size() > 1;
    // Every item must pass, so one top item or one refused action blocks the whole delete.
    // multiple tells CanDo that several items are asked at once.
    for (const TItem* item : items)
        if (item->IsTopItem() || !item->CanDo(kActDelete, multiple, fromList)) return RemovalKind::None;
    return RemovalKind::Disk;
}

bool MayMoveAway(const std::vector<TItem*>& items, bool fromList) {
    // OutermostItems is compared by count: a smaller result means some item lies inside another
    // selected item.
    if (items.empty() || AnyEntry(items) || OutermostItems(items).size() != items.size()) return false;
    const bool multiple = items.size() > 1;
    return std::all_of(items.begin(), items.end(), [&](const TItem* item) {
        return !item->IsTopItem() && !(item->GetAttributes() & kAttrReadOnly) &&
               item->CanDo(kActCut, multiple, fromList);
    });
}

DeleteOutcome DeleteThroughGate(IFileOperations& operations, const DeleteRequest& request) {
    switch (DecideRemoval(request.items, request.fromList)) {
    case RemovalKind::None:
        return DeleteOutcome::None;
    case RemovalKind::Entries:
        return RemoveEntries(request);
    case RemovalKind::Disk:
        break;
    }
    const ListedEntries entries = ItemEntries(request.items);
    // All paths are checked before anything is asked or touched, and the first refusal is shown
    // and ends the request.
    for (const ListedEntry& entry : entries) {
        const PathRefusal refusal = CheckRemovablePath(entry.path);
        if (refusal != PathRefusal::None) {
            AskUser(RefusalText(refusal), Translate(QStringLiteral("Error")), MsgKind::Error, MsgButton::OK);
            return DeleteOutcome::Refused;
        }
    }
    const QString what = WhatText(request.items);
    const QString question =
        request.allowUndo
            ? TranslateFormat(QStringLiteral("Do you want to move %s to the trash?"), {what})
            : TranslateFormat(QStringLiteral("Do you want to delete %s for good?\\nThis cannot be undone."),
                              {what});
    // Deletion for good defaults to No; a move to the trash keeps the default answer.
    if (!AskYes(question, !request.allowUndo)) return DeleteOutcome::Declined;
    if (request.allowUndo)
        TrashOrDelete(operations, request.owner, entries);
    else
        DeleteInWindow(operations, request.owner, entries);
    // Ran is returned whatever the run did, cancellations and failures included; the failures were
    // already shown.
    return DeleteOutcome::Ran;
}

FileOpProgress WindowProgress(IProgressWindow& window, const QString& caption) {
    // The window is captured by reference, so it must outlive the callback. The second argument is
    // ignored, and returning false asks the operation to stop.
    return [&window, caption](const QByteArray& current, uint64_t) {
        window.SetTexts(caption, QFile::decodeName(current), Translate(QStringLiteral("Please wait...")));
        return !window.IsCancelled();
    };
}

void RunFileWork(QWidget* owner, const QString& caption, const std::function<void(IProgressWindow&)>& work) {
    RunInProgressForm(owner, {caption, caption, Translate(QStringLiteral("Please wait..."))}, work);
}

} // namespace qm
