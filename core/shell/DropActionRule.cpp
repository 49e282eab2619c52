/*
 * Picks the drop action from the offered actions, the pressed keys and what the target accepts.
 */
#include "core/shell/DropActionRule.h"

namespace qm {

Qt::DropActions ChooseDropActions(bool offersFiles, Qt::DropActions offered, Qt::KeyboardModifiers keys,
                                  Qt::DropActions accepted) {
    if (!offersFiles) return Qt::IgnoreAction;
    if (!offered.testFlag(Qt::CopyAction) || !offered.testFlag(Qt::MoveAction)) return accepted;
    // Shift together with Ctrl counts as copy.
    const bool move = keys.testFlag(Qt::ShiftModifier) && !keys.testFlag(Qt::ControlModifier);
    return (move ? Qt::MoveAction : Qt::CopyAction) & accepted;
}

} // namespace qm
