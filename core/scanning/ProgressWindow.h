// What a progress window offers to the workers that report into it. The windows live in
// core/ui; window-free programs attach nothing (or a console stand-in), so workers never
// depend on a window class.
#pragma once

#include <QString>

#include <cstdint>

namespace qm {

class IProgressWindow {
  public:
    virtual ~IProgressWindow() = default;
    // Gauge of 0..1000; setting the value lets pending events run.
    virtual void SetGaugeValue(int value) = 0;
    virtual void SetGaugeMax(int value) = 0;
    virtual void SetTexts(const QString& caption, const QString& line1, const QString& line2) = 0;
    virtual void ShowGauge(bool visible) = 0;
    virtual void SetModalResult(int result) = 0;
    virtual bool IsCancelled() const = 0;
};

// A window nobody sees, for work run where nobody watches (pictures, benchmarks, tests): it
// shows nothing and is cancelled only when its owner says so. Stand-ins that watch or cancel
// in their own way override what they need.
class TUnseenProgressWindow : public IProgressWindow {
  public:
    void SetGaugeValue(int) override {}
    void SetGaugeMax(int) override {}
    void SetTexts(const QString&, const QString&, const QString&) override {}
    void ShowGauge(bool) override {}
    void SetModalResult(int) override {}
    bool IsCancelled() const override { return Cancelled; }

    bool Cancelled = false;
};

// The scan window's counters, fed by the directory scanner while it explores.
class IScanProgress {
  public:
    virtual ~IScanProgress() = default;
    virtual void AddFile(int64_t size) = 0;
    // A refresh keeps the folders it already knew with their contents instead of reading them
    // again; it reports each as its totals, so the window shows the whole folder refreshed.
    virtual void AddKept(int64_t files, int64_t folders, int64_t size) {
        (void)files;
        (void)folders;
        (void)size;
    }
    // One more folder that could not be listed (it shows empty, whatever it holds).
    virtual void AddUnreadableFolder() {}
    // Counts one more folder; the text is already shortened for display.
    virtual void SetCurrentFolder(const QString& text) = 0;
    virtual void SetCaptionPath(const QString& path) = 0;
    // Lets pending events run (the scanner calls it every 250 entries and at every folder).
    virtual void ProcessEvents() = 0;
    virtual bool IsCancelled() const = 0;
};

// The scan window currently open, or null. Explorations started while one is open run
// inside it instead of opening another.
extern IScanProgress* ScanProgressForm;

} // namespace qm
