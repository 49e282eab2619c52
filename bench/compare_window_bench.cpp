// The main window's "Compare .qmf files" command offscreen, with the program's own start-up,
// from the moment the selection dialog has given its two files: both loads in the progress
// window, the compare tree, and the compare window shown with its tree and list filled and
// painted. Against it, one of the two scans loaded alone through the main window's Load
// Exploration command (and by the loader alone). A second pair holds a folder "big" with
// WIDE folders of one file each: the window selects it (list filled, sorted, painted),
// expands its tree node (painted) and sorts the list by name, then by status.
// Each figure is the best of RUNS; the machine's load average is printed before and after.
// Usage: bench_compare_window_bench [FILES [WIDE [FOLDER [RUNS]]]]
//        (defaults: 1000000, 100000, the temp folder, 3; COMPARE_BENCH_REUSE=1 keeps the files)
#include "CompareScans.h"
#include "OffscreenProgram.h"
#include "core/ui/ShellUtilUi.h"
#include "engine/compare/CompareItem2.h"
#include "gui/list/ListTreeView.h"
#include "gui/tools/compare/CompareForm.h"
#include "gui/tools/compare/CompareListModel.h"
#include "gui/tools/compare/CompareListViewForm.h"
#include "gui/tools/compare/CompareTreeModel.h"
#include "gui/tree/ExplorationTreeModel.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

using namespace qm;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The best (least) of each figure over the runs.
struct Best {
    double Seconds = std::numeric_limits<double>::max();
    void Add(double seconds) { Seconds = std::min(Seconds, seconds); }
};

// Counts paints of the compare window's two views and of the progress window's bar.
class PaintCounter : public QObject {
  public:
    QWidget* ListViewport = nullptr;
    QWidget* TreeViewport = nullptr;
    int ListPaints = 0;
    int TreePaints = 0;
    long GaugePaints = 0;
    std::function<void()> OnBothPainted;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        if (watched == ListViewport) ++ListPaints;
        if (watched == TreeViewport) ++TreePaints;
        if (watched->objectName() == QLatin1String("Gauge1")) ++GaugePaints;
        if (OnBothPainted && ListPaints > 0 && TreePaints > 0) {
            // After this paint has finished: the steps run from the event loop, not inside it.
            QTimer::singleShot(0, std::exchange(OnBothPainted, nullptr));
        }
        return false;
    }
};

// Runs the compare command on the two files; `shown` runs once the window has painted its
// tree and its list, and whatever it does, the window is closed after it. Returns the seconds
// from the command until the window was painted, and the close's seconds in `closing`.
double RunCompare(TMainForm& form, PaintCounter& paints, const QString& file1, const QString& file2,
                  const std::function<void(TCompareForm&)>& shown, double& closing) {
    TCompareCommand& command = form.ToolWindows.CompareFiles;
    command.AskFiles = [&](QWidget*, QString& first, QString& second) {
        first = file1;
        second = file2;
        return true;
    };
    Clock::time_point start;
    double painted = -1;
    closing = -1;
    command.ShowWindow = [&](QWidget* owner, std::unique_ptr<TCompareRootItem> root) {
        TCompareForm window(owner);
        TShellUtilUi::CenterForm(&window, owner);
        paints.ListViewport = window.List()->Tree()->viewport();
        paints.TreeViewport = window.Tree()->viewport();
        paints.ListPaints = paints.TreePaints = 0;
        paints.OnBothPainted = [&] {
            painted = SecondsSince(start);
            shown(window);
            const Clock::time_point closeStart = Clock::now();
            window.close();
            closing = SecondsSince(closeStart);
        };
        window.Execute(std::move(root));
        paints.ListViewport = paints.TreeViewport = nullptr;
    };
    start = Clock::now();
    if (!bench::TriggerCommand(form, MainActionId::Compare)) return -1;
    return painted;
}

// One step in the shown window, then the events it posted (its paint): seconds.
double Step(const std::function<void()>& step) {
    const Clock::time_point start = Clock::now();
    step();
    QCoreApplication::processEvents();
    return SecondsSince(start);
}

TCompareFolderItem* FolderNamed(TCompareFolderItem* parent, const QString& name) {
    for (TCompareItem* child : parent->Children().Items())
        if (child->IsFolder() && child->GetName() == name) return static_cast<TCompareFolderItem*>(child);
    return nullptr;
}

// The wide pair's folder "big": the root's one top, then "big" inside it.
TCompareFolderItem* BigFolder(TCompareRootItem* root) {
    if (!root || root->GetChildCount() == 0) return nullptr;
    auto* top = static_cast<TCompareFolderItem*>(root->GetChild(0));
    if (TCompareFolderItem* big = FolderNamed(top, QStringLiteral("big"))) return big;
    for (TCompareItem* child : top->Children().Items())
        if (child->IsFolder())
            if (TCompareFolderItem* big = FolderNamed(static_cast<TCompareFolderItem*>(child), QStringLiteral("big")))
                return big;
    return nullptr;
}

int SectionOf(TCompareListViewForm* list, int32_t id) {
    for (int section = 0; section < list->Model()->columnCount(); ++section)
        if (list->Model()->ColumnId(section) == id) return section;
    return -1;
}

bool MakePair(long files, bench::CompareLayout layout, const QString& first, const QString& second) {
    const bool reuse = std::getenv("COMPARE_BENCH_REUSE") && QFile::exists(first) && QFile::exists(second);
    return reuse || bench::SaveComparePair(files, layout, first, second);
}

} // namespace

int main(int argc, char** argv) {
    const bench::OffscreenProgram program(argc, argv);
    const long files = argc > 1 ? std::atol(argv[1]) : 1000000;
    const long wide = argc > 2 ? std::atol(argv[2]) : 100000;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QDir::tempPath();
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    const auto name = [&](const char* layout, int side) {
        return folder + QStringLiteral("/compare_window_bench_%1_%2.qmf").arg(QLatin1String(layout)).arg(side);
    };
    const QString deep1 = name("deep", 1), deep2 = name("deep", 2);
    const QString wide1 = name("wide", 1), wide2 = name("wide", 2);
    if (!MakePair(files, bench::CompareLayout::Deep, deep1, deep2) ||
        !MakePair(wide, bench::CompareLayout::Wide, wide1, wide2)) {
        std::fprintf(stderr, "saving the scans failed\n");
        return 1;
    }
    std::printf("load average before: %s\n", LoadAverage().c_str());

    TMainForm form;
    int messages = 0;
    form.ExplorationAsks.Ask = [&messages](const QString& text, const QString&, int, int) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++messages;
        return 1;
    };
    form.ToolWindows.CompareFiles.Load.Ask = form.ExplorationAsks.Ask;
    form.ExplorationAsks.LoadFileNames = [&deep1](QWidget*) { return QStringList{deep1}; };
    bench::StartMainWindow(form);
    form.AskSave = false;
    PaintCounter paints;
    qApp->installEventFilter(&paints);

    // The page cache and the type table as a first load leaves them.
    auto* warm = TItem::Create<TFileRootItem>(std::string_view("warm"), nullptr, deep1);
    warm->LoadFromFile(deep1);
    FreeItem(warm);

    // Alternated, so that a busy machine weighs on each alike.
    Best loader, loadWindow, compareWindow, closeWindow;
    long gaugePaints = 0;
    for (int run = 0; run < runs; ++run) {
        Clock::time_point start = Clock::now();
        auto* alone = TItem::Create<TFileRootItem>(std::string_view("alone"), nullptr, deep1);
        const int loaded = alone->LoadFromFile(deep1);
        alone->RecomputeTotals();
        const double loaderSeconds = SecondsSince(start);
        FreeItem(alone);

        start = Clock::now();
        const bool triggered = bench::TriggerCommand(form, MainActionId::Load);
        const double loadSeconds = SecondsSince(start);
        TLoadedRootItem* loadedRoot = form.Root()->GetLoadedRoot();
        if (!triggered || loaded != 0 || messages > 0 || !loadedRoot || loadedRoot->GetChildCount() == 0) {
            std::fprintf(stderr, "load failed\n");
            return 1;
        }
        form.SelectNode(form.TreeModel()->IndexOf(loadedRoot->GetChild(loadedRoot->GetChildCount() - 1)));
        bench::TriggerCommand(form, MainActionId::Close);

        const long gaugeBefore = paints.GaugePaints;
        double closing = 0;
        int rows = 0;
        const double compareSeconds = RunCompare(form, paints, deep1, deep2,
                                                 [&](TCompareForm& window) { rows = window.List()->NodeCount(); },
                                                 closing);
        if (compareSeconds < 0 || messages > 0) {
            std::fprintf(stderr, "compare failed\n");
            return 1;
        }
        gaugePaints = paints.GaugePaints - gaugeBefore;
        loader.Add(loaderSeconds);
        loadWindow.Add(loadSeconds);
        compareWindow.Add(compareSeconds);
        closeWindow.Add(closing);
        std::printf("run %d: loader %.2f s, load from the window %.2f s, compare window painted %.2f s "
                    "(%d root rows, %ld bar paints), closed in %.3f s\n",
                    run + 1, loaderSeconds, loadSeconds, compareSeconds, rows, gaugePaints, closing);
    }
    std::printf("%ld files: one load %.2f s from the window (%.2f s loader alone); compare window %.2f s "
                "= %.2f x the window's load, %.2f x the loader's (budget 2.5 x); close %.3f s\n",
                files, loadWindow.Seconds, loader.Seconds, compareWindow.Seconds,
                compareWindow.Seconds / loadWindow.Seconds, compareWindow.Seconds / loader.Seconds,
                closeWindow.Seconds);

    Best wideWindow, select, expand, byName, byStatus, wideClose;
    int listed = 0;
    int expanded = 0;
    for (int run = 0; run < runs; ++run) {
        double selectSeconds = -1, expandSeconds = -1, nameSeconds = -1, statusSeconds = -1;
        double closing = 0;
        const double shownSeconds = RunCompare(
            form, paints, wide1, wide2,
            [&](TCompareForm& window) {
                TCompareFolderItem* big = BigFolder(window.Root());
                if (!big) return;
                TCompareListViewForm* list = window.List();
                const int listPaints = paints.ListPaints;
                selectSeconds = Step([&] { window.SelectNode(big); });
                listed = list->NodeCount();
                if (paints.ListPaints == listPaints) selectSeconds = -1; // not painted: no figure
                const QModelIndex node = window.TreeModel()->IndexOf(big);
                const int treePaints = paints.TreePaints;
                expandSeconds = Step([&] { window.Tree()->expand(node); });
                expanded = window.TreeModel()->rowCount(node);
                if (paints.TreePaints == treePaints) expandSeconds = -1;
                nameSeconds = Step([&] { list->HeaderClicked(SectionOf(list, 200)); });
                statusSeconds = Step([&] { list->HeaderClicked(SectionOf(list, 225)); });
                if (list->Columns()->SortKey != 450) statusSeconds = -1;
            },
            closing);
        if (shownSeconds < 0 || selectSeconds < 0 || expandSeconds < 0 || statusSeconds < 0 || messages > 0) {
            std::fprintf(stderr, "the wide folder's steps failed\n");
            return 1;
        }
        wideWindow.Add(shownSeconds);
        select.Add(selectSeconds);
        expand.Add(expandSeconds);
        byName.Add(nameSeconds);
        byStatus.Add(statusSeconds);
        wideClose.Add(closing);
        std::printf("run %d: window %.2f s; select big %.3f s (%d rows); expand %.3f s (%d nodes); sort by "
                    "name %.3f s, by status %.3f s; closed in %.3f s\n",
                    run + 1, shownSeconds, selectSeconds, listed, expandSeconds, expanded, nameSeconds,
                    statusSeconds, closing);
    }
    std::printf("folder of %d entries: window %.2f s, select %.3f s, expand %.3f s, sort by name %.3f s, "
                "by status %.3f s (each budget 1 s), close %.3f s\n",
                listed, wideWindow.Seconds, select.Seconds, expand.Seconds, byName.Seconds, byStatus.Seconds,
                wideClose.Seconds);
    std::printf("load average after: %s\n", LoadAverage().c_str());
    if (!std::getenv("COMPARE_BENCH_REUSE"))
        for (const QString& file : {deep1, deep2, wide1, wide2})
            QFile::remove(file);
    return 0;
}
