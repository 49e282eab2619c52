#include "gui/dialogs/CustomLevelForm.h"

namespace qm {

TCustomLevelForm::TCustomLevelForm(QWidget* parent) : QDialog(parent) {}

void TCustomLevelForm::SetLevel(int32_t level) {
    FLevel = level;
}

} // namespace qm
