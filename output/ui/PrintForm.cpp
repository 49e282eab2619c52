#include "output/ui/PrintForm.h"

namespace qm {

struct TPrintForm::Impl {};

int RunPrintDialog(QWidget*, const TPrintRequest&) {
    return TPrintForm::ResultCancel;
}

TPrintForm::TPrintForm(QWidget* parent) : QDialog(parent), d(new Impl) {}
TPrintForm::~TPrintForm() {
    delete d;
}
bool TPrintForm::Execute(uint8_t, const std::vector<TColumnObject>&, const TColumnGroup*, const QString&,
                         const QString&, bool, bool, TItem*) {
    return false;
}

} // namespace qm
