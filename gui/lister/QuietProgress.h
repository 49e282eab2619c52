// Building a lister where nobody watches (pictures of the window, benchmarks, tests): a
// progress runner that runs the work in place against a window nobody sees.
#pragma once

#include "core/scanning/ProgressWindow.h"
#include "core/ui/ProgressRun.h"

namespace qm {

void RunWithoutProgressWindow(QWidget* owner, const TProgressTexts& texts,
                              const std::function<void(IProgressWindow&)>& work);

} // namespace qm
