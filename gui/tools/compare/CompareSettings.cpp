/*
 * Builds the compare windows' settings key and fits a stored frame to a desktop.
 */
#include "gui/tools/compare/CompareSettings.h"

#include "core/settings/Edition.h"

#include <algorithm>

namespace qm {

QString CompareSettingsKey(const char* subKey) {
    return EditionProgramKey() + QLatin1Char('\\') + QLatin1String(subKey);
}

QRect KeepOnDesktop(const QRect& frame, const QRect& desktop) {
    const int width = std::min(frame.width(), desktop.width());
    const int height = std::min(frame.height(), desktop.height());
    // right() + 1 is the desktop's end because QRect's right edge is inclusive. With a desktop
    // 1920 wide at 0 and a frame 400 wide at 1800, left becomes min(1800, 1520) = 1520.
    const int left = std::max(std::min(frame.left(), desktop.right() + 1 - width), desktop.left());
    const int top = std::max(std::min(frame.top(), desktop.bottom() + 1 - height), desktop.top());
    return {left, top, width, height};
}

} // namespace qm
