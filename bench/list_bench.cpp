// The list window with 1,000,000 rows, offscreen: showing it once it has its rows, sorting by
// name, scrolling page by page (only visible rows are asked for texts), and 1,000 rows leaving
// when their items are freed. Rows: 1,000 folders of 1,000 files.
#include "MillionFiles.h"
#include "engine/columns/Column.h"
#include "engine/sorting/ItemCompare.h"
#include "gui/list/ItemListModel.h"
#include "gui/list/ListTreeView.h"
#include "gui/list/ListViewForm.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace qm;

// The rows in shuffled order, as a list is given them before its first sort.
struct Tree : bench::MillionFiles {
    Tree() { std::shuffle(rows.begin(), rows.end(), std::mt19937(2)); }
};

TItemCompare ByName(TListViewForm*, int key) {
    return key == 0 ? CompareItemsByName : key == 1 ? CompareItemsByNameDesc : nullptr;
}

std::unique_ptr<TListViewForm> NewList(const std::vector<TItem*>& rows, bool sorted) {
    auto list = std::make_unique<TListViewForm>();
    list->resize(800, 600);
    list->SetColumns(QStringLiteral("Bench"), {0, 1, 2, 3, 7}, 5);
    if (sorted) list->OnSort = ByName;
    list->AddItems(rows);
    return list;
}

// From being given the rows to the first painted page.
void Show(benchmark::State& state) {
    Tree tree;
    for (auto _ : state) {
        auto list = NewList(tree.rows, false);
        list->Open(tree.root, false, nullptr);
        list->Tree()->viewport()->grab();
        benchmark::DoNotOptimize(list.get());
    }
}

void SortByName(benchmark::State& state) {
    Tree tree;
    auto list = NewList(tree.rows, true);
    list->Open(tree.root, false, nullptr);
    int key = 1;
    for (auto _ : state) {
        list->Columns()->SortKey = key;
        list->Resort();
        key = 1 - key;
    }
}

// One hundred pages down the list, each painted: the model is asked for visible rows only.
void ScrollPages(benchmark::State& state) {
    Tree tree;
    auto list = NewList(tree.rows, false);
    list->Open(tree.root, false, nullptr);
    QScrollBar* bar = list->Tree()->verticalScrollBar();
    for (auto _ : state) {
        for (int page = 0; page < 100; ++page) {
            bar->setValue(bar->maximum() / 100 * page);
            list->Tree()->viewport()->grab();
        }
    }
}

// 1,000 scattered files leave their folders and are freed with one notice; their rows go,
// with a selection held.
void Drop1000Rows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<Tree>();
        auto list = NewList(tree->rows, false);
        list->Open(tree->root, false, nullptr);
        list->SelectFirst();
        std::vector<TItem*> gone(tree->rows.begin() + 1, tree->rows.begin() + 1001);
        state.ResumeTiming();
        {
            TRecomputeBatch batch;
            for (TItem* item : gone)
                item->GetParent()->RemoveChild(item);
            FreeItems(gone);
        }
        tree->root->RecomputeTotals();
        state.PauseTiming();
        if (list->RowCount() != 999000) state.SkipWithError("rows were not dropped");
        list.reset();
        tree.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(Show)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SortByName)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ScrollPages)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Drop1000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qm::CreateColumnList({});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    qm::FreeColumnList();
    return 0;
}
