// The modal window in which an exploration runs: it calls the scan once shown and counts
// the files, folders and bytes the scanner reports, then stays open with "Done!" (or
// closes at once when the user asked for that). The exploring item creates and frees it.
#pragma once

#include "core/scanning/ProgressWindow.h"
#include "core/ui/EventPump.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace qm {

class TScanProgressForm : public QDialog, public IScanProgress {
    Q_OBJECT
  public:
    // The exploration: its data object and the counters it reports into.
    using TCallback = std::function<void(void* data, IScanProgress& progress)>;

    // Where the user's "AutoCloseScan" choice is kept. Read throws or is unset when there
    // is no stored choice; errors of either are ignored. Both unset by default.
    static void SetAutoCloseStore(std::function<bool()> read, std::function<void(bool)> write);

    explicit TScanProgressForm(QWidget* parent = nullptr);

    // Shows the window modally and runs the callback once it is shown; returns when the
    // window closes. An exception thrown by the callback closes the window and is
    // rethrown here.
    void Execute(const QString& captionPath, TCallback callback, void* data);
    // The same, captioned as the automatic exploration of a favourite item.
    void ExecuteAutoExplore(const QString& captionPath, TCallback callback, void* data);

    void AddFile(int64_t size) override;
    void AddKept(int64_t files, int64_t folders, int64_t size) override;
    void AddUnreadableFolder() override;
    void SetCurrentFolder(const QString& text) override;
    void SetCaptionPath(const QString& path) override;
    void ProcessEvents() override;
    bool IsCancelled() const override { return FCancelled; }

    // Shows the counters and the elapsed time, and lets pending events run.
    void UpdateDisplay();

  public slots:
    // Closing while the exploration runs only asks it to stop.
    void reject() override;
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Run(const QString& prefix, const QString& captionPath, TCallback callback, void* data);
    void RunCallback();
    void Finish();
    QString FinishedText() const;
    void ButtonClicked();
    void CancelRunning();
    void ReadAutoClose();

    QFrame* spSkinPanel1;
    QLabel* Label1;
    QLabel* FolderLabel;
    QLabel* TimeLabel;
    QLabel* FileLabel;
    QLabel* FoldLabel;
    QLabel* SizeLabel;
    QPushButton* CancelButton;
    QCheckBox* CloseCheckBox;
    QTimer Timer1;

    TCallback FCallback;
    void* FData = nullptr;
    QString FCaptionPrefix;
    QString FCaptionPath;
    bool FCancelled = false;
    bool FPending = false; // Execute called, the callback not yet started
    bool FRunning = false;
    int64_t FFileCount = 0;
    int64_t FTotalSize = 0;
    int64_t FFolderCount = 0;
    int64_t FUnreadableCount = 0;
    QString FCurrentFolder;
    std::chrono::steady_clock::time_point FStartTime;
    std::chrono::steady_clock::time_point FLastRefresh;
    std::exception_ptr FError;
    EventPump FPump;
};

} // namespace qm
