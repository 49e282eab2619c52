// The print preview as `make screenshots` shows it: the first page of a printed list of 140
// files at 100 %, built by the print dialog from a small tree made in memory.
#pragma once

#include <QWidget>

#include <memory>

namespace qm {

std::unique_ptr<QWidget> MakePreviewFormForScreenshot();

} // namespace qm
