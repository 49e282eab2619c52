// The search dialog with sample criteria, one picture per page, ready to show or to grab for
// the screenshot run.
#pragma once

#include <QWidget>

#include <memory>

namespace qm {

// The pages in tab order: 0 Name, 1 Size, 2 Date Range, 3 Attributes, 4 Owner.
std::unique_ptr<QWidget> MakeSearchFormForScreenshot(int page);

} // namespace qm
