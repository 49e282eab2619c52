/*
 * Builds the small dialogs with sample paths, levels and totals, each returned as a new widget
 * owned by the caller. Each factory makes one dialog and calls its preparing method with fixed
 * values. The export and print dialogs take an empty static row list. They switch to the requested
 * page through a zero-delay timer, because showing them opens their first page.
 */
#include "gui/screenshots/DialogScreenshots.h"

#include "gui/dialogs/AboutForm.h"
#include "gui/dialogs/CalculateHashForm.h"
#include "gui/dialogs/CustomLevelForm.h"
#include "gui/dialogs/DuplicatesSelectForm.h"
#include "gui/dialogs/ManualScanForm.h"
#include "gui/dialogs/SaveForm.h"
#include "gui/dialogs/TipsForm.h"
#include "output/ui/CompressForm.h"
#include "output/ui/ExportDataForm.h"
#include "output/ui/PrintForm.h"

#include <QTabWidget>
#include <QTimer>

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

std::unique_ptr<QWidget> MakeCustomLevelFormForScreenshot() {
    auto form = std::make_unique<TCustomLevelForm>();
    form->SetLevel(3);
    return form;
}

std::unique_ptr<QWidget> MakeCalculateHashFormForScreenshot() {
    auto form = std::make_unique<TCalculateHashForm>();
    form->ShowFileTotal(1234567); // a selection of that many files, in thousands notation
    return form;
}

std::unique_ptr<QWidget> MakeCompressFormForScreenshot() {
    auto form = std::make_unique<TCompressForm>();
    form->ShowTotals(1234, 56789012); // a selection, in thousands notation
    return form;
}

std::unique_ptr<QWidget> MakeDuplicatesSelectFormForScreenshot(bool hideContent) {
    auto form = std::make_unique<TDuplicatesSelectForm>();
    form->Prepare(QStringLiteral("/home/user/Projects/quarry-survey"), hideContent);
    return form;
}

std::unique_ptr<QWidget> MakeExportDataFormForScreenshot(int page) {
    // Static, so the empty row list outlives every dialog made here, whatever the dialog keeps of
    // it.
    static const std::vector<TColumnObject> noRows;
    auto form = std::make_unique<TExportDataForm>();
    form->Prepare(TExportDataForm::ModeMainList, noRows, nullptr, QStringLiteral("File listing"),
                  QStringLiteral("/home/user/Projects/quarry-survey"), false, nullptr);
    // Showing the dialog opens its first page; the page of the picture is chosen right after.
    if (auto* pages = form->findChild<QTabWidget*>(QStringLiteral("TabControl")))
        QTimer::singleShot(0, pages, [pages, page] { pages->setCurrentIndex(page); });
    return form;
}

std::unique_ptr<QWidget> MakePrintFormForScreenshot(int page) {
    static const std::vector<TColumnObject> noRows;
    auto form = std::make_unique<TPrintForm>();
    form->Prepare(0, noRows, nullptr, QStringLiteral("File listing"),
                  QStringLiteral("/home/user/Projects/quarry-survey"), false, false, nullptr);
    // The print dialog's page widget carries a different object name from the export dialog's.
    if (auto* pages = form->findChild<QTabWidget*>(QStringLiteral("PageControl1")))
        QTimer::singleShot(0, pages, [pages, page] { pages->setCurrentIndex(page); });
    return form;
}

} // namespace qm
