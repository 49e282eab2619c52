#include "gui/dialogs/CalculateHashForm.h"

namespace qm {

TCalculateHashForm::TCalculateHashForm(QWidget* parent) : QDialog(parent) {}

int TCalculateHashForm::Execute(const std::vector<TItem*>&) {
    return exec();
}

} // namespace qm
