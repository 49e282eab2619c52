#include "core/scanning/ProgressWindow.h"
#include "core/ui/GuiApplication.h"
#include "core/ui/ProgressForm.h"

#include <QDialog>
#include <QPointer>
#include <QtTest>

#include <stdexcept>

using namespace qm;

namespace {

// A window whose mouse handler fails.
class TFailingWindow : public QDialog {
  protected:
    void mousePressEvent(QMouseEvent*) override { throw std::runtime_error("broken handler"); }
};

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
        QTest::mouseClick(&window, Qt::LeftButton);
        RunQueued();
        QCOMPARE(reports, QStringList{"broken handler"});
        QVERIFY(!window.isVisible());
    }

    void mainWindowStaysOpen() {
        TFailingWindow window;
        App().SetMainWindow(&window);
        window.show();
        QTest::mouseClick(&window, Qt::LeftButton);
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

int main(int argc, char** argv) {
    TGuiApplication application(argc, argv);
    EventExceptionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "EventExceptionTest.moc"
