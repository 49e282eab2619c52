/*
 * Runs the work at once against an unseen window; owner and texts are ignored.
 */
#include "gui/lister/QuietProgress.h"

namespace qm {

void RunWithoutProgressWindow(QWidget*, const TProgressTexts&,
                              const std::function<void(IProgressWindow&)>& work) {
    TUnseenProgressWindow window;
    work(window);
}

} // namespace qm
