/*
 * Runs one operation inside a TProgressForm that is registered with ProgressManager while it runs,
 * or inside the window already registered there, so nested commands share one window.
 */
#include "core/ui/ProgressRun.h"

#include "core/scanning/ProgressManager.h"
#include "core/ui/ProgressForm.h"
#include "core/ui/ShellUtilUi.h"

namespace qm {

void RunInProgressForm(QWidget* owner, const TProgressTexts& texts,
                       const std::function<void(IProgressWindow&)>& work) {
    if (ProgressManager && ProgressManager->Form()) {
        // Nested use opens no second window and leaves the outer window's modal result alone.
        work(*ProgressManager->Form());
        return;
    }
    // Parented to the owner's top-level window so the dialog is modal over it.
    TProgressForm progress(owner ? owner->window() : nullptr);
    TShellUtilUi::CenterForm(&progress, owner);
    progress.SetTexts(texts.Caption, texts.Line1, texts.Line2);
    if (ProgressManager) ProgressManager->SetForm(&progress);
    try {
        progress.Execute(
            [&](void*, IProgressWindow& window) {
                work(window);
                window.SetModalResult(TProgressForm::ResultOk);
            },
            nullptr);
    } catch (...) {
        // Detached before rethrowing, so ProgressManager never keeps a pointer to this stack
        // window.
        if (ProgressManager) ProgressManager->SetForm(nullptr);
        throw;
    }
    if (ProgressManager) ProgressManager->SetForm(nullptr);
}

} // namespace qm
