#include "core/ui/PlainLabel.h"

#include <QLabel>

namespace qm {

QLabel* MakePlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText); // before the text: markup must never be parsed
    label->setText(text);
    return label;
}

} // namespace qm
