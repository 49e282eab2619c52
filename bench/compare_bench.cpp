// Compare driver: saves two scans of N files (the second with 1% of the files removed, 1%
// changed and 1% added), then times loading one of them and comparing the two, and reports
// the memory the compare tree takes per node.
// Usage: bench_compare_bench [FILES [flat|deep [FOLDER]]]   (defaults: 1000000, deep, temp)
// "deep" spreads the files over 1,000 folders three levels down; "flat" puts them all in one.
#include "BenchTables.h"
#include "CompareScans.h"
#include "engine/compare/CompareItem2.h"

#include <QDir>
#include <QFile>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4096;
}

} // namespace

int main(int argc, char** argv) {
    const long files = argc > 1 ? std::atol(argv[1]) : 1000000;
    const bool flat = argc > 2 && std::strcmp(argv[2], "flat") == 0;
    const qm::bench::CompareLayout layout = flat ? qm::bench::CompareLayout::Flat : qm::bench::CompareLayout::Deep;
    const std::string folder = argc > 3 ? argv[3] : QDir::tempPath().toStdString();
    qm::BenchItemTables tables;

    const QString first =
        QString::fromStdString(folder + "/compare_bench_" + (flat ? "flat" : "deep") + "_1.qmf");
    const QString second =
        QString::fromStdString(folder + "/compare_bench_" + (flat ? "flat" : "deep") + "_2.qmf");
    // COMPARE_BENCH_REUSE=1 keeps the files of an earlier run (for profiling the compare).
    const bool reuse = std::getenv("COMPARE_BENCH_REUSE") && QFile::exists(first) && QFile::exists(second);
    if (!reuse && !qm::bench::SaveComparePair(files, layout, first, second)) {
        std::printf("saving the scans failed\n");
        return 1;
    }
    malloc_trim(0);

    // Warm the page cache and the type table the way a first load would.
    auto* warm = qm::TItem::Create<qm::TFileRootItem>(std::string_view("warm"), nullptr, first);
    warm->LoadFromFile(first);
    qm::FreeItem(warm);
    malloc_trim(0);

    auto start = std::chrono::steady_clock::now();
    auto* node = qm::TItem::Create<qm::TFileRootItem>(std::string_view("loaded"), nullptr, first);
    const int loaded = node->LoadFromFile(first);
    node->RecomputeTotals();
    const double load = SecondsSince(start);
    qm::FreeItem(node);
    malloc_trim(0);

    const long before = ResidentBytes();
    start = std::chrono::steady_clock::now();
    auto* root = new qm::TCompareRootItem(QStringLiteral("My Compare"));
    const int side0 = root->LoadFromFile(first, 0);
    const int side1 = side0 == 0 ? root->LoadFromFile(second, 1) : side0;
    const double compare = SecondsSince(start);
    const long grown = ResidentBytes() - before;
    const long nodes =
        static_cast<long>(root->GetFileCount(0) + root->GetFileCount(1) / 100 + root->GetFolderCount(0));

    std::printf("files %ld %s  load one %.2f s (%d)  compare two %.2f s (%d %d)  ratio %.2f  "
                "%.0f bytes per node\n",
                files, flat ? "flat" : "deep", load, loaded, compare, side0, side1, compare / load,
                static_cast<double>(grown) / static_cast<double>(nodes));
    delete root;
    if (!std::getenv("COMPARE_BENCH_REUSE")) {
        QFile::remove(first);
        QFile::remove(second);
    }
    return side1 == 0 ? 0 : 1;
}
