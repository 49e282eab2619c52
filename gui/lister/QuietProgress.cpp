#include "gui/lister/QuietProgress.h"

namespace qm {

void RunWithoutProgressWindow(QWidget*, const TProgressTexts&,
                              const std::function<void(IProgressWindow&)>& work) {
    TQuietProgressWindow window;
    work(window);
}

} // namespace qm
