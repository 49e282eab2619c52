/*
 * Keeps the analyzer's per-row counters and the group that owns them. Rows add file counts and
 * byte sizes per date kind. Every change to a row through the group marks TOTAL dirty, and TOTAL's
 * next read calls the group's virtual Recalculate. Recalculate either sums the rows or, in groups
 * that count TOTAL directly, only clears the flag. A caption index kept beside the row list gives
 * lookup by caption.
 */
#include "engine/analyzer/AnalyzerData.h"

#include "core/items/Item.h"
#include "core/items/SaturatingSum.h"
#include "core/language/KZRWLang.h"

#include <algorithm>

namespace qm {

int TAnalyzerBaseData::GroupRowCount() { return FGroup ? FGroup->Count() : 0; }
namespace {

// part × 100 / whole, with the product formed exactly (a size near 2^63 times 100 does not
// fit 64 bits).
double PercentOf(int64_t part, int64_t whole) {
    if (whole <= 0) return 0;
    // Trace: part 3, whole 4 gives 300 / 4 = 75.0.
    const __int128 scaled = static_cast<__int128>(part) * 100;
    return static_cast<double>(static_cast<long double>(scaled) / static_cast<long double>(whole));
}

} // namespace

// Kinds 1 to 3 map to array indexes 0 to 2.
int64_t TAnalyzerData::GetCount(int kind) const {
    return ValidKind(kind) ? FCount[kind - 1] : 0;
}

int64_t TAnalyzerData::GetSize(int kind) const {
    return ValidKind(kind) ? FSize[kind - 1] : 0;
}

double TAnalyzerData::GetSizePercent(int kind) const {
    if (!GetGroup()) return 0;
    return PercentOf(GetSize(kind), GetGroup()->Total()->GetSize(kind));
}

double TAnalyzerData::GetCountPercent(int kind) const {
    if (!GetGroup()) return 0;
    return PercentOf(GetCount(kind), GetGroup()->Total()->GetCount(kind));
}

void TAnalyzerData::Reset() {
    FCount.fill(0);
    FSize.fill(0);
}

void TAnalyzerData::AddCount(int kind, int64_t count, int64_t size) {
    if (!ValidKind(kind)) return;
    AddSaturated(FCount[kind - 1], count);
    AddSaturated(FSize[kind - 1], size);
}

void TAnalyzerData::AddAll(const TAnalyzerData& row) {
    for (int kind = 1; kind <= 3; ++kind)
        AddCount(kind, row.GetCount(kind), row.GetSize(kind));
}

TAnalyzerTotalData::TAnalyzerTotalData(TAnalyzerDataGroup* group)
    : TAnalyzerData(group, Translate(QStringLiteral("TOTAL")), kTotalRowId) {}

// The base Recalculate only reads the rows and writes TOTAL through AddCount, so it never calls
// back into this read.
void TAnalyzerTotalData::Refresh() const {
    if (FDirty && GetGroup()) GetGroup()->Recalculate();
}

int64_t TAnalyzerTotalData::GetCount(int kind) const {
    Refresh();
    return StoredCount(kind);
}

int64_t TAnalyzerTotalData::GetSize(int kind) const {
    Refresh();
    return StoredSize(kind);
}

// TOTAL and the separator are made here and live as long as the group; both keep a pointer back to
// it.
TAnalyzerDataGroup::TAnalyzerDataGroup(const QString& name, const QString& title)
    : FName(name), FTitle(title), FTotal(std::make_unique<TAnalyzerTotalData>(this)),
      FSeparator(std::make_unique<TAnalyzerSeparatorData>(this)) {}

TAnalyzerDataGroup::~TAnalyzerDataGroup() = default;

QString TAnalyzerDataGroup::GetRestrictionTitle(int index) const {
    return index >= 0 && index < 7 ? FRestrictionTitles[static_cast<size_t>(index)] : QString();
}

void TAnalyzerDataGroup::SetRestrictionTitle(int index, const QString& text) {
    if (index >= 0 && index < 7) FRestrictionTitles[static_cast<size_t>(index)] = text;
}

int32_t TAnalyzerDataGroup::GetRestrictionColumn(int kindIndex) const {
    return kindIndex >= 0 && kindIndex < 3 ? FRestrictionColumns[static_cast<size_t>(kindIndex)] : -1;
}

void TAnalyzerDataGroup::SetRestrictionColumn(int kindIndex, int32_t columnId) {
    if (kindIndex >= 0 && kindIndex < 3) FRestrictionColumns[static_cast<size_t>(kindIndex)] = columnId;
}

// Searched from the newest row back, so with duplicate ids the last one added wins.
TAnalyzerData* TAnalyzerDataGroup::FindRow(int32_t id) const {
    for (auto it = FRows.rbegin(); it != FRows.rend(); ++it)
        if ((*it)->GetId() == id) return it->get();
    return nullptr;
}

TAnalyzerData* TAnalyzerDataGroup::FindCaption(const QString& caption) const {
    const auto it = FCaptionIndex.find(caption);
    return it == FCaptionIndex.end() ? nullptr : it->second;
}

TAnalyzerData* TAnalyzerDataGroup::AppendRow(int32_t id, const QString& caption, bool indexed) {
    FRows.push_back(std::make_unique<TAnalyzerData>(this, caption, id));
    TAnalyzerData* row = FRows.back().get();
    if (indexed) FCaptionIndex.emplace(caption, row); // a caption already there keeps its row
    MarkTotalDirty();
    return row;
}

TAnalyzerData* TAnalyzerDataGroup::AddRow(int32_t id, const QString& caption) {
    return AppendRow(id, caption, true);
}

// The fast path works when row ids equal their positions, as in groups whose rows were added with
// ids 0, 1, 2 in order. An unknown id 42 gets a new row captioned "42", indexed under that
// caption.
TAnalyzerData* TAnalyzerDataGroup::LookUpRow(int32_t id) {
    if (id >= 0 && id < Count() && Row(id)->GetId() == id) return Row(id);
    if (TAnalyzerData* row = FindRow(id)) return row;
    return AddRow(id, QString::number(id));
}

void TAnalyzerDataGroup::AddToRow(int kind, int32_t id, int64_t size) {
    LookUpRow(id)->Add(kind, size);
    MarkTotalDirty();
}

void TAnalyzerDataGroup::AddCountToRow(int kind, int32_t id, int64_t count, int64_t size) {
    LookUpRow(id)->AddCount(kind, count, size);
    MarkTotalDirty();
}

void TAnalyzerDataGroup::AddAllToRow(int32_t id, const TAnalyzerData& row) {
    LookUpRow(id)->AddAll(row);
    MarkTotalDirty();
}

// TOTAL is not counted here. AddToRow marks it dirty, so it is summed from the rows on the next
// read.
void TAnalyzerDataGroup::AddItem(TItem* file) {
    const int64_t size = file->GetSize();
    for (int kind = 1; kind <= 3; ++kind) {
        const int32_t id = GetRowId(kind, file);
        if (id != -1) AddToRow(kind, id, size);
    }
}

// Rows are added from last to first into the zeroed TOTAL.
void TAnalyzerDataGroup::SumRowsIntoTotal() {
    FTotal->TAnalyzerData::Reset();
    for (auto it = FRows.rbegin(); it != FRows.rend(); ++it)
        FTotal->AddAll(**it);
}

void TAnalyzerDataGroup::Recalculate() {
    SumRowsIntoTotal();
    ClearTotalDirty();
}

// TOTAL is zeroed, but its dirty flag is left as it was.
void TAnalyzerDataGroup::Reset() {
    for (auto& row : FRows)
        row->Reset();
    FTotal->Reset();
}

// Without an override a group classifies no file.
int32_t TAnalyzerDataGroup::GetRowId(int, TItem*) {
    return -1;
}

bool TAnalyzerDataGroup::Matches(int kind, int32_t id, TItem* file) {
    return GetRowId(kind, file) == id;
}

// The index holds raw pointers into the rows, so it is cleared before they are freed.
void TAnalyzerDataGroup::ClearRows() {
    FCaptionIndex.clear();
    FRows.clear();
    MarkTotalDirty();
}

void TAnalyzerDataGroup::RemoveEmptyRows() {
    const auto empty = [](const TAnalyzerData& row) {
        return row.GetCount(1) == 0 && row.GetCount(2) == 0 && row.GetCount(3) == 0;
    };
    // Emptiness looks only at the three counts, not the sizes. The index is pruned first, while
    // the rows it points at still exist to be read.
    std::erase_if(FCaptionIndex, [&](const auto& entry) { return empty(*entry.second); });
    std::erase_if(FRows, [&](const std::unique_ptr<TAnalyzerData>& row) { return empty(*row); });
    MarkTotalDirty();
}

} // namespace qm
