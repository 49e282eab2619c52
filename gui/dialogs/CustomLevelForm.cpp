/*
 * A small fixed-size dialog that asks for a non-negative subfolder level in a spin box. FLevel
 * follows the spin box through valueChanged, so it holds the last value shown whether the dialog
 * ends with OK or Cancel. OK accepts and Cancel rejects, so exec returns the standard QDialog
 * results.
 */
#include "gui/dialogs/CustomLevelForm.h"

#include "core/language/KZRWLang.h"
#include "core/ui/DialogParts.h"
#include "core/ui/PlainLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace qm {

TCustomLevelForm::TCustomLevelForm(QWidget* parent)
    : QDialog(parent),
      Label1(MakePlainLabel(Translate(QStringLiteral("&Custom level of subfolders:")), this)),
      SpinEdit1(new QSpinBox(this)),
      Button1(MakeDialogButton(Translate(QStringLiteral("O&K")), "Button1", this)),
      Button2(MakeDialogButton(Translate(QStringLiteral("&Cancel")), "Button2", this)) {
    setObjectName(QStringLiteral("CustomLevelForm"));
    setWindowTitle(Translate(QStringLiteral("Custom Level")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(SpinEdit1);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // Negative levels can't be entered; the top of the range is the largest 32-bit value.
    SpinEdit1->setRange(0, std::numeric_limits<int32_t>::max());
    // This setValue runs before the connection below exists, so it doesn't write back into FLevel.
    SpinEdit1->setValue(FLevel);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int value) { FLevel = value; });

    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TCustomLevelForm::accept);
    connect(Button2, &QPushButton::clicked, this, &TCustomLevelForm::reject);

    auto* field = new QHBoxLayout;
    field->addWidget(Label1);
    field->addWidget(SpinEdit1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addLayout(field);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The width fits the widest accepted value, ten digits, plus 40 pixels for the arrows and
    // frame.
    SpinEdit1->setMinimumWidth(SpinEdit1->fontMetrics().horizontalAdvance(QStringLiteral("2147483647")) + 40);
    SpinEdit1->setFocus();
}

void TCustomLevelForm::SetLevel(int32_t level) {
    SpinEdit1->setValue(level); // the field clamps it, and FLevel follows the field
    // Reading the value back stores the clamped value, e.g. -5 becomes 0. It also covers an
    // unchanged value, for which valueChanged doesn't fire.
    FLevel = SpinEdit1->value();
}

} // namespace qm
