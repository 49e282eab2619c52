/*
 * Paints the label's whole stored text shortened in the middle to the current contents width. Both
 * size hints ask for only eight average characters plus margins and one line of height, so the
 * expanding policy, not the text, decides how wide the label gets.
 */
#include "gui/search/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace qm {

TElidedLabel::TElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QSize TElidedLabel::sizeHint() const {
    return minimumSizeHint();
}

QSize TElidedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().averageCharWidth() * 8 + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

void TElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    // The text is elided only while painting, so text() still returns it whole.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

} // namespace qm
