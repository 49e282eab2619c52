#include "core/shell/DragOption.h"

namespace qm {

TDragOption* DragOption = nullptr;

} // namespace qm
