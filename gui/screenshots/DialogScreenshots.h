// The small dialogs (save, path, tip of the day, About, custom level, hash and duplicate
// criteria) built with sample content, ready to show or to grab as pictures for the screenshot run.
#pragma once

#include <QWidget>

#include <memory>

namespace qm {

std::unique_ptr<QWidget> MakeSaveFormForScreenshot();
std::unique_ptr<QWidget> MakeManualScanFormForScreenshot();
std::unique_ptr<QWidget> MakeTipsFormForScreenshot();
std::unique_ptr<QWidget> MakeAboutFormForScreenshot();
std::unique_ptr<QWidget> MakeCustomLevelFormForScreenshot();
std::unique_ptr<QWidget> MakeCalculateHashFormForScreenshot();
std::unique_ptr<QWidget> MakeCompressFormForScreenshot();
// hideContent: as for the files of a loaded scan, without the content criterion.
std::unique_ptr<QWidget> MakeDuplicatesSelectFormForScreenshot(bool hideContent);
// The export dialog as the main window opens it, on its page 0 (Export) or 1 (Options).
std::unique_ptr<QWidget> MakeExportDataFormForScreenshot(int page);
// The print dialog on the given page (0 "Print", 1 "Options").
std::unique_ptr<QWidget> MakePrintFormForScreenshot(int page);

} // namespace qm
