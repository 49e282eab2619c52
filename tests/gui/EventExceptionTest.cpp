#include "core/scanning/ProgressWindow.h"
#include "core/ui/GuiApplication.h"
#include "core/ui/ProgressForm.h"

#include <QDialog>
#include <QPointer>
#include <QtTest>

#include <stdexcept>

using namespace qm;

namespace {

// A window whose handler of the test's own event fails. (Input events would do the same,
// but Qt's input dispatch, which the exception leaves through, does not free its copies of
// the event's points then, and the sanitizer build would count that as our leak.)
// Registered when first used rather than at load time: the program runs other classes too.
QEvent::Type FailingEvent() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

class TFailingWindow : public QDialog {
  protected:
    bool event(QEvent* event) override {
        if (event->type() == FailingEvent()) throw std::runtime_error("broken handler");
        return QDialog::event(event);
    }
};

void Fail(QWidget& window) {
    QEvent event(FailingEvent());
    QCoreApplication::sendEvent(&window, &event);
}

TGuiApplication& App() {
    return *static_cast<TGuiApplication*>(QCoreApplication::instance());
}

void RunQueued() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class EventExceptionTest : public QObject {
    Q_OBJECT

    QStringList reports;

  private slots:
    void init() {
        reports.clear();
        App().OnReport = [this](const QString& message) { reports << message; };
    }

    void handlerExceptionClosesItsWindowAndIsReported() {
        TFailingWindow window;
        window.show();
        Fail(window);
        RunQueued();
        QCOMPARE(reports, QStringList{"broken handler"});
        QVERIFY(!window.isVisible());
    }

    void mainWindowStaysOpen() {
        TFailingWindow window;
        App().SetMainWindow(&window);
        window.show();
        Fail(window);
        RunQueued();
        App().SetMainWindow(nullptr);
        QCOMPARE(reports, QStringList{"broken handler"});
        QVERIFY(window.isVisible());
    }

    // A progress callback that throws closes the progress window; the exception reaches the
    // command that started it and ends there, reported, instead of in the event loop.
    void progressCallbackExceptionIsReported() {
        QPointer<TProgressForm> progress;
        bool started = false;
        QTimer::singleShot(0, [&] {
            started = true;
            TProgressForm form;
            progress = &form;
            form.Execute([](void*, IProgressWindow&) { throw std::runtime_error("disk full"); }, nullptr);
            QFAIL("the exception did not leave Execute");
        });
        while (!started || progress)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        RunQueued();
        QCOMPARE(reports, QStringList{"disk full"});
    }

    void unknownExceptionsGetAMessage() {
        QCOMPARE(ExceptionMessage(std::make_exception_ptr(42)),
                 QStringLiteral("An unexpected error occurred."));
        QCOMPARE(ExceptionMessage(std::make_exception_ptr(std::runtime_error("x"))), QStringLiteral("x"));
    }
};

// The program's own application class, whose event handling is what is tested.
QM_TEST_MAIN_APP(EventExceptionTest, TGuiApplication)

#include "EventExceptionTest.moc"
