/*
 * Scales a job's 64-bit position onto the attached window's 0..1000 gauge and passes texts, gauge
 * visibility, modal result and cancel polls through to that window. With no window attached, calls
 * only update the stored maximum and position, and IsCancelled answers false.
 */
#include "core/scanning/ProgressManager.h"

namespace qm {

TProgressManager* ProgressManager = nullptr;
IScanProgress* ScanProgressForm = nullptr;

void TProgressManager::SetMax(int64_t value) {
    // A zero maximum becomes 1, so UpdateGauge never divides by zero.
    FMax = value == 0 ? 1 : value;
    FPosition = 0;
    if (FForm) {
        FForm->SetGaugeMax(1000);
        FForm->SetGaugeValue(0);
    }
}

void TProgressManager::SetPosition(int64_t value) {
    FPosition = value > FMax ? FMax : value;
    UpdateGauge();
}

void TProgressManager::StepIt() {
    // Stops at FMax, so extra steps leave the gauge full rather than past its end.
    if (FPosition < FMax) ++FPosition;
    UpdateGauge();
}

void TProgressManager::UpdateGauge() {
    if (!FForm) return;
    // Widen before multiplying so positions near 2^63 / 1000 don't overflow.
    const __int128 scaled = static_cast<__int128>(FPosition) * 1000 / FMax;
    // For example, position 250 of a maximum of 2000 gives 250*1000/2000 = 125 on the gauge.
    FForm->SetGaugeValue(static_cast<int>(scaled));
}

void TProgressManager::SetGauge100() {
    if (FForm) FForm->SetGaugeValue(100);
}

void TProgressManager::SetTexts(const QString& caption, const QString& line1, const QString& line2) {
    if (FForm) FForm->SetTexts(caption, line1, line2);
}

void TProgressManager::ShowGauge(bool visible) {
    if (FForm) FForm->ShowGauge(visible);
}

void TProgressManager::SetModalResult(int result) {
    if (FForm) FForm->SetModalResult(result);
}

bool TProgressManager::IsCancelled() const {
    return FForm && FForm->IsCancelled();
}

} // namespace qm
