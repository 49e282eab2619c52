// The compare windows as `make screenshots` shows them, over two scans of a small folder made
// for the picture: before, and after files and folders were added, removed and changed.
#pragma once

#include "core/ui/ScreenshotRegistry.h"

namespace qm {

void AddCompareScreenshots(TScreenshotRegistry& registry);

} // namespace qm
