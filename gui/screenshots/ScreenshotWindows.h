// The windows of quarrymapperpro that `make screenshots` pictures besides its open ones.
#pragma once

#include "core/ui/ScreenshotRegistry.h"

namespace qm {

void AddScreenshotWindows(TScreenshotRegistry& registry);

} // namespace qm
