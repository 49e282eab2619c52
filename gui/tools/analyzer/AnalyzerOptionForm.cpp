#include "gui/tools/analyzer/AnalyzerOptionForm.h"

namespace qm {

struct TAnalyzerOptionForm::Impl {};

TAnalyzerOptionForm::TAnalyzerOptionForm(QWidget* parent) : QDialog(parent), d(new Impl) {}
TAnalyzerOptionForm::~TAnalyzerOptionForm() {
    delete d;
}
int TAnalyzerOptionForm::Execute(int32_t, TColumnGroup&) {
    return ResultCancel;
}
bool TAnalyzerOptionForm::DateStyleChanged() const {
    return false;
}

} // namespace qm
