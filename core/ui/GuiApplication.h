// The application object of the window programs. No exception leaves an event handler into
// Qt's event loop: notify catches it, closes the window whose handler threw (never the main
// window) and reports it in the common message box once the event is done.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace qm {

class TGuiApplication : public QApplication {
    Q_OBJECT
  public:
    TGuiApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The window that an exception never closes (closing it would end the program).
    void SetMainWindow(QWidget* window) { FMainWindow = window; }
    // How a caught exception is reported; by default an error message box. Tests replace it.
    std::function<void(const QString& message)> OnReport;

  private:
    void Caught(QObject* receiver, const QString& message);
    void ReportPending();

    QPointer<QWidget> FMainWindow;
    QStringList FPending;
    bool FReportQueued = false;
};

// The text an exception is reported with.
QString ExceptionMessage(const std::exception_ptr& error);

} // namespace qm
