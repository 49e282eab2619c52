// Refreshes a folder of N files while a file list (a virtual folder) holds every one of
// them. Refresh replaces each file item, so every item the list holds is freed: the time
// shows whether the list drops them in one pass (linear) or once per freed item
// (quadratic). The folder is made in the temp folder and removed afterwards.
// Usage: bench_refresh_bench [FILES...]   (defaults: 10000 80000)
#include "BenchTables.h"
#include "core/items/FileListFolderItem.h"
#include "core/items/FolderItem.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Wall time and the thread's own processor time: on a machine shared with other work the
// second is the steadier of the two.
struct Stopwatch {
    Stopwatch() : wall(std::chrono::steady_clock::now()), cpu(CpuSeconds()) {}
    static double CpuSeconds() {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    }
    double Wall() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(); }
    double Cpu() const { return CpuSeconds() - cpu; }
    std::chrono::steady_clock::time_point wall;
    double cpu;
};

struct Best {
    void Take(const Stopwatch& watch) {
        const double w = watch.Wall(), c = watch.Cpu();
        wall = std::min(wall, w);
        cpu = std::min(cpu, c);
    }
    double wall = 1e9, cpu = 1e9;
};

std::string MakeFolder(long files) {
    std::string path = (std::filesystem::temp_directory_path() / "qm-refresh-XXXXXX").string();
    if (!::mkdtemp(path.data())) return {};
    for (long i = 0; i < files; ++i) {
        const std::string name = path + "/file-" + std::to_string(i) + ".dat";
        const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) ::close(fd);
    }
    return path;
}

std::vector<qm::TItem*> Files(qm::TFolderItem* folder) {
    std::vector<qm::TItem*> files;
    for (qm::TItem* child : folder->GetChildren())
        if (child->IsFile()) files.push_back(child);
    return files;
}

// Best of five refreshes, each with a fresh file list over every file item, and of five
// without a list.
void Run(long count) {
    const std::string path = MakeFolder(count);
    if (path.empty()) return;
    auto* root = qm::TItem::Create<qm::BenchRoot>(std::string_view(path));
    root->Explore();
    Best with, without;
    size_t left = 0;
    for (int run = 0; run < 5; ++run) {
        auto* list = qm::TItem::Create<qm::TFileListFolderItem>(std::string_view("Results"), Files(root));
        const Stopwatch listed;
        root->Refresh();
        with.Take(listed);
        left += list->GetItems().size();
        qm::FreeItem(list);
        const Stopwatch alone;
        root->Refresh();
        without.Take(alone);
    }
    std::printf("files %ld  with list: %.3f s wall, %.3f s cpu  without: %.3f s wall, %.3f s cpu  "
                "left in list: %zu\n",
                static_cast<long>(root->GetFileCount()), with.wall, with.cpu, without.wall, without.cpu, left);
    qm::FreeItem(root);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

} // namespace

int main(int argc, char** argv) {
    qm::BenchItemTables tables;
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::strtol(argv[i], nullptr, 10));
    if (counts.empty()) counts = {10000, 80000};
    for (long count : counts)
        Run(count);
    return 0;
}
