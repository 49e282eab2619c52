#include "gui/lister/FileListerForm.h"

namespace qm {

TFileListerForm::TFileListerForm(QWidget* owner) : QMainWindow(owner) {}

TFileListerForm::~TFileListerForm() = default;

int TFileListerForm::Execute(TItem*, TItem*, int32_t, TAnalyzerDataGroup*, const std::vector<int32_t>&, bool,
                             TSearchForm*, bool) {
    return 0;
}

} // namespace qm
