// The chart component: drawing a chart of 10,000 points (bars and pie, 2D and 3D) into a
// window-sized image, a hit test on it, and switching one chart between its kinds (rebuild
// of the series and redraw), offscreen.
#include "output/chart/Chart.h"
#include "output/chart/MetafileDevice.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace qm;

const QSize kWindow(1000, 700);

// Clearing first keeps repeated calls, as in BM_SwitchKinds, from piling up series. Values run 1,
// 2, 4 … 2^39 and repeat every 40 points, so int64_t is needed; hues step by 37 degrees, e.g.
// point 10 gets 370 % 360 = 10.
void Fill(TChart& chart, TChartSeriesKind kind, int points) {
    chart.ClearSeries();
    chart.Title = QStringList{QStringLiteral("File Extension Distribution of"), QStringLiteral("/data")};
    chart.BottomAxisTitle = QStringLiteral("Number of files");
    TChartSeries& series = chart.AddSeries(kind);
    series.MarkStyle = TMarkStyle::Label;
    series.BarStyle = TBarStyle::Gradient;
    for (int i = 0; i < points; ++i)
        series.Add(int64_t(1) << (i % 40), QStringLiteral("EXT%1").arg(i),
                   QColor::fromHsv(i * 37 % 360, 120, 255));
}

// The painter is destroyed on return, which ends painting on the image before the next call draws
// into it again.
void Draw(const TChart& chart, QImage& image) {
    QPainter painter(&image);
    chart.Draw(painter, QRectF(QPointF(0, 0), kWindow));
}

// The chart is filled once before the loop, so only the drawing is timed; state.range(0) is the
// point count from each registration's Arg.
void Redraw(benchmark::State& state, TChartSeriesKind kind, bool view3D) {
    TChart chart;
    chart.View3D = view3D;
    Fill(chart, kind, int(state.range(0)));
    // One image is reused across iterations and is not cleared between draws.
    QImage image(kWindow, QImage::Format_RGB32);
    for (auto _ : state)
        Draw(chart, image);
}

void BM_RedrawBars(benchmark::State& state) {
    Redraw(state, TChartSeriesKind::HorizontalBar, false);
}
void BM_RedrawBars3D(benchmark::State& state) {
    Redraw(state, TChartSeriesKind::HorizontalBar, true);
}
void BM_RedrawPie(benchmark::State& state) {
    Redraw(state, TChartSeriesKind::Pie, false);
}
void BM_RedrawPie3D(benchmark::State& state) {
    Redraw(state, TChartSeriesKind::Pie, true);
}

void BM_HitTest(benchmark::State& state) {
    TChart chart;
    Fill(chart, TChartSeriesKind::HorizontalBar, int(state.range(0)));
    // The chart is never drawn here, so the hit test runs against a chart that has only been
    // filled.
    for (auto _ : state)
        benchmark::DoNotOptimize(chart.HitTest(QPointF(200, 300), QRectF(QPointF(0, 0), kWindow)));
}

// What a page does when the user switches chart kinds: new series, then a redraw.
void BM_SwitchKinds(benchmark::State& state) {
    TChart chart;
    QImage image(kWindow, QImage::Format_RGB32);
    const TChartSeriesKind kinds[] = {TChartSeriesKind::Pie, TChartSeriesKind::HorizontalBar,
                                      TChartSeriesKind::VerticalBar};
    int next = 0;
    // Refilling inside the loop times the series rebuild together with the draw; kinds cycle Pie,
    // HorizontalBar, VerticalBar through next % 3.
    for (auto _ : state) {
        Fill(chart, kinds[next++ % 3], int(state.range(0)));
        Draw(chart, image);
    }
}

void BM_Metafile(benchmark::State& state) {
    TChart chart;
    Fill(chart, TChartSeriesKind::HorizontalBar, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ChartMetafile(chart, kWindow, TMetafileFormat::Emf));
}

} // namespace

BENCHMARK(BM_RedrawBars)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawBars3D)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawPie)->Arg(11)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawPie3D)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTest)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchKinds)->Arg(11)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Metafile)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // A platform already set in the environment is kept; it must be in place before the
    // application object is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application exists before any benchmark runs, so that painting, text included, has a GUI
    // application behind it.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
