// The class id under which the context-menu extension is registered and asked for.
#pragma once

#include "shellext/ComTypes.h"

namespace qm {

inline constexpr com::GUID CLSID_QuarrymapperProContext = {
    0x30578CB8, 0xF212, 0x4BCD, {0x83, 0x9C, 0xC2, 0x3E, 0xF1, 0x52, 0x5D, 0x38}};

} // namespace qm
