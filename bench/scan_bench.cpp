// Scan driver for bench/scan_tree.sh: explores one folder single-threaded and reports the
// counts, the time, the memory the tree took and the time of one full totals pass.
#include "BenchTables.h"
#include "core/items/FolderItem.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Field two of /proc/self/statm is the resident page count, so pages times the page size gives
// bytes. If the file cannot be read, both fields stay 0 and the result is 0.
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    qm::BenchItemTables tables;

    std::string path = argv[1];
    // The resident-size difference around Explore is reported as the memory the tree took. It also
    // counts anything else the process allocated meanwhile.
    const long before = ResidentBytes();
    auto start = std::chrono::steady_clock::now();
    auto* root = qm::TItem::Create<qm::BenchRoot>(std::string_view(path));
    root->Explore();
    const double scan = SecondsSince(start);
    const long after = ResidentBytes();

    // The totals pass is timed on its own, after the scan, so scan_seconds covers exploring only.
    start = std::chrono::steady_clock::now();
    root->RecomputeTotals();
    const double totals = SecondsSince(start);

    const long long files = root->GetFileCount();
    std::printf("files %lld folders %lld bytes %lld\n", files, static_cast<long long>(root->GetFolderCount()),
                static_cast<long long>(root->GetSize()));
    std::printf("scan_seconds %.3f files_per_second %.0f\n", scan, files / scan);
    std::printf("rss_growth_bytes %ld bytes_per_item %.1f\n", after - before,
                static_cast<double>(after - before) / static_cast<double>(files + root->GetFolderCount()));
    std::printf("totals_ms %.1f\n", totals * 1000);
    qm::FreeItem(root);
    return 0;
}
