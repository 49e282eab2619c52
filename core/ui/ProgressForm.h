// The modal progress window in which every long operation of the GUI programs runs: it
// shows itself, then calls the operation once from a timer; the operation reports through
// ProgressManager and polls IsCancelled, which the Cancel button and closing the window set.
// The caller creates, centres, attaches and frees it.
#pragma once

#include "core/scanning/ProgressWindow.h"
#include "core/ui/EventPump.h"

#include <QDialog>
#include <QTimer>

#include <chrono>
#include <exception>
#include <functional>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace qm {

class TProgressForm : public QDialog, public IProgressWindow {
    Q_OBJECT
  public:
    // The operation: its data object and the window it reports into.
    using TCallback = std::function<void(void* data, IProgressWindow& window)>;

    // Modal results, as the callers compare them.
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;

    explicit TProgressForm(QWidget* parent = nullptr);

    // Shows the window modally, runs the callback once it is shown and returns the result
    // set with SetModalResult (ResultCancel unless set). An exception thrown by the callback
    // closes the window and is rethrown here.
    int Execute(TCallback callback, void* data);

    void SetGaugeValue(int value) override;
    void SetGaugeMax(int value) override;
    void SetTexts(const QString& caption, const QString& line1, const QString& line2) override;
    void ShowGauge(bool visible) override;
    void SetModalResult(int result) override;
    bool IsCancelled() const override { return FCancelled; }

  public slots:
    // Closing while the operation runs only asks it to stop; the window closes when it returns.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void RunCallback();
    void CancelRunning();

    QFrame* Panel2;
    QLabel* Label1;
    QLabel* Label2;
    QProgressBar* Gauge1;
    QPushButton* CancelButton;
    QTimer Timer1;

    TCallback FCallback;
    void* FData = nullptr;
    int FModalResult = ResultCancel;
    bool FCancelled = false;
    bool FPending = false; // Execute called, the callback not yet started
    bool FRunning = false;
    bool FGaugeShown = true;
    std::exception_ptr FError;
    EventPump FPump;
    std::chrono::steady_clock::time_point FLastRefresh;
};

} // namespace qm
