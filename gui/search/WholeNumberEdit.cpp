#include "gui/search/WholeNumberEdit.h"

#include "gui/search/SearchInput.h"

#include <QLineEdit>

#include <limits>

namespace qm {

namespace {

constexpr int64_t MaxValue = std::numeric_limits<int64_t>::max();

} // namespace

TWholeNumberEdit::TWholeNumberEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setAccelerated(true);
    // Twenty digits hold every 64-bit number and one digit more, which the dialog then refuses.
    lineEdit()->setMaxLength(20);
    SetValue(0);
}

std::optional<int64_t> TWholeNumberEdit::Value() const {
    return ReadWholeNumber(text());
}

void TWholeNumberEdit::SetValue(int64_t value) {
    lineEdit()->setText(QString::number(value < 0 ? 0 : value));
}

// Steps stop at 0 and at the largest value instead of wrapping.
void TWholeNumberEdit::stepBy(int steps) {
    // An empty field counts as 0, a number too big as the largest.
    const int64_t value = Value().value_or(text().isEmpty() ? 0 : MaxValue);
    int64_t next = value;
    if (steps > 0) next = value > MaxValue - steps ? MaxValue : value + steps;
    if (steps < 0) next = value < -int64_t(steps) ? 0 : value + steps;
    SetValue(next);
    selectAll();
}

QAbstractSpinBox::StepEnabled TWholeNumberEdit::stepEnabled() const {
    if (isReadOnly()) return StepNone;
    const std::optional<int64_t> value = Value();
    StepEnabled enabled = StepNone;
    if (!value || *value > 0) enabled |= StepDownEnabled;
    if (!value || *value < MaxValue) enabled |= StepUpEnabled;
    return enabled;
}

// Only digits can be typed; an empty field is allowed while editing.
QValidator::State TWholeNumberEdit::validate(QString& input, int&) const {
    if (input.isEmpty()) return QValidator::Intermediate;
    for (const QChar c : input)
        if (c < u'0' || c > u'9') return QValidator::Invalid;
    return QValidator::Acceptable;
}

} // namespace qm
