/*
 * Lays out and draws one page of a printed list at a time: a date and page-number line, optional
 * titles and column headers, then data rows from NextRow on, with a footer below a body that is
 * clipped above it. DrawPage returns whether rows remain, and NextRow and PageNumber carry the
 * position between calls. CountPages and BuildPages each call Restart and then loop over DrawPage.
 * With FMeasureOnly set the same code runs without painting, so CountPages finds the page count
 * through the same fit tests that BuildPages uses.
 */
#include "output/ui/ListPageLayout.h"

#include "core/language/KZRWLang.h"
#include "engine/analyzer/AnalyzerRowView.h"
#include "engine/columns/Column.h"
#include "engine/columns/ColumnGroup.h"
#include "engine/duplicates/DupGroups.h"
#include "output/ui/PrintUtility.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>

namespace qm {

namespace {

// The footer font: 13 points on a 96 dpi reference, which is 17 page units.
constexpr int FooterPixelSize = 13 * 96 / 72;

const QColor ShadeColor(224, 224, 224);

// The footer keeps this fixed size whatever fonts the print options hold.
QFont FooterFont() {
    QFont footer(PageFontFamily(QString::fromLatin1(kDialogFontName)));
    footer.setPixelSize(FooterPixelSize);
    return footer;
}

// Every text of one font is as high as the font: no line moves with what it holds.
int TextHeight(QPainter& canvas) {
    return canvas.fontMetrics().height();
}

int TextWidth(QPainter& canvas, const QString& text) {
    return canvas.fontMetrics().horizontalAdvance(text);
}

// Any value other than the right or center constant, including an unknown one, aligns to the left.
TBoxAlign BoxAlignOf(uint8_t alignment) {
    switch (alignment) {
    case kAlignRight:
        return TBoxAlign::Right;
    case kAlignCenter:
        return TBoxAlign::Center;
    default:
        return TBoxAlign::Left;
    }
}

} // namespace

QString PageFontFamily(const QString& name) {
    // The dialog font names of the other platform exist on no Linux system; the application's
    // sans-serif family stands in, so a printout looks the same on every machine.
    if (name.isEmpty() || name.compare(QLatin1String(kDialogFontName), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("MS Shell Dlg 2"), Qt::CaseInsensitive) == 0)
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return name;
}

QFont PageFont(const TPrintFont& font) {
    QFont result(PageFontFamily(font.Name));
    // Size 10 gives 26 pixels (26.5 cut to 26), and a size of 0 or less still gives 1 pixel, since
    // a font's pixel size must be positive.
    result.setPixelSize(std::max(1, static_cast<int>(font.Size * 2.65)));
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    result.setUnderline(font.Underline);
    result.setStrikeOut(font.StrikeOut);
    return result;
}

void TListPageLayout::UseFont(QPainter& canvas, int font) const {
    // Each call sets both the font and the pen, so a pen changed by DrawRule is reset here; font
    // must be a valid index into Options.Fonts.
    canvas.setFont(PageFont(Options.Fonts[static_cast<size_t>(font)]));
    canvas.setPen(Options.Fonts[static_cast<size_t>(font)].Color);
}

std::vector<TListPageLayout::Column> TListPageLayout::LayOutColumns(const QRect& page) const {
    std::vector<Column> columns;
    if (!Columns) return columns;
    // A negative count is taken as no columns, and negative widths as zero, so sum is never
    // negative.
    const int count = std::max(0, Columns->VisibleCount());
    int64_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += std::max(0, Columns->WidthAt(i));
    const int gap = Options.ColumnSpace;
    // The gaps between columns come off the page width first, and the rest is shared out by width.
    // For a 1000-unit page, gap 10 and widths 100, 200 and 100, usable is 980 and the columns get
    // 245, 490 and 245 units, starting at 0, 255 and 755 from the left.
    const int64_t usable = std::max(0, page.width() - (count - 1) * gap);
    int start = page.left();
    for (int i = 0; i < count; ++i) {
        Column column;
        column.Id = Columns->ColumnIdAt(i);
        if (const TColumnItem* definition = Columns->ColumnAt(i)) {
            column.Alignment = definition->Alignment;
            column.Caption = definition->Caption;
        }
        // No widths at all (an unsized column set) leaves every column empty.
        const int width = sum > 0 ? static_cast<int>(usable * std::max(0, Columns->WidthAt(i)) / sum) : 0;
        column.Left = start;
        column.Right = start + width;
        start = column.Right + gap;
        columns.push_back(column);
    }
    return columns;
}

int TListPageLayout::DrawDateAndPage(QPainter& canvas, const QRect& page, int bottom) const {
    const int left = page.left();
    const int right = page.left() + page.width();
    const int top = page.top();
    int y = top;
    // The date starts at the top left and the page number at the top right of the same line. y
    // ends below whichever of the two reaches lower, and it stays at top when neither is shown.
    if (Options.IncludeDate) {
        UseFont(canvas, FontDatePage);
        const int height = canvas.fontMetrics().height();
        const QRect box = BoxRect(left, y, std::min(right, left + TextWidth(canvas, DateText) + 1),
                                  std::min(bottom, y + height + 3));
        if (!FMeasureOnly) PrintTextLeftWhite(canvas, box, DateText);
        y = std::max(y, box.top() + box.height() + height + 3);
    }
    if (Options.IncludePageNumber) {
        UseFont(canvas, FontDatePage);
        const QString text = TranslateFormat(QStringLiteral("Page %d of %d"), {PageNumber, PageCount});
        const int height = canvas.fontMetrics().height();
        const QRect box = BoxRect(std::max(left, right - TextWidth(canvas, text) - 1), top, right,
                                  std::min(bottom, top + height + 3));
        if (!FMeasureOnly) PrintTextRightWhite(canvas, box, text);
        y = std::max(y, box.top() + box.height() + height + 3);
    }
    return y;
}

int TListPageLayout::DrawTitles(QPainter& canvas, const QRect& page, int bottom, int y) const {
    const int left = page.left();
    const int right = page.left() + page.width();
    const int gap = Options.LineSpace;
    UseFont(canvas, FontTitle);
    // The title line is Title followed by the translated word "of", and the subtitle is drawn
    // LineSpace below it.
    const QString title = Title + u' ' + Translate(QStringLiteral("of"));
    const QRect titleBox = BoxRect(left, y, std::min(right, left + TextWidth(canvas, title) + 1),
                                   std::min(bottom, y + canvas.fontMetrics().height() + 1));
    if (!FMeasureOnly) PrintTextLeftWhite(canvas, titleBox, title);
    const int b1 = titleBox.top() + titleBox.height();
    UseFont(canvas, FontSubtitle);
    const int height = canvas.fontMetrics().height();
    const QRect subtitleBox = BoxRect(left, b1 + gap, std::min(right, left + TextWidth(canvas, Subtitle) + 1),
                                      std::min(bottom, b1 + gap + height + 1));
    if (!FMeasureOnly) PrintTextLeftWhite(canvas, subtitleBox, Subtitle);
    const int b2 = std::min(bottom, b1 + gap + height + 1);
    // The returned y leaves one more subtitle line of height + 1 below the subtitle before what
    // follows.
    return std::max(y, b2 + height + 1);
}

void TListPageLayout::DrawRule(QPainter& canvas, const std::vector<Column>& columns, int font, int y) const {
    if (FMeasureOnly) return;
    // The rule is two units thick and drawn in the given font's color; a column of zero width gets
    // no line.
    canvas.setPen(QPen(Options.Fonts[static_cast<size_t>(font)].Color, 2, Qt::SolidLine));
    for (const Column& column : columns)
        if (column.Right > column.Left) canvas.drawLine(column.Left, y, column.Right, y);
}

int TListPageLayout::DrawHeader(QPainter& canvas, const std::vector<Column>& columns, int y) const {
    const int gap = Options.LineSpace;
    UseFont(canvas, FontHeaders);
    const int height = TextHeight(canvas);
    if (!FMeasureOnly)
        for (const Column& column : columns)
            PrintTextInBox(canvas, BoxRect(column.Left, y, column.Right, y + height + 1), column.Caption,
                           BoxAlignOf(column.Alignment), true);
    DrawRule(canvas, columns, FontHeaders, y + height + 1 + gap);
    // The returned y lies gap + 5 units below the rule, which is drawn at y + height + 1 + gap.
    return y + height + 2 * gap + 6;
}

bool TListPageLayout::IsShaded(TColumnObject row) const {
    if (!DuplicatesMode || !row.Item) return false;
    // Even-numbered duplicate groups are shaded and odd ones are not, so neighbouring groups
    // alternate: groups 0 and 2 are shaded, 1 and 3 plain, and a negative group is never shaded.
    const int32_t group = DupGroupOf(row.Item, Context.Groups);
    return group >= 0 && group % 2 == 0;
}

bool TListPageLayout::DrawRows(QPainter& canvas, const QRect& page, const std::vector<Column>& columns,
                               int bottom, int y) {
    const int left = page.left();
    const int right = page.left() + page.width();
    const int gap = Options.LineSpace;
    UseFont(canvas, FontData);
    const int height = TextHeight(canvas);
    // first is the row this page began with; the separator test uses it to tell whether this page
    // has taken any row yet.
    const int first = NextRow;
    const int count = Rows ? static_cast<int>(Rows->size()) : 0;
    for (int i = first; i < count; ++i) {
        const TColumnObject row = (*Rows)[static_cast<size_t>(i)];
        // Empty entries are skipped and take no space.
        if (row.IsEmpty()) continue;
        // Separator and total rows are recognised only when AnalyzerRows is set and the row is an
        // analyzer row view; any other row is drawn as data.
        const auto* analyzer = AnalyzerRows ? dynamic_cast<const TAnalyzerRowView*>(row.Row) : nullptr;
        if (analyzer && analyzer->IsSeparatorRow()) {
            if (!Options.IncludeTotals) continue;
            // A separator that does not fit begins the next page, unless this page has taken
            // nothing yet: then it is drawn here, so that every page moves on.
            if (bottom < y + height + 2 * gap + 6 && i > first) {
                NextRow = i;
                return true;
            }
            DrawRule(canvas, columns, FontData, y);
            // DrawRule left a two-unit pen, so UseFont restores the data font's pen before the
            // next row.
            UseFont(canvas, FontData);
            y += gap + 5;
            continue;
        }
        if (analyzer && analyzer->IsTotalRow() && !Options.IncludeTotals) continue;
        const bool shaded = IsShaded(row);
        canvas.setBrush(shaded ? ShadeColor : QColor(Qt::white));
        if (!FMeasureOnly) {
            // The shading spans the whole page width and reaches 5 units below the text box.
            if (shaded) canvas.fillRect(BoxRect(left, y, right, y + height + 1 + 5), ShadeColor);
            for (const Column& column : columns)
                PrintTextInBox(canvas, BoxRect(column.Left, y, column.Right, y + height + 1),
                               ColumnList ? ColumnList->GetText(column.Id, row, Context) : QString(),
                               BoxAlignOf(column.Alignment), false);
        }
        // The row is drawn before this test, so a row reached here is always drawn on this page,
        // even when it does not fit and the clip cuts it. The test asks whether one more row of
        // height + 1 plus two gaps still fits above bottom; if not, the next page begins at the
        // following row.
        if (bottom < (y + height + 1) + gap + height + gap + 1) {
            NextRow = i + 1;
            return true;
        }
        y += height + 1 + gap;
    }
    // All rows are used up, and NextRow = count makes any further DrawRows draw nothing.
    NextRow = count;
    return false;
}

bool TListPageLayout::DrawPage(QPainter& canvas, const QRect& page) {
    const int left = page.left();
    const int right = page.left() + page.width();
    const int pageBottom = page.top() + page.height();
    // The footer font is set here only to measure its height: the body ends two footer lines above
    // the page bottom, and the footer fills that band.
    canvas.setFont(FooterFont());
    canvas.setPen(Qt::black);
    const int footerHeight = TextHeight(canvas);
    const int bottom = pageBottom - 2 * footerHeight;

    // save and restore limit the clip to the body, so the footer, drawn after restore, is not cut
    // by it.
    canvas.save();
    // Whatever does not fit (a row taller than the page, a text wider than its column) is cut
    // at the body's edge, never drawn over the footer or the margins.
    canvas.setClipRect(BoxRect(left, page.top(), right, bottom), Qt::IntersectClip);
    int y = DrawDateAndPage(canvas, page, bottom);
    // With IncludeTitleFirst or IncludeColumnFirst set, the titles or column headers appear on
    // page 1 only.
    if (Options.IncludeTitle && (!Options.IncludeTitleFirst || PageNumber == 1))
        y = DrawTitles(canvas, page, bottom, y);
    // Columns are laid out anew for each page from the same page rectangle, so every page shares
    // one set of column edges.
    const std::vector<Column> columns = LayOutColumns(page);
    if (Options.IncludeColumn && (!Options.IncludeColumnFirst || PageNumber == 1))
        y = DrawHeader(canvas, columns, y);
    const bool more = DrawRows(canvas, page, columns, bottom, y);
    canvas.restore();

    canvas.setFont(FooterFont());
    canvas.setPen(Qt::black);
    if (!FMeasureOnly)
        PrintTextLeftWhite(canvas, BoxRect(left, bottom, right, bottom + 2 * footerHeight), FooterText);
    return more;
}

int TListPageLayout::CountPages(QPainter& canvas, const QRect& page, const TPageStep& step) {
    // Only the number of pages counts here: the measuring draws nothing.
    FMeasureOnly = true;
    Restart();
    int pages = 1;
    // Each DrawPage that reports more rows ends a page. For three pages the results are true, true
    // and false, which leaves PageNumber at 3, and that becomes the result. step gets the number
    // of the next page and its first row, and a false from it cancels the count and makes the
    // result 0.
    while (DrawPage(canvas, page)) {
        ++PageNumber;
        if (!step(PageNumber, NextRow)) {
            pages = 0;
            break;
        }
    }
    if (pages) pages = PageNumber;
    // NextRow and PageNumber are left at the end of the list; BuildPages calls Restart before it
    // draws.
    FMeasureOnly = false;
    return pages;
}

void TListPageLayout::Restart() {
    NextRow = 0;
    PageNumber = 1;
}

bool TListPageLayout::DrawNextPage(QPainter& canvas, const QRect& page) {
    const bool more = DrawPage(canvas, page);
    // PageNumber moves on only when another page follows, so after the last page it still names
    // that page.
    if (more) ++PageNumber;
    return more;
}

bool TListPageLayout::BuildPages(QPainter& firstCanvas, const QRect& page,
                                 const std::function<QPainter&()>& newPage, const TPageStep& step) {
    Restart();
    QPainter* canvas = &firstCanvas;
    while (DrawNextPage(*canvas, page)) {
        // A new canvas is requested only while more rows remain, so a one-page list never asks for
        // one. step runs after the new page is obtained and before it is drawn, and a false from
        // it stops the building and returns false.
        canvas = &newPage();
        if (!step(PageNumber, NextRow)) return false;
    }
    return true;
}

} // namespace qm
