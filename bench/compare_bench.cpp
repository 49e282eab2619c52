// Compare driver: saves two scans of N files (the second with 1% of the files removed, 1%
// changed and 1% added), then times loading one of them and comparing the two, and reports
// the memory the compare tree takes per node.
// Usage: bench_compare_bench [FILES [flat|deep [FOLDER]]]   (defaults: 1000000, deep, temp)
// "deep" spreads the files over 1,000 folders three levels down; "flat" puts them all in one.
#include "BenchTables.h"
#include "core/items/FileItem.h"
#include "core/topitems/TopItem.h"
#include "engine/CompareItem2.h"

#include <QDir>
#include <QFile>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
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

qm::TFileFolderItem* AddFolder(qm::TFolderItem* parent, const std::string& name) {
    auto* folder = qm::TItem::Create<qm::TFileFolderItem>(name, parent);
    parent->AddChild(folder);
    folder->SetComplete(true);
    return folder;
}

// The files of one leaf folder; `second` removes, changes and adds one in a hundred.
void AddFiles(qm::TFolderItem* folder, long first, long count, bool second) {
    const char* extensions[] = {".txt", ".jpg", ".cpp", ".h", ".pdf", ".mp3", ".o", ""};
    for (long i = first; i < first + count; ++i) {
        std::mt19937_64 random(static_cast<uint64_t>(i));
        const uint64_t r = random();
        if (second && i % 100 == 0) continue;
        const std::string name = "file" + std::to_string(i) + extensions[r % 8];
        const int64_t size = static_cast<int64_t>(r >> 40) + (second && i % 100 == 1 ? 1 : 0);
        qm::TFileItem* file = qm::NewFileItem(folder, name, size, false, 0);
        const double day = 44000 + static_cast<double>(r % 2000000) / 1000.0;
        file->SetModified(day);
        file->SetAccessed(day + 1.5);
        file->SetCreated(day - 3.25);
        file->SetAttributes(qm::kAttrArchive);
        folder->AddChild(file);
        if (second && i % 100 == 2)
            folder->AddChild(qm::NewFileItem(folder, "new" + std::to_string(i), 5, false, 0));
    }
}

bool SaveScan(long files, bool flat, bool second, const QString& path) {
    auto* root = qm::TItem::Create<qm::TRootItem>(std::string_view("root"));
    qm::TFileFolderItem* top = AddFolder(root, "data");
    top->SetMarkedForSave(true);
    if (flat) {
        AddFiles(top, 0, files, second);
    } else {
        long made = 0;
        for (int a = 0; a < 10; ++a) {
            auto* fa = AddFolder(top, "dir" + std::to_string(a));
            for (int b = 0; b < 10; ++b) {
                auto* fb = AddFolder(fa, "sub" + std::to_string(b));
                for (int c = 0; c < 10; ++c) {
                    auto* fc = AddFolder(fb, "leaf" + std::to_string(c));
                    const long here = files * (a * 100 + b * 10 + c + 1) / 1000 - made;
                    AddFiles(fc, made, here, second);
                    made += here;
                }
            }
        }
    }
    root->RecomputeTotals();
    const bool saved = root->SaveToFile(path);
    qm::FreeItem(root);
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    const long files = argc > 1 ? std::atol(argv[1]) : 1000000;
    const bool flat = argc > 2 && std::strcmp(argv[2], "flat") == 0;
    const std::string folder = argc > 3 ? argv[3] : QDir::tempPath().toStdString();
    qm::BenchItemTables tables;

    const QString first =
        QString::fromStdString(folder + "/compare_bench_" + (flat ? "flat" : "deep") + "_1.qmf");
    const QString second =
        QString::fromStdString(folder + "/compare_bench_" + (flat ? "flat" : "deep") + "_2.qmf");
    // COMPARE_BENCH_REUSE=1 keeps the files of an earlier run (for profiling the compare).
    const bool reuse = std::getenv("COMPARE_BENCH_REUSE") && QFile::exists(first) && QFile::exists(second);
    if (!reuse && (!SaveScan(files, flat, false, first) || !SaveScan(files, flat, true, second))) {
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
