/*
 * Registers, by name, every window factory the screenshot run pictures. The viewer edition
 * registers only its own picture and stops there. Most lambdas ignore the parent widget they are
 * given, since their factories take none. MakeExplorationTreeScreenshot, MakeListViewScreenshot,
 * MakeMainLayoutScreenshot and MakeOpenMenuScreenshot are passed directly, because they already
 * take a parent. The message box also uses the parent. The skinned list pictures are added last,
 * one for each skin file found in the program's skin folder.
 */
#include "gui/screenshots/ScreenshotWindows.h"

#include "core/language/KZRWLang.h"
#include "core/settings/Edition.h"
#include "core/ui/MessageDialog.h"
#include "core/ui/MessageKinds.h"
#include "gui/options/OptionsFileLists.h"
#include "gui/screenshots/AnalyzerDialogScreenshots.h"
#include "gui/screenshots/AnalyzerScreenshot.h"
#include "gui/screenshots/ChartScreenshots.h"
#include "gui/screenshots/ColumnsScreenshot.h"
#include "gui/screenshots/CompareScreenshot.h"
#include "gui/screenshots/DialogScreenshots.h"
#include "gui/screenshots/ExplorationTreeScreenshot.h"
#include "gui/screenshots/ListViewScreenshot.h"
#include "gui/screenshots/ListerScreenshot.h"
#include "gui/screenshots/MainLayoutScreenshot.h"
#include "gui/screenshots/OpenMenuScreenshot.h"
#include "gui/screenshots/OptionsScreenshot.h"
#include "gui/screenshots/PreviewScreenshot.h"
#include "gui/screenshots/SearchScreenshot.h"
#include "gui/screenshots/ViewerScreenshot.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace qm {

void AddScreenshotWindows(TScreenshotRegistry& registry) {
    // The viewer's windows are the main program's, pictured by its run; the viewer adds what
    // only it shows.
    if (IsViewerEdition()) {
        // Returns right after, so none of the entries below exist in the viewer edition.
        AddViewerScreenshots(registry);
        return;
    }
    AddAnalyzerScreenshots(registry);
    // The parent argument is ignored; the factory builds a window without one.
    registry.Add(QStringLiteral("AnalyzerCustomForm"), [](QWidget*) { return MakeAnalyzerCustomFormForScreenshot(); });
    registry.Add(QStringLiteral("AnalyzerCustomNewForm"),
                 [](QWidget*) { return MakeAnalyzerCustomNewFormForScreenshot(); });
    // The options dialog, one picture per tab.
    const char* const optionTabs[] = {"Report", "Colors", "Columns"};
    // The tab index is captured by value, so each of the three entries opens its own tab, 0 to 2,
    // named by optionTabs.
    for (int tab = 0; tab < 3; ++tab)
        registry.Add(QStringLiteral("AnalyzerOptionForm-") + QLatin1String(optionTabs[tab]),
                     [tab](QWidget*) { return MakeAnalyzerOptionFormForScreenshot(tab); });
    registry.Add(QStringLiteral("CalculateHashForm"),
                 [](QWidget*) { return MakeCalculateHashFormForScreenshot(); });
    registry.Add(QStringLiteral("ColumnsForm"), [](QWidget*) { return MakeColumnsFormForScreenshot(); });
    AddCompareScreenshots(registry);
    registry.Add(QStringLiteral("CompressForm"), [](QWidget*) { return MakeCompressFormForScreenshot(); });
    registry.Add(QStringLiteral("CustomLevelForm"),
                 [](QWidget*) { return MakeCustomLevelFormForScreenshot(); });
    // One factory gives two pictures; only the flag differs between them.
    registry.Add(QStringLiteral("DuplicatesSelectForm"),
                 [](QWidget*) { return MakeDuplicatesSelectFormForScreenshot(false); });
    registry.Add(QStringLiteral("DuplicatesSelectFormNoContent"),
                 [](QWidget*) { return MakeDuplicatesSelectFormForScreenshot(true); });
    // Passed without a lambda, since its signature already takes the parent.
    registry.Add(QStringLiteral("ExplorationTree"), MakeExplorationTreeScreenshot);
    // The index given to the factory, 0 or 1, goes with the name's suffix.
    registry.Add(QStringLiteral("ExportDataForm-Export"),
                 [](QWidget*) { return MakeExportDataFormForScreenshot(0); });
    registry.Add(QStringLiteral("ExportDataForm-Options"),
                 [](QWidget*) { return MakeExportDataFormForScreenshot(1); });
    registry.Add(QStringLiteral("PreviewForm"), [](QWidget*) { return MakePreviewFormForScreenshot(); });
    registry.Add(QStringLiteral("PrintForm-Print"), [](QWidget*) { return MakePrintFormForScreenshot(0); });
    registry.Add(QStringLiteral("PrintForm-Options"), [](QWidget*) { return MakePrintFormForScreenshot(1); });
    // Adds four lister pictures, one per mode.
    AddListerScreenshots(registry);
    registry.Add(QStringLiteral("InitForm"), [](QWidget*) { return MakeAboutFormForScreenshot(); });
    registry.Add(QStringLiteral("ListViewForm"), MakeListViewScreenshot);
    registry.Add(QStringLiteral("MainLayout"), MakeMainLayoutScreenshot);
    // The common message box as the close question shows it.
    registry.Add(QStringLiteral("ManualScanForm"),
                 [](QWidget*) { return MakeManualScanFormForScreenshot(); });
    // Unlike the dialog factories here, the message box is given the parent.
    registry.Add(QStringLiteral("MessageBox"), [](QWidget* parent) -> std::unique_ptr<QWidget> {
        return std::make_unique<TMessageDialog>(
            Translate(
                QStringLiteral("Some explorations have not been saved.\\nDo you want to save them now?")),
            Translate(QStringLiteral("Save")), MsgKind::Confirm, MsgButton::YesNoCancel, true, parent);
    });
    registry.Add(QStringLiteral("OpenEditMenu"), MakeOpenMenuScreenshot);
    // The options dialog, one picture per page.
    for (int page = 0; page < 7; ++page)
        registry.Add(QStringLiteral("OptionsForm-") + QLatin1String(kOptionsPageNames[page]),
                     [page](QWidget*) { return MakeOptionsFormForScreenshot(page); });
    registry.Add(QStringLiteral("SaveForm"), [](QWidget*) { return MakeSaveFormForScreenshot(); });
    // The search dialog, one picture per page.
    const char* const searchPages[] = {"Name", "Size", "DateRange", "Attributes", "Owner"};
    // Five pages, matching the five entries of searchPages, indexed 0 to 4.
    for (int page = 0; page < 5; ++page)
        registry.Add(QStringLiteral("SearchForm-") + QLatin1String(searchPages[page]),
                     [page](QWidget*) { return MakeSearchFormForScreenshot(page); });
    registry.Add(QStringLiteral("SkinPreviewForm"), [](QWidget*) { return MakeSkinPreviewFormForScreenshot(); });
    registry.Add(QStringLiteral("TipsForm"), [](QWidget*) { return MakeTipsFormForScreenshot(); });
    // One line per window, in alphabetical order of its name:
    //   registry.Add<TFooForm>(QStringLiteral("FooForm"));
    registry.Add(QStringLiteral("AnalyzerChart-Pie"),
                 [](QWidget*) { return MakeAnalyzerChartScreenshot(0); });
    // The number passed to the chart factory tells the two chart pictures apart.
    registry.Add(QStringLiteral("AnalyzerChart-Bars"),
                 [](QWidget*) { return MakeAnalyzerChartScreenshot(5); });
    registry.Add(QStringLiteral("PrintChartForm"),
                 [](QWidget*) { return MakePrintChartFormForScreenshot(); });
    registry.Add(QStringLiteral("ExportChartForm"),
                 [](QWidget*) { return MakeExportChartFormForScreenshot(); });
    // Each installed skin over the list sorted by a column, where a skin's colours must
    // keep the sorted column's text readable. Last, since a skin given to the application
    // and taken back again leaves traces in the windows that saw it.
    for (const QFileInfo& file :
         QDir(ProgramSkinFolder()).entryInfoList({QStringLiteral("*.qmskin")}, QDir::Files, QDir::Name))
        registry.Add(QStringLiteral("ListViewForm-skin-") + file.completeBaseName(),
                     [path = file.absoluteFilePath()](QWidget* parent) {
                         // The path is captured by value for each file; a skin file named
                         // dark.qmskin, for instance, is registered as ListViewForm-skin-dark.
                         return MakeSkinnedListViewScreenshot(parent, path);
                     });
}

} // namespace qm
