// Export of 1,000,000 item rows x 6 columns (Name, Size, Modified, Attributes, Complete Path,
// % of Parent) in each character-based format, how fast a cancel is answered, and the same
// export run from the export dialog (offscreen, in the real progress window) beside the engine.
#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/items/IconManager.h"
#include "core/items/OwnerList.h"
#include "core/items/TypeList.h"
#include "core/scanning/ProgressManager.h"
#include "engine/columns/Column.h"
#include "engine/columns/ColumnGroup.h"
#include "output/export/ExportData.h"
#include "output/ui/ExportDataForm.h"
#include "output/ui/ExportFormats.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

using namespace qm;

namespace {

constexpr int kRows = 1000000;

// Peak resident set so far, in MB.
double PeakRssMB() {
    // Linux reports the peak resident set as the VmHWM line, in kB.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    // 0 when the file or the line is missing.
    return 0;
}

// A parentless root whose cluster size is fixed at 4096 bytes.
class BenchRoot : public TFolderItem {
  public:
    BenchRoot() : TFolderItem(nullptr) {}
    int32_t GetClusterSize() const override { return 4096; }
};

// The tables items need, the catalogue and a tree of 1,000 folders of 1,000 files.
struct Fixture {
    TTypeList types;
    TOwnerList owners;
    TIconManager icons;
    TProgressManager progress;
    BenchRoot* root = nullptr;
    // The export rows in tree order, the same items the folders hold.
    std::vector<TColumnObject> rows;
    std::unique_ptr<TColumnGroup> columns;

    Fixture() {
        TypeList = &types;
        OwnerList = &owners;
        IconManager = &icons;
        ProgressManager = &progress;
        CreateColumnList({});
        root = TItem::Create<BenchRoot>("/data/");
        // Reserving all one million entries keeps push_back from reallocating while the tree is
        // built.
        rows.reserve(kRows);
        for (int f = 0; f < kRows / 1000; ++f) {
            auto* folder = TItem::Create<TFileFolderItem>("folder" + std::to_string(f), root);
            root->AddChild(folder);
            for (int i = 0; i < 1000; ++i) {
                // Sizes stay below 5,000,000 bytes: for example i = 700 gives 5,543,300 %
                // 5,000,000 = 543,300.
                TFileItem* file = NewFileItem(folder, "Report_" + std::to_string(f * 1000 + i) + ".txt",
                                              (i * 7919) % 5000000, false, 0);
                // Each file in a folder is one minute later than the one before.
                file->SetModified(45000.0 + i / 1440.0);
                folder->AddChild(file);
                rows.push_back(file);
            }
            folder->SetComplete(true);
        }
        // Totals are computed once, after every file is added, so % of Parent has parent sizes to
        // divide by.
        root->RecomputeTotals();
        root->SetComplete(true);
        // The six exported columns in export order.
        columns = std::make_unique<TColumnGroup>(nullptr, QStringLiteral("Bench"),
                                                 std::vector<int32_t>{kColName, kColSize, kColModified,
                                                                      kColAttributes, kColPath,
                                                                      kColPercentOfParent},
                                                 -1);
    }
};

// Built on first use and shared by every benchmark, so building the tree is never timed and
// happens once per process.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Indexed by the benchmark argument; DenseRange(0, 7) covers all eight codes.
const char* const kFormats[] = {"C", "T", "T8", "TU", "F", "F8", "D", "W"};

void Prepare(TExportData& job, Fixture& fixture, const QString& format, const QString& file) {
    job.Rows = &fixture.rows;
    job.Columns = fixture.columns.get();
    job.FormatCode = format;
    job.FileName = file;
    job.Title = QStringLiteral("Bench");
    job.Subtitle = QStringLiteral("/data/");
}

void BM_Export(benchmark::State& state) {
    Fixture& fixture = Shared();
    const QString format = QString::fromLatin1(kFormats[state.range(0)]);
    state.SetLabel(format.toStdString());
    QTemporaryDir dir;
    // The peak so far, so the counter below shows only how far this export raises it.
    const double before = PeakRssMB();
    for (auto _ : state) {
        TExportData job;
        Prepare(job, fixture, format, dir.filePath(QStringLiteral("bench.out")));
        job.Run();
        if (job.ResultCode != kExportDone) state.SkipWithError("export failed");
        // Size of the written file in MiB.
        state.counters["MB_file"] = QFile(job.FileName).size() / 1048576.0;
    }
    state.counters["rss_growth_MB"] = PeakRssMB() - before;
    state.SetItemsProcessed(state.iterations() * kRows);
}
// One iteration per format, timed on the wall clock.
BENCHMARK(BM_Export)->DenseRange(0, 7)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A window whose Cancel button is pressed from another thread after a second.
class TimedCancel : public TUnseenProgressWindow {
  public:
    // Relaxed ordering is enough for a flag that is only polled.
    bool IsCancelled() const override { return CancelPressed.load(std::memory_order_relaxed); }
    std::atomic<bool> CancelPressed{false};
};

void BM_CancelLatency(benchmark::State& state) {
    Fixture& fixture = Shared();
    const QString format = QString::fromLatin1(kFormats[state.range(0)]);
    state.SetLabel(format.toStdString());
    QTemporaryDir dir;
    double latencyMs = 0;
    for (auto _ : state) {
        TExportData job;
        Prepare(job, fixture, format, dir.filePath(QStringLiteral("cancel.out")));
        TimedCancel window;
        // Routes the progress manager's cancel checks to this window for this run only; it is
        // reset once the export returns.
        fixture.progress.SetForm(&window);
        std::chrono::steady_clock::time_point pressed;
        // Sleeps one second, records the press time, then sets the flag the export polls.
        std::thread button([&] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            pressed = std::chrono::steady_clock::now();
            window.CancelPressed = true;
        });
        job.Run();
        const auto returned = std::chrono::steady_clock::now();
        // Joining before the latency is read makes sure pressed has been written.
        button.join();
        fixture.progress.SetForm(nullptr);
        // The export must end on a cancel, not finish first; otherwise the latency means nothing.
        if (job.ResultMessage != QStringLiteral("Operation Cancelled.")) state.SkipWithError("not cancelled");
        // Time from the press to the export returning.
        latencyMs = std::chrono::duration<double, std::milli>(returned - pressed).count();
    }
    state.counters["cancel_ms"] = latencyMs;
}
BENCHMARK(BM_CancelLatency)->DenseRange(0, 7)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The dialog's Export button on the same rows: what the dialog adds is filling the job, the
// questions (answered at once here) and the progress window around the engine.
void BM_ExportDialog(benchmark::State& state) {
    Fixture& fixture = Shared();
    const int format = int(state.range(0));
    // The argument is an index into the dialog's format list, not into kFormats.
    state.SetLabel(ExportFormats::At(format).Code);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dialog.out"));
    for (auto _ : state) {
        // Each run starts with no file at the path the dialog is given.
        QFile::remove(file);
        TExportDataForm dialog;
        // Every question is answered with 0 at once, so no modal prompt blocks the run.
        dialog.Ask = [](const QString&, const QString&, int, int) { return 0; };
        dialog.AskFileName = [&](QWidget*, const TSaveFileQuestion&) { return file; };
        // Queued with a zero delay, so it runs once Execute reaches the event loop: it picks the
        // format and presses Export.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentIndex(format);
            dialog.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        });
        dialog.Execute(TExportDataForm::ModeMainList, fixture.rows, fixture.columns.get(),
                       QStringLiteral("Bench"), QStringLiteral("/data/"), false, nullptr);
        if (dialog.Job().ResultCode != kExportDone) state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
// Arguments 4, 6 and 9 pick three formats from the dialog's list.
BENCHMARK(BM_ExportDialog)->Arg(4)->Arg(6)->Arg(9)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

// The dialog case needs an application; the engine cases run as before inside it.
int main(int argc, char** argv) {
    // Set before the application is made, because the platform is chosen when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
