// The columns dialog with sample column sets (the file and drive views' columns, some hidden
// and reordered), ready to show or to grab as a picture for the screenshot run. It needs the
// column catalogue and creates it when the program has not yet.
#pragma once

#include <QWidget>

#include <memory>

namespace qm {

std::unique_ptr<QWidget> MakeColumnsFormForScreenshot();

} // namespace qm
