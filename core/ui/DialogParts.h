// Small pieces that the program's dialogs share, so that they look and behave alike.
#pragma once

#include <QString>

#include <initializer_list>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QRadioButton;
class QWidget;

namespace qm {

// A named push button with an already translated caption. It does not become the default
// button on focus: each dialog names its default button itself.
QPushButton* MakeDialogButton(const QString& caption, const char* name, QWidget* parent);

// A named label and a named check box, with already translated texts.
QLabel* MakeDialogLabel(const QString& text, const char* name, QWidget* parent);
QCheckBox* MakeDialogCheckBox(const QString& text, const char* name, QWidget* parent);
QRadioButton* MakeDialogRadio(const QString& text, const char* name, QWidget* parent);
// A bold label for a title that names files or folders: plain text, never markup, and never
// wider than its layout gives it, so a long path does not widen a fixed dialog.
QLabel* MakeBoldPlainLabel(const char* name, QWidget* parent);

// A white background with black text: the panels and bands that set off a dialog's heading.
void MakeWhite(QWidget* widget);

// The row of a dialog's buttons: help (if any) on the left, the others on the right in their order.
QHBoxLayout* MakeButtonRow(QPushButton* help, std::initializer_list<QPushButton*> buttons);

// Lays out a dialog of fixed size under a header band: the band across the top (at least
// `width` wide), below it with a margin of 10 the groups, then the row of buttons. A group
// hidden later takes its height with it.
void LayOutBandedDialog(QWidget* dialog, QWidget* header, std::initializer_list<QWidget*> groups,
                        QLayout* buttons, int width);

} // namespace qm
