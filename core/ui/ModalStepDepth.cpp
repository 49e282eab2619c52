#include "core/ui/ModalStepDepth.h"

#include <utility>

namespace qm {

ModalStepDepth::Guard::Guard(ModalStepDepth* depth) : FDepth(depth) {
    if (FDepth) ++FDepth->FDepth;
}

ModalStepDepth::Guard::~Guard() {
    if (FDepth) FDepth->Leave();
}

void ModalStepDepth::WhenIdle(std::function<void()> work) {
    if (!work) return;
    FWaiting.push_back(std::move(work));
    if (!Running()) Drain();
}

void ModalStepDepth::Leave() {
    --FDepth;
    if (!Running()) Drain();
}

// One piece after the other: a step that a piece opens and closes again does not start the
// rest inside that piece.
void ModalStepDepth::Drain() {
    FDraining = true;
    while (!FWaiting.empty()) {
        std::function<void()> work = std::move(FWaiting.front());
        FWaiting.erase(FWaiting.begin());
        work();
    }
    FDraining = false;
}

} // namespace qm
