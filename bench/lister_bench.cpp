// The file lister over 1,000,000 files, offscreen: building and sorting the all-files list,
// what its rows cost beyond the items, the top 100, duplicates by name and size, and a re-sort
// of the built list. Tree: 1,000 folders of 1,000 files (bench/MillionFiles.h).
#include "MillionFiles.h"
#include "engine/columns/Column.h"
#include "engine/columns/ColumnGroup.h"
#include "gui/list/ListViewForm.h"
#include "gui/lister/FileListerForm.h"
#include "gui/lister/QuietProgress.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

namespace {

using namespace qm;

std::unique_ptr<TFileListerForm> BuiltLister(bench::MillionFiles& tree, int32_t mode) {
    auto lister = std::make_unique<TFileListerForm>();
    lister->Dialogs.Progress = RunWithoutProgressWindow;
    lister->Dialogs.Ask = [](const QString&, const QString&, int, int) { return 0; };
    lister->Setup(tree.root, tree.root, mode, nullptr, {}, false, nullptr, false);
    lister->RebuildList();
    return lister;
}

void Build(benchmark::State& state, int32_t mode, int64_t expectedRows) {
    bench::MillionFiles tree;
    for (auto _ : state) {
        auto lister = BuiltLister(tree, mode);
        if (lister->List()->RowCount() != expectedRows && expectedRows >= 0)
            state.SkipWithError("wrong rows");
        state.PauseTiming();
        lister.reset();
        state.ResumeTiming();
    }
}

void AllFiles(benchmark::State& state) {
    Build(state, 0, 1'000'000);
}

void Top100(benchmark::State& state) {
    Build(state, 100, 100);
}

void DuplicatesByNameAndSize(benchmark::State& state) {
    Build(state, 603, -1);
}

// Heap the lister holds once built, per row (the items themselves are the tree's).
void BytesPerRow(benchmark::State& state) {
    bench::MillionFiles tree;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        auto lister = BuiltLister(tree, 0);
        malloc_trim(0);
        const size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_row"] =
            static_cast<double>(after - before) / static_cast<double>(lister->List()->RowCount());
    }
}

void Resort(benchmark::State& state) {
    bench::MillionFiles tree;
    auto lister = BuiltLister(tree, 0);
    int key = 0;
    for (auto _ : state) {
        lister->List()->Columns()->SortKey = key;
        lister->List()->Resort();
        key = key == 0 ? 6 : 0; // name, then modified date
    }
}

BENCHMARK(AllFiles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BytesPerRow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Top100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DuplicatesByNameAndSize)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Resort)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QUARRYMAPPER_CONFIG_DIR", "/tmp/qm-lister-bench-config");
    QApplication app(argc, argv);
    qm::CreateColumnList({});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qm::FreeColumnList();
    return 0;
}
