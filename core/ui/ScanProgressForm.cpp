/*
 * Runs a folder scan in a modal dialog. Run resets the counters and enters exec; the first
 * showEvent loads the auto-close choice and starts a single-shot timer whose RunCallback calls the
 * scan, which reports through AddFile, AddKept, SetCurrentFolder and AddUnreadableFolder, yields
 * through ProcessEvents, and stops early once cancelled. Finish then shows the totals and either
 * closes at once (auto-close ticked) or turns Cancel into Close and waits. The auto-close choice
 * lives in one store shared by every window, read at the first showing and written on every close.
 */
#include "core/ui/ScanProgressForm.h"

#include "core/items/SaturatingSum.h"
#include "core/language/KZRWLang.h"
#include "core/scanning/UnreadableFolders.h"
#include "core/settings/Edition.h"
#include "core/settings/RegistryAccess.h"
#include "core/ui/PlainLabel.h"
#include "core/formatting/ConvertHelp.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace qm {

namespace {

// The white panel takes the top 140 of the 171 pixels, leaving a row for the check box and the
// button.
constexpr int ScanClientWidth = 585;
constexpr int ScanClientHeight = 171;
// The scan starts this long after the first showing, from inside exec's event loop.
constexpr auto ScanTimerInterval = std::chrono::milliseconds(100);
// The counters are redrawn no more often than this.
constexpr auto DisplayRefreshInterval = std::chrono::milliseconds(100);

// Either function may be empty: then reading gives unchecked and writing does nothing.
struct AutoCloseStore {
    std::function<bool()> read;
    std::function<void(bool)> write;
};

// By default the choice lives in the program's settings key; a missing value reads unchecked.
AutoCloseStore DefaultAutoCloseStore() {
    const QString key = EditionProgramKey();
    return {[key] {
                // Starts false, so it stays unchecked unless the registry callback sets it.
                bool value = false;
                WithRegistryKey(RegistryRoot::CurrentUser, key, KeyAccess::Read,
                                [&](TRegistry& registry) { value = registry.ReadBool(QStringLiteral("AutoCloseScan")); });
                return value;
            },
            [key](bool value) {
                WithRegistryKey(RegistryRoot::CurrentUser, key, KeyAccess::Write,
                                [&](TRegistry& registry) { registry.WriteBool(QStringLiteral("AutoCloseScan"), value); });
            }};
}

// Built on first use, once per process; SetAutoCloseStore replaces it for every window, including
// ones already open, as each access looks it up again.
AutoCloseStore& TheAutoCloseStore() {
    static AutoCloseStore store = DefaultAutoCloseStore();
    return store;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width) {
    QLabel* label = MakePlainLabel(text, parent); // folder names may hold '<' and '&'
    label->setGeometry(left, top, width, 17);
    return label;
}

// A caption before its value label.
QLabel* MakeValue(QWidget* parent, const char* caption, const char* name, int top) {
    // Captions start at x 16, 110 wide; values at 130 and 439 wide end at 569, the same right edge
    // as the full-width lines (16 + 553).
    MakeLabel(parent, Translate(QString::fromLatin1(caption)), 16, top, 110);
    QLabel* value = MakeLabel(parent, QString(), 130, top, 439);
    value->setObjectName(QString::fromLatin1(name));
    return value;
}

} // namespace

void TScanProgressForm::SetAutoCloseStore(std::function<bool()> read, std::function<void(bool)> write) {
    TheAutoCloseStore() = {std::move(read), std::move(write)};
}

TScanProgressForm::TScanProgressForm(QWidget* parent)
    : QDialog(parent), spSkinPanel1(new QFrame(this)),
      Label1(MakeLabel(spSkinPanel1, Translate(QStringLiteral("Reading drive information. Please wait ...")),
                       16, 12, 553)),
      FolderLabel(MakeLabel(spSkinPanel1, QString(), 16, 34, 553)),
      TimeLabel(MakeValue(spSkinPanel1, "Elapsed:", "TimeLabel", 62)),
      FileLabel(MakeValue(spSkinPanel1, "Total Files:", "FileLabel", 80)),
      FoldLabel(MakeValue(spSkinPanel1, "Total Folders:", "FoldLabel", 98)),
      SizeLabel(MakeValue(spSkinPanel1, "Total Size:", "SizeLabel", 116)),
      CancelButton(new QPushButton(Translate(QStringLiteral("&Cancel")), this)),
      CloseCheckBox(new QCheckBox(Translate(QStringLiteral("&Auto-close when done")), this)) {
    setObjectName(QStringLiteral("ScanProgressForm"));
    setWindowTitle(Translate(QStringLiteral("Exploring...")));
    setFixedSize(ScanClientWidth, ScanClientHeight);

    spSkinPanel1->setObjectName(QStringLiteral("spSkinPanel1"));
    // The panel fills its own background, and black text keeps it readable whatever the style's
    // colours.
    spSkinPanel1->setGeometry(0, 0, ScanClientWidth, 140);
    spSkinPanel1->setAutoFillBackground(true);
    QPalette white = spSkinPanel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    spSkinPanel1->setPalette(white);
    Label1->setObjectName(QStringLiteral("Label1"));
    FolderLabel->setObjectName(QStringLiteral("FolderLabel"));

    CloseCheckBox->setObjectName(QStringLiteral("CloseCheckBox"));
    CloseCheckBox->setGeometry(16, 146, 300, 20);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // 494 + 75 = 569, aligned with the labels' right edge.
    CancelButton->setGeometry(494, 144, 75, 25);
    CancelButton->setAutoDefault(false);
    CancelButton->setCursor(Qt::ArrowCursor);
    connect(CancelButton, &QPushButton::clicked, this, &TScanProgressForm::ButtonClicked);

    Timer1.setSingleShot(true);
    Timer1.setInterval(ScanTimerInterval);
    connect(&Timer1, &QTimer::timeout, this, &TScanProgressForm::RunCallback);
}

void TScanProgressForm::Execute(const QString& captionPath, TCallback callback, void* data) {
    Run(Translate(QStringLiteral("Exploring")), captionPath, std::move(callback), data);
}

void TScanProgressForm::ExecuteAutoExplore(const QString& captionPath, TCallback callback, void* data) {
    Run(Translate(QStringLiteral("Auto-Exploring Favorite Item:")), captionPath, std::move(callback), data);
}

// Everything is reset so one window can run several scans; the labels and Finish's changes (hidden
// line, bold text, Close) are undone before exec shows the window.
void TScanProgressForm::Run(const QString& prefix, const QString& captionPath, TCallback callback,
                            void* data) {
    FCaptionPath = captionPath;
    FCallback = std::move(callback);
    FData = data;
    FRunning = false;
    FCancelled = false;
    FFileCount = 0;
    FTotalSize = 0;
    FFolderCount = 0;
    FUnreadableCount = 0;
    FCurrentFolder.clear();
    // With SetCaptionPath the title reads prefix, space, path, "...", e.g. "Exploring /data...".
    FCaptionPrefix = prefix + QLatin1Char(' ');
    setWindowTitle(FCaptionPrefix);
    for (QLabel* label : {FolderLabel, TimeLabel, FileLabel, FoldLabel, SizeLabel})
        label->clear();
    Label1->show();
    QFont font = FolderLabel->font();
    font.setBold(false);
    FolderLabel->setFont(font);
    CancelButton->setText(Translate(QStringLiteral("&Cancel")));
    CancelButton->setEnabled(true);
    FStartTime = FLastRefresh = std::chrono::steady_clock::now();
    FPending = true;
    exec();
    // exchange clears the stored error, so a later run of the same window starts clean.
    if (FError) std::rethrow_exception(std::exchange(FError, nullptr));
}

void TScanProgressForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!FPending) return; // only the first showing starts the exploration
    // Loaded before the scan so the box shows the stored choice; the user may change it while the
    // scan runs, and Finish reads the box, not the store.
    ReadAutoClose();
    Timer1.start();
}

void TScanProgressForm::ReadAutoClose() {
    bool autoClose = false;
    try {
        // A failing read leaves the box clear.
        if (TheAutoCloseStore().read) autoClose = TheAutoCloseStore().read();
    } catch (...) {
        // No stored choice (or an unreadable one): the box stays clear.
    }
    CloseCheckBox->setChecked(autoClose);
}

void TScanProgressForm::RunCallback() {
    FPending = false;
    FRunning = true;
    CancelButton->setEnabled(true);
    FCancelled = false;
    setCursor(Qt::WaitCursor);
    SetCaptionPath(FCaptionPath);
    // Restarted here so the elapsed time leaves out the timer's delay.
    FStartTime = std::chrono::steady_clock::now();

    // The scan pumps events: the window may be destroyed under it, and its exceptions
    // must not unwind through the event loop.
    QPointer<TScanProgressForm> self(this);
    try {
        if (FCallback) FCallback(FData, *this);
    } catch (...) {
        FError = std::current_exception();
    }
    // If the window was destroyed during the scan, none of its members are touched.
    if (!self) return;
    Finish();
}

void TScanProgressForm::Finish() {
    unsetCursor();
    FRunning = false;
    // One last redraw, since the latest counts may have arrived inside the 100 ms throttle.
    UpdateDisplay();
    if (FError) {
        // An error closes without the finished text; Run rethrows it once exec returns.
        done(QDialog::Rejected); // the caller reports the error
        return;
    }
    CancelButton->setText(Translate(QStringLiteral("&Close")));
    CancelButton->setEnabled(true);
    // The reading is over: its "please wait" line goes, and the last line says how it ended.
    Label1->hide();
    FolderLabel->setText(FinishedText());
    QFont font = FolderLabel->font();
    font.setBold(true);
    FolderLabel->setFont(font);
    repaint();
    // Unticked, the window stays with Close; that button then goes through close(), which QDialog
    // turns into reject(), and so reaches done.
    if (CloseCheckBox->isChecked()) done(QDialog::Accepted);
}

void TScanProgressForm::ButtonClicked() {
    if (FRunning)
        CancelRunning();
    else
        close();
}

// Only sets the flag the scan reads; the window stays until the scan returns. The immediate
// repaint shows the disabled button while the scan still holds the thread.
void TScanProgressForm::CancelRunning() {
    FCancelled = true;
    CancelButton->setEnabled(false);
    repaint();
}

// Escape and the window's close box come here too, so while scanning they only cancel.
void TScanProgressForm::reject() {
    if (FRunning) {
        CancelRunning();
        return;
    }
    // Closed before the exploration started: it never runs.
    Timer1.stop();
    FPending = false;
    QDialog::reject();
}

// Every close stores the box's state, including an error's rejection and a close before the scan
// started.
void TScanProgressForm::done(int result) {
    try {
        if (TheAutoCloseStore().write) TheAutoCloseStore().write(CloseCheckBox->isChecked());
    } catch (...) {
        // The choice is a convenience: failing to keep it must not keep the window open.
    }
    QDialog::done(result);
}

void TScanProgressForm::AddFile(int64_t size) {
    ++FFileCount;
    AddSaturated(FTotalSize, size);
}

void TScanProgressForm::AddKept(int64_t files, int64_t folders, int64_t size) {
    AddSaturated(FFileCount, files);
    AddSaturated(FFolderCount, folders);
    // A kept folder is counted here, since it is not reported through SetCurrentFolder, which
    // counts the folders visited.
    AddSaturated(FFolderCount, int64_t{1}); // the kept folder itself
    AddSaturated(FTotalSize, size);
}

void TScanProgressForm::AddUnreadableFolder() {
    ++FUnreadableCount;
}

// "Done!" or "Cancelled!", and how many folders showed empty because they could not be read.
QString TScanProgressForm::FinishedText() const {
    QString text = Translate(FCancelled ? QStringLiteral("Cancelled!") : QStringLiteral("Done!"));
    // Four spaces separate the outcome from the unreadable-folder note.
    if (FUnreadableCount > 0) text += QStringLiteral("    ") + UnreadableFoldersText(FUnreadableCount);
    return text;
}

void TScanProgressForm::SetCurrentFolder(const QString& text) {
    FCurrentFolder = text;
    ++FFolderCount;
    // Every call counts one folder, the explored folder included; calls within 100 ms of the last
    // redraw only store the name.
    if (std::chrono::steady_clock::now() - FLastRefresh > DisplayRefreshInterval) UpdateDisplay();
}

void TScanProgressForm::SetCaptionPath(const QString& path) {
    setWindowTitle(FCaptionPrefix + path + QStringLiteral("..."));
}

void TScanProgressForm::ProcessEvents() {
    FPump.Pump();
}

void TScanProgressForm::UpdateDisplay() {
    using namespace std::chrono;
    const int64_t elapsed = duration_cast<milliseconds>(steady_clock::now() - FStartTime).count();
    // For example 5000 files in 2500 ms give 5000 * 1000 / 2500 = 2000 files/sec; zero elapsed
    // shows 0 rather than dividing by zero.
    const int64_t rate = elapsed > 0 ? FFileCount * 1000 / elapsed : 0;

    FolderLabel->setText(FCurrentFolder);
    FileLabel->setText(FormatBytes(FFileCount));
    // The explored folder itself is not counted.
    FoldLabel->setText(FormatBytes(std::max<int64_t>(FFolderCount - 1, 0)));
    SizeLabel->setText(
        TranslateFormat(QStringLiteral("%s bytes"), {FormatBytes(FTotalSize)}));
    // 125000 ms read "2 min 5 sec": minutes from whole 60000 ms, seconds as the remainder below
    // 60.
    TimeLabel->setText(TranslateFormat(QStringLiteral("%s min %s sec    (%s files/sec)"),
                                    {QString::number(elapsed / 60000), QString::number(elapsed / 1000 % 60),
                                     QString::number(rate)}));
    // Painted at once, as the scan holds the thread between pumps.
    for (QLabel* label : {FolderLabel, TimeLabel, FileLabel, FoldLabel, SizeLabel})
        label->repaint();
    FPump.PumpNow();
    // Taken after pumping, so the time spent in the pump does not count towards the next interval.
    FLastRefresh = steady_clock::now();
}

} // namespace qm
