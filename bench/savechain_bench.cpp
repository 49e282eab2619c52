// The main window's save and load chains on a large tree, against the saved-scan writer on
// its own: the chain adds the file name, the progress window (offscreen) and the marks.
// Usage: bench_savechain_bench [FILES [FOLDER [RUNS]]]   (defaults: 1000000, the temp folder, 3)
#include "BenchTables.h"
#include "SavedScanTree.h"
#include "core/scanning/ProgressManager.h"
#include "core/savedscans/SavedScanFormat.h"
#include "gui/ExplorationLoad.h"
#include "gui/ExplorationSave.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Wall seconds on the steady clock from start until now, as a double.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Answers every question either chain asks by printing it to stderr and returning 1; nothing
// counts the messages, so only the outcomes decide failure.
int Answer(const QString& text, const QString&, int, int) {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
    return 1;
}

// The writer alone, as a window-free program runs it: everything marked, no window attached.
double SaveWithWriter(qm::TRootItem* root, const QString& path) {
    // The timing covers marking everything and clearing the marks as well as the write itself.
    const auto start = std::chrono::steady_clock::now();
    root->SetMarkedForSave(true);
    const bool saved = root->SaveToFile(path);
    root->ClearSaveMarks();
    const double seconds = SecondsSince(start);
    // Returns -1 on failure; a real duration is never negative, so main can test for a value below
    // 0.
    return saved ? seconds : -1;
}

double SaveWithChain(qm::TRootItem* root, const QString& path) {
    // The question and file-name hooks are replaced, so the chain shows no dialog and always saves
    // to path.
    qm::TExplorationSave save(root, nullptr);
    save.Ask = Answer;
    save.AskFileName = [&path](QWidget*) { return path; };
    const auto start = std::chrono::steady_clock::now();
    const qm::TSaveOutcome outcome = save.SaveAll();
    const double seconds = SecondsSince(start);
    // Only the SavedAll outcome counts as success.
    return outcome == qm::TSaveOutcome::SavedAll ? seconds : -1;
}

} // namespace

int main(int argc, char** argv) {
    // A platform the caller has already set is kept; offscreen is used only when none is set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long files = argc > 1 ? std::atol(argv[1]) : 1000000;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    qm::BenchItemTables tables;
    tables.owners.AddOwner("user", "host");
    // The progress manager lives on main's stack; the global pointer is set before any save or
    // load and reset before main returns.
    qm::TProgressManager progress;
    qm::ProgressManager = &progress;

    qm::TRootItem* root = qm::BuildSavedScanTree(files);
    const QString path = folder + "/savechain_bench.qmf";
    // Alternate the two so that a busy machine weighs on both alike; keep the best of each.
    double writer = std::numeric_limits<double>::max();
    double chain = writer;
    for (int run = 0; run < runs; ++run) {
        const double alone = SaveWithWriter(root, path);
        const double through = SaveWithChain(root, path);
        if (alone < 0 || through < 0) {
            std::fprintf(stderr, "save failed\n");
            return 1;
        }
        writer = std::min(writer, alone);
        chain = std::min(chain, through);
        std::printf("run %d: writer %.2f s, chain %.2f s\n", run + 1, alone, through);
    }
    std::printf("save %ld files: writer %.2f s, chain %.2f s, chain / writer %.3f\n", files, writer, chain,
                chain / writer);
    // The built tree is freed before the loads, so it does not stay in memory while they run.
    qm::FreeItem(root);

    double best = std::numeric_limits<double>::max();
    long records = 0;
    for (int run = 0; run < runs; ++run) {
        // Each run loads into a fresh root that is freed at the end of the run.
        auto* loadRoot = qm::TItem::Create<qm::TRootItem>(std::string_view("root"));
        qm::TExplorationLoad load(loadRoot, nullptr);
        load.Ask = Answer;
        const auto start = std::chrono::steady_clock::now();
        const std::vector<int> results = load.LoadExplorationFiles({path});
        const double seconds = SecondsSince(start);
        // One path in must give exactly one result, and that result must be kLoadOK.
        if (results != std::vector<int>{qm::kLoadOK}) {
            std::fprintf(stderr, "load failed\n");
            return 1;
        }
        const qm::TFolderItem* loaded = loadRoot->GetLoadedRoot();
        records = static_cast<long>(loaded->GetFileCount() + loaded->GetFolderCount());
        best = std::min(best, seconds);
        std::printf("run %d: load %.2f s\n", run + 1, seconds);
        qm::FreeItem(loadRoot);
    }
    std::printf("load through the chain: %ld records in %.2f s, %.2f M records/s\n", records, best,
                records / best / 1e6);
    // Cleared before the manager it points at goes out of scope.
    qm::ProgressManager = nullptr;
    QFile::remove(path);
    return 0;
}
