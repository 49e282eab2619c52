// The exploration tree offscreen over a folder of 100,000 subfolders: showing the folder's
// rows once the view opens it (first painted page), opening it when its level has still to
// be listed (the listing itself faked, so only the model and view are timed), and the
// memory the model keeps: per row of an opened folder and per folder whose rows it has.
#include "core/items/FolderItem.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qm;

constexpr int kSubfolders = 100'000;

class BenchRoot : public TFolderItem {
  public:
    BenchRoot() : TFolderItem(nullptr) {}
};

struct RootDeleter {
    void operator()(TItem* item) const { FreeItem(item); }
};
using RootPtr = std::unique_ptr<BenchRoot, RootDeleter>;

// A listed root of subfolders that are not listed yet (each shows an expand button).
RootPtr WideRoot(int subfolders, bool listed) {
    RootPtr root(TItem::Create<BenchRoot>(std::string_view("/bench/")));
    root->SetListed(listed);
    for (int i = 0; i < subfolders; ++i) {
        auto* folder = TItem::Create<TFileFolderItem>(std::string_view("folder" + std::to_string(i)), root.get());
        folder->SetAttributes(kAttrDirectory);
        root->AddChild(folder);
    }
    return root;
}

// Opens the model's top row in a view and paints the first page; answers the rows shown.
int OpenAndPaint(TExplorationTreeModel& model) {
    TExplorationTreeView view;
    view.resize(300, 600);
    view.setModel(&model);
    view.expand(model.RootNode());
    view.viewport()->grab();
    return model.rowCount(model.RootNode());
}

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// From opening the folder to its first painted page; its rows are known (listed).
void ShowListedFolder(benchmark::State& state) {
    RootPtr root = WideRoot(kSubfolders, true);
    for (auto _ : state) {
        TExplorationTreeModel model;
        model.SetListingHook([](TFolderItem* folder) { folder->SetSubLevelListed(true); });
        root->SetSubLevelListed(false);
        model.SetRoot(root.get());
        state.counters["rows"] = OpenAndPaint(model);
    }
}

// The same when the folder's level appears only with the opening: every row comes in through
// the rebuild after the listing.
void ExpandUnlistedFolder(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        RootPtr root = WideRoot(0, false);
        // Made beforehand with the root as parent; the fake listing only hands them over, so
        // only the model and the view are timed.
        std::vector<TItem*> listing;
        listing.reserve(kSubfolders);
        for (int i = 0; i < kSubfolders; ++i)
            listing.push_back(TItem::Create<TFileFolderItem>(std::string_view("folder" + std::to_string(i)), root.get()));
        state.ResumeTiming();
        TExplorationTreeModel model;
        model.SetListingHook([&](TFolderItem* folder) {
            for (TItem* child : listing)
                folder->AddChild(child);
            folder->SetListed(true);
            folder->SetSubLevelListed(true);
        });
        model.SetRoot(root.get());
        state.counters["rows"] = OpenAndPaint(model);
        state.PauseTiming();
        model.SetRoot(nullptr);
        root.reset();
        state.ResumeTiming();
    }
}

// Heap the model adds: per row of an opened folder, and per folder whose rows were asked
// (10,000 folders of one subfolder each).
void ModelMemory(benchmark::State& state) {
    RootPtr wide = WideRoot(kSubfolders, true);
    RootPtr many = WideRoot(10'000, true);
    for (TItem* child : many->GetChildren()) {
        auto* folder = static_cast<TFolderItem*>(child);
        folder->SetListed(true);
        folder->AddChild(TItem::Create<TFileFolderItem>(std::string_view("inner"), folder));
    }
    for (auto _ : state) {
        TExplorationTreeModel model;
        model.SetRoot(wide.get());
        const size_t before = HeapInUse();
        model.rowCount(model.RootNode());
        const size_t rows = HeapInUse() - before;
        model.SetRoot(many.get());
        const size_t beforeNodes = HeapInUse();
        for (int row = 0; row < 10'000; ++row)
            model.rowCount(model.index(row, 0, model.RootNode()));
        const size_t nodes = HeapInUse() - beforeNodes;
        state.counters["bytes_per_row"] = double(rows) / kSubfolders;
        state.counters["bytes_per_folder_node"] = double(nodes) / 10'000;
    }
}

BENCHMARK(ShowListedFolder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ExpandUnlistedFolder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ModelMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
