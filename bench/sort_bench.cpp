// Sorting 1,000,000 file rows by size, name, modified date and complete path, with the keyed
// sort the lists use. Rows: 1,000 folders of 1,000 files, names of mixed case; the
// "Accented" cases give one name in ten a non-ASCII letter.
#include "MillionFiles.h"
#include "engine/sorting/ItemSort.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

using namespace qm;
using Tree = bench::MillionFiles;

Tree& TheTree(bool accented) {
    static Tree plain(false);
    if (!accented) return plain;
    static Tree withAccents(true);
    return withAccents;
}

void Sort(benchmark::State& state, TItemCompare compare, bool accented = false) {
    Tree& tree = TheTree(accented);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<TItem*> rows = tree.rows;
        std::shuffle(rows.begin(), rows.end(), std::mt19937(2));
        state.ResumeTiming();
        SortItems(rows, compare);
        benchmark::DoNotOptimize(rows.data());
    }
}

BENCHMARK_CAPTURE(Sort, BySize, CompareItemsBySize)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Sort, ByName, CompareItemsByName)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Sort, ByModified, CompareItemsByModified)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Sort, ByPath, CompareItemsByPath)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Sort, ByNameAccented, CompareItemsByName, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(Sort, ByPathAccented, CompareItemsByPath, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
