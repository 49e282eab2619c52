// Which commands an item kind allows, written as one row of rules per class so that each
// class states its row once and every command code is answered the same way.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace qm {

class TItem;

enum class CanDoRule : uint8_t {
    No,
    Yes,
    NotLoaded, // the item is not inside the loaded explorations
    HasData,   // the folder holds explored data
    Single,    // only one item is selected
    FromTree,  // asked from the tree, not from the list
    Clipboard, // the clipboard offers files
    SingleNotLoaded,
    ClipboardNotLoaded,
    HasDataNotLoaded,
};

// Answers for the command codes 1 to 16.
using CanDoRow = std::array<CanDoRule, 16>;

bool EvaluateCanDo(const CanDoRow& row, const TItem& item, int action, bool multiple, bool fromList);

// Whether the clipboard offers files; the window code installs it. Unset: no files.
extern std::function<bool()> ClipboardOffersFiles;

} // namespace qm
