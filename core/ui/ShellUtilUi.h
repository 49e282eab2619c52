// The window half of the shell services: centring dialogs over their owner and the file
// manager's properties dialog. Window code calls every shell service through this class.
#pragma once

#include "core/shell/ShellUtil.h"

#include <QByteArrayList>

class QWidget;

namespace qm {

class TShellUtilUi : public TShellUtil {
  public:
    // Centres the form over the owner's top-level window, kept inside the available area
    // of the owner's screen (its right and bottom edges first, then its left and top).
    // Without an owner the form is centred on its screen. A form not shown yet is centred
    // by the size it shows with, once more as it appears (its content may grow meanwhile;
    // a place the caller gave it after centring stays),
    // and shrinks to the screen when it is larger, as far as its layout lets it.
    static void CenterForm(QWidget* form, QWidget* owner);

    // Asks the desktop's file manager to show its properties dialog for the path; nothing
    // happens when there is none or the request fails.
    static void ShowProperties(const QString& path);
    // The same for several paths (raw bytes) in one dialog.
    static void ShowProperties(const QByteArrayList& paths);
};

} // namespace qm
