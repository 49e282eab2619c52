#include "gui/screenshots/DialogScreenshots.h"

#include "gui/dialogs/AboutForm.h"
#include "gui/dialogs/ManualScanForm.h"
#include "gui/dialogs/SaveForm.h"
#include "gui/dialogs/TipsForm.h"

namespace qm {

std::unique_ptr<QWidget> MakeSaveFormForScreenshot() {
    auto form = std::make_unique<TSaveForm>();
    form->Prepare(0, true, QStringLiteral("/home/user/Projects/quarry-survey"));
    return form;
}

std::unique_ptr<QWidget> MakeManualScanFormForScreenshot() {
    auto form = std::make_unique<TManualScanForm>();
    form->Prepare(true); // the favourite mode shows every control
    form->SetPath(QStringLiteral("/home/user/Projects"));
    return form;
}

std::unique_ptr<QWidget> MakeTipsFormForScreenshot() {
    auto form = std::make_unique<TTipsForm>();
    form->ShowTip(1); // the longest tip
    return form;
}

std::unique_ptr<QWidget> MakeAboutFormForScreenshot() {
    auto form = std::make_unique<TInitForm>();
    form->PrepareAbout();
    return form;
}

} // namespace qm
