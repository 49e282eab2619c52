/*
 * Keeps exceptions thrown in event handlers from leaving Qt's event loop. notify catches them.
 * Caught closes the failing window unless it is the main window and queues the message.
 * ReportPending runs once control is back in the loop and passes each queued message to OnReport.
 * FReportQueued lets a burst of exceptions queue a single ReportPending call, which drains them in
 * the order they arrived.
 */
#include "core/ui/GuiApplication.h"

#include "core/language/KZRWLang.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/SkinForm.h"

#include <QWidget>

#include <exception>

namespace qm {

TGuiApplication::TGuiApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The default report uses the program's SkinForm when one exists; before then, a local form
    // shows the error box.
    OnReport = [](const QString& message) {
        TSkinForm fallback;
        TSkinForm& form = SkinForm ? *SkinForm : fallback;
        form.MessageBox(message, QString(), MsgKind::Error, MsgButton::OK);
    };
}

bool TGuiApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Caught(receiver, ExceptionMessage(std::current_exception()));
        return false;
    }
}

void TGuiApplication::Caught(QObject* receiver, const QString& message) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    QWidget* window = widget ? widget->window() : nullptr;
    if (window && window != FMainWindow && window->isVisible()) {
        // A modal window's own loop ends with it; QueuedConnection keeps the close out of
        // the handler that just failed.
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    }
    FPending << message;
    // Only one ReportPending call is pending at a time; messages caught before it runs join
    // FPending and are shown by that same call.
    if (FReportQueued) return;
    FReportQueued = true;
    QMetaObject::invokeMethod(this, &TGuiApplication::ReportPending, Qt::QueuedConnection);
}

void TGuiApplication::ReportPending() {
    // A report may itself run an event loop that catches more; they are shown in turn.
    while (!FPending.isEmpty()) {
        const QString message = FPending.takeFirst();
        if (OnReport) OnReport(message);
    }
    FReportQueued = false;
}

QString ExceptionMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        const QString what = QString::fromUtf8(e.what());
        return what.isEmpty() ? Translate(QStringLiteral("An unexpected error occurred.")) : what;
    } catch (...) {
        return Translate(QStringLiteral("An unexpected error occurred."));
    }
}

} // namespace qm
