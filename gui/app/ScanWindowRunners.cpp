#include "gui/app/ScanWindowRunners.h"

#include "core/scanning/ProgressWindow.h"
#include "core/scanning/Scanner.h"
#include "core/topitems/ManualItems.h"
#include "core/ui/ScanProgressForm.h"
#include "core/ui/ShellUtilUi.h"

#include <QPointer>
#include <QWidget>

namespace qm {

namespace {

// The window is the open scan window while the work runs, so explorations started inside it
// (several folders of one command) report into it instead of opening their own.
void RunInNewWindow(QWidget* owner, const QString& captionPath, const std::function<void()>& work,
                    bool autoExplore) {
    TScanProgressForm form(owner);
    if (owner) TShellUtilUi::CenterForm(&form, owner);
    IScanProgress* previous = ScanProgressForm;
    ScanProgressForm = &form;
    struct Restore {
        IScanProgress* previous;
        ~Restore() { ScanProgressForm = previous; }
    } restore{previous};
    const auto callback = [&work](void*, IScanProgress&) { work(); };
    if (autoExplore)
        form.ExecuteAutoExplore(captionPath, callback, nullptr);
    else
        form.Execute(captionPath, callback, nullptr);
}

} // namespace

TScanWindowRunners::TScanWindowRunners(QWidget* owner) {
    const QPointer<QWidget> window(owner);
    RunInScanWindow = [window](const QString& captionPath, const std::function<void()>& work) {
        RunInNewWindow(window, captionPath, work, false);
    };
    RunInAutoExploreWindow = [window](const QString& caption, const std::function<void()>& work) {
        RunInNewWindow(window, caption, work, true);
    };
}

TScanWindowRunners::~TScanWindowRunners() {
    RunInScanWindow = nullptr;
    RunInAutoExploreWindow = nullptr;
}

} // namespace qm
