/*
 * Sorts files into size ranges for the analyzer's size reports. The fine group classifies each
 * file against a constant table of 53 lower bounds. Every other report keeps its own ascending
 * bounds for classifying a single file, plus a FillTarget mapping so that Fill can build its rows
 * by merging the fine group's counts. The two routes agree because each report bound is also a
 * fine bound, so every fine row lies wholly inside one report row. Only the creation kind is
 * classified; other kinds get row -1.
 */
#include "engine/analyzer/AnalyzerSizeGroups.h"

#include "core/items/Item.h"
#include "core/language/KZRWLang.h"

#include <algorithm>
#include <array>

namespace qm {
namespace {

// These are binary units, so GB is 2^30 and the largest bound, 8 GB, fits easily in int64_t.
constexpr int64_t KB = 1024;
constexpr int64_t MB = 1024 * KB;
constexpr int64_t GB = 1024 * MB;

// Lower bound of each fine row.
constexpr std::array<int64_t, TAnalyzerSizeAllGroup::kRowCount> MakeFineBounds() {
    // This is built at compile time. i counts the rows filled and ends at exactly kRowCount (53):
    // 1 + 7 + 7 + 1 + 7 + 7 + 7 + 1 + 7 + 7 + 1.
    std::array<int64_t, TAnalyzerSizeAllGroup::kRowCount> b{};
    size_t i = 0;
    b[i++] = 0;
    // Each decade: seven steps of `step` from `step`, then a run of seven steps of 8 × step,
    // then one row from 64 × step to 128 × step; 1 KB, 128 KB (as 1/8 MB), 128 MB likewise.
    for (int64_t k = 1; k <= 7; ++k)
        b[i++] = k * KB;
    for (int64_t k = 1; k <= 7; ++k)
        b[i++] = 8 * k * KB;
    b[i++] = 64 * KB;
    for (int64_t k = 1; k <= 7; ++k)
        b[i++] = 128 * k * KB;
    for (int64_t k = 1; k <= 7; ++k)
        b[i++] = k * MB;
    for (int64_t k = 1; k <= 7; ++k)
        b[i++] = 8 * k * MB;
    b[i++] = 64 * MB;
    for (int64_t k = 1; k <= 7; ++k)
        b[i++] = 128 * k * MB;
    for (int64_t k = 1; k <= 7; ++k)
        b[i++] = k * GB;
    b[i++] = 8 * GB;
    return b;
}

// The layout is: 0 for 0 B, 1–7 for 1–7 KB, 8–14 for 8–56 KB, 15 for 64 KB, 16–22 for 128–896 KB,
// 23–29 for 1–7 MB, 30–36 for 8–56 MB, 37 for 64 MB, 38–44 for 128–896 MB, 45–51 for 1–7 GB, and
// 52 for 8 GB and up.
constexpr auto kFineBounds = MakeFineBounds();
static_assert(kFineBounds[15] == 64 * KB && kFineBounds[23] == MB && kFineBounds[37] == 64 * MB &&
              kFineBounds[45] == GB && kFineBounds[52] == 8 * GB);

// Any shift other than 10 or 20 gives GB; the groups below pass 10, 20 and 30.
QString UnitName(int shift) {
    return shift == 10 ? QStringLiteral("KB") : shift == 20 ? QStringLiteral("MB") : QStringLiteral("GB");
}

QString Caption(const QString& english, int from) {
    return TranslateFormat(english, {QString::number(from)});
}

QString Caption(const QString& english, int from, int to) {
    return TranslateFormat(english, {QString::number(from), QString::number(to)});
}

} // namespace

TAnalyzerSizeAllGroup::TAnalyzerSizeAllGroup()
    : TAnalyzerDataGroup(Translate(QStringLiteral("Size Range")),
                         Translate(QStringLiteral("File Size Distribution"))) {
    SetRestrictionTitle(0, Translate(QStringLiteral("File Size Restriction")));
    SetRestrictionColumn(0, 1);
    // Fine rows are captioned with their own index, and ids 0..52 match positions in kFineBounds.
    for (int32_t id = 0; id < kRowCount; ++id)
        AddRow(id, QString::number(id));
}

int32_t TAnalyzerSizeAllGroup::RowOfSize(int64_t size) {
    // upper_bound finds the first bound above size, so the row is the last bound not above it. For
    // example, 5000 bytes stops at 5120 (index 5) and lands in row 4, which is 4 KB to 5 KB. Sizes
    // at or past 8 GB fall off the end into row 52, and a negative size also lands in row 0.
    const auto it = std::upper_bound(kFineBounds.begin(), kFineBounds.end(), size);
    return it == kFineBounds.begin() ? 0 : static_cast<int32_t>(it - kFineBounds.begin() - 1);
}

int32_t TAnalyzerSizeAllGroup::GetRowId(int kind, TItem* file) {
    return kind == kKindCreated ? RowOfSize(file->GetSize()) : -1;
}

TAnalyzerSizeBaseGroup::TAnalyzerSizeBaseGroup(const QString& name, std::vector<int64_t> bounds)
    : TAnalyzerDataGroup(name, Translate(QStringLiteral("File Size Distribution"))),
      FBounds(std::move(bounds)) {
    SetRestrictionTitle(0, Translate(QStringLiteral("File Size Restriction")));
    SetRestrictionColumn(0, 1);
}

int32_t TAnalyzerSizeBaseGroup::RowOfSize(int64_t size) const {
    // The row is the number of bounds at or below size, so row 0 needs no bound of its own. With
    // bounds 1 KB..8 KB, 1500 bytes passes one bound and goes to row 1, and exactly 8 KB passes
    // all eight and goes to row 8.
    return static_cast<int32_t>(std::upper_bound(FBounds.begin(), FBounds.end(), size) - FBounds.begin());
}

int32_t TAnalyzerSizeBaseGroup::GetRowId(int kind, TItem* file) {
    return kind == kKindCreated ? RowOfSize(file->GetSize()) : -1;
}

void TAnalyzerSizeBaseGroup::Fill(const TAnalyzerSizeAllGroup& fine) {
    // Reset first, so that refilling replaces the figures instead of adding to them.
    Reset();
    for (int i = fine.Count() - 1; i >= 0; --i) {
        const TAnalyzerData* row = fine.Row(i);
        AddCountToRow(kKindCreated, FillTarget(row->GetId()), row->GetCount(kKindCreated),
                      row->GetSize(kKindCreated));
    }
}

TAnalyzerNineRowSizeGroup::TAnalyzerNineRowSizeGroup(const char* name, int64_t base, int unitShift,
                                                     int32_t firstFine, int32_t lastFine)
    : TAnalyzerSizeBaseGroup(Translate(QString::fromLatin1(name)),
                             {base, 2 * base, 3 * base, 4 * base, 5 * base, 6 * base, 7 * base, 8 * base}),
      FFirstFine(firstFine), FLastFine(lastFine) {
    const QString unit = UnitName(unitShift);
    // Caption numbers are bounds shifted into the unit. For base 128 KB with shift 10, shown(1) is
    // 128 and shown(8) is 1024, so the last row reads "more than 1024 KB".
    const auto shown = [&](int k) { return static_cast<int>((k * base) >> unitShift); };
    AddRow(0, Caption(QStringLiteral("less than %s ") + unit, shown(1)));
    for (int k = 1; k <= 7; ++k)
        AddRow(k, Caption(QStringLiteral("%s ") + unit + QStringLiteral(" to %s ") + unit, shown(k),
                          shown(k + 1)));
    AddRow(8, Caption(QStringLiteral("more than %s ") + unit, shown(8)));
}

int32_t TAnalyzerNineRowSizeGroup::FillTarget(int32_t n) const {
    // firstFine is the fine row just below base, and lastFine the one just below 8 × base. For the
    // 8 KB report (7, 14): fine rows 0–7 go to row 0, fine row 8 (8–16 KB) goes to row 1, fine row
    // 14 (56–64 KB) goes to row 7, and fine rows 15 and up go to row 8.
    if (n <= FFirstFine) return 0;
    if (n <= FLastFine) return n - FFirstFine;
    return 8;
}

// The fine limits are indexes into kFineBounds; for the 128 KB report, 15 and 22 are the fine rows
// starting at 64 KB and 896 KB.
TAnalyzerSize0Group::TAnalyzerSize0Group() : TAnalyzerNineRowSizeGroup("KB small", KB, 10, 0, 7) {}
TAnalyzerSize1Group::TAnalyzerSize1Group() : TAnalyzerNineRowSizeGroup("KB medium", 8 * KB, 10, 7, 14) {}
TAnalyzerSize2Group::TAnalyzerSize2Group() : TAnalyzerNineRowSizeGroup("KB large", 128 * KB, 10, 15, 22) {}
TAnalyzerSize3Group::TAnalyzerSize3Group() : TAnalyzerNineRowSizeGroup("MB small", MB, 20, 22, 29) {}
TAnalyzerSize4Group::TAnalyzerSize4Group() : TAnalyzerNineRowSizeGroup("MB medium", 8 * MB, 20, 29, 36) {}
TAnalyzerSize5Group::TAnalyzerSize5Group() : TAnalyzerNineRowSizeGroup("MB large", 128 * MB, 20, 37, 44) {}
TAnalyzerSize6Group::TAnalyzerSize6Group() : TAnalyzerNineRowSizeGroup("GB small", GB, 30, 44, 51) {}

TAnalyzerProgressiveSizeGroup::TAnalyzerProgressiveSizeGroup(const char* name, const RowSpec (&rows)[13])
    : TAnalyzerSizeBaseGroup(Translate(QString::fromLatin1(name)), [&rows] {
          std::vector<int64_t> bounds;
          for (int i = 1; i < 13; ++i)
              bounds.push_back(rows[i].bound);
          return bounds;
      }()) {
    for (int32_t id = 0; id < 13; ++id) {
        const RowSpec& row = rows[id];
        const QString format = QString::fromLatin1(row.format);
        // A negative to selects the one-number caption.
        AddRow(id, row.to < 0 ? Caption(format, row.from) : Caption(format, row.from, row.to));
        FLastFine.push_back(row.lastFine);
    }
}

int32_t TAnalyzerProgressiveSizeGroup::FillTarget(int32_t n) const {
    // lower_bound takes the first row whose lastFine is at least n, so FLastFine must ascend. In
    // the first progressive report, fine row 9 (16–24 KB) stops at lastFine 10, which is row 2 (16
    // KB to 32 KB). Fine rows past the last lastFine go to row 12.
    const auto it = std::lower_bound(FLastFine.begin(), FLastFine.end(), n);
    return it == FLastFine.end() ? 12 : static_cast<int32_t>(it - FLastFine.begin());
}

// Each lastFine is the fine row just below the next row's bound. For example, 8 (8–16 KB) closes
// "1 KB to 16 KB", and 52 closes the open last row.
TAnalyzerSize7Group::TAnalyzerSize7Group(const char* name)
    : TAnalyzerProgressiveSizeGroup(name, {
                                                         {"less than %s KB", 1, -1, 0, 0},
                                                         {"%s KB to %s KB", 1, 16, KB, 8},
                                                         {"%s KB to %s KB", 16, 32, 16 * KB, 10},
                                                         {"%s KB to %s KB", 32, 64, 32 * KB, 14},
                                                         {"%s KB to %s KB", 64, 128, 64 * KB, 15},
                                                         {"%s KB to %s KB", 128, 256, 128 * KB, 16},
                                                         {"%s KB to %s KB", 256, 512, 256 * KB, 18},
                                                         {"%s KB to %s MB", 512, 1, 512 * KB, 22},
                                                         {"%s MB to %s MB", 1, 2, MB, 23},
                                                         {"%s MB to %s MB", 2, 4, 2 * MB, 25},
                                                         {"%s MB to %s MB", 4, 8, 4 * MB, 29},
                                                         {"%s MB to %s MB", 8, 16, 8 * MB, 30},
                                                         {"more than %s MB", 16, -1, 16 * MB, 52},
                                                     }) {}

TAnalyzerSize8Group::TAnalyzerSize8Group()
    : TAnalyzerProgressiveSizeGroup("Progressive 2", {
                                                         {"less than %s KB", 1, -1, 0, 0},
                                                         {"%s KB to %s KB", 1, 4, KB, 3},
                                                         {"%s KB to %s KB", 4, 16, 4 * KB, 8},
                                                         {"%s KB to %s KB", 16, 64, 16 * KB, 14},
                                                         {"%s KB to %s KB", 64, 256, 64 * KB, 16},
                                                         {"%s KB to %s MB", 256, 1, 256 * KB, 22},
                                                         {"%s MB to %s MB", 1, 4, MB, 25},
                                                         {"%s MB to %s MB", 4, 16, 4 * MB, 30},
                                                         {"%s MB to %s MB", 16, 64, 16 * MB, 36},
                                                         {"%s MB to %s MB", 64, 256, 64 * MB, 38},
                                                         {"%s MB to %s GB", 256, 1, 256 * MB, 44},
                                                         {"%s GB to %s GB", 1, 4, GB, 47},
                                                         {"more than %s GB", 4, -1, 4 * GB, 52},
                                                     }) {}

} // namespace qm
