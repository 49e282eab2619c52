/*
 * Runs the preview component's print inside the progress window and then reports how it ended
 * through ask, returning that same outcome. Inside the run, the preview is handed the window only
 * while Print runs. After the run, a recorded print error is reported before an abort, so a job
 * that both failed and was cancelled shows as Failed.
 */
#include "output/ui/PrintJob.h"

#include "core/language/KZRWLang.h"
#include "core/scanning/ProgressManager.h"
#include "core/scanning/ProgressWindow.h"
#include "core/ui/MessageKinds.h"
#include "output/preview/PrintPreview.h"
#include "output/ui/PreviewForm.h"

namespace qm {

TPrintOutcome RunPrintJob(QWidget* owner, TPreviewForm& preview, const TPrintJob& job,
                          const TProgressRunner& runProgress, const TAskMessage& ask) {
    TKZRPrintPreview& component = *preview.PrintPreview();
    runProgress(owner,
                {Translate(QStringLiteral("Printing...")),
                 TranslateFormat(QStringLiteral("Printing page %s"), {QStringLiteral("1")}),
                 Translate(QStringLiteral("Please wait..."))},
                [&](IProgressWindow& window) {
                    // The bar's maximum is set before the idle check, and only when a
                    // ProgressManager exists.
                    if (ProgressManager) ProgressManager->SetMax(component.PageCount());
                    // A component that is not idle is not printed, and the outcome then follows
                    // its error and abort state as it stands.
                    if (component.State() != TKZRPrintPreview::StateIdle) return;
                    preview.SetProgressWindow(&window);
                    component.SetPrintJobTitle(job.Title);
                    component.Print();
                    // Cleared before the runner's callback returns, so the preview keeps no
                    // pointer to a window that lives only for this run.
                    preview.SetProgressWindow(nullptr);
                });
    if (!component.LastPrintError().isEmpty()) {
        ask(TranslateFormat(job.FailureFormat, {component.LastPrintError()}), job.FailureCaption,
            MsgKind::Error, MsgButton::OK);
        return TPrintOutcome::Failed;
    }
    if (component.Aborted()) {
        ask(Translate(QStringLiteral("Operation Cancelled.")), Translate(QStringLiteral("Cancelled!")),
            MsgKind::Information, MsgButton::OK);
        return TPrintOutcome::Cancelled;
    }
    ask(Translate(QStringLiteral("Printing Completed.")), Translate(QStringLiteral("Completed")),
        MsgKind::Information, MsgButton::OK);
    return TPrintOutcome::Printed;
}

} // namespace qm
