/*
 * Turns a report group's rows into chart series and maps clicks on the drawn points back to those
 * rows. Impl holds the borrowed group, its row pointers and the page settings. SetPageKind builds
 * and styles empty series (MakeSeries, ApplyLook), SetData copies the rows and sets the title, and
 * Rebuild refills the points by page kind. Most Build methods add rows from last to first, and
 * ClickSeries inverts that order, so a change to any Build order must be matched there.
 */
#include "gui/tools/analyzer/AnalyzerChartForm.h"

#include "core/formatting/ConvertHelp.h"
#include "core/items/FolderItem.h"
#include "core/items/SaturatingSum.h"
#include "core/language/KZRWLang.h"
#include "engine/analyzer/AnalyzerCustomGroups.h"
#include "engine/analyzer/AnalyzerDateGroups.h"
#include "engine/analyzer/AnalyzerFoldGroup.h"
#include "engine/analyzer/AnalyzerRowCompare.h"
#include "engine/columns/Column.h"
#include "gui/tools/analyzer/AnalyzerDrillDown.h"
#include "gui/tools/analyzer/ChartWidget.h"
#include "output/chart/Chart.h"
#include "output/ui/ExportChartForm.h"
#include "output/ui/PrintChartForm.h"

#include <QDate>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace qm {

namespace {

constexpr int kTopTen = 10;
constexpr int kOtherColor = 13;

// Unpacks a 0x00BBGGRR value, red from the low byte, then green, then blue: 0x00FF8000 gives red
// 0x00, green 0x80, blue 0xFF.
QColor WindowsColor(uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// A caption longer than length keeps its first length characters plus "...": with length 18 a
// 22-character name becomes 21 characters.
QString Cut(const QString& caption, int length) {
    return caption.size() > length ? caption.left(length) + QStringLiteral("...") : caption;
}

} // namespace

struct TAnalyzerChartForm::Impl {
    // View is built from Chart here, which works only because Chart is declared before View;
    // moving View above Chart would hand the widget a chart not yet constructed.
    explicit Impl(TAnalyzerChartForm* form) : View(new TChartWidget(Chart, form)) {}

    int32_t PageKind = 0;
    TAnalyzerPageSettings Settings = DefaultPageSettings(0);
    TAnalyzerDataGroup* Group = nullptr;
    TItem* Item = nullptr;
    TItem* Root = nullptr;
    SharedSearchForm SearchForm = nullptr;
    bool Modeless = false;
    std::vector<TAnalyzerData*> Rows;
    TChart Chart;
    TChartWidget* View;

    // The unit is one program-wide value read on every call, so a unit change shows at the next
    // Rebuild without touching Impl.
    int Unit() const { return ColumnList ? ColumnList->AnalyzerUnit : kUnitKB; }
    QColor DataColor(int index) const {
        return WindowsColor(Settings.DataColors[static_cast<size_t>(index)]);
    }
    // Counts are used as stored; sizes are converted to the display unit row by row.
    int64_t Value(const TAnalyzerData& row, int kind) const {
        return Settings.NumberOfFiles ? row.GetCount(kind) : ConvertSize(Unit(), row.GetSize(kind));
    }

    void MakeSeries();
    void ApplyLook();
    void BuildTitle();
    void Rebuild();
    void BuildBars();
    void SortRows();
    void BuildTopTen();
    void BuildDateBars();
    void BuildTimeBars();
    void BuildPie();
    void BuildAxisTexts();
    QString ValueText() const;
    // The value of every row after the first ten: counts, or bytes summed then converted.
    std::pair<int64_t, int64_t> OthersCountAndSize() const;
    int64_t OthersValue() const;
    // Mode 0, a folder run, carries no group; every other mode passes the group along with the row
    // ids.
    TAnalyzerListerRun Run(int mode, std::vector<int32_t> ids) const {
        return {Item, Root, mode, mode == 0 ? nullptr : Group, std::move(ids), Modeless, SearchForm};
    }
};

// The series of the page kind: a pie, one bar series, or three (creation, last write, last
// access) for the date and time pages.
void TAnalyzerChartForm::Impl::MakeSeries() {
    // Every series is dropped and made again, so series indices always fit the page kind; the
    // title set below stays until SetData calls BuildTitle.
    Chart.ClearSeries();
    Chart.Foot.clear();
    Chart.FootAlignment = Qt::AlignHCenter;
    Chart.LeftAxisTitle.clear();
    Chart.BottomAxisTitle.clear();
    switch (PageKind) {
    case 0: {
        TChartSeries& pie = Chart.AddSeries(TChartSeriesKind::Pie);
        pie.MarkStyle = TMarkStyle::Label;
        Chart.Title = QStringList{Translate(QStringLiteral("Folders of"))};
        break;
    }
    case 2:
    case 3: {
        const bool date = PageKind == 2;
        const auto kind = date ? TChartSeriesKind::HorizontalBar : TChartSeriesKind::VerticalBar;
        static const char* const dateTitles[] = {"Creation Date", "Last Write Date", "Last Access Date"};
        static const char* const timeTitles[] = {"Creation Time", "Last Write Time", "Last Access Time"};
        // Series are made in creation, last-write, last-access order; series s later holds row
        // kind s+1 and ClickSeries passes mode 2+s, so this order must not change.
        for (const char* title : date ? dateTitles : timeTitles)
            Chart.AddSeries(kind, Translate(QString::fromLatin1(title))).MarksVisible = false;
        Chart.Title = QStringList{Translate(date ? QStringLiteral("File Date Distribution of")
                                                 : QStringLiteral("File Time Distribution of"))};
        if (date) Chart.FootAlignment = Qt::AlignLeft;
        break;
    }
    default: {
        TChartSeries& bars = Chart.AddSeries(TChartSeriesKind::HorizontalBar);
        bars.MarkStyle = TMarkStyle::Label;
        Chart.Title = QStringList{Translate(QStringLiteral("File Size Distribution of"))};
        break;
    }
    }
}

void TAnalyzerChartForm::Impl::ApplyLook() {
    Chart.BackColor = WindowsColor(Settings.BackgroundColor);
    Chart.TitleColor = WindowsColor(Settings.TitleColor);
    Chart.GradientVisible = Settings.BackgroundGradient;
    Chart.GradientEndColor = Chart.BackColor;
    Chart.LegendVisible = Settings.Legend;
    Chart.View3D = Settings.Show3D;
    for (int s = 0; s < Chart.SeriesCount(); ++s)
        Chart.Series(s).BarStyle = Settings.DataGradient ? TBarStyle::Gradient : TBarStyle::Rectangle;
    // Series 0, 1 and 2 map to ShowC, ShowW and ShowA; this needs MakeSeries to have run for the
    // same PageKind, or the three series do not exist.
    if (PageKind == 2 || PageKind == 3) {
        Chart.Series(0).Active = Settings.ShowC;
        Chart.Series(1).Active = Settings.ShowW;
        Chart.Series(2).Active = Settings.ShowA;
    }
}

void TAnalyzerChartForm::Impl::BuildTitle() {
    // Without data the title from MakeSeries stays.
    if (!Group || !Item) return;
    QString path = Item->GetFullPath();
    if (SearchForm) {
        // Search results get a shorter path so the suffix fits; otherwise a folder that is not
        // complete but already has data gets " **" appended.
        path = ShortenPath(path, 30) + QLatin1Char(' ') + Translate(QStringLiteral("(Search Results)"));
    } else {
        path = ShortenPath(path, 40);
        const auto* folder = dynamic_cast<const TFolderItem*>(Item);
        if (folder && !folder->IsComplete() && folder->HasData()) path += QStringLiteral(" **");
    }
    Chart.Title = QStringList{Group->GetTitle() + QLatin1Char(' ') + Translate(QStringLiteral("of")), path};
}

QString TAnalyzerChartForm::Impl::ValueText() const {
    if (Settings.NumberOfFiles) return Translate(QStringLiteral("Number of files"));
    static const char* const units[] = {"B", "KB", "MB", "GB"};
    // The clamp keeps the units index in range: a stored unit of 7 would label the axis "GB".
    const int unit = std::clamp(Unit(), 0, 3);
    return Translate(QStringLiteral("Space used")) + QStringLiteral(" (") +
           Translate(QString::fromLatin1(units[unit])) + QLatin1Char(')');
}

void TAnalyzerChartForm::Impl::BuildAxisTexts() {
    const QString text = ValueText();
    // The value text goes on the axis that runs along the bars: left for the vertical time bars,
    // bottom for the horizontal bar pages, and as a foot under the pie.
    if (PageKind == 3) {
        Chart.LeftAxisTitle = text;
        Chart.BottomAxisTitle = Translate(QStringLiteral("Time of day"));
    } else if (PageKind == 0) {
        Chart.Foot = text;
    } else {
        Chart.BottomAxisTitle = text;
    }
}

void TAnalyzerChartForm::Impl::SortRows() {
    const TAnalyzerRowCompare compare =
        Settings.NumberOfFiles ? CompareRowsByCountDesc : CompareRowsBySizeDesc;
    // stable_sort keeps rows with equal values in group order, so repeated sorts give the same
    // point-to-row mapping that ClickSeries relies on.
    std::stable_sort(Rows.begin(), Rows.end(), [compare](auto* a, auto* b) { return compare(a, b) < 0; });
}

std::pair<int64_t, int64_t> TAnalyzerChartForm::Impl::OthersCountAndSize() const {
    int64_t count = 0, size = 0;
    // Starts at index 10, so it counts the right rows only after SortRows has ordered them.
    for (size_t i = kTopTen; i < Rows.size(); ++i) {
        AddSaturated(count, Rows[i]->GetCount(kKindCreated));
        AddSaturated(size, Rows[i]->GetSize(kKindCreated));
    }
    return {count, size};
}

int64_t TAnalyzerChartForm::Impl::OthersValue() const {
    const auto [count, size] = OthersCountAndSize();
    return Settings.NumberOfFiles ? count : ConvertSize(Unit(), size);
}

void TAnalyzerChartForm::Impl::BuildBars() {
    TChartSeries& series = Chart.Series(0);
    // All rows, unsorted, last to first: point p is row Rows.size()-1-p. Rows from index 13 on all
    // share the color at kOtherColor.
    for (int i = static_cast<int>(Rows.size()) - 1; i >= 0; --i)
        series.Add(Value(*Rows[static_cast<size_t>(i)], kKindCreated),
                   Rows[static_cast<size_t>(i)]->GetCaption(), DataColor(std::min(i, kOtherColor)));
}

void TAnalyzerChartForm::Impl::BuildTopTen() {
    SortRows();
    TChartSeries& series = Chart.Series(0);
    // "All others" is added first, so it becomes point 0, and only with more than ten rows and
    // ShowOther set. Example: 15 rows give 11 points, point 0 the others, point 1 row 9, point 10
    // row 0; with ShowOther off the same rows give 10 points, point 0 row 9.
    if (Rows.size() > kTopTen && Settings.ShowOther)
        series.Add(OthersValue(), Translate(QStringLiteral("All others")), DataColor(kOtherColor));
    for (int i = std::min<int>(kTopTen, static_cast<int>(Rows.size())) - 1; i >= 0; --i) {
        const TAnalyzerData& row = *Rows[static_cast<size_t>(i)];
        series.Add(Value(row, kKindCreated), Cut(row.GetCaption(), 18), DataColor(i));
    }
}

void TAnalyzerChartForm::Impl::BuildDateBars() {
    if (const auto* dates = dynamic_cast<const TAnalyzerDateTimeGroup*>(Group)) {
        // The reference value is read as days from 1899-12-30, the same day zero as DayValue;
        // floor drops any fraction before the day is formatted.
        const QDate day =
            QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(dates->GetReferenceDate())));
        Chart.Foot = Translate(QStringLiteral("Age from")) + QLatin1Char(' ') +
                     day.toString(QStringLiteral("yyyy-MM-dd"));
    }
    // The last row of an age report counts everything older ("other").
    const int last = static_cast<int>(Rows.size()) - (Settings.ShowOther ? 1 : 2);
    // With ShowOther off, last is Rows.size()-2 and the final row is left out: with 8 rows, the
    // points are rows 6 down to 0. An empty group gives a negative last and no points.
    for (int s = 0; s < 3; ++s) {
        TChartSeries& series = Chart.Series(s);
        series.Color = DataColor(s);
        for (int i = last; i >= 0; --i)
            series.Add(Value(*Rows[static_cast<size_t>(i)], s + 1),
                       Rows[static_cast<size_t>(i)]->GetCaption());
    }
}

void TAnalyzerChartForm::Impl::BuildTimeBars() {
    // Time rows go in their own order, not reversed, so ClickSeries uses the point index directly
    // as the row index on this page.
    for (int s = 0; s < 3; ++s) {
        TChartSeries& series = Chart.Series(s);
        series.Color = DataColor(s);
        for (const TAnalyzerData* row : Rows)
            series.Add(Value(*row, s + 1), row->GetCaption());
    }
}

void TAnalyzerChartForm::Impl::BuildPie() {
    TChartSeries& pie = Chart.Series(0);
    // Percentages are taken against the group's Total row, not against the sum of the drawn
    // slices.
    const int64_t totalCount = Group->Total()->GetCount(kKindCreated);
    const int64_t totalSize = Group->Total()->GetSize(kKindCreated);
    SortRows();
    // Example: 30 files of a total of 200 with NumberOfFiles set gives "(15%) "; a zero total
    // gives "(0%) " instead of dividing, and ShowPercent off gives no prefix.
    const auto percent = [&](int64_t count, int64_t size) {
        const int64_t total = Settings.NumberOfFiles ? totalCount : totalSize;
        if (!Settings.ShowPercent) return QString();
        if (total == 0) return QStringLiteral("(0%) ");
        const double share =
            static_cast<double>(Settings.NumberOfFiles ? count : size) * 100.0 / static_cast<double>(total);
        return QLatin1Char('(') + QString::number(share, 'f', 0) + QStringLiteral("%) ");
    };
    // The pie always gathers the rows beyond the first ten, whatever "Show Other" says.
    if (Rows.size() > kTopTen) {
        const auto [count, size] = OthersCountAndSize();
        pie.Add(OthersValue(), percent(count, size) + Translate(QStringLiteral("All others")),
                DataColor(kOtherColor));
    }
    // Same order as BuildTopTen: with 12 rows point 0 is "All others" and point k is row 10-k.
    for (int i = std::min<int>(kTopTen, static_cast<int>(Rows.size())) - 1; i >= 0; --i) {
        const TAnalyzerData& row = *Rows[static_cast<size_t>(i)];
        pie.Add(Value(row, kKindCreated),
                percent(row.GetCount(kKindCreated), row.GetSize(kKindCreated)) + Cut(row.GetCaption(), 14),
                DataColor(i));
    }
}

void TAnalyzerChartForm::Impl::Rebuild() {
    // Only points are cleared; the series and their style from MakeSeries and ApplyLook stay. Axis
    // texts are set even without a group, so a unit change still relabels an empty chart.
    for (int s = 0; s < Chart.SeriesCount(); ++s)
        Chart.Series(s).Clear();
    BuildAxisTexts();
    if (Group) {
        switch (PageKind) {
        case 0:
            BuildPie();
            break;
        // Pages 1 and 4 show every row in group order; page kinds above 4 show the sorted top ten.
        case 1:
        case 4:
            BuildBars();
            break;
        case 2:
            BuildDateBars();
            break;
        case 3:
            BuildTimeBars();
            break;
        default:
            BuildTopTen();
            break;
        }
    }
    View->update();
}

TAnalyzerChartForm::TAnalyzerChartForm(QWidget* parent) : QWidget(parent), d(new Impl(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->View);
    connect(d->View, &TChartWidget::ClickSeries, this, &TAnalyzerChartForm::ClickSeries);
    // Building page 0 here gives the chart a series layout before any data arrives.
    SetPageKind(0);
}

TAnalyzerChartForm::~TAnalyzerChartForm() {
    // Only Impl is freed here; the view is a child widget and goes with the form.
    delete d;
}

void TAnalyzerChartForm::SetPageKind(int32_t kind) {
    d->PageKind = kind;
    // Settings are read before MakeSeries and ApplyLook, which style the new series from them;
    // Rebuild comes last so the points are drawn with both in place.
    d->Settings = ReadSettings(kind);
    d->MakeSeries();
    d->ApplyLook();
    d->View->setToolTip(
        kind == 0
            ? Translate(QStringLiteral(
                  "Left-click on a section of the pie to analyze it. Right-click on it to run File Lister."))
            : Translate(QStringLiteral("Click on a bar in the chart for details")));
    d->Rebuild();
}

void TAnalyzerChartForm::SetData(TAnalyzerDataGroup* group, TItem* item, SharedSearchForm searchForm,
                                 bool modeless, TItem* root) {
    d->Group = group;
    d->Item = item;
    d->SearchForm = std::move(searchForm);
    d->Modeless = modeless;
    d->Root = root;
    // Rows are pointers into the group, copied into a separate vector so SortRows can reorder them
    // without touching the group's own order.
    d->Rows.clear();
    if (group)
        for (int i = 0; i < group->Count(); ++i)
            d->Rows.push_back(group->Row(i));
    // BuildTitle reads Group, Item and SearchForm, so it must follow their assignment.
    d->BuildTitle();
    d->ApplyLook();
    d->Rebuild();
    show();
}

void TAnalyzerChartForm::DropData() {
    d->Group = nullptr;
    d->Item = nullptr;
    d->Root = nullptr;
    d->SearchForm = nullptr;
    d->Rows.clear();
    // With no group Rebuild clears every series' points, so nothing is drawn from rows about to be
    // freed; the title is left as it was.
    d->Rebuild();
}

void TAnalyzerChartForm::ApplyOptions() {
    // Series are kept and only their style and points are redone; a different page kind still
    // needs SetPageKind.
    d->Settings = ReadSettings(d->PageKind);
    d->ApplyLook();
    d->Rebuild();
}

void TAnalyzerChartForm::Refresh() {
    d->Rebuild();
}

void TAnalyzerChartForm::PrintChart() {
    // The chart is printed and exported at the view's current size.
    RunPrintChartDialog(window(), d->Chart, d->View->size());
}

void TAnalyzerChartForm::ExportChart() {
    RunExportChartDialog(window(), d->Chart, d->View->size());
}

const TChart& TAnalyzerChartForm::Chart() const {
    return d->Chart;
}

QWidget* TAnalyzerChartForm::ChartView() const {
    return d->View;
}

void TAnalyzerChartForm::ClickSeries(int series, int point, Qt::MouseButton button) {
    // Clicks with no group, or on a series or point not drawn, are ignored.
    if (!d->Group || series < 0 || series >= d->Chart.SeriesCount()) return;
    const int points = d->Chart.Series(series).Count();
    if (point < 0 || point >= points) return;
    std::optional<TAnalyzerListerRun> run;
    if (d->PageKind == 0) {
        // Pie: the rows as shown; the "All others" slice does nothing.
        d->SortRows();
        if (point == 0 && points > kTopTen) return;
        // Example: 12 rows give 11 points; point 3 maps to index 11-3-1 = 7, the row BuildPie
        // added at point 3.
        const TAnalyzerData* row = d->Rows[static_cast<size_t>(points - point - 1)];
        const auto* folders = dynamic_cast<const TAnalyzerFoldGroup*>(d->Group);
        // A right click runs the lister on the slice's folder; a left click analyses another
        // folder through ChangeNode, and a left click on the folder already analysed does nothing.
        const bool current = folders && row->GetId() == folders->CurrentFolderId();
        TFolderItem* folder = FolderOfRow(d->Group, row->GetId(), d->Item);
        if (!folder) return;
        if (button == Qt::RightButton) {
            TAnalyzerListerRun folderRun = d->Run(0, {});
            folderRun.Item = folder;
            run = folderRun;
        } else if (!current) {
            emit ChangeNode(folder);
            return;
        }
    } else if (d->PageKind <= 4) {
        // Only the time page adds rows in order. On the date page with ShowOther off, points is
        // one fewer than the rows, and points-point-1 still lands on the row drawn there.
        const int index = d->PageKind == 3 ? point : points - point - 1;
        if (index >= static_cast<int>(d->Rows.size())) return;
        // On the date and time pages the series picks the date kind: mode 2, 3 or 4 for series 0,
        // 1 or 2.
        const int mode = (d->PageKind == 2 || d->PageKind == 3) ? 2 + series : 2;
        run = d->Run(mode, {d->Rows[static_cast<size_t>(index)]->GetId()});
    } else {
        d->SortRows();
        const int rows = static_cast<int>(d->Rows.size());
        // Point 0 is "All others" only when there are more than ten points and more than ten rows;
        // otherwise it is a row like the rest. Rows with a negative id open nothing.
        if (points <= kTopTen || point != 0 || rows <= kTopTen) {
            const int index = points - point - 1;
            if (index >= rows || d->Rows[static_cast<size_t>(index)]->GetId() < 0) return;
            run = d->Run(2, {d->Rows[static_cast<size_t>(index)]->GetId()});
        } else {
            // "All others": a custom report lists the rows beyond the top ten; any other
            // report lists the files in none of the top ten.
            const bool custom = dynamic_cast<const TAnalyzerCusGroup*>(d->Group) != nullptr;
            std::vector<int32_t> ids;
            // Custom reports pass the ids of rows 10 onward with mode 10; other reports pass the
            // top ten ids with mode 9.
            for (int i = custom ? kTopTen : 0; i < (custom ? rows : kTopTen); ++i)
                ids.push_back(d->Rows[static_cast<size_t>(i)]->GetId());
            run = d->Run(custom ? 10 : 9, std::move(ids));
        }
    }
    // An empty RunLister does nothing; a lister result of -1 asks the page for a fresh analysis.
    if (run && RunLister && RunLister(window(), *run) == -1) emit NeedDataRefresh();
}

} // namespace qm
