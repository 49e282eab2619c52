// Sorting 1,000,000 file rows by size, name, modified date and complete path, with the keyed
// sort the lists use. Rows: 1,000 folders of 1,000 files, names of mixed case; the
// "Accented" cases give one name in ten a non-ASCII letter.
#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "engine/ItemSort.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

using namespace qm;

class BenchRoot : public TFolderItem {
  public:
    BenchRoot() : TFolderItem(nullptr) {}
};

struct Tree {
    explicit Tree(bool accented) {
        root = TItem::Create<BenchRoot>(std::string_view("/bench/"));
        std::mt19937 random(1);
        for (int f = 0; f < 1000; ++f) {
            auto* folder =
                TItem::Create<TFileFolderItem>(std::string_view("Folder" + std::to_string(f)), root);
            root->AddChild(folder);
            for (int i = 0; i < 1000; ++i) {
                std::string name =
                    (random() % 2 ? "Report_" : "data-") + std::to_string(random() % 100000) + ".txt";
                if (accented && random() % 10 == 0) name.insert(1, "\xC3\xA9"); // é
                TFileItem* file =
                    NewFileItem(folder, name, static_cast<int64_t>(random() % 10000000), false, 0);
                file->SetModified(40000 + random() % 5000);
                folder->AddChild(file);
                rows.push_back(file);
            }
        }
    }
    ~Tree() { FreeItem(root); }
    BenchRoot* root;
    std::vector<TItem*> rows;
};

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
