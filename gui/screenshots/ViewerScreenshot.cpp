/*
 * Makes the viewer edition's one picture: the main window with a loaded scan and the analyzer
 * window beside it. A sample folder of sized files is written into a temporary folder and saved as
 * a scan. The scan is loaded through the window's own Load command, with the file dialog answered
 * in code, and its nodes are expanded. Then the Analyzer command is triggered and the window it
 * opened is found. Both windows are grabbed and painted side by side, and the result is shown in a
 * QLabel. The parent must be a TMainForm, and any failing step yields nullptr.
 */
#include "gui/screenshots/ViewerScreenshot.h"

#include "core/savedscans/SaveScanOf.h"
#include "gui/main/MainActionTable.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainForm.h"
#include "gui/screenshots/SampleScans.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>

namespace qm {

namespace {

// With Gap = 16, the picture is 48 pixels wider than the two grabs together and 32 pixels taller
// than the taller one.
constexpr int Gap = 16; // between the two windows, and around them

// Five passes through the event loop, so that events queued by a step are handled before the next
// step.
void Settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// A folder of projects, saved as a scan (empty when the disk refused).
QString SaveSample(const QTemporaryDir& scratch) {
    const QString tree = scratch.filePath(QStringLiteral("Projects"));
    const auto at = [&](const char* name) { return tree + QLatin1Char('/') + QLatin1String(name); };
    WriteSized(at("Photos/holiday.jpg"), 3'600'000);
    WriteSized(at("Photos/portrait.png"), 1'250'000);
    WriteSized(at("Photos/summer/beach.jpg"), 5'100'000);
    WriteSized(at("Documents/thesis.odt"), 4'200'000);
    WriteSized(at("Documents/budget.ods"), 880'000);
    WriteSized(at("Documents/letters/bank.pdf"), 140'000);
    WriteSized(at("Music/live.flac"), 48'000'000);
    WriteSized(at("Music/concert.flac"), 61'000'000);
    WriteSized(at("Videos/birthday.mp4"), 210'000'000);
    WriteSized(at("notes.txt"), 12'500);
    WriteSized(at("backup.tar.gz"), 25'000'000);
    const QString file = scratch.filePath(QStringLiteral("projects.qmf"));
    // An empty string means the scan could not be saved; the caller stops there.
    return SaveScanOf(tree.toStdString(), file) ? file : QString();
}

// Loads the file through the window's own Load command, its file dialog answered.
void LoadThroughCommand(TMainForm& window, const QString& file) {
    // The old asker is kept and put back after the trigger, so that any later Load asks for a file
    // again.
    const auto ask = window.ExplorationAsks.LoadFileNames;
    window.ExplorationAsks.LoadFileNames = [file](QWidget*) { return QStringList{file}; };
    window.Actions().Get(MainActionId::Load)->trigger();
    window.ExplorationAsks.LoadFileNames = ask;
}

// Expands every loaded scan's node and selects the top folder of the last one.
void ShowLastScan(TMainForm& window) {
    TExplorationTreeModel* model = window.TreeModel();
    // The rows under the first top index are the loaded scans; with none, the function returns
    // without settling.
    const QModelIndex root = model->index(0, 0);
    const int scans = model->rowCount(root);
    if (scans == 0) return;
    // Each scan is selected and opened in turn.
    for (int row = 0; row < scans; ++row) {
        window.SelectNode(model->index(row, 0, root));
        window.OpenOrToggleNode(true);
    }
    const QModelIndex last = model->index(scans - 1, 0, root);
    // Inside the last scan, only its first child is opened, and only if it has any.
    if (model->rowCount(last) > 0) {
        window.SelectNode(model->index(0, 0, last));
        window.OpenOrToggleNode(true);
    }
    Settle();
}

// The window the command opened: a shown top-level window that was not there before.
QWidget* OpenedWindow(const QWidgetList& before) {
    // Only a visible top-level window named AnalyzerForm that was not in the earlier list counts.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !before.contains(window) &&
            window->objectName() == QLatin1String("AnalyzerForm"))
            return window;
    return nullptr;
}

QPixmap SideBySide(const QPixmap& left, const QPixmap& right, const QPalette& palette) {
    // For example, grabs 900 and 600 wide give 900 + 600 + 48 = 1548.
    QPixmap picture(left.width() + right.width() + 3 * Gap,
                    std::max(left.height(), right.height()) + 2 * Gap);
    picture.fill(palette.color(QPalette::Dark));
    QPainter painter(&picture);
    painter.drawPixmap(Gap, Gap, left);
    // The right grab starts one gap past the left one.
    painter.drawPixmap(left.width() + 2 * Gap, Gap, right);
    return picture;
}

std::unique_ptr<QWidget> MakeViewerWithAnalyzer(QWidget* parent) {
    // Any other parent, or none, gives nullptr.
    auto* window = qobject_cast<TMainForm*>(parent);
    if (!window) return nullptr;
    // The temporary folder is removed when scratch goes out of scope on return, which is after the
    // scan has been loaded.
    QTemporaryDir scratch;
    const QString sample = SaveSample(scratch);
    if (sample.isEmpty()) return nullptr;
    LoadThroughCommand(*window, sample);
    ShowLastScan(*window);
    // The list of windows is taken before the command, so that OpenedWindow can tell the new one
    // apart.
    const QWidgetList before = QApplication::topLevelWidgets();
    window->Actions().Get(MainActionId::Analyzer)->trigger();
    Settle();
    // The QPointer becomes null if the window is deleted, so the check below does not use a freed
    // pointer.
    QPointer<QWidget> analyzer = OpenedWindow(before);
    if (!analyzer) return nullptr;
    // Given the main window's height, so that the two grabs line up.
    analyzer->resize(analyzer->width(), window->height());
    Settle();
    const QPixmap picture = SideBySide(window->grab(), analyzer->grab(), window->palette());
    // Closed only after it has been grabbed; the main window keeps the loaded scan.
    analyzer->close();
    auto label = std::make_unique<QLabel>();
    label->setObjectName(QStringLiteral("ViewerMainForm-Analyzer"));
    label->setContentsMargins(0, 0, 0, 0);
    label->setPixmap(picture);
    // A fixed size keeps the label exactly as large as the picture.
    label->setFixedSize(picture.size());
    return label;
}

} // namespace

void AddViewerScreenshots(TScreenshotRegistry& registry) {
    registry.Add(QStringLiteral("ViewerMainForm-Analyzer"), MakeViewerWithAnalyzer);
}

} // namespace qm
