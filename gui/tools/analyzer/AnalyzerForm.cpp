#include "gui/tools/analyzer/AnalyzerForm.h"

namespace qm {

struct TAnalyzerForm::Impl {};

TAnalyzerForm::TAnalyzerForm(QWidget* owner) : QMainWindow(owner), d(new Impl) {}
TAnalyzerForm::~TAnalyzerForm() {
    delete d;
}
void TAnalyzerForm::SetHost(TListerHost) {}
int TAnalyzerForm::Execute(TItem*, TItem*, bool, TSearchForm*, bool) {
    return 2;
}
bool TAnalyzerForm::ShowItem(TItem*, TItem*, bool) {
    return false;
}

} // namespace qm
