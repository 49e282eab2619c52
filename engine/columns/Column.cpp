/*
 * Holds the program's column catalogue: a fixed table of item columns (0–35) and analyzer columns
 * (50–73), and value accessors that dispatch on what the object holds. An object with an item goes
 * to the item column functions, and one without an item but with an analyzer row goes to the
 * analyzer column functions. Anything else gets an empty answer. The catalogue lives in the global
 * ColumnList, which CreateColumnList builds and ReplaceColumnList and FreeColumnList delete.
 */
#include "engine/columns/Column.h"

#include "core/language/KZRWLang.h"
#include "engine/analyzer/AnalyzerColumns.h"
#include "engine/analyzer/AnalyzerRowView.h"
#include "engine/columns/ItemColumns.h"

namespace qm {

// Ownership sits behind this raw pointer. ReplaceColumnList deletes the previous list before
// storing a new one, and FreeColumnList deletes it and resets it to null.
TColumnList* ColumnList = nullptr;

namespace {

struct ColumnDef {
    int32_t id;
    const char* caption;
    const char* longName;
    int32_t width;
    int32_t kind;
    uint8_t alignment;
    // Captions such as "%", CRC32 and MD5 stay as written; long names are always translated.
    bool fixedCaption; // the caption is not translated
};

constexpr ColumnDef kItemColumns[] = {
    {0, "Name", "Name", 150, kKindText, kAlignLeft, false},
    {1, "Size", "Size", 85, kKindSize, kAlignRight, false},
    {2, "Type", "Type", 110, kKindText, kAlignLeft, false},
    {3, "Modified", "Modified (calculated)", 135, kKindDate, kAlignLeft, false},
    {4, "Created", "Created (calculated)", 135, kKindDate, kAlignLeft, false},
    {5, "Accessed", "Accessed (calculated)", 135, kKindDate, kAlignLeft, false},
    {6, "Attributes", "Attributes", 75, kKindText, kAlignRight, false},
    {7, "In Folder", "In Folder", 200, kKindText, kAlignLeft, false},
    {8, "Complete Path", "Complete Path", 250, kKindText, kAlignLeft, false},
    {9, "Files", "Files", 75, kKindCount, kAlignRight, false},
    {10, "Folders", "Folders", 75, kKindCount, kAlignRight, false},
    {11, "Space Used", "Space Used", 100, kKindSize, kAlignRight, false},
    {12, "Space Used On Disk", "Space Used On Disk", 135, kKindSize, kAlignRight, false},
    {13, "Total Space On Disk", "Total Space On Disk", 135, kKindSize, kAlignRight, false},
    {14, "Free Space On Disk", "Free Space On Disk", 135, kKindSize, kAlignRight, false},
    {15, "Exploration Date", "Exploration Date", 135, kKindDate, kAlignLeft, false},
    {16, "Extension", "Extension", 75, kKindText, kAlignLeft, false},
    {17, "% Space Used", "% Space Used On Disk", 100, kKindPercent, kAlignCenter, false},
    {18, "% Free Space", "% Free Space On Disk", 100, kKindPercent, kAlignCenter, false},
    {19, "Modified Real", "Modified (real)", 135, kKindDate, kAlignLeft, false},
    {20, "Created Real", "Created (real)", 135, kKindDate, kAlignLeft, false},
    {21, "Accessed Real", "Accessed (real)", 135, kKindDate, kAlignLeft, false},
    {22, "Owner Name", "Owner Name", 90, kKindText, kAlignLeft, false},
    {23, "Owner Domain", "Owner Domain", 100, kKindText, kAlignLeft, false},
    {24, "Owner", "Owner Name + Domain", 130, kKindText, kAlignLeft, false},
    {25, "Size On Disk", "Size On Disk", 100, kKindSize, kAlignRight, false},
    {26, "% of Parent", "% of Parent", 100, kKindPercent, kAlignCenter, false},
    {27, "Wasted Space", "Wasted Space", 100, kKindSize, kAlignRight, false},
    {28, "% Wasted Space", "% Wasted Space", 100, kKindPercent, kAlignCenter, false},
    {29, "Allocation Unit", "Allocation Unit", 100, kKindSize, kAlignRight, false},
    {30, "Saved Space", "Saved Space by Compression", 100, kKindSize, kAlignRight, false},
    {31, "Compression Ratio", "Compression Ratio", 100, kKindPercent, kAlignCenter, false},
    {32, "Group", "Duplicates Group", 60, kKindText, kAlignRight, false},
    {33, "CRC32", "CRC32 Checksum", 75, kKindText, kAlignLeft, true},
    {34, "MD5", "MD5 Hash", 220, kKindText, kAlignLeft, true},
    {35, "Level", "Deep level", 75, kKindText, kAlignRight, false},
};

// Analyzer ids start at 50, so after the 36 item columns they sit at indices 36–59 and FindColumn
// reaches them by scanning.
constexpr ColumnDef kAnalyzerColumns[] = {
    {50, "Size Range", "Size Range", 85, kKindText, kAlignLeft, false},
    {51, "Date Range", "Date Range", 85, kKindText, kAlignLeft, false},
    {52, "Time of day", "Time of day", 85, kKindText, kAlignLeft, false},
    {53, "Attributes", "Attributes", 85, kKindText, kAlignLeft, false},
    {54, "Extension", "Extension", 80, kKindText, kAlignLeft, false},
    {55, "Type", "Type", 150, kKindText, kAlignLeft, false},
    {56, "Folder", "Folder", 100, kKindText, kAlignLeft, false},
    {57, "Number of files", "Number of files", 100, kKindCount, kAlignRight, false},
    {58, "%", "% Number of files", 60, kKindPercent, kAlignCenter, true},
    {59, "Space used", "Space Used", 90, kKindSize, kAlignRight, false},
    {60, "%", "% Space Used", 60, kKindPercent, kAlignCenter, true},
    {61, "C Number of files", "C Number of files", 110, kKindCount, kAlignRight, false},
    {62, "%", "C % Number of files", 60, kKindPercent, kAlignCenter, true},
    {63, "C Space Used", "C Space Used", 100, kKindSize, kAlignRight, false},
    {64, "%", "C % Space Used", 60, kKindPercent, kAlignCenter, true},
    {65, "LW Number of files", "LW Number of files", 115, kKindCount, kAlignRight, false},
    {66, "%", "LW % Number of files", 60, kKindPercent, kAlignCenter, true},
    {67, "LW Space Used", "LW Space Used", 105, kKindSize, kAlignRight, false},
    {68, "%", "LW % Space Used", 60, kKindPercent, kAlignCenter, true},
    {69, "LA Number of files", "LA Number of files", 110, kKindCount, kAlignRight, false},
    {70, "%", "LA % Number of files", 60, kKindPercent, kAlignCenter, true},
    {71, "LA Space Used", "LA Space Used", 105, kKindSize, kAlignRight, false},
    {72, "%", "LA % Space Used", 60, kKindPercent, kAlignCenter, true},
    {73, "Owner", "Owner", 130, kKindText, kAlignLeft, false},
};

template <size_t N> void DefineAll(TColumnList& list, const ColumnDef (&defs)[N]) {
    for (const ColumnDef& d : defs) {
        const QString caption = QString::fromUtf8(d.caption);
        list.DefineColumn(d.id, Translate(QString::fromUtf8(d.longName)),
                          d.fixedCaption ? caption : Translate(caption), d.alignment, d.kind, d.width);
    }
}

// Only an object without an item counts as an analyzer row. dynamic_cast yields null when Row is
// null or some other TColumnRow, so callers fall through to their empty result.
TAnalyzerRowView* AsAnalyzerRow(const TColumnObject& object) {
    return object.Item ? nullptr : dynamic_cast<TAnalyzerRowView*>(object.Row);
}

} // namespace

TColumnList::TColumnList() = default;
TColumnList::~TColumnList() = default;

void TColumnList::DefineColumns() {
    // Item columns go first, which keeps each item column's index equal to its id for FindColumn's
    // direct lookup.
    DefineItemColumns();
    DefineAnalyzerColumns();
}

void TColumnList::DefineItemColumns() {
    DefineAll(*this, kItemColumns);
}

void TColumnList::DefineAnalyzerColumns() {
    DefineAll(*this, kAnalyzerColumns);
}

void TColumnList::DefineColumn(int32_t id, const QString& longName, const QString& caption, uint8_t alignment,
                               int32_t kind, int32_t width) {
    // Defining an id again only renames it. The long name and caption are replaced, while
    // alignment, kind and width keep their first values, so the list never holds one id twice.
    for (auto& column : FColumns) {
        if (column->Id == id) {
            column->LongName = longName;
            column->Caption = caption;
            return;
        }
    }
    FColumns.push_back(
        std::make_unique<TColumnItem>(TColumnItem{id, longName, caption, alignment, width, kind}));
}

const TColumnItem* TColumnList::FindColumn(int32_t id) const {
    // The fast path is the column at index id when its id matches; otherwise the list is scanned
    // from the back. For example, id 50 first reaches index 50, which holds id 64, and is then
    // found by the scan at index 36. An id that was never defined gives null.
    if (id >= 0 && id < Count() && FColumns[static_cast<size_t>(id)]->Id == id)
        return FColumns[static_cast<size_t>(id)].get();
    for (auto it = FColumns.rbegin(); it != FColumns.rend(); ++it)
        if ((*it)->Id == id) return it->get();
    return nullptr;
}

QString TColumnList::GetText(int id, TColumnObject object, const TColumnContext& context) {
    // Items take precedence, and an analyzer row is looked at only when there is no item. An empty
    // object shows Unexplored in the name column only.
    if (object.Item) return ItemColumnText(*this, id, object.Item, context);
    if (TAnalyzerRowView* row = AsAnalyzerRow(object)) return AnalyzerColumnText(*this, id, *row);
    if (object.IsEmpty() && id == kColName) return Translate(QStringLiteral("Unexplored"));
    return {};
}

int64_t TColumnList::GetNumber(int id, TColumnObject object, const TColumnContext& context) {
    // -1 means no number for objects that are neither items nor analyzer rows.
    if (object.Item) return ItemColumnNumber(id, object.Item, context.Folder);
    if (TAnalyzerRowView* row = AsAnalyzerRow(object)) return AnalyzerColumnNumber(id, *row);
    return -1;
}

TDateTime TColumnList::GetDate(int id, TColumnObject object) {
    // Analyzer rows carry no dates here, so anything but an item gives -1.0, and HasDate is false
    // for them.
    return object.Item ? ItemColumnDate(id, object.Item) : -1.0;
}

double TColumnList::GetPercent(int id, TColumnObject object) {
    if (object.Item) return ItemColumnPercent(id, object.Item);
    if (TAnalyzerRowView* row = AsAnalyzerRow(object)) return AnalyzerColumnPercent(id, *row);
    return 0;
}

bool TColumnList::HasNumber(int id, TColumnObject object) {
    if (object.Item) return ItemHasNumber(id, object.Item);
    if (TAnalyzerRowView* row = AsAnalyzerRow(object)) return AnalyzerHasNumber(id, *row);
    return false;
}

bool TColumnList::HasDate(int id, TColumnObject object) {
    return object.Item && ItemHasDate(id, object.Item);
}

bool TColumnList::HasPercent(int id, TColumnObject object) {
    if (object.Item) return ItemHasPercent(id, object.Item);
    if (TAnalyzerRowView* row = AsAnalyzerRow(object)) return AnalyzerHasPercent(id, *row);
    return false;
}

void CreateColumnList(const QStringList& parameters) {
    // With /INSTALL as the first parameter, in any letter case, no list is built and ColumnList
    // keeps whatever it held.
    if (!parameters.isEmpty() &&
        parameters.first().compare(QStringLiteral("/INSTALL"), Qt::CaseInsensitive) == 0)
        return;
    auto list = std::make_unique<TColumnList>();
    // Init runs before the list becomes the global one, so ColumnList is never seen half built.
    list->Init();
    ReplaceColumnList(std::move(list));
}

void ReplaceColumnList(std::unique_ptr<TColumnList> list) {
    // The old list is deleted before the new pointer is stored, and release hands ownership to
    // ColumnList.
    FreeColumnList();
    ColumnList = list.release();
}

void FreeColumnList() {
    // Deleting a null pointer does nothing, so calling this with no list, or twice, has no effect.
    delete ColumnList;
    ColumnList = nullptr;
}

} // namespace qm
