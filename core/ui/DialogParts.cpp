/*
 * Builds the widgets and layouts that dialogs share. Each widget gets its object name from a
 * Latin-1 string so it can be looked up by name. The banded layout puts a full-width header above
 * a margined body of groups and buttons, and fixes the dialog's size to what its layout needs.
 */
#include "core/ui/DialogParts.h"
#include "core/ui/PlainLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

QPushButton* MakeDialogButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Inside a QDialog push buttons are auto-default, so a focused button would take Enter; this
    // leaves the default button to each dialog.
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeDialogLabel(const QString& text, const char* name, QWidget* parent) {
    QLabel* label = MakePlainLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QCheckBox* MakeDialogCheckBox(const QString& text, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QRadioButton* MakeDialogRadio(const QString& text, const char* name, QWidget* parent) {
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

QLabel* MakeBoldPlainLabel(const char* name, QWidget* parent) {
    QLabel* label = MakeDialogLabel(QString(), name, parent);
    // A minimum width of 1 lets the layout make the label narrower than its text, so a long path
    // cannot widen the dialog.
    label->setMinimumWidth(1);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

void MakeWhite(QWidget* widget) {
    // Without automatic background filling the Window colour set below would not be painted.
    widget->setAutoFillBackground(true);
    QPalette white = widget->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(white);
}

QHBoxLayout* MakeButtonRow(QPushButton* help, std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    if (help) row->addWidget(help);
    // The stretch takes all free space, pushing the help button to the left edge and the others to
    // the right.
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

void LayOutBandedDialog(QWidget* dialog, QWidget* header, std::initializer_list<QWidget*> groups,
                        QLayout* buttons, int width) {
    auto* body = new QVBoxLayout;
    // The body alone gets the 10-pixel margin; the outer layout has none, so the header band
    // reaches the dialog's edges.
    body->setContentsMargins(10, 10, 10, 10);
    for (QWidget* group : groups)
        body->addWidget(group);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addLayout(body);
    // SetFixedSize keeps the dialog at its layout's size hint, so hiding a group later shrinks the
    // dialog.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The header's minimum width sets the least width of the whole dialog.
    header->setMinimumWidth(width);
}

} // namespace qm
