// Driver of bench/main_window_bench.sh: explores a folder the way the main program does, in
// one of two modes, with the program's own process-wide objects, offscreen.
//   scanner FOLDER        the folder as a manual exploration, explored with no window at all;
//   window FOLDER [BIG]   the same exploration from the main window: the folder's node
//                         selected, the Explore command run (the scan in its scan window, the
//                         tree model and the list attached), the longest gaps between turns
//                         of the event loop measured; then the node of the subfolder BIG
//                         selected three times (the list filled, sorted and painted).
// Each mode prints "key value" lines: times, files and folders, memory growth per file.
#include "../tests/gui/EntryNode.h"
#include "OffscreenProgram.h"
#include "core/items/FolderItem.h"
#include "core/scanning/Scanner.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/TopItem.h"
#include "core/ui/ScanProgressForm.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"
#include "gui/list/ListTreeView.h"
#include "gui/list/ListViewForm.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainForm.h"
#include "gui/app/ProgramStartup.h"
#include "gui/app/ScanWindowRunners.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

using namespace qm;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// What the process holds: resident pages, and the bytes the heap has handed out.
struct Memory {
    long resident = 0;
    long heap = 0;

    static Memory Now() {
        Memory m;
        std::ifstream statm("/proc/self/statm");
        long pages = 0;
        statm >> pages >> m.resident;
        m.resident *= sysconf(_SC_PAGESIZE);
        const struct mallinfo2 info = mallinfo2();
        m.heap = static_cast<long>(info.uordblks + info.hblkhd);
        return m;
    }
};

// Processor time of the calling thread: a gap in it is work done without a turn of the
// event loop, whatever else the machine was running meanwhile.
double ThreadSeconds() {
    struct timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double ProcessorSeconds() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Times one piece of work: wall, processor time of the process, memory growth.
struct Measure {
    Clock::time_point start = Clock::now();
    double cpuStart = ProcessorSeconds();
    Memory before = Memory::Now();

    void Report(const char* what, const TFolderItem* folder) const {
        const double wall = Seconds(Clock::now() - start);
        const double cpu = ProcessorSeconds() - cpuStart;
        const Memory after = Memory::Now();
        const long long files = folder->GetFileCount();
        const long long folders = folder->GetFolderCount();
        std::printf("%s_files %lld\n%s_folders %lld\n", what, files, what, folders);
        std::printf("%s_seconds %.3f\n%s_cpu_seconds %.3f\n", what, wall, what, cpu);
        std::printf("%s_rss_bytes_per_file %.1f\n", what,
                    static_cast<double>(after.resident - before.resident) / static_cast<double>(files));
        std::printf("%s_heap_bytes_per_file %.1f\n", what,
                    static_cast<double>(after.heap - before.heap) / static_cast<double>(files));
        std::printf("%s_process_rss_mb %.1f\n", what, static_cast<double>(after.resident) / 1e6);
    }
};

// Records the gaps between turns of the event loop with a timer due every millisecond: each
// gap longer than that is a stretch in which nothing the user did could have been answered.
class GapMeter {
  public:
    GapMeter() {
        FTimer.setTimerType(Qt::PreciseTimer);
        FTimer.setInterval(1);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
    }
    void Start() {
        FLast = Clock::now();
        FLastCpu = ThreadSeconds();
        FTimer.start();
    }
    void Stop() {
        Tick();
        FTimer.stop();
    }

    bool Scanning = false;       // set while the scan itself runs in its window
    double LongestInScan = 0;    // while the scan ran
    double LongestCpuInScan = 0; // the same in processor time of the window's thread
    long LongestCpuAt = 0;       // which turn in the scan ended it
    double Longest = 0;          // over the whole command
    long Turns = 0;
    long TurnsInScan = 0;
    long GapsOver25InScan = 0;
    long GapsOver30InScan = 0;
    std::vector<double> GapsInScan;

  private:
    void Tick() {
        const Clock::time_point now = Clock::now();
        const double gap = Seconds(now - FLast) * 1000;
        const double cpu = ThreadSeconds();
        const double cpuGap = (cpu - FLastCpu) * 1000;
        FLast = now;
        FLastCpu = cpu;
        ++Turns;
        Longest = std::max(Longest, gap);
        if (!Scanning) return;
        ++TurnsInScan;
        LongestInScan = std::max(LongestInScan, gap);
        if (cpuGap > LongestCpuInScan) {
            LongestCpuInScan = cpuGap;
            LongestCpuAt = TurnsInScan;
        }
        GapsInScan.push_back(gap);
        if (gap > 25) ++GapsOver25InScan;
        if (gap > 30) ++GapsOver30InScan;
    }

    QTimer FTimer;
    Clock::time_point FLast;
    double FLastCpu = 0;
};

// The type table and the icons load on the first look-up: a few files of each kind the tree
// holds are explored first, so that neither mode's figures carry that one-time cost.
void WarmUp() {
    QTemporaryDir dir;
    for (const char* extension : {"txt", "jpg", "png", "pdf", "c", "h", "html", "mp3", "log", "dat", "eml"}) {
        QFile file(dir.path() + QStringLiteral("/warm.") + QLatin1String(extension));
        if (!file.open(QIODevice::WriteOnly)) return;
    }
    TRootItem* root = TItem::Create<TRootItem>(QStringLiteral("Warm-up"), nullptr);
    TManualItem::Add(root->GetOrCreateManualRoot(), dir.path())->Explore();
    FreeItem(root);
}

int RunScanner(TFolderItem* folder) {
    const Measure measure;
    folder->Explore();
    measure.Report("scanner", folder);
    return 0;
}

TFolderItem* ChildFolderNamed(TFolderItem* folder, const QString& name) {
    for (TItem* child : folder->GetChildren())
        if (child->IsFolder() && child->GetName() == name) return static_cast<TFolderItem*>(child);
    return nullptr;
}

// Selecting the node of a folder of many files: the list filled and sorted (RefreshView), then
// the window painted by the next turn of the event loop.
void ShowBigFolder(TMainForm& form, const QModelIndex& topNode, TFolderItem* big) {
    const QModelIndex bigNode = form.TreeModel()->IndexOf(big);
    for (int run = 0; run < 3; ++run) {
        form.SelectNode(topNode);
        QCoreApplication::processEvents();
        const Clock::time_point start = Clock::now();
        form.SelectNode(bigNode);
        const double filled = Seconds(Clock::now() - start);
        QCoreApplication::processEvents();
        const double painted = Seconds(Clock::now() - start);
        std::printf("big_folder_rows %d\nbig_folder_fill_seconds %.3f\nbig_folder_show_seconds %.3f\n",
                    form.ListWindow()->RowCount(), filled, painted);
    }
}

int RunWindow(const QString& path, const QString& bigName) {
    // The scan window closes by itself when the scan is done, as with its box ticked.
    TScanProgressForm::SetAutoCloseStore([] { return true; }, [](bool) {});
    TMainForm form;
    const TScanWindowRunners scanWindows(&form);
    bench::StartMainWindow(form);

    // The parts of the command: the scan window open, and the scan inside it.
    GapMeter gaps;
    Clock::duration windowTime{}, scanTime{};
    const ScanWindowRunner runner = RunInScanWindow;
    RunInScanWindow = [&](const QString& caption, const std::function<void()>& work) {
        const Clock::time_point opened = Clock::now();
        runner(caption, [&] {
            const Clock::time_point start = Clock::now();
            gaps.Scanning = true;
            work();
            gaps.Scanning = false;
            scanTime += Clock::now() - start;
        });
        windowTime += Clock::now() - opened;
    };

    // A manual exploration of the folder, its node selected as the user would leave it.
    const QPersistentModelIndex node = test::AddEntryNode(form, path);
    TExplorationTreeModel& model = *form.TreeModel();
    TFolderItem* item = model.FolderOf(node);
    form.TreeView()->setFocus();
    QCoreApplication::processEvents();

    gaps.Start();
    const Measure measure;
    form.Actions().Get(MainActionId::Refresh)->trigger();
    measure.Report("window", item);
    gaps.Stop();
    RunInScanWindow = runner;

    std::printf("window_scan_seconds %.3f\nwindow_open_seconds %.3f\n", Seconds(scanTime),
                Seconds(windowTime));
    std::printf(
        "gap_longest_in_scan_ms %.1f\ngap_longest_cpu_in_scan_ms %.1f (turn %ld)\ngap_longest_ms %.1f\n",
        gaps.LongestInScan, gaps.LongestCpuInScan, gaps.LongestCpuAt, gaps.Longest);
    std::printf("gap_turns_in_scan %ld\ngap_over_25ms_in_scan %ld\ngap_over_30ms_in_scan %ld\n",
                gaps.TurnsInScan, gaps.GapsOver25InScan, gaps.GapsOver30InScan);
    if (!gaps.GapsInScan.empty()) {
        std::sort(gaps.GapsInScan.begin(), gaps.GapsInScan.end());
        const auto at = [&](double share) {
            return gaps.GapsInScan[static_cast<size_t>(share * (gaps.GapsInScan.size() - 1))];
        };
        std::printf("gap_median_in_scan_ms %.1f\ngap_p99_in_scan_ms %.1f\n", at(0.5), at(0.99));
    }
    std::printf("tree_nodes %zu\n", model.NodeCount());

    if (!bigName.isEmpty()) {
        if (TFolderItem* big = ChildFolderNamed(item, bigName))
            ShowBigFolder(form, node, big);
        else
            std::fprintf(stderr, "no folder %s in the exploration\n", qPrintable(bigName));
    }
    form.Unsaved = false; // closing asks nothing
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::string_view(argv[1]) != "scanner" && std::string_view(argv[1]) != "window")) {
        std::fprintf(stderr, "usage: %s scanner|window FOLDER [BIG-SUBFOLDER]\n", argv[0]);
        return 2;
    }
    int qtArgc = 1;
    const bench::OffscreenProgram program(qtArgc, argv);
    WarmUp();
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (std::string_view(argv[1]) == "window")
        return RunWindow(path, argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());

    TRootItem* root = TItem::Create<TRootItem>(QStringLiteral("Bench"), nullptr);
    TManualItem* item = TManualItem::Add(root->GetOrCreateManualRoot(), path);
    const int result = RunScanner(item);
    FreeItem(root);
    return result;
}
