#include "gui/screenshots/ScreenshotWindows.h"

#include "core/language/KZRWLang.h"
#include "core/ui/MessageDialog.h"
#include "core/ui/MessageKinds.h"
#include "gui/screenshots/ColumnsScreenshot.h"
#include "gui/screenshots/DialogScreenshots.h"
#include "gui/screenshots/ExplorationTreeScreenshot.h"
#include "gui/screenshots/ListViewScreenshot.h"
#include "gui/screenshots/ListerScreenshot.h"
#include "gui/screenshots/MainLayoutScreenshot.h"
#include "gui/screenshots/OpenMenuScreenshot.h"
#include "gui/screenshots/SearchScreenshot.h"

#include <QWidget>

namespace qm {

void AddScreenshotWindows(TScreenshotRegistry& registry) {
    registry.Add(QStringLiteral("CalculateHashForm"),
                 [](QWidget*) { return MakeCalculateHashFormForScreenshot(); });
    registry.Add(QStringLiteral("ColumnsForm"), [](QWidget*) { return MakeColumnsFormForScreenshot(); });
    registry.Add(QStringLiteral("CompressForm"), [](QWidget*) { return MakeCompressFormForScreenshot(); });
    registry.Add(QStringLiteral("CustomLevelForm"),
                 [](QWidget*) { return MakeCustomLevelFormForScreenshot(); });
    registry.Add(QStringLiteral("DuplicatesSelectForm"),
                 [](QWidget*) { return MakeDuplicatesSelectFormForScreenshot(false); });
    registry.Add(QStringLiteral("DuplicatesSelectFormNoContent"),
                 [](QWidget*) { return MakeDuplicatesSelectFormForScreenshot(true); });
    registry.Add(QStringLiteral("ExplorationTree"), MakeExplorationTreeScreenshot);
    registry.Add(QStringLiteral("ExportDataForm-Export"),
                 [](QWidget*) { return MakeExportDataFormForScreenshot(0); });
    registry.Add(QStringLiteral("ExportDataForm-Options"),
                 [](QWidget*) { return MakeExportDataFormForScreenshot(1); });
    registry.Add(QStringLiteral("PrintForm-Print"), [](QWidget*) { return MakePrintFormForScreenshot(0); });
    registry.Add(QStringLiteral("PrintForm-Options"), [](QWidget*) { return MakePrintFormForScreenshot(1); });
    AddListerScreenshots(registry);
    registry.Add(QStringLiteral("InitForm"), [](QWidget*) { return MakeAboutFormForScreenshot(); });
    registry.Add(QStringLiteral("ListViewForm"), MakeListViewScreenshot);
    registry.Add(QStringLiteral("MainLayout"), MakeMainLayoutScreenshot);
    // The common message box as the close question shows it.
    registry.Add(QStringLiteral("ManualScanForm"),
                 [](QWidget*) { return MakeManualScanFormForScreenshot(); });
    registry.Add(QStringLiteral("MessageBox"), [](QWidget* parent) -> std::unique_ptr<QWidget> {
        return std::make_unique<TMessageDialog>(
            Translate(
                QStringLiteral("Some explorations have not been saved.\\nDo you want to save them now?")),
            Translate(QStringLiteral("Save")), MsgKind::Confirm, MsgButton::YesNoCancel, true, parent);
    });
    registry.Add(QStringLiteral("OpenEditMenu"), MakeOpenMenuScreenshot);
    registry.Add(QStringLiteral("SaveForm"), [](QWidget*) { return MakeSaveFormForScreenshot(); });
    // The search dialog, one picture per page.
    const char* const searchPages[] = {"Name", "Size", "DateRange", "Attributes", "Owner"};
    for (int page = 0; page < 5; ++page)
        registry.Add(QStringLiteral("SearchForm-") + QLatin1String(searchPages[page]),
                     [page](QWidget*) { return MakeSearchFormForScreenshot(page); });
    registry.Add(QStringLiteral("TipsForm"), [](QWidget*) { return MakeTipsFormForScreenshot(); });
    // One line per window, in alphabetical order of its name:
    //   registry.Add<TFooForm>(QStringLiteral("FooForm"));
}

} // namespace qm
