/*
 * Tests TScanProgressForm, the modal window that runs an exploration callback and shows the
 * current folder and the counts of files, folders and bytes it receives through IScanProgress.
 * When the callback returns, the window either closes itself, if its auto-close check box is
 * ticked, or stays with its button relabelled Close and a last line saying how the exploration
 * ended. The auto-close choice is read and written through a store set for each case, so a case
 * decides the starting value and inspects what the window saved. Sizes are formatted with the
 * locale's thousand separator, fixed to a comma here.
 */
#include "core/ui/ScanProgressForm.h"
#include "Patience.h"
#include "core/language/KZRWLang.h"
#include "platform/LocaleFormats.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>
#include <stdexcept>

using namespace qm;

namespace {

QString Text(TScanProgressForm& form, const char* label) {
    return form.findChild<QLabel*>(label)->text();
}
QPushButton* Button(TScanProgressForm& form) {
    return form.findChild<QPushButton*>("CancelButton");
}

// What the window showed once its exploration had finished, before it was closed.
struct Finished {
    // Stays false when the window closed by itself or the guard closed it, since then nothing was
    // recorded.
    bool open = false;
    QString folder, files, folders, size;
    bool bold = false;
    bool waitLine = false; // "Reading drive information. Please wait ..." still shown
};

// Pumps events through the window, as an exploration does, until the cancel flag shows.
bool WaitForCancel(IScanProgress& progress) {
    return QTest::qWaitFor(
        [&] {
            progress.ProcessEvents();
            return progress.IsCancelled();
        },
        test::WaitLimitMs());
}

// Runs an exploration in the window; once it has finished and the window offers Close,
// records what it shows and presses Close. A guard closes a window that never gets there.
Finished ExecuteAndClose(TScanProgressForm& form, const TScanProgressForm::TCallback& callback) {
    Finished seen;
    QTimer poll;
    poll.setInterval(10);
    // Fires during Execute's own event loop and waits until the window is shown and its button
    // reads Close, which happens only after the callback has returned.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!form.isVisible() || Button(form)->text() != Translate("&Close")) return;
        poll.stop();
        seen.open = true;
        seen.folder = Text(form, "FolderLabel");
        seen.bold = form.findChild<QLabel*>("FolderLabel")->font().bold();
        seen.files = Text(form, "FileLabel");
        seen.folders = Text(form, "FoldLabel");
        seen.size = Text(form, "SizeLabel");
        seen.waitLine = form.findChild<QLabel*>("Label1")->isVisible();
        // Pressing Close ends Execute, which then returns what was seen.
        QTest::mouseClick(Button(form), Qt::LeftButton);
    });
    QTimer guard;
    guard.setSingleShot(true);
    // Rejects the dialog after the wait limit so a window that never offers Close cannot hang the
    // test.
    QObject::connect(&guard, &QTimer::timeout, &form, [&] { form.done(QDialog::Rejected); });
    poll.start();
    guard.start(test::WaitLimitMs());
    form.Execute("/data", callback, nullptr);
    return seen;
}

// One root, three subfolders and ten files of 100 bytes.
void ExploreSmallTree(IScanProgress& progress) {
    // The root itself does not count, so these four entered folders show as 3.
    for (const char* folder : {"/data", "/data/a", "/data/b", "/data/c"})
        progress.SetCurrentFolder(folder);
    for (int i = 0; i < 10; ++i)
        progress.AddFile(100);
}

} // namespace

class ScanProgressFormTest : public QObject {
    Q_OBJECT

    std::optional<bool> storedAutoClose;

  private slots:
    void init() {
        LocaleFormats formats;
        formats.thousandSeparator = QLatin1Char(',');
        SetLocaleFormats(formats);
        storedAutoClose.reset();
        TScanProgressForm::SetAutoCloseStore(
            [this] {
                // With nothing stored the read fails, and the window must fall back to leaving
                // auto-close off.
                if (!storedAutoClose) throw std::runtime_error("no value");
                return *storedAutoClose;
            },
            [this](bool value) { storedAutoClose = value; });
    }

    // Empty functions detach the store so nothing outside this test reads or writes its value.
    void cleanup() { TScanProgressForm::SetAutoCloseStore({}, {}); }

    void countsAndStaysOpenWithDone() {
        TScanProgressForm form;
        QString captionWhileRunning;
        const Finished seen = ExecuteAndClose(form, [&](void*, IScanProgress& progress) {
            captionWhileRunning = form.windowTitle();
            ExploreSmallTree(progress);
        });
        // While the exploration runs, the caption names the folder passed to Execute.
        QCOMPARE(captionWhileRunning, QString("Exploring /data..."));
        QVERIFY(seen.open);
        QCOMPARE(seen.files, QString("10"));
        QCOMPARE(seen.folders, QString("3"));
        QCOMPARE(seen.size, QString("1,000 bytes"));
        QCOMPARE(seen.folder, QString("Done!"));
        QVERIFY(seen.bold);
        QVERIFY(!form.isVisible());
        // Closing writes the check box's state back to the store, false here.
        QCOMPARE(storedAutoClose, std::optional<bool>(false));
    }

    // The wait line belongs to the reading; once it is over, the last line says how it went.
    // The same window run again starts afresh.
    void lastLineSaysHowItEnded_data() {
        QTest::addColumn<int>("unreadable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every folder read") << 0 << QString("Done!");
        QTest::newRow("one folder unreadable") << 1 << QString("Done!    1 folder could not be read");
        // Singular and plural differ, and the count follows four spaces after "Done!".
        QTest::newRow("three folders unreadable") << 3 << QString("Done!    3 folders could not be read");
    }
    void lastLineSaysHowItEnded() {
        QFETCH(int, unreadable);
        QFETCH(QString, expected);
        TScanProgressForm form;
        // If the count carried over, the second run would show 2 or 6 unreadable folders instead
        // of 1 or 3.
        for (int run = 0; run < 2; ++run) {
            bool waitLineWhileRunning = false;
            const Finished seen = ExecuteAndClose(form, [&](void*, IScanProgress& progress) {
                waitLineWhileRunning = form.findChild<QLabel*>("Label1")->isVisible();
                ExploreSmallTree(progress);
                for (int i = 0; i < unreadable; ++i)
                    progress.AddUnreadableFolder();
            });
            QVERIFY(waitLineWhileRunning);
            QCOMPARE(seen.folder, expected);
            // Hidden once the exploration ends, even though it was shown during it.
            QVERIFY(!seen.waitLine);
        }
    }

    // A refresh reports the folders it kept as their totals: the window shows the whole
    // folder, not only what was new in it.
    void keptFoldersCountWithWhatWasRead() {
        TScanProgressForm form;
        const Finished seen = ExecuteAndClose(form, [](void*, IScanProgress& progress) {
            progress.SetCurrentFolder("/data");
            progress.AddFile(100);
            // The kept totals add to what was read: 1 + 102 files and 100 + 10,000 bytes.
            progress.AddKept(102, 5, 10000);
        });
        QCOMPARE(seen.files, QString("103"));
        QCOMPARE(seen.folders, QString("6"));
        QCOMPARE(seen.size, QString("10,100 bytes"));
    }

    void autoCloseClosesAtOnce() {
        storedAutoClose = true;
        TScanProgressForm form;
        const Finished seen =
            ExecuteAndClose(form, [](void*, IScanProgress& progress) { ExploreSmallTree(progress); });
        // The window closed itself before the poll could see Close, yet its labels still show the
        // counts.
        QVERIFY(!seen.open);
        QVERIFY(form.findChild<QCheckBox*>("CloseCheckBox")->isChecked());
        QCOMPARE(Text(form, "FileLabel"), QString("10"));
        QCOMPARE(storedAutoClose, std::optional<bool>(true));
    }

    void cancelButtonStopsTheExploration() {
        TScanProgressForm form;
        bool cancelSeen = false;
        const Finished seen = ExecuteAndClose(form, [&](void*, IScanProgress& progress) {
            QMetaObject::invokeMethod(Button(form), &QPushButton::click, Qt::QueuedConnection);
            WaitForCancel(progress);
            // Checked inside the callback: the flag is up and the button disabled while the
            // exploration is still running.
            cancelSeen = progress.IsCancelled() && !Button(form)->isEnabled();
        });
        QVERIFY(cancelSeen);
        // A cancelled exploration still ends with Close offered, and its last line says Cancelled!
        QCOMPARE(seen.folder, QString("Cancelled!"));
    }

    void closingWhileRunningCancelsAndWaits() {
        TScanProgressForm form;
        bool openWhileCancelled = false;
        const Finished seen = ExecuteAndClose(form, [&](void*, IScanProgress& progress) {
            QMetaObject::invokeMethod(&form, &QWidget::close, Qt::QueuedConnection);
            WaitForCancel(progress);
            // Closing during the exploration only cancels it; the window stays shown and later
            // offers Close like any finished run.
            openWhileCancelled = progress.IsCancelled() && form.isVisible();
        });
        QVERIFY(openWhileCancelled);
        QCOMPARE(seen.folder, QString("Cancelled!"));
    }

    void emptyExplorationCountsNoFolders() {
        TScanProgressForm form;
        const Finished seen = ExecuteAndClose(form, [](void*, IScanProgress&) {});
        QCOMPARE(seen.files, QString("0"));
        QCOMPARE(seen.folders, QString("0"));
        // With nothing reported, every count shows zero.
        QCOMPARE(seen.size, QString("0 bytes"));
    }

    void autoExploreCaption() {
        // Set so the window closes by itself, since ExecuteAutoExplore runs here without the
        // helper that presses Close.
        storedAutoClose = true;
        TScanProgressForm form;
        QString caption;
        form.ExecuteAutoExplore(
            "Photos", [&](void*, IScanProgress&) { caption = form.windowTitle(); }, nullptr);
        // The favourite item's name takes the folder's place in the caption.
        QCOMPARE(caption, QString("Auto-Exploring Favorite Item: Photos..."));
        QVERIFY(!form.isVisible());
    }

    void callbackErrorClosesWindowAndPassesOut() {
        TScanProgressForm form;
        bool caught = false;
        try {
            form.Execute(
                "/data", [](void*, IScanProgress&) { throw std::runtime_error("unreadable"); }, nullptr);
        } catch (const std::runtime_error&) {
            caught = true;
        }
        QVERIFY(caught);
        // The exception passes out of Execute and the window is hidden without waiting for Close.
        QVERIFY(!form.isVisible());
    }
};

QM_TEST_MAIN(ScanProgressFormTest)
#include "ScanProgressFormTest.moc"
