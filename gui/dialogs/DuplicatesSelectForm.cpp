#include "gui/dialogs/DuplicatesSelectForm.h"

namespace qm {

TDuplicatesSelectForm::TDuplicatesSelectForm(QWidget* parent) : QDialog(parent) {}

int TDuplicatesSelectForm::Execute(const QString&, bool) {
    return exec();
}

} // namespace qm
