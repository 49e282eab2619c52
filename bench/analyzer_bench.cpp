// Analyzer groups, top 100 and the duplicate grouping pass over 1,000,000 files in memory.
#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/items/OwnerList.h"
#include "core/items/TypeList.h"
#include "engine/AnalyzerAttrGroup.h"
#include "engine/AnalyzerDateGroups.h"
#include "engine/AnalyzerListGroups.h"
#include "engine/AnalyzerSizeGroups.h"
#include "engine/DuplicatesList.h"
#include "engine/Top100List.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace qm {
namespace {

constexpr int kFiles = 1000000;

struct Tree {
    Tree() {
        TypeList = &types;
        OwnerList = &owners;
        root = TItem::Create<TFileFolderItem>(std::string_view("/bench"), nullptr);
        std::mt19937 random(1);
        const char* extensions[] = {".txt", ".jpg", ".c", ".h", ".pdf", ".zip", ".mp3", ".doc", "", ".log"};
        TFolderItem* folder = root;
        for (int i = 0; i < kFiles; ++i) {
            if (i % 100 == 0) {
                folder = TItem::Create<TFileFolderItem>("d" + std::to_string(i / 100), root);
                root->AddChild(folder);
            }
            const std::string name = "file" + std::to_string(random() % 50000) + extensions[random() % 10];
            TFileItem* file = NewFileItem(
                folder, name, static_cast<int64_t>(random() % (1u << 30)) >> (random() % 30), false, 0);
            file->SetModified(40000 + (random() % 4000) + (random() % 86400) / 86400.0);
            file->SetCreated(file->GetModified() - 3);
            file->SetAccessed(file->GetModified() + 1);
            file->SetAttributes(random() % 0x200);
            file->UpdateType();
            folder->AddChild(file);
            files.push_back(file);
        }
    }
    ~Tree() {
        FreeItem(root);
        TypeList = nullptr;
        OwnerList = nullptr;
    }
    TTypeList types;
    TOwnerList owners;
    TFileFolderItem* root;
    std::vector<TItem*> files;
};

Tree& TheTree() {
    static Tree tree;
    return tree;
}

void BM_AnalyzeSizeFamily(benchmark::State& state) {
    Tree& tree = TheTree();
    TAnalyzerSizeAllGroup fine;
    TAnalyzerSize0Group s0;
    TAnalyzerSize7Group s7;
    TAnalyzerSize8Group s8;
    for (auto _ : state) {
        fine.Reset();
        for (TItem* f : tree.files)
            fine.AddItem(f);
        for (TAnalyzerSizeBaseGroup* g :
             {static_cast<TAnalyzerSizeBaseGroup*>(&s0), static_cast<TAnalyzerSizeBaseGroup*>(&s7),
              static_cast<TAnalyzerSizeBaseGroup*>(&s8)})
            g->Fill(fine);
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
        for (TAnalyzerDateTimeGroup* g :
             {static_cast<TAnalyzerDateTimeGroup*>(&fine), static_cast<TAnalyzerDateTimeGroup*>(&weeks),
              static_cast<TAnalyzerDateTimeGroup*>(&hours)}) {
            g->Reset();
            g->SetReferenceDate(44000.5);
        }
        for (TItem* f : tree.files) {
            fine.AddItem(f);
            weeks.AddItem(f);
            hours.AddItem(f);
        }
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
        extensions.RemoveEmptyRows();
        benchmark::DoNotOptimize(extensions.Total()->GetCount(1));
    }
}
BENCHMARK(BM_AnalyzeNamedFamily)->Unit(benchmark::kMillisecond);

void BM_Top100(benchmark::State& state) {
    Tree& tree = TheTree();
    for (auto _ : state) {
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
        TDuplicatesList list(static_cast<int32_t>(state.range(0)), false);
        for (TItem* f : tree.files)
            list.Add(f);
        list.Find();
        benchmark::DoNotOptimize(list.Count());
    }
}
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
