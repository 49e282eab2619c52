/*
 * Draws a size unit's short name in bold on a rounded blue tag, at four pixel sizes gathered into
 * one icon, and puts that icon on a tool button and on a submenu's action.
 */
#include "gui/list/DisplayUnitIcon.h"

#include <QFont>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>

namespace qm {

namespace {

QPixmap UnitPicture(const char* text, int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x20, 0x4A, 0x87));
    painter.setBrush(QColor(0xDC, 0xE8, 0xF6));
    // The tag spans the full width and the middle 60% of the height, inset half a pixel so the
    // 1-pixel pen stays inside the pixmap.
    const QRectF tag(0.5, size * 0.2 + 0.5, size - 1.0, size * 0.6);
    painter.drawRoundedRect(tag, size / 8.0, size / 8.0);
    QFont font;
    font.setBold(true);
    // 9/20 of the side, but at least 6 pixels: 16 gives 7 and 32 gives 14.
    font.setPixelSize(std::max(6, size * 9 / 20));
    painter.setFont(font);
    painter.drawText(tag, Qt::AlignCenter, QString::fromLatin1(text));
    return picture;
}

} // namespace

QIcon DisplayUnitIcon(int unit) {
    static constexpr const char* kShortNames[] = {"B", "KB", "MB", "GB"};
    // Any other unit gives a null icon, and ShowDisplayUnitIcon then sets that icon, clearing the
    // picture.
    if (unit < 0 || unit > 3) return {};
    QIcon icon;
    for (int size : {16, 20, 24, 32})
        icon.addPixmap(UnitPicture(kShortNames[unit], size));
    return icon;
}

void ShowDisplayUnitIcon(int unit, QToolButton* button, QMenu* menu) {
    const QIcon picture = DisplayUnitIcon(unit);
    if (button) button->setIcon(picture);
    if (menu) menu->menuAction()->setIcon(picture);
}

} // namespace qm
