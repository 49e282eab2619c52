/*
 * Tests TProgressForm, the modal window that runs a callback while showing a caption, two text
 * lines, a gauge and a Cancel button, and TProgressManager, which counts steps and forwards texts
 * and gauge values to an attached form. Execute shows the window, calls the callback with the data
 * pointer and the form as its IProgressWindow, and returns a result code once the callback ends.
 * Cancelling by the button or by closing only raises a flag that the callback reads through
 * IsCancelled; the window stays until the callback returns.
 */
#include "core/ui/ProgressForm.h"
#include "Patience.h"
#include "core/scanning/ProgressManager.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using namespace qm;

// Counts the paints of the widget it watches.
class PaintCounter : public QObject {
  public:
    // Incremented once per paint event; the filter passes every event on, so the watched widget
    // still draws.
    int Count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++Count;
        return QObject::eventFilter(watched, event);
    }
};

class ProgressFormTest : public QObject {
    Q_OBJECT

    static QProgressBar* Gauge(TProgressForm& form) { return form.findChild<QProgressBar*>("Gauge1"); }
    static QPushButton* Cancel(TProgressForm& form) { return form.findChild<QPushButton*>("CancelButton"); }

    // Pumps events through the window, as a worker does, until the cancel flag shows.
    static bool WaitForCancel(IProgressWindow& window) {
        int value = 0;
        // qWaitFor processes events between calls of the predicate; the value cycles through
        // 0..999 so each call sets a new in-range gauge value. False means the wait limit ran out
        // before the flag showed.
        return QTest::qWaitFor(
            [&] {
                window.SetGaugeValue(++value % 1000);
                return window.IsCancelled();
            },
            test::WaitLimitMs());
    }

  private slots:
    void showsTextsAndCounts() {
        TProgressForm form;
        TProgressManager manager;
        manager.SetForm(&form);
        int data = 42;
        bool ran = false;
        // The callback runs inside Execute, so the window is visible while it runs and every check
        // inside sees the live form.
        const int result = form.Execute(
            [&](void* passed, IProgressWindow& window) {
                ran = true;
                QCOMPARE(passed, static_cast<void*>(&data));
                QCOMPARE(&window, static_cast<IProgressWindow*>(&form));
                QVERIFY(form.isVisible());
                manager.SetTexts("Copying", "line one", "a <b> & c");
                QCOMPARE(form.windowTitle(), QString("Copying"));
                QCOMPARE(form.findChild<QLabel*>("Label1")->text(), QString("line one"));
                QCOMPARE(form.findChild<QLabel*>("Label2")->text(), QString("a <b> & c"));
                manager.SetMax(4);
                // The gauge keeps a range of 0..1000 whatever the maximum, so two steps of four
                // read 2 / 4 × 1000 = 500.
                QCOMPARE(Gauge(form)->maximum(), 1000);
                manager.StepIt();
                manager.StepIt();
                QCOMPARE(Gauge(form)->value(), 500);
                // Sets the gauge straight to 100 of its 1000, not by steps.
                manager.SetGauge100();
                QCOMPARE(Gauge(form)->value(), 100);
                QVERIFY(!manager.IsCancelled());
                // The modal result set inside the callback is what Execute returns.
                manager.SetModalResult(TProgressForm::ResultOk);
            },
            &data);
        // Detached before the form is destroyed so the manager keeps no pointer to it.
        manager.SetForm(nullptr);
        QVERIFY(ran);
        QCOMPARE(result, TProgressForm::ResultOk);
        QVERIFY(!form.isVisible());
    }

    void gaugeLimits_data() {
        QTest::addColumn<qint64>("max");
        QTest::addColumn<int>("steps");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<int>("gauge");
        // With max 0 one step shows a full gauge; beyond max the position stops at max; with max
        // 2^62 one step scales to 1 × 1000 / 2^62, which must come out as 0 rather than an
        // overflowed value.
        QTest::newRow("zero max, one step") << qint64(0) << 1 << qint64(1) << 1000;
        QTest::newRow("beyond max") << qint64(3) << 5 << qint64(3) << 1000;
        QTest::newRow("huge max") << (qint64(1) << 62) << 1 << qint64(1) << 0;
    }

    void gaugeLimits() {
        QFETCH(qint64, max);
        QFETCH(int, steps);
        QFETCH(qint64, position);
        QFETCH(int, gauge);
        TProgressForm form;
        TProgressManager manager;
        manager.SetForm(&form);
        form.Execute(
            [&](void*, IProgressWindow&) {
                manager.SetMax(max);
                for (int i = 0; i < steps; ++i)
                    manager.StepIt();
            },
            nullptr);
        manager.SetForm(nullptr);
        QCOMPARE(manager.Position(), position);
        QCOMPARE(Gauge(form)->value(), gauge);
    }

    // A load reports its progress thousands of times; the bar is drawn when events next run,
    // never inside a report, so reports between two turns of the event loop cost no paint.
    void gaugeIsDrawnWhenEventsRunNotOnEveryValue() {
        TProgressForm form;
        PaintCounter paints;
        Gauge(form)->installEventFilter(&paints);
        int reports = 0;
        int paintsInReports = 0;
        int turnsAllowed = 0;
        form.Execute(
            [&](void*, IProgressWindow& window) {
                // Paints pending from showing the window are flushed first, so the count covers
                // only the reports.
                QCoreApplication::processEvents();
                const int before = paints.Count;
                QElapsedTimer clock;
                clock.start();
                for (int value = 0; value <= 1000; ++value, ++reports)
                    window.SetGaugeValue(value);
                paintsInReports = paints.Count - before;
                // Reports let events run at most once per pump interval, and each run may
                // paint the bar once.
                turnsAllowed = 1 + static_cast<int>(clock.elapsed() / EventPump::Interval.count());
                // Gives the last report its turn of the event loop before the callback ends.
                QCoreApplication::processEvents();
            },
            nullptr);
        QCOMPARE(reports, 1001);
        QVERIFY2(paintsInReports <= turnsAllowed,
                 qPrintable(QStringLiteral("%1 paints for %2 turns").arg(paintsInReports).arg(turnsAllowed)));
        QCOMPARE(Gauge(form)->value(), 1000);
    }

    void notCancelledWithoutWindow() {
        TProgressManager manager;
        QVERIFY(!manager.IsCancelled());
        manager.StepIt(); // nothing attached: no effect beyond the counters
        QCOMPARE(manager.Position(), qint64(1));
    }

    void cancelButtonStopsTheOperation() {
        TProgressForm form;
        bool stillOpen = false;
        const int result = form.Execute(
            [&](void*, IProgressWindow& window) {
                QVERIFY(Cancel(form)->isEnabled());
                // Queued, so the click lands only when WaitForCancel pumps events inside the
                // callback, as a real click during a long operation would.
                QMetaObject::invokeMethod(Cancel(form), &QPushButton::click, Qt::QueuedConnection);
                QVERIFY(WaitForCancel(window));
                // The button is disabled once pressed, so no second click can arrive.
                QVERIFY(!Cancel(form)->isEnabled());
                stillOpen = form.isVisible();
            },
            nullptr);
        QVERIFY(stillOpen);
        QCOMPARE(result, TProgressForm::ResultCancel);
        QVERIFY(!form.isVisible());
    }

    void closingTheWindowCancelsButWaitsForTheOperation() {
        TProgressForm form;
        bool stillOpen = false;
        const int result = form.Execute(
            [&](void*, IProgressWindow& window) {
                // Closing the window while the callback runs is turned into a cancel, and the
                // window is still shown afterwards.
                QMetaObject::invokeMethod(&form, &QWidget::close, Qt::QueuedConnection);
                QVERIFY(WaitForCancel(window));
                stillOpen = form.isVisible();
            },
            nullptr);
        QVERIFY(stillOpen);
        QCOMPARE(result, TProgressForm::ResultCancel);
        QVERIFY(!form.isVisible());
    }

    void closedBeforeStartRunsNothing() {
        TProgressForm form;
        bool ran = false;
        // Queued before Execute starts, so the close is handled by Execute's own event loop before
        // the callback would begin.
        QMetaObject::invokeMethod(&form, &QWidget::close, Qt::QueuedConnection);
        const int result = form.Execute([&](void*, IProgressWindow&) { ran = true; }, nullptr);
        QCOMPARE(result, TProgressForm::ResultCancel);
        QTest::qWait(300); // the start timer must not fire later either
        QVERIFY(!ran);
    }

    void callbackErrorClosesWindowAndPassesOut() {
        TProgressForm form;
        bool caught = false;
        try {
            // The exception leaves Execute as it was thrown, and the window is hidden on the way
            // out.
            form.Execute([](void*, IProgressWindow&) { throw std::runtime_error("disk full"); }, nullptr);
        } catch (const std::runtime_error& error) {
            caught = QString(error.what()) == "disk full";
        }
        QVERIFY(caught);
        QVERIFY(!form.isVisible());
    }

    void hidingTheGaugeShrinksTheWindowOnce() {
        TProgressForm form;
        const QSize full = form.size();
        // The designed size; the shrink below is measured from it.
        QCOMPARE(full, QSize(425, 124));
        const int gaugeHeight = Gauge(form)->height();
        const int buttonHeight = Cancel(form)->height();
        form.ShowGauge(false);
        // A second hide must not shrink again, so the height drops by gauge, button and 3 pixels
        // only once; with a 20-pixel gauge and a 25-pixel button, 124 − 20 − 25 − 3 = 76.
        form.ShowGauge(false);
        QCOMPARE(form.height(), full.height() - gaugeHeight - buttonHeight - 3);
        QVERIFY(Gauge(form)->isHidden());
        QVERIFY(Cancel(form)->isHidden());
        // Showing again restores exactly the full size.
        form.ShowGauge(true);
        QCOMPARE(form.size(), full);
    }
};

QM_TEST_MAIN(ProgressFormTest)
#include "ProgressFormTest.moc"
