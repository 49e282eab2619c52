#include "core/FontHook.h"

namespace qm {

IFontConfigure* FontConfigure = nullptr;

} // namespace qm
