// The save, path, tip-of-the-day and About dialogs built with sample content, ready to show or to
// grab as pictures for the screenshot run.
#pragma once

#include <QWidget>

#include <memory>

namespace qm {

std::unique_ptr<QWidget> MakeSaveFormForScreenshot();
std::unique_ptr<QWidget> MakeManualScanFormForScreenshot();
std::unique_ptr<QWidget> MakeTipsFormForScreenshot();
std::unique_ptr<QWidget> MakeAboutFormForScreenshot();

} // namespace qm
