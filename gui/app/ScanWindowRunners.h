// Where explorations started from the main program run: each in a modal scan window over the
// main window (the favourites' automatic exploration in one captioned for it). Installed for
// the life of the main window; without them explorations run without a window.
#pragma once

class QWidget;

namespace qm {

// Installs the runners with the owner window; the returned object takes them out again.
class TScanWindowRunners {
  public:
    explicit TScanWindowRunners(QWidget* owner);
    ~TScanWindowRunners();
    TScanWindowRunners(const TScanWindowRunners&) = delete;
    TScanWindowRunners& operator=(const TScanWindowRunners&) = delete;
};

} // namespace qm
