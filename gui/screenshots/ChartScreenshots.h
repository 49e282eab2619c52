// Pictures of the chart windows for `make screenshots`: the analyzer's chart over a sample
// report (pie and bars) and the chart print and export dialogs.
#pragma once

#include <QWidget>

#include <memory>

namespace qm {

// pageKind 0 (Folders pie) or 5 (Extension top ten bars).
std::unique_ptr<QWidget> MakeAnalyzerChartScreenshot(int pageKind);
std::unique_ptr<QWidget> MakePrintChartFormForScreenshot();
std::unique_ptr<QWidget> MakeExportChartFormForScreenshot();

} // namespace qm
