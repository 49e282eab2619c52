// Saving and loading a large exploration from the main window, against the saved-scan writer
// on its own: the window's path adds the save choice, the marks, the progress window
// (offscreen) and, when loading, the tree nodes of each loaded file and the refreshed view.
// Usage: bench_mainwindow_save_bench [FILES [FOLDER [RUNS]]]   (defaults: 1000000, the temp folder, 3)
#include "OffscreenProgram.h"
#include "SavedScanTree.h"
#include "core/items/FileItem.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/TopItem.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/dialogs/SaveForm.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Wall seconds on the steady clock from start until now, as a double.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A manual exploration holding the saved-scan benchmarks' tree.
void AddExploration(qm::TRootItem* root, long files) {
    // Hangs the saved-scan benchmarks' tree of the given number of files under one manual item at
    // /bench/ in the window's own root, so both save paths below write the same tree.
    qm::TManualRootItem* manualRoot = root->GetOrCreateManualRoot();
    qm::TManualItem* top = qm::TManualItem::Add(manualRoot, std::string_view("/bench/"));
    qm::FillSavedScanTree(top, files);
    // The manual root is marked complete and the totals are recomputed only after the whole tree
    // is filled.
    manualRoot->SetComplete(true);
    root->RecomputeTotals();
}

} // namespace

int main(int argc, char** argv) {
    const qm::bench::OffscreenProgram program(argc, argv);
    // A count that atol cannot read becomes 0 files.
    const long files = argc > 1 ? std::atol(argv[1]) : 1000000;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    // The run count has a floor of 1, so "0" or "-2" still run each loop once and the best times
    // get set.
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const QString path = folder + "/mainwindow_save_bench.qmf";

    qm::TMainForm form;
    int messages = 0;
    // Every message the window would show is printed and counted, then answered with 1; later
    // checks treat any counted message as a failed run.
    form.ExplorationAsks.Ask = [&messages](const QString& text, const QString&, int, int) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++messages;
        return 1;
    };
    // The save choice is answered as the whole exploration, not only the selection, with Save.
    form.ExplorationAsks.ChooseWhatToSave = [](QWidget*, bool, const QString&, bool& selectedOnly) {
        selectedOnly = false;
        return qm::TSaveForm::ResultSave;
    };
    // Both file dialogs return the one fixed path, so every load reads the file the window's save
    // last wrote.
    form.ExplorationAsks.SaveFileName = [&path](QWidget*) { return path; };
    form.ExplorationAsks.LoadFileNames = [&path](QWidget*) { return QStringList{path}; };
    qm::bench::StartMainWindow(form);
    form.AskSave = false;
    AddExploration(form.Root(), files);

    // Alternate the two so that a busy machine weighs on both alike; keep the best of each.
    double writer = std::numeric_limits<double>::max();
    double window = writer;
    // Each run times the writer first, then the window's Save command, and keeps the best of each.
    for (int run = 0; run < runs; ++run) {
        auto start = Clock::now();
        // The writer alone does its own marking and clears the marks again afterwards, so the
        // window's save does not start from marks the writer left.
        form.Root()->SetMarkedForSave(true);
        const bool saved = form.Root()->SaveToFile(path);
        form.Root()->ClearSaveMarks();
        const double alone = SecondsSince(start);
        start = Clock::now();
        const bool triggered = qm::bench::TriggerCommand(form, qm::MainActionId::Save);
        const double through = SecondsSince(start);
        // A failed writer save, a command that did not trigger, or any message ends the program
        // with 1.
        if (!saved || !triggered || messages > 0) {
            std::fprintf(stderr, "save failed\n");
            return 1;
        }
        writer = std::min(writer, alone);
        window = std::min(window, through);
        std::printf("run %d: writer %.2f s, window %.2f s\n", run + 1, alone, through);
    }
    // The ratio is window over writer: a writer at 2.00 s and a window at 2.30 s give 1.150.
    std::printf("save %ld files: writer %.2f s, window %.2f s, window / writer %.3f\n", files, writer, window,
                window / writer);

    double best = std::numeric_limits<double>::max();
    long records = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        if (!qm::bench::TriggerCommand(form, qm::MainActionId::Load) || messages > 0) {
            std::fprintf(stderr, "load failed\n");
            return 1;
        }
        const double seconds = SecondsSince(start);
        qm::TLoadedRootItem* loaded = form.Root()->GetLoadedRoot();
        // The last child of the loaded root is taken as the file just loaded; its file and folder
        // counts make the record count.
        const auto* file = static_cast<const qm::TFolderItem*>(loaded->GetChild(loaded->GetChildCount() - 1));
        records = static_cast<long>(file->GetFileCount() + file->GetFolderCount());
        best = std::min(best, seconds);
        std::printf("run %d: load %.2f s (%d loaded file shown)\n", run + 1, seconds,
                    form.TreeModel()->rowCount(form.SelectedNode()));
        // The loaded file's node is selected before Close is triggered, as a user would pick it
        // before closing it.
        form.SelectNode(form.TreeModel()->IndexOf(file));
        qm::bench::TriggerCommand(form, qm::MainActionId::Close);
    }
    // Rate in millions of records a second: 1,100,000 records in 0.55 s gives 2.00.
    std::printf("load through the window: %ld records in %.2f s, %.2f M records/s\n", records, best,
                records / best / 1e6);
    // The file is removed only here; the early failure returns leave it in place.
    QFile::remove(path);
    return 0;
}
