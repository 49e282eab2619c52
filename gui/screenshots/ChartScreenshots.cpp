/*
 * Makes the analyzer chart window over a sample report, and the chart print and export dialogs
 * over a sample chart. SampleGroup builds a folder report for page kind 0 and an extension report
 * for any other kind. The chart window gets the report and a root folder item, both held in shared
 * pointers that its destroyed connection keeps until the window goes. Each of the two dialogs
 * keeps its own static chart, filled on first use.
 */
#include "gui/screenshots/ChartScreenshots.h"

#include "core/items/FolderItem.h"
#include "engine/analyzer/AnalyzerData.h"
#include "engine/analyzer/AnalyzerFoldGroup.h"
#include "gui/tools/analyzer/AnalyzerChartForm.h"
#include "output/chart/Chart.h"
#include "output/ui/ExportChartForm.h"
#include "output/ui/PrintChartForm.h"

namespace qm {

namespace {

struct ChartItemFree {
    void operator()(TItem* item) const { FreeItem(item); }
};

// A sample report: extensions of a photo and source tree, or its folders.
std::shared_ptr<TAnalyzerDataGroup> SampleGroup(int pageKind) {
    if (pageKind == 0) {
        auto folders = std::make_shared<TAnalyzerFoldGroup>();
        folders->AddCurrentFolder(14, 180'000);
        const std::pair<const char*, int64_t> rows[] = {
            {"photos", 4210}, {"music", 2380}, {"src", 1975}, {"documents", 860}, {"videos", 310}};
        for (const auto& [name, count] : rows)
            folders->AddFolder(name, count, count * 2'500'000);
        return folders;
    }
    auto group = std::make_shared<TAnalyzerDataGroup>(QStringLiteral("File Extension"),
                                                      QStringLiteral("File Extension Distribution"));
    const std::pair<const char*, int64_t> rows[] = {{"JPG", 3890}, {"MP3", 2210}, {"CPP", 1320}, {"H", 1105},
                                                    {"PDF", 640},  {"PNG", 420},  {"TXT", 315},  {"MKV", 120},
                                                    {"ZIP", 64},   {"ODT", 51},   {"XCF", 12},   {"SVG", 9}};
    int32_t id = 0;
    for (const auto& [caption, count] : rows) {
        // Row ids run from 0 to 11 in table order; id++ comes after its use, so each count lands
        // on the row just added.
        group->AddRow(id, QString::fromLatin1(caption));
        group->AddCountToRow(1, id++, count, count * 1'500'000);
    }
    return group;
}

void SampleChart(TChart& chart) {
    chart.Title =
        QStringList{QStringLiteral("File Extension Distribution of"), QStringLiteral("/home/user/Projects/")};
    TChartSeries& bars = chart.AddSeries(TChartSeriesKind::HorizontalBar);
    // Two bars only, PNG added first, each with its own colour.
    bars.Add(420, QStringLiteral("PNG"), QColor(0x80, 0x80, 0xFF));
    bars.Add(3890, QStringLiteral("JPG"), QColor(0xFF, 0x80, 0x80));
}

} // namespace

std::unique_ptr<QWidget> MakeAnalyzerChartScreenshot(int pageKind) {
    auto form = std::make_unique<TAnalyzerChartForm>();
    std::shared_ptr<TAnalyzerDataGroup> group = SampleGroup(pageKind);
    std::shared_ptr<TFileFolderItem> folder(TItem::Create<TFileFolderItem>("/home/user/Projects", nullptr),
                                            ChartItemFree());
    form->resize(720, 420);
    // The page kind is set before the data is handed over.
    form->SetPageKind(pageKind);
    form->SetData(group.get(), folder.get(), nullptr, false, folder.get());
    // The report and the folder live as long as the picture's window.
    QObject::connect(form.get(), &QObject::destroyed, [group, folder] {});
    return form;
}

std::unique_ptr<QWidget> MakePrintChartFormForScreenshot() {
    // Static: it lives until exit and is filled only on the first call; later calls find a series
    // and reuse it.
    static TChart chart;
    if (chart.SeriesCount() == 0) SampleChart(chart);
    auto form = std::make_unique<TPrintChartForm>();
    form->Prepare(chart, QSize(600, 400));
    return form;
}

std::unique_ptr<QWidget> MakeExportChartFormForScreenshot() {
    static TChart chart;
    if (chart.SeriesCount() == 0) SampleChart(chart);
    auto form = std::make_unique<TExportChartForm>();
    form->Prepare(chart, QSize(600, 400));
    return form;
}

} // namespace qm
