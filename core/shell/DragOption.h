// The program-wide drag-and-drop switch: while it is off no tree or list starts a drag or
// takes a drop. The main window sets it from its "DragDrop" setting; a program that never
// creates it (the console ones, window tests) behaves as with the switch on.
#pragma once

namespace qm {

class TDragOption {
  public:
    bool DragDrop = true;
};

extern TDragOption* DragOption;

// The switch, on while no option object exists.
inline bool DragDropAllowed() {
    return !DragOption || DragOption->DragDrop;
}

} // namespace qm
