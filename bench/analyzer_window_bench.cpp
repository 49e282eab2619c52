// The analyzer window on 1,000,000 files, offscreen: the engine's own analysis against the
// whole analysis from the window (the progress window, the walk and every page filled), a tab
// switch with its paint, a report switch with its paint, and the memory one analysis takes
// beyond the items (bytes per file).
#include "AnalyzerBenchTree.h"
#include "core/items/IconManager.h"
#include "core/scanning/ProgressManager.h"
#include "engine/columns/Column.h"
#include "gui/tools/analyzer/AnalyzerChartListForm.h"
#include "gui/tools/analyzer/AnalyzerForm.h"
#include "gui/tools/analyzer/AnalyzerReports.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

namespace qm {
namespace {

constexpr int kSizeTab = 1;

bench::AnalyzerTree& TheTree() {
    static bench::AnalyzerTree tree;
    return tree;
}

// A modeless analyzer on the tree, shown at the design size, its first analysis done.
std::unique_ptr<TAnalyzerForm> OpenAnalyzer() {
    bench::AnalyzerTree& tree = TheTree();
    auto form = std::make_unique<TAnalyzerForm>();
    form->Execute(tree.root, tree.root, true, nullptr, false);
    // The benchmark owns the window.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    return form;
}

void EngineAnalysis(benchmark::State& state) {
    bench::AnalyzerTree& tree = TheTree();
    TAnalyzerReports reports;
    for (auto _ : state)
        benchmark::DoNotOptimize(reports.Analyze(tree.root, 44000.5, {}));
}

void WindowAnalysis(benchmark::State& state) {
    auto form = OpenAnalyzer();
    for (auto _ : state)
        benchmark::DoNotOptimize(form->RunAnalysis());
}

void TabSwitchAndPaint(benchmark::State& state) {
    auto form = OpenAnalyzer();
    int tab = 0;
    for (auto _ : state) {
        tab = (tab + 1) % TAnalyzerForm::TabCount;
        form->Tabs()->setCurrentIndex(tab);
        benchmark::DoNotOptimize(form->Page(tab)->grab());
    }
}

void ReportSwitchAndPaint(benchmark::State& state) {
    auto form = OpenAnalyzer();
    form->Tabs()->setCurrentIndex(kSizeTab);
    TAnalyzerChartListForm* page = form->Page(kSizeTab);
    const int reports = static_cast<int>(page->Groups().size());
    int report = 0;
    for (auto _ : state) {
        report = (report + 1) % reports;
        page->ChooseReport(report);
        benchmark::DoNotOptimize(page->grab());
    }
}

// The heap the first analysis adds to a window that has its groups and pages already.
void MemoryPerFile(benchmark::State& state) {
    bench::AnalyzerTree& tree = TheTree();
    for (auto _ : state) {
        auto form = std::make_unique<TAnalyzerForm>();
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        form->Execute(tree.root, tree.root, true, nullptr, false);
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        const size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_file"] =
            static_cast<double>(after > before ? after - before : 0) / bench::kAnalyzerFiles;
    }
}

BENCHMARK(EngineAnalysis)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WindowAnalysis)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TabSwitchAndPaint)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ReportSwitchAndPaint)->Unit(benchmark::kMillisecond)->Iterations(18);
BENCHMARK(MemoryPerFile)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace qm

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The analyzer keeps its choices in the settings: a folder of the run's own.
    QTemporaryDir config;
    qputenv("QUARRYMAPPER_CONFIG_DIR", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    qm::CreateColumnList({});
    qm::TIconManager icons;
    qm::IconManager = &icons;
    icons.LoadDefaultIcons();
    qm::TProgressManager progress;
    qm::ProgressManager = &progress;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qm::ProgressManager = nullptr;
    qm::IconManager = nullptr;
    qm::FreeColumnList();
    return 0;
}
