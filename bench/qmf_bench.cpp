// Saved-scan driver: builds a tree of N files in memory (no disk scan), saves it as a qmf
// file, loads it back and reports the times, the load rate and the file size.
// Usage: bench_qmf_bench [FILES [FOLDER]]   (defaults: 1000000, the temp folder)
#include "BenchTables.h"
#include "SavedScanTree.h"
#include "core/items/FileItem.h"
#include "core/items/ItemFreeNotifier.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/topitems/TopItem.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const long files = argc > 1 ? std::atol(argv[1]) : 1000000;
    const std::string folder = argc > 2 ? argv[2] : QDir::tempPath().toStdString();
    qm::BenchItemTables tables;
    tables.owners.AddOwner("user", "host");

    // QMF_BENCH_LOAD=FILE only loads that file (for profiling the reader alone).
    if (const char* only = std::getenv("QMF_BENCH_LOAD")) {
        auto* node = qm::TItem::Create<qm::TFileRootItem>(std::string_view("loaded"), nullptr, QString(only));
        const auto start = std::chrono::steady_clock::now();
        const int result = node->LoadFromFile(QString(only));
        node->RecomputeTotals();
        std::printf("load %d %.2f s, %lld files\n", result, SecondsSince(start),
                    static_cast<long long>(node->GetFileCount()));
        qm::FreeItem(node);
        return result == 0 ? 0 : 1;
    }
    auto start = std::chrono::steady_clock::now();
    qm::TRootItem* root = qm::BuildSavedScanTree(files);
    const double build = SecondsSince(start);
    const QString path = QString::fromStdString(folder + "/qmf_bench.qmf");

    start = std::chrono::steady_clock::now();
    const bool saved = root->SaveToFile(path);
    const double save = SecondsSince(start);
    struct stat info {};
    ::stat(path.toLocal8Bit().constData(), &info);

    auto* node = qm::TItem::Create<qm::TFileRootItem>(std::string_view("loaded"), nullptr, path);
    start = std::chrono::steady_clock::now();
    const int result = node->LoadFromFile(path);
    node->RecomputeTotals();
    const double load = SecondsSince(start);
    const long records = static_cast<long>(node->GetFileCount() + node->GetFolderCount());

    std::printf("files %ld  build %.2f s  save %s %.2f s  file %.1f MB  load %d %.2f s  %.2f M records/s\n",
                files, build, saved ? "ok" : "FAILED", save, info.st_size / 1e6, result, load,
                records / load / 1e6);
    qm::FreeItem(node);
    qm::FreeItem(root);
    if (!std::getenv("QMF_BENCH_KEEP")) QFile::remove(path);
    return saved && result == 0 ? 0 : 1;
}
