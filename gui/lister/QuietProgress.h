// Building a lister where nobody watches (pictures of the window, benchmarks, tests): a
// progress window that shows nothing and is cancelled only when its owner says so, and a
// progress runner that runs the work in place against one that never cancels.
#pragma once

#include "core/scanning/ProgressWindow.h"
#include "gui/app/ProgressRun.h"

namespace qm {

class TQuietProgressWindow : public IProgressWindow {
  public:
    void SetGaugeValue(int) override {}
    void SetGaugeMax(int) override {}
    void SetTexts(const QString&, const QString&, const QString&) override {}
    void ShowGauge(bool) override {}
    void SetModalResult(int) override {}
    bool IsCancelled() const override { return Cancelled; }

    bool Cancelled = false;
};

void RunWithoutProgressWindow(QWidget* owner, const TProgressTexts& texts,
                              const std::function<void(IProgressWindow&)>& work);

} // namespace qm
