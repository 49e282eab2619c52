/*
 * Turns an analyzer row into the text, number or percent of a column. FigureOf maps a column id to
 * a figure and a date kind. Caption columns show the row caption, and TOTAL rows add the group's
 * row count to the extension and type captions. Separator rows show dashes and no values.
 */
#include "engine/analyzer/AnalyzerColumns.h"

#include "core/formatting/ConvertHelp.h"
#include "core/language/KZRWLang.h"
#include "engine/analyzer/AnalyzerRowView.h"
#include "engine/columns/Column.h"
#include "engine/columns/ItemColumns.h"
#include "platform/LocaleFormats.h"

namespace qm {
namespace {

enum class Figure { None, Count, Size, CountPercent, SizePercent };

struct FigureColumn {
    Figure figure = Figure::None;
    int kind = 0; // date kind 1, 2 or 3
};

// Which figure of which date kind a number or percent column shows. The plain columns 57
// to 60 show the creation kind, which is where reports without a date meaning count.
FigureColumn FigureOf(int id) {
    if (id < kColFileCount || id > kColLASpacePercent) return {};
    static constexpr Figure kOrder[] = {Figure::Count, Figure::CountPercent, Figure::Size,
                                        Figure::SizePercent};
    // Trace: offset 9 gives kind 2 and kOrder[1], the count percent of the last-write kind.
    // Offsets 0 to 7 form two blocks of four of kind 1.
    const int offset = id - kColFileCount; // 0 .. 15
    const int kind = offset < 8 ? 1 : offset < 12 ? 2 : 3;
    return {kOrder[offset % 4], kind};
}

bool IsCaptionColumn(int id) {
    return (id >= kColSizeRange && id <= kColFolder) || id == kColAnalyzerOwner;
}

// A group of one row, and also one of no rows, uses the singular format. Captions of other columns
// are left as they are.
QString TotalCaption(int id, TAnalyzerRowView& row) {
    const int rows = row.GroupRowCount();
    const bool plural = rows >= 2;
    QString format;
    if (id == kColAnalyzerExtension)
        format = plural ? QStringLiteral("%s (%d extensions)") : QStringLiteral("%s (%d extension)");
    else if (id == kColAnalyzerType)
        format = plural ? QStringLiteral("%s (%d types)") : QStringLiteral("%s (%d type)");
    else
        return row.RowCaption();
    return TranslateFormat(format, {row.RowCaption(), rows});
}

QString SeparatorText(int id) {
    // Caption columns and odd ids get 20 dashes, the rest 15.
    const bool wide = (id >= kColSizeRange && id <= kColFolder) || id % 2 != 0;
    return QString(wide ? 20 : 15, QLatin1Char('-'));
}

} // namespace

// Separator rows are checked first, so they never reach the caption or figure code. Ids that are
// neither caption nor figure columns give empty text.
QString AnalyzerColumnText(const TColumnList& list, int id, TAnalyzerRowView& row) {
    if (row.IsSeparatorRow()) return SeparatorText(id);
    if (IsCaptionColumn(id)) return row.IsTotalRow() ? TotalCaption(id, row) : row.RowCaption();
    const FigureColumn column = FigureOf(id);
    switch (column.figure) {
    case Figure::Count:
        return FormatBytes(row.RowCount(column.kind));
    case Figure::Size:
        return FormatSizeUnit(list.AnalyzerUnit, row.RowSize(column.kind));
    case Figure::CountPercent:
        return PercentText(row.RowCountPercent(column.kind), 1);
    case Figure::SizePercent:
        // This one column has always had two blanks before its percent sign.
        if (id == kColLWSpacePercent)
            return FormatNumberN(row.RowSizePercent(column.kind), 1) + QStringLiteral("  %");
        return PercentText(row.RowSizePercent(column.kind), 1);
    default:
        return {};
    }
}

// -1 stands for no number here. AnalyzerHasNumber answers the same question from the id and row
// without reading a value.
int64_t AnalyzerColumnNumber(int id, TAnalyzerRowView& row) {
    if (row.IsSeparatorRow()) return -1;
    const FigureColumn column = FigureOf(id);
    if (column.figure == Figure::Count) return row.RowCount(column.kind);
    if (column.figure == Figure::Size) return row.RowSize(column.kind);
    return -1;
}

// 0 is returned for columns without a percent and for separator rows, so callers use
// AnalyzerHasPercent to tell it from a real 0%.
double AnalyzerColumnPercent(int id, TAnalyzerRowView& row) {
    if (row.IsSeparatorRow()) return 0;
    const FigureColumn column = FigureOf(id);
    if (column.figure == Figure::CountPercent) return row.RowCountPercent(column.kind);
    if (column.figure == Figure::SizePercent) return row.RowSizePercent(column.kind);
    return 0;
}

bool AnalyzerHasNumber(int id, const TAnalyzerRowView& row) {
    const Figure figure = FigureOf(id).figure;
    return !row.IsSeparatorRow() && (figure == Figure::Count || figure == Figure::Size);
}

bool AnalyzerHasPercent(int id, const TAnalyzerRowView& row) {
    const Figure figure = FigureOf(id).figure;
    return !row.IsSeparatorRow() && (figure == Figure::CountPercent || figure == Figure::SizePercent);
}

} // namespace qm
