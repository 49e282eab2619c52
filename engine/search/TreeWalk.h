// Visits every non-folder item below a folder, depth first in child order, with an explicit
// stack so that deep trees never exhaust the call stack.
#pragma once

#include <functional>

namespace qm {

class TItem;
class TFolderItem;

void ForEachFile(TFolderItem* folder, const std::function<void(TItem*)>& visit);

} // namespace qm
