// The process-wide progress reporter: workers report position, texts and poll for cancel
// without knowing which progress window (if any) is attached.
#pragma once

#include "core/scanning/ProgressWindow.h"

#include <cstdint>

namespace qm {

class TProgressManager {
  public:
    void SetForm(IProgressWindow* window) { FForm = window; }
    IProgressWindow* Form() const { return FForm; }

    void SetMax(int64_t value);
    void SetPosition(int64_t value);
    void StepIt();
    void SetGauge100();
    void SetTexts(const QString& caption, const QString& line1, const QString& line2);
    void ShowGauge(bool visible);
    void SetModalResult(int result);
    bool IsCancelled() const;

    int64_t Max() const { return FMax; }
    int64_t Position() const { return FPosition; }

  private:
    void UpdateGauge();

    IProgressWindow* FForm = nullptr;
    int64_t FMax = 100;
    int64_t FPosition = 0;
};

// Created by each program's start-up routine (not under /INSTALL); null otherwise.
extern TProgressManager* ProgressManager;

// Whether the user has cancelled the running job (never, without a progress manager).
inline bool ProgressCancelled() {
    return ProgressManager && ProgressManager->IsCancelled();
}

// Between the blocks of a long read: lets the progress window handle its events and answers
// whether to go on.
inline bool ProgressKeepGoing() {
    if (!ProgressManager) return true;
    ProgressManager->SetPosition(ProgressManager->Position());
    return !ProgressManager->IsCancelled();
}

} // namespace qm
