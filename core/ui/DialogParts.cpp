#include "core/ui/DialogParts.h"

#include <QPushButton>

namespace qm {

QPushButton* MakeDialogButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

void MakeWhite(QWidget* widget) {
    widget->setAutoFillBackground(true);
    QPalette white = widget->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(white);
}

} // namespace qm
