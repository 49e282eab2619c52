// Comparing a scan with itself when one folder holds N records of the same name: every record
// after the first on the second side needs a free name ("same~", "same~~", ...).
#include "BenchTables.h"
#include "CompareScans.h"
#include "engine/compare/CompareItem2.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace qm;

bool SaveEqualNames(long count, const QString& path) {
    auto* root = TItem::Create<TRootItem>(std::string_view("root"));
    TFileFolderItem* top = bench::AddCompleteFolder(root, "data");
    top->SetMarkedForSave(true);
    for (long i = 0; i < count; ++i)
        top->AddChild(NewFileItem(top, "same", i, false, 0));
    root->RecomputeTotals();
    const bool saved = root->SaveToFile(path);
    FreeItem(root);
    return saved;
}

void CompareEqualNames(benchmark::State& state) {
    BenchItemTables tables;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("same.qmf"));
    if (!SaveEqualNames(state.range(0), path)) {
        state.SkipWithError("saving the scan failed");
        return;
    }
    for (auto _ : state) {
        TCompareRootItem root(QStringLiteral("My Compare"));
        if (root.LoadFromFile(path, 0) != 0 || root.LoadFromFile(path, 1) != 0) {
            state.SkipWithError("the compare failed");
            return;
        }
        benchmark::DoNotOptimize(root.GetFileCount(1));
    }
}

BENCHMARK(CompareEqualNames)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
