// The viewer's main window as `make screenshots` shows it: two saved scans loaded (the one from
// its command line and a sample saved for the picture) and a modeless analyzer beside it, the
// two windows side by side in one picture.
#pragma once

#include "core/ui/ScreenshotRegistry.h"

namespace qm {

void AddViewerScreenshots(TScreenshotRegistry& registry);

} // namespace qm
