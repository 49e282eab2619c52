// The analyzer window as `make screenshots` shows it over a small tree made in memory: the
// Folders pie, the Size bars with the report below, the Type top ten with "All others", and
// the Extension report as a table only.
#pragma once

#include "core/ui/ScreenshotRegistry.h"

namespace qm {

void AddAnalyzerScreenshots(TScreenshotRegistry& registry);

} // namespace qm
