// A spin field for non-negative whole numbers up to 2^63-1. It keeps the digits as typed, so
// no value near the top of the range is rounded on its way through a double, and a number too
// big for 64 bits stays visible as typed for the dialog to refuse instead of wrapping.
#pragma once

#include <QAbstractSpinBox>

#include <cstdint>
#include <optional>

namespace qm {

class TWholeNumberEdit : public QAbstractSpinBox {
    Q_OBJECT
  public:
    explicit TWholeNumberEdit(QWidget* parent = nullptr);

    // The number shown; none when the field is empty or the number exceeds 2^63-1.
    std::optional<int64_t> Value() const;
    void SetValue(int64_t value);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

  protected:
    StepEnabled stepEnabled() const override;
};

} // namespace qm
