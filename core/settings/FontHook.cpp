#include "core/settings/FontHook.h"

namespace qm {

IFontConfigure* FontConfigure = nullptr;

} // namespace qm
