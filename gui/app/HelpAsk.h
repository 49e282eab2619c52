// Kept where the window programs have always included it; the seam lives in core/ui so that
// the windows of other subsystems can use it too.
#pragma once

#include "core/ui/HelpAsk.h"
