// Which of the offered drop actions a file drop target answers: when the source offers both
// copy and move, the keys decide (Ctrl copies, Shift alone moves, no key copies), limited to
// what the target takes; otherwise the target's own actions stand. Data that holds no files
// gets no action.
#pragma once

#include <Qt>

namespace qm {

Qt::DropActions ChooseDropActions(bool offersFiles, Qt::DropActions offered, Qt::KeyboardModifiers keys,
                                  Qt::DropActions accepted);

} // namespace qm
