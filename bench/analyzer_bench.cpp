// Analyzer groups, top 100 and the duplicate grouping pass over 1,000,000 files in memory.
#include "AnalyzerBenchTree.h"
#include "engine/analyzer/AnalyzerAttrGroup.h"
#include "engine/analyzer/AnalyzerDateGroups.h"
#include "engine/analyzer/AnalyzerListGroups.h"
#include "engine/analyzer/AnalyzerSizeGroups.h"
#include "engine/duplicates/DuplicatesList.h"
#include "engine/search/Top100List.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace qm {
namespace {

using Tree = bench::AnalyzerTree;

// Built on the first call and kept for the process, so each benchmark after the first reuses the
// million files and building them stays outside every timed loop.
Tree& TheTree() {
    static Tree tree;
    return tree;
}

// The fine size group takes every file; the three coarser groups are then filled from it rather
// than from the files.
void BM_AnalyzeSizeFamily(benchmark::State& state) {
    Tree& tree = TheTree();
    TAnalyzerSizeAllGroup fine;
    TAnalyzerSize0Group s0;
    TAnalyzerSize7Group s7;
    TAnalyzerSize8Group s8;
    for (auto _ : state) {
        // Reset each pass so counts do not add up across iterations.
        fine.Reset();
        for (TItem* f : tree.files)
            fine.AddItem(f);
        for (TAnalyzerSizeBaseGroup* g :
             {static_cast<TAnalyzerSizeBaseGroup*>(&s0), static_cast<TAnalyzerSizeBaseGroup*>(&s7),
              static_cast<TAnalyzerSizeBaseGroup*>(&s8)})
            g->Fill(fine);
        // Reading a count keeps the work from being optimised away.
        benchmark::DoNotOptimize(s8.Total()->GetCount(1));
    }
}
BENCHMARK(BM_AnalyzeSizeFamily)->Unit(benchmark::kMillisecond);

void BM_AnalyzeDateFamily(benchmark::State& state) {
    Tree& tree = TheTree();
    TAnalyzerDateAllGroup fine;
    TAnalyzerDate1Group weeks;
    TAnalyzerTimeGroup hours;
    TAnalyzerDate20Group days;
    TAnalyzerDate22Group months;
    TAnalyzerDate23Group halves;
    TAnalyzerDate24Group years;
    TAnalyzerDate25Group progressive;
    for (auto _ : state) {
        // Only the three groups fed directly from the files need a reset and a reference date.
        for (TAnalyzerDateTimeGroup* g :
             {static_cast<TAnalyzerDateTimeGroup*>(&fine), static_cast<TAnalyzerDateTimeGroup*>(&weeks),
              static_cast<TAnalyzerDateTimeGroup*>(&hours)}) {
            g->Reset();
            // The same reference date each pass keeps every pass the same work.
            g->SetReferenceDate(44000.5);
        }
        for (TItem* f : tree.files) {
            fine.AddItem(f);
            weeks.AddItem(f);
            hours.AddItem(f);
        }
        // The five calendar groups are derived from the fine date group after the walk.
        for (TAnalyzerFilledDateGroup* g :
             {static_cast<TAnalyzerFilledDateGroup*>(&days), static_cast<TAnalyzerFilledDateGroup*>(&months),
              static_cast<TAnalyzerFilledDateGroup*>(&halves), static_cast<TAnalyzerFilledDateGroup*>(&years),
              static_cast<TAnalyzerFilledDateGroup*>(&progressive)})
            g->Fill(fine);
        benchmark::DoNotOptimize(progressive.Total()->GetCount(2));
    }
}
BENCHMARK(BM_AnalyzeDateFamily)->Unit(benchmark::kMillisecond);

void BM_AnalyzeNamedFamily(benchmark::State& state) {
    Tree& tree = TheTree();
    TAnalyzerAttrGroup attributes;
    TAnalyzerExtGroup extensions;
    TAnalyzerTypeGroup types;
    TAnalyzerOwner2Group owners;
    for (auto _ : state) {
        attributes.Reset();
        extensions.Reset();
        types.Reset();
        owners.Reset();
        for (TItem* f : tree.files) {
            attributes.AddItem(f);
            extensions.AddItem(f);
            types.AddItem(f);
            owners.AddItem(f);
        }
        // Drops extensions with no files before the total is read.
        extensions.RemoveEmptyRows();
        benchmark::DoNotOptimize(extensions.Total()->GetCount(1));
    }
}
BENCHMARK(BM_AnalyzeNamedFamily)->Unit(benchmark::kMillisecond);

void BM_Top100(benchmark::State& state) {
    Tree& tree = TheTree();
    for (auto _ : state) {
        // A fresh list each pass, so every pass inserts all one million files into an empty top
        // 100.
        TTop100List top(false);
        for (TItem* f : tree.files)
            top.Insert(f, false);
        benchmark::DoNotOptimize(top.Item(0));
    }
}
BENCHMARK(BM_Top100)->Unit(benchmark::kMillisecond);

void BM_DuplicatesGrouping(benchmark::State& state) {
    Tree& tree = TheTree();
    for (auto _ : state) {
        // The benchmark argument, 1, 2, 3 or 7, is passed as the list's first constructor value.
        TDuplicatesList list(static_cast<int32_t>(state.range(0)), false);
        for (TItem* f : tree.files)
            list.Add(f);
        // Grouping runs once, after every file is added.
        list.Find();
        benchmark::DoNotOptimize(list.Count());
    }
}
// Two iterations per argument, since each pass handles one million files.
BENCHMARK(BM_DuplicatesGrouping)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
} // namespace qm

BENCHMARK_MAIN();
