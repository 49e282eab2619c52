// Small pieces that the program's dialogs share, so that they look and behave alike.
#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace qm {

// A named push button with an already translated caption. It does not become the default
// button on focus: each dialog names its default button itself.
QPushButton* MakeDialogButton(const QString& caption, const char* name, QWidget* parent);

// A white background with black text: the panels and bands that set off a dialog's heading.
void MakeWhite(QWidget* widget);

} // namespace qm
