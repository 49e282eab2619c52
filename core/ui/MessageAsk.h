// The common message box as a value that window-side classes hold, so that the classes
// behind the main window's commands can be driven by tests that answer it themselves.
#pragma once

#include <QString>

#include <functional>

namespace qm {

// Shows a message (kind: MsgKind, buttons: MsgButton bits) and returns the MsgResult.
using TAskMessage = std::function<int(const QString& text, const QString& caption, int kind, int buttons)>;

// The program's message box (SkinForm); Cancel while there is none.
int AskThroughSkinForm(const QString& text, const QString& caption, int kind, int buttons);

} // namespace qm
