/*
 * Extends the column catalogue for comparison views. Shared columns are defined once from
 * kColCompareFirst; per-side columns are defined twice, from kColCompareFirst with suffix " 1" and
 * from kColCompareSide1 with " 2". SplitCompareColumn turns any id back into a side and a sub-id.
 * For rows that are compare nodes, the TCompareColumnList getters answer from the node by sub-id;
 * every other row falls back to the base TColumnList. Top-level nodes leave dates, attributes and
 * parent path blank, and the difference columns are side 1 minus side 0.
 */
#include "engine/compare/CompareColumn.h"

#include "core/formatting/ConvertHelp.h"
#include "core/language/KZRWLang.h"
#include "engine/compare/CompareItem2.h"
#include "engine/columns/DateText.h"
#include "engine/columns/ItemColumns.h"

#include <cstdlib>

namespace qm {

namespace {

// sub is added to the side's base id to give the column id. The shared and sided tables use
// different subs, so both fit under kColCompareFirst.
struct CompareColumnDef {
    int32_t sub;
    const char* caption;
    const char* longName; // null: the caption
    int32_t width;
    int32_t kind;
    uint8_t alignment;
};

// Columns both sides share (side 0 ids only), then the per-side columns.
constexpr CompareColumnDef kSharedColumns[] = {
    {0, "Name", nullptr, 150, kKindText, kAlignLeft},
    {2, "Type", nullptr, 110, kKindText, kAlignLeft},
    {7, "In Folder", nullptr, 200, kKindText, kAlignLeft},
    {8, "Complete Path", nullptr, 250, kKindText, kAlignLeft},
    {16, "Extension", nullptr, 75, kKindText, kAlignLeft},
    {25, "Status", nullptr, 85, kKindText, kAlignLeft},
    {26, "Size Diff", nullptr, 85, kKindSize, kAlignRight},
    {27, "Files Diff", nullptr, 85, kKindCount, kAlignRight},
    {28, "Folders Diff", nullptr, 85, kKindCount, kAlignRight},
};

constexpr CompareColumnDef kSidedColumns[] = {
    {1, "Size", nullptr, 85, kKindSize, kAlignRight},
    {3, "Modified", "Modified (calculated)", 135, kKindDate, kAlignLeft},
    {4, "Created", "Created (calculated)", 135, kKindDate, kAlignLeft},
    {5, "Accessed", "Accessed (calculated)", 135, kKindDate, kAlignLeft},
    {6, "Attributes", nullptr, 75, kKindText, kAlignRight},
    {9, "Files", nullptr, 75, kKindCount, kAlignRight},
    {10, "Folders", nullptr, 75, kKindCount, kAlignRight},
    {11, "Space Used", nullptr, 100, kKindSize, kAlignRight},
    {12, "Space Used On Disk", nullptr, 135, kKindSize, kAlignRight},
    {13, "Total Space On Disk", nullptr, 135, kKindSize, kAlignRight},
    {14, "Free Space On Disk", nullptr, 135, kKindSize, kAlignRight},
    {15, "Exploration Date", nullptr, 135, kKindDate, kAlignLeft},
    {17, "% Space Used", "% Space Used On Disk", 100, kKindPercent, kAlignRight},
    {18, "% Free Space", "% Free Space On Disk", 100, kKindPercent, kAlignRight},
    {19, "Modified Real", "Modified (real)", 135, kKindDate, kAlignLeft},
    {20, "Created Real", "Created (real)", 135, kKindDate, kAlignLeft},
    {21, "Accessed Real", "Accessed (real)", 135, kKindDate, kAlignLeft},
    {22, "Owner Name", nullptr, 90, kKindText, kAlignLeft},
    {23, "Owner Domain", nullptr, 100, kKindText, kAlignLeft},
    {24, "Owner", "Owner Name + Domain", 130, kKindText, kAlignLeft},
};

void Define(TColumnList& list, const CompareColumnDef& d, int32_t base, const QString& suffix) {
    // The suffix goes on both the caption and the long name. For example, "Size" for side 2
    // becomes the translated "Size" plus " 2", with id kColCompareSide1 + 1.
    const QString caption = Translate(QString::fromUtf8(d.caption)) + suffix;
    const QString longName = d.longName ? Translate(QString::fromUtf8(d.longName)) + suffix : caption;
    list.DefineColumn(base + d.sub, longName, caption, d.alignment, d.kind, d.width);
}

bool IsTop(const TCompareItem* node) {
    // A top node is one directly under the root, whose parent has no parent.
    return node->GetParent() && !node->GetParent()->GetParent();
}

bool IsNoCreationDate(TDateTime date) {
    return date == 0 || date == kNoCreationDate;
}

QString DateOrEmpty(TDateTime date) {
    return date == 0 ? QString() : DateTimeText(date);
}

QString CreationText(TDateTime date) {
    return IsNoCreationDate(date) ? QString() : DateTimeText(date);
}

// A difference with its sign: "+" in front when positive.
QString SignedText(int64_t difference, const QString& magnitude) {
    // The magnitude text must already be unsigned; the sign comes from the difference alone. A
    // zero difference gets no sign.
    if (difference > 0) return QLatin1Char('+') + magnitude;
    if (difference < 0) return QLatin1Char('-') + magnitude;
    return magnitude;
}

uint64_t Magnitude(int64_t value) {
    // Negates in unsigned arithmetic; for example, -300 gives 300.
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

QString DrivePercentText(const TCompareDriveItem* drive, int sub, int side) {
    const int64_t total = drive->TotalSpace(side);
    const int64_t part = sub == 17 ? drive->UsedSpace(side) : drive->FreeSpace(side);
    // A zero total gives 0.0 rather than a division by zero. Sub 17 takes the used space and any
    // other sub the free space.
    return PercentText(total == 0 ? 0.0 : static_cast<double>(part) * 100.0 / static_cast<double>(total), 1);
}

const TCompareDriveItem* AsDrive(const TCompareItem* node) {
    return node->IsDrive() ? static_cast<const TCompareDriveItem*>(node) : nullptr;
}

int64_t DriveFigure(const TCompareDriveItem* drive, int sub, int side) {
    // Sub 12 is used space and 13 is total space; any other sub, in practice 14, is free space.
    switch (sub) {
    case 12:
        return drive->UsedSpace(side);
    case 13:
        return drive->TotalSpace(side);
    default:
        return drive->FreeSpace(side);
    }
}

// The text of a value; dates and creation dates follow the rule that a date not shown is
// also not there (HasDate), so exports never show the zero date of a missing side.
QString NodeText(const TColumnList& list, int sub, int side, TCompareItem* node) {
    switch (sub) {
    case 0:
        return node->GetName();
    case 1:
        // Size uses the list unit, while Space Used (sub 11) uses the drive unit.
        return FormatSizeUnit(list.ListUnit, node->GetSize(side));
    case 2:
        return node->GetTypeName();
    case 3:
        return IsTop(node) ? QString() : DateOrEmpty(node->GetModified(side));
    case 4:
        return IsTop(node) ? QString() : CreationText(node->GetCreated(side));
    case 5:
        return IsTop(node) ? QString() : DateOrEmpty(node->GetAccessed(side));
    case 6:
        // The attributes are masked with kCompareAttributeMask before they are turned into
        // letters.
        return IsTop(node) ? QString() : AttributeLetters(node->GetAttributes(side) & kCompareAttributeMask);
    case 7:
        return IsTop(node) ? QString() : node->GetParentPath();
    case 8:
        return node->GetFullPath();
    case 9:
        return node->IsFolder() ? FormatBytes(node->GetFileCount(side)) : QString();
    case 10:
        return node->IsFolder() ? FormatBytes(node->GetFolderCount(side)) : QString();
    case 11:
        return FormatSizeUnit(list.DriveUnit, node->GetSize(side));
    case 12:
    case 13:
    case 14:
        if (const TCompareDriveItem* drive = AsDrive(node))
            return FormatSizeUnit(list.DriveUnit, DriveFigure(drive, sub, side));
        return {};
    case 15:
    case 20:
        // Exploration date and Created Real both read the created value, blank when no creation
        // date was recorded, and neither applies the top-node rule.
        return CreationText(node->GetCreated(side));
    case 16:
        return node->IsFile() ? node->GetExtensionText() : QString();
    case 17:
    case 18:
        if (const TCompareDriveItem* drive = AsDrive(node)) return DrivePercentText(drive, sub, side);
        return {};
    case 19:
        return DateOrEmpty(node->GetModifiedReal(side));
    case 21:
        return DateOrEmpty(node->GetAccessedReal(side));
    case 22:
        return node->GetOwnerName(side);
    case 23:
        return node->GetOwnerDomain(side);
    case 24:
        return node->GetOwnerFullName(side);
    case 25:
        return node->GetStatusText();
    case 26: {
        // Side 1 minus side 0. For example, sizes 1000 and 1500 give 500, shown as "+" followed by
        // the formatted 500.
        const int64_t diff = node->GetSize(1) - node->GetSize(0);
        return SignedText(diff, FormatSizeDifference(list.ListUnit, static_cast<int64_t>(Magnitude(diff))));
    }
    case 27:
    case 28: {
        const int64_t diff = sub == 27 ? node->GetFileCount(1) - node->GetFileCount(0)
                                       : node->GetFolderCount(1) - node->GetFolderCount(0);
        return SignedText(diff, FormatBytes(static_cast<int64_t>(Magnitude(diff))));
    }
    default:
        return {};
    }
}

// -1 means no value. The difference subs return the signed raw difference, so they sort by sign as
// well as size.
int64_t NodeNumber(int sub, int side, const TCompareItem* node) {
    switch (sub) {
    case 1:
    case 11:
        return node->GetSize(side);
    case 9:
        return node->IsFolder() ? node->GetFileCount(side) : -1;
    case 10:
        return node->IsFolder() ? node->GetFolderCount(side) : -1;
    case 12:
    case 13:
    case 14:
        if (const TCompareDriveItem* drive = AsDrive(node)) return DriveFigure(drive, sub, side);
        return -1;
    case 26:
        return node->GetSize(1) - node->GetSize(0);
    case 27:
        return node->GetFileCount(1) - node->GetFileCount(0);
    case 28:
        return node->GetFolderCount(1) - node->GetFolderCount(0);
    default:
        return -1;
    }
}

// Mirrors NodeNumber: the difference and size subs always have a value, counts only for folders,
// and space figures only for drives.
bool NodeHasNumber(int sub, const TCompareItem* node) {
    switch (sub) {
    case 1:
    case 11:
    case 26:
    case 27:
    case 28:
        return true;
    case 9:
    case 10:
        return node->IsFolder();
    case 12:
    case 13:
    case 14:
        return node->IsDrive();
    default:
        return false;
    }
}

TDateTime NodeDate(int sub, int side, const TCompareItem* node) {
    switch (sub) {
    case 3:
        // Top nodes give 0 for sub 3, and NodeHasDate reports no date for them.
        return IsTop(node) ? 0 : node->GetModified(side);
    case 5:
        return IsTop(node) ? 0 : node->GetAccessed(side);
    case 4:
        if (IsTop(node)) return 0;
        // Created on a node that is not top continues into the Created Real rule: a missing
        // creation date gives -1.
        [[fallthrough]];
    case 20:
        return IsNoCreationDate(node->GetCreated(side)) ? -1.0 : node->GetCreated(side);
    case 15:
        // Exploration date is returned as stored, while NodeHasDate still filters out the
        // no-creation values.
        return node->GetCreated(side);
    case 19:
        return node->GetModifiedReal(side);
    case 21:
        return node->GetAccessedReal(side);
    default:
        return -1.0;
    }
}

bool NodeHasDate(int sub, int side, const TCompareItem* node) {
    switch (sub) {
    case 3:
    case 5:
    case 19:
    case 21: {
        // Only the calculated dates (3 and 5) follow the top-node rule; the real dates (19 and 21)
        // do not.
        if ((sub == 3 || sub == 5) && IsTop(node)) return false;
        // Zero is no date: the side without the node, or a date never recorded.
        return NodeDate(sub, side, node) != 0;
    }
    case 4:
        if (IsTop(node)) return false;
        [[fallthrough]];
    case 15:
    case 20:
        return !IsNoCreationDate(node->GetCreated(side));
    default:
        return false;
    }
}

} // namespace

TCompareItem* AsCompareNode(const TColumnObject& object) {
    // Only rows that carry no tree item and whose Row is a TCompareItem count as compare nodes.
    // Null sends the getters back to the base list.
    return object.Item ? nullptr : dynamic_cast<TCompareItem*>(object.Row);
}

void SplitCompareColumn(int id, int& side, int& subId) {
    // Ids in [kColCompareSide1, kColCompareSide1 + 100) are side 1; every other id is side 0. For
    // example, kColCompareSide1 + 3 gives side 1, sub 3 (Modified 2).
    side = id >= kColCompareSide1 && id < kColCompareSide1 + 100 ? 1 : 0;
    subId = id >= kColCompareSide1 && id < kColCompareSide1 + 100 ? id - kColCompareSide1
            : id >= kColCompareFirst && id < kColCompareSide1     ? id - kColCompareFirst
                                                                  : id;
}

void TCompareColumnList::DefineColumns() {
    // The base item columns are defined first; then the shared columns, then side 1 and side 2.
    TColumnList::DefineColumns();
    for (const CompareColumnDef& d : kSharedColumns)
        Define(*this, d, kColCompareFirst, QString());
    for (const CompareColumnDef& d : kSidedColumns)
        Define(*this, d, kColCompareFirst, QStringLiteral(" 1"));
    for (const CompareColumnDef& d : kSidedColumns)
        Define(*this, d, kColCompareSide1, QStringLiteral(" 2"));
}

namespace {

// A compare node with the side and sub-id of the column asked of it.
struct NodeColumn {
    TCompareItem* node = nullptr;
    int side = 0;
    int sub = 0;
    // False when the row is not a compare node, which makes each getter fall back to TColumnList.
    explicit operator bool() const { return node != nullptr; }
};

NodeColumn ForNode(int id, const TColumnObject& object) {
    NodeColumn column;
    column.node = AsCompareNode(object);
    SplitCompareColumn(id, column.side, column.sub);
    return column;
}

} // namespace

QString TCompareColumnList::GetText(int id, TColumnObject object, const TColumnContext& context) {
    if (const NodeColumn c = ForNode(id, object)) return NodeText(*this, c.sub, c.side, c.node);
    return TColumnList::GetText(id, object, context);
}

int64_t TCompareColumnList::GetNumber(int id, TColumnObject object, const TColumnContext& context) {
    if (const NodeColumn c = ForNode(id, object)) return NodeNumber(c.sub, c.side, c.node);
    return TColumnList::GetNumber(id, object, context);
}

TDateTime TCompareColumnList::GetDate(int id, TColumnObject object) {
    if (const NodeColumn c = ForNode(id, object)) return NodeDate(c.sub, c.side, c.node);
    return TColumnList::GetDate(id, object);
}

double TCompareColumnList::GetPercent(int id, TColumnObject object) {
    const NodeColumn c = ForNode(id, object);
    if (!c) return TColumnList::GetPercent(id, object);
    // HasPercent has already checked that the node is a drive with a nonzero total, which makes
    // the static_cast and the division below sound.
    if (!HasPercent(id, object)) return 0;
    const auto* drive = static_cast<const TCompareDriveItem*>(c.node);
    const int64_t part = c.sub == 17 ? drive->UsedSpace(c.side) : drive->FreeSpace(c.side);
    return static_cast<double>(part) * 100.0 / static_cast<double>(drive->TotalSpace(c.side));
}

bool TCompareColumnList::HasNumber(int id, TColumnObject object) {
    if (const NodeColumn c = ForNode(id, object)) return NodeHasNumber(c.sub, c.node);
    return TColumnList::HasNumber(id, object);
}

bool TCompareColumnList::HasDate(int id, TColumnObject object) {
    if (const NodeColumn c = ForNode(id, object)) return NodeHasDate(c.sub, c.side, c.node);
    return TColumnList::HasDate(id, object);
}

bool TCompareColumnList::HasPercent(int id, TColumnObject object) {
    const NodeColumn c = ForNode(id, object);
    if (!c) return TColumnList::HasPercent(id, object);
    const TCompareDriveItem* drive = AsDrive(c.node);
    // Only subs 17 and 18 on compare drives with a nonzero total on that side carry a percentage.
    return drive && (c.sub == 17 || c.sub == 18) && drive->TotalSpace(c.side) != 0;
}

void CreateCompareColumnList(const QStringList& parameters) {
    // The item catalogue decides whether there is one at all; this one takes its place.
    CreateColumnList(parameters);
    if (!ColumnList) return;
    auto list = std::make_unique<TCompareColumnList>();
    // The new list is initialized before it replaces the current one.
    list->Init();
    ReplaceColumnList(std::move(list));
}

} // namespace qm
