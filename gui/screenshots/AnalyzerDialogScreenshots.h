// The analyzer's dialogs with sample content, ready to show or to grab as a picture for the
// screenshot run: the options dialog of the Date page on one of its tabs, the custom report
// editor with two extension reports, and the new report name dialog.
#pragma once

#include <QWidget>

#include <memory>

namespace qm {

std::unique_ptr<QWidget> MakeAnalyzerOptionFormForScreenshot(int tab);
std::unique_ptr<QWidget> MakeAnalyzerCustomFormForScreenshot();
std::unique_ptr<QWidget> MakeAnalyzerCustomNewFormForScreenshot();

} // namespace qm
