/*
 * Turns a tree item and a column id into the values the column list shows and sorts by: a text, a
 * number, a date or a percentage, each paired with a "has" test that says whether the value
 * exists. Text goes through ItemColumnText, which first blanks the date, attribute and parent-path
 * columns for items directly under a loaded file node, then dispatches by id in RawItemText.
 * Folders that are unexplored mostly read "Unexplored" (blank for the two roots) as text and -1 as
 * numbers. Partly explored folders get " **" after their size and count texts. Drive figures come
 * from GetDriveFacts and count only once the drive is listed.
 */
#include "engine/columns/ItemColumns.h"

#include "core/formatting/ConvertHelp.h"
#include "core/items/FolderItem.h"
#include "core/items/ItemExtension.h"
#include "core/language/KZRWLang.h"
#include "engine/columns/Column.h"
#include "engine/columns/DateText.h"
#include "engine/columns/ItemFacts.h"
#include "engine/duplicates/DupGroups.h"
#include "platform/LocaleFormats.h"

namespace qm {
namespace {

// Appended to the size and count texts of folders that hold data but are not complete, and to a
// percent of parent whose parent is not complete.
const QString kPartialMark = QStringLiteral(" **");

QString UnexploredText() {
    return Translate(QStringLiteral("Unexplored"));
}

// "Unexplored", except for the two roots that show a blank cell instead.
QString UnexploredOrBlank(const TItem* item) {
    return IsBlankRoot(item) ? QString() : UnexploredText();
}

QString WithPartialMark(QString text, const TItem* item) {
    if (IsPartial(item)) text += kPartialMark;
    return text;
}

// Drives are shown in the drive unit and every other item in the list unit, so the same size
// column can mix two units.
int SizeUnitOf(const TColumnList& list, const TItem* item) {
    return IsDrive(item) ? list.DriveUnit : list.ListUnit;
}

TDateTime StoredCreation(const TItem* item) {
    return item->GetCreated();
}

// Both 0 and kNoCreationDate mean no creation date was recorded. The Created texts, ItemColumnDate
// and ItemHasDate all use this test, so a blank cell and a missing date always agree.
bool HasCreationDate(const TItem* item) {
    const TDateTime created = StoredCreation(item);
    return created != 0 && created != kNoCreationDate;
}

// The drive percentage of used or free space, 0 when the total is 0.
double DrivePercent(int64_t part, int64_t total) {
    // A total of 0 returns 0 instead of dividing by zero. Callers only reach this once the drive
    // is listed, so the -1 defaults never get here.
    if (total == 0) return 0;
    // The product is formed in 128 bits so that part * 100 cannot overflow int64 for very large
    // drives before it becomes a double. For example, used 50 and total 200 give 5000 / 200 =
    // 25.0.
    return static_cast<double>(static_cast<__int128>(part) * 100) / static_cast<double>(total);
}

QString DriveSpaceText(const TColumnList& list, int id, const TItem* item) {
    DriveFacts drive;
    // A non-drive gives an empty cell. A drive that is not listed yet reads "Unexplored" in every
    // space column, whichever id was asked.
    if (!GetDriveFacts(item, drive)) return {};
    if (!drive.listed) return UnexploredText();
    switch (id) {
    case kColSpaceUsedOnDisk:
        return FormatSizeUnit(list.DriveUnit, drive.used);
    case kColTotalSpace:
        return FormatSizeUnit(list.DriveUnit, drive.total);
    case kColFreeSpace:
        return FormatSizeUnit(list.DriveUnit, drive.free);
    case kColPercentUsed:
        // Drive percentages use one decimal, while item percentages use two.
        return PercentText(DrivePercent(drive.used, drive.total), 1);
    case kColPercentFree:
        return PercentText(DrivePercent(drive.free, drive.total), 1);
    default: // kColClusterSize
        // The cluster size is always in bytes, whatever drive unit was chosen.
        return FormatSizeUnit(kUnitBytes, drive.clusterSize);
    }
}

QString CountText(const TItem* item, int64_t count) {
    // Files have no file or folder counts, so their cells stay blank.
    if (!item->IsFolder()) return {};
    if (IsUnexplored(item)) return UnexploredOrBlank(item);
    return WithPartialMark(FormatBytes(count), item);
}

QString CRC32Text(const TItemExtension* extension) {
    // The extension classes are tried in turn, and the first match supplies the text. An item with
    // no extension, or an extension of another kind, shows a blank cell.
    if (auto* e = dynamic_cast<const TDupMD5CRCItemExtension*>(extension)) return e->GetCRCString();
    if (auto* e = dynamic_cast<const TCRCItemExtension*>(extension)) return e->GetCRCString();
    if (auto* e = dynamic_cast<const TMD5CRCItemExtension*>(extension)) return e->GetCRCString();
    return {};
}

QString MD5Text(const TItemExtension* extension) {
    if (auto* e = dynamic_cast<const TDupMD5ItemExtension*>(extension)) return e->GetMD5String();
    if (auto* e = dynamic_cast<const TMD5ItemExtension*>(extension)) return e->GetMD5String();
    return {};
}

QString DupGroupText(const TItem* item, const TDupGroups* groups) {
    // A negative group means the file is in none.
    const int32_t group = DupGroupOf(item, groups);
    return group >= 0 ? QString::number(group) : QString();
}

QString LevelText(const TItem* item, const TItem* context) {
    // Level is only shown relative to a folder context: it is the item's depth below that folder.
    if (!context || !context->IsFolder()) return {};
    return QString::number(item->GetDepth(context));
}

// Unexplored folders show "Unexplored" (blank for the two roots), others the size text.
QString SizeOrUnexplored(const TColumnList& list, const TItem* item, int64_t value, bool partialMark) {
    if (IsUnexplored(item)) return UnexploredOrBlank(item);
    const QString text = FormatSizeUnit(SizeUnitOf(list, item), value);
    return partialMark ? WithPartialMark(text, item) : text;
}

QString PercentOrUnexplored(const TItem* item, double value) {
    if (IsUnexplored(item)) return UnexploredOrBlank(item);
    return PercentText(value, 2);
}

// The percentage is a share of the parent, so the partial mark follows the parent's completeness
// rather than the item's. Items without a parent get a blank cell.
QString PercentOfParentText(const TItem* item) {
    const TFolderItem* parent = item->GetParent();
    if (!parent) return {};
    if (IsUnexplored(item)) return UnexploredOrBlank(item);
    QString text = PercentText(item->GetPercentOfParent(), 2);
    if (!parent->IsComplete()) text += kPartialMark;
    return text;
}

QString ClusterSizeText(const TColumnList& list, const TItem* item) {
    if (IsDrive(item)) return DriveSpaceText(list, kColClusterSize, item);
    // Besides drives, only loaded folder roots show a cluster size, taken from the item itself.
    // All other items are blank.
    if (IsLoadedFolderRoot(item)) return FormatSizeUnit(kUnitBytes, item->GetClusterSize());
    return {};
}

QString RawItemText(const TColumnList& list, int id, TItem* item, const TColumnContext& context) {
    switch (id) {
    case kColName:
        return item->GetName();
    case kColSize:
        return SizeOrUnexplored(list, item, item->GetSize(), true);
    case kColType:
        // Network roots show no type name.
        return IsNetworkRoot(item) ? QString() : item->GetTypeName();
    case kColModified:
        return DateTimeText(item->GetModified());
    case kColCreated:
    case kColCreatedReal:
        return HasCreationDate(item) ? DateTimeText(StoredCreation(item)) : QString();
    case kColAccessed:
        return DateTimeText(item->GetAccessed());
    case kColAttributes:
        return AttributeLetters(item->GetAttributes());
    case kColInFolder:
        return item->GetParentPath();
    case kColPath:
        return item->GetFullPath();
    case kColFiles:
        return CountText(item, item->GetFileCount());
    case kColFolders:
        return CountText(item, item->GetFolderCount());
    case kColSpaceUsed:
        // Unlike the other size columns, Space Used reads "Unexplored" even for the two blank
        // roots, and it always uses the drive unit.
        if (IsUnexplored(item)) return UnexploredText();
        return WithPartialMark(FormatSizeUnit(list.DriveUnit, item->GetSize()), item);
    case kColSpaceUsedOnDisk:
    case kColTotalSpace:
    case kColFreeSpace:
    case kColPercentUsed:
    case kColPercentFree:
        return DriveSpaceText(list, id, item);
    case kColExplorationDate:
        // The exploration date reads the stored creation value as it is, without the
        // no-creation-date test that the Created columns apply.
        return DateTimeText(StoredCreation(item));
    case kColExtension:
        // Only files show an extension; folders and roots stay blank.
        return item->IsFile() ? item->GetTypeExtension() : QString();
    case kColModifiedReal:
        return DateTimeText(item->GetOwnModified());
    case kColAccessedReal:
        return DateTimeText(item->GetOwnAccessed());
    case kColOwnerName:
        return item->GetOwnerName();
    case kColOwnerDomain:
        return item->GetOwnerDomain();
    case kColOwner:
        return item->GetOwnerFullName();
    case kColAllocatedSize:
        return SizeOrUnexplored(list, item, item->GetAllocatedSize(), true);
    case kColPercentOfParent:
        return PercentOfParentText(item);
    case kColSlack:
        return SizeOrUnexplored(list, item, item->GetSlack(), false);
    case kColSlackPercent:
        return PercentOrUnexplored(item, item->GetSlackPercent());
    case kColClusterSize:
        return ClusterSizeText(list, item);
    case kColCompressionGain:
        return SizeOrUnexplored(list, item, item->GetCompressionGain(), false);
    case kColCompressionPercent:
        return PercentOrUnexplored(item, item->GetCompressionPercent());
    case kColDupGroup:
        return DupGroupText(item, context.Groups);
    case kColCRC32:
        return CRC32Text(item->GetExtension());
    case kColMD5:
        return MD5Text(item->GetExtension());
    case kColLevel:
        return LevelText(item, context.Folder);
    default:
        return {};
    }
}

// The columns that the top items of a loaded file leave empty, and whose dates read 0.
bool HiddenUnderFileRoot(int id) {
    // The same id set drives both the blanking in ItemColumnText and, through IsDateColumn, the
    // zero dates of ItemColumnDate and ItemHasDate.
    switch (id) {
    case kColModified:
    case kColCreated:
    case kColAccessed:
    case kColAttributes:
    case kColInFolder:
    case kColModifiedReal:
    case kColCreatedReal:
    case kColAccessedReal:
        return true;
    default:
        return false;
    }
}

bool IsDateColumn(int id) {
    // Attributes and In Folder are blanked as text but are not dates, so they are excluded here;
    // the six date ids remain.
    return id != kColAttributes && id != kColInFolder && HiddenUnderFileRoot(id);
}

} // namespace

// Letters come out in table order, not bit order. For example, 0x21 gives "RA", and 0x880 gives
// "CN" because the 0x800 entry comes before the 0x80 entry. Bits missing from the table add
// nothing.
QString AttributeLetters(uint32_t attributes) {
    static constexpr struct {
        uint32_t bit;
        char16_t letter;
    } kLetters[] = {{0x1, u'R'},  {0x2, u'H'},    {0x4, u'S'},   {0x20, u'A'},  {0x800, u'C'},
                    {0x80, u'N'}, {0x1000, u'O'}, {0x100, u'T'}, {0x200, u'P'}, {0x4000, u'E'}};
    QString text;
    for (const auto& entry : kLetters)
        if (attributes & entry.bit) text += QChar(entry.letter);
    return text;
}

QString PercentText(double value, int decimals) {
    // The number is formatted by FormatNumberN with the given decimals, then followed by a blank
    // and a percent sign.
    return FormatNumberN(value, decimals) + QStringLiteral(" %");
}

QString ItemColumnText(const TColumnList& list, int id, TItem* item, const TColumnContext& context) {
    // The file-root rule is applied before dispatch, so RawItemText never sees those columns for
    // items under a loaded file node.
    if (HiddenUnderFileRoot(id) && IsInFileRootTop(item)) return {};
    return RawItemText(list, id, item, context);
}

// -1 means no number. ItemHasNumber mirrors each -1 case, except Level: without a context this
// returns 0 while ItemHasNumber still says true.
int64_t ItemColumnNumber(int id, TItem* item, TItem* context) {
    // Both facts are worked out once, before the switch, whatever the id.
    const bool known = !IsUnexplored(item);
    DriveFacts drive;
    // A drive that is not listed counts the same as a non-drive: all its space figures give -1.
    const bool listedDrive = GetDriveFacts(item, drive) && drive.listed;
    switch (id) {
    case kColSize:
    case kColSpaceUsed:
        return known ? item->GetSize() : -1;
    case kColFiles:
        return item->IsFolder() && known ? item->GetFileCount() : -1;
    case kColFolders:
        return item->IsFolder() && known ? item->GetFolderCount() : -1;
    case kColSpaceUsedOnDisk:
        return listedDrive ? drive.used : -1;
    case kColTotalSpace:
        return listedDrive ? drive.total : -1;
    case kColFreeSpace:
        return listedDrive ? drive.free : -1;
    case kColAllocatedSize:
        return known ? item->GetAllocatedSize() : -1;
    case kColSlack:
        return known ? item->GetSlack() : -1;
    case kColClusterSize:
        return listedDrive ? drive.clusterSize : -1;
    case kColCompressionGain:
        return known ? item->GetCompressionGain() : -1;
    case kColLevel:
        if (!context) return 0;
        // A context that is not a folder gives -1; a folder context gives the item's depth below
        // it.
        return context->IsFolder() ? item->GetDepth(context) : -1;
    default:
        return -1;
    }
}

// Says which ids carry a number for this item, so sorting and export can tell a real value from
// the -1 placeholder.
bool ItemHasNumber(int id, const TItem* item) {
    switch (id) {
    case kColSize:
    case kColSpaceUsed:
    case kColAllocatedSize:
    case kColSlack:
    case kColCompressionGain:
        return !IsUnexplored(item);
    case kColFiles:
    case kColFolders:
        return item->IsFolder() && !IsUnexplored(item);
    case kColSpaceUsedOnDisk:
    case kColTotalSpace:
    case kColFreeSpace:
    case kColClusterSize: {
        DriveFacts drive;
        return GetDriveFacts(item, drive) && drive.listed;
    }
    case kColLevel:
        return true;
    default:
        return false;
    }
}

TDateTime ItemColumnDate(int id, const TItem* item) {
    // Items directly under a loaded file node report date 0 for the date ids, and ItemHasDate
    // reports false for the same cases.
    if (IsDateColumn(id) && IsInFileRootTop(item)) return 0.0;
    switch (id) {
    case kColModified:
        return item->GetModified();
    case kColCreated:
    case kColCreatedReal:
        // A missing creation date gives -1. The other dates are returned as stored, and only
        // ItemHasDate filters them.
        return HasCreationDate(item) ? StoredCreation(item) : -1.0;
    case kColAccessed:
        return item->GetAccessed();
    case kColExplorationDate:
        return StoredCreation(item);
    case kColModifiedReal:
        return item->GetOwnModified();
    case kColAccessedReal:
        return item->GetOwnAccessed();
    default:
        return -1.0;
    }
}

bool ItemHasDate(int id, const TItem* item) {
    if (IsDateColumn(id) && IsInFileRootTop(item)) return false;
    switch (id) {
    case kColModified:
    case kColAccessed:
    case kColExplorationDate:
    case kColModifiedReal:
    case kColAccessedReal:
        return true;
    case kColCreated:
    case kColCreatedReal:
        return HasCreationDate(item);
    default:
        return false;
    }
}

// Drive percentages give 0 until the drive is listed. Item percentages are read without a check,
// so callers rely on ItemHasPercent to know whether the value means anything.
double ItemColumnPercent(int id, const TItem* item) {
    switch (id) {
    case kColPercentUsed:
    case kColPercentFree: {
        DriveFacts drive;
        if (!GetDriveFacts(item, drive) || !drive.listed) return 0;
        return DrivePercent(id == kColPercentUsed ? drive.used : drive.free, drive.total);
    }
    case kColPercentOfParent:
        return item->GetPercentOfParent();
    case kColSlackPercent:
        return item->GetSlackPercent();
    case kColCompressionPercent:
        return item->GetCompressionPercent();
    default:
        return 0;
    }
}

bool ItemHasPercent(int id, const TItem* item) {
    switch (id) {
    case kColPercentUsed:
    case kColPercentFree: {
        DriveFacts drive;
        // A listed drive with total 0 has no percent value here, although its text still reads
        // "0.0 %" through DrivePercent.
        return GetDriveFacts(item, drive) && drive.listed && drive.total != 0;
    }
    case kColPercentOfParent:
        // Top items have no parent to be a share of, and unexplored folders have no size to share.
        return item->GetParent() && !IsUnexplored(item);
    case kColSlackPercent:
    case kColCompressionPercent:
        return !IsUnexplored(item);
    default:
        return false;
    }
}

} // namespace qm
