// How many modal steps (a message box, a dialog, a progress or scan window) a window's
// commands are running, and the work that must wait for them. A command keeps raw item
// pointers across its step's event loop, so work arriving meanwhile that would free items
// (the clipboard saying a cut was moved elsewhere) waits here until the last step has
// ended. The main window holds one; its list shares it.
#pragma once

#include <functional>
#include <vector>

namespace qm {

class ModalStepDepth {
  public:
    // Held by a command for as long as it keeps item pointers across a modal step; a null
    // depth holds nothing.
    class Guard {
      public:
        explicit Guard(ModalStepDepth* depth);
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

      private:
        ModalStepDepth* FDepth;
    };

    ModalStepDepth() = default;
    ModalStepDepth(const ModalStepDepth&) = delete;
    ModalStepDepth& operator=(const ModalStepDepth&) = delete;

    // A step runs, or waiting work is being carried out.
    bool Running() const { return FDepth > 0 || FDraining; }
    // Runs the work at once when nothing runs, else after the last step has ended, in the
    // order it arrived. The work must not throw: it may run from a guard's destructor.
    void WhenIdle(std::function<void()> work);

  private:
    void Leave();
    void Drain();

    int FDepth = 0;
    bool FDraining = false;
    std::vector<std::function<void()>> FWaiting;
};

} // namespace qm
