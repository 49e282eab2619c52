/*
 * Builds a faded icon from the style's disabled pixmaps at one size, using the closed form as the
 * normal image and the open form as the normal "on" image.
 */
#include "gui/list/GhostedIcon.h"

namespace qm {

QIcon GhostedIcon(const QIcon& icon, int size) {
    if (icon.isNull()) return icon;
    QIcon ghosted(icon.pixmap(size, QIcon::Disabled, QIcon::Off));
    ghosted.addPixmap(icon.pixmap(size, QIcon::Disabled, QIcon::On), QIcon::Normal, QIcon::On);
    return ghosted;
}

} // namespace qm
