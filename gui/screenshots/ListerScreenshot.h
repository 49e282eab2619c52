// The file lister as `make screenshots` shows it, one picture per family of modes (all files,
// top 100, duplicates with their bands, search results) over a small tree made in memory.
#pragma once

#include "core/ui/ScreenshotRegistry.h"

namespace qm {

void AddListerScreenshots(TScreenshotRegistry& registry);

} // namespace qm
