/*
 * Builds the path bar as one horizontal row: a translated " Path: " label, a fixed 16x16 icon box
 * and a read-only, frameless line edit. SetPath replaces both the text and the icon in one call,
 * and Path reads the text back.
 */
#include "gui/main/PathBar.h"

#include "core/language/KZRWLang.h"
#include "core/ui/DialogParts.h"
#include "core/ui/PlainLabel.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>

namespace qm {

TPathBar::TPathBar(QWidget* parent)
    : QWidget(parent), FImage(new QLabel(this)), FPathEdit(new QLineEdit(this)) {
    setObjectName(QStringLiteral("PathPanel"));
    MakeWhite(this);
    auto* label = MakePlainLabel(Translate(QStringLiteral(" Path: ")), this);
    label->setObjectName(QStringLiteral("Label1"));
    FImage->setObjectName(QStringLiteral("Image1"));
    // A fixed size keeps the path field from shifting when a folder has no icon and the box is
    // empty.
    FImage->setFixedSize(IconSize, IconSize);
    FPathEdit->setObjectName(QStringLiteral("PathEdit"));
    FPathEdit->setReadOnly(true);
    FPathEdit->setFrame(false);
    // White like the bar, whatever field colour the skin gives edits.
    QPalette white = FPathEdit->palette();
    white.setColor(QPalette::Base, Qt::white);
    // Black text is set together with the white base so the text stays readable on a skin that
    // gives edits light text.
    white.setColor(QPalette::Text, Qt::black);
    FPathEdit->setPalette(white);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addWidget(label);
    layout->addWidget(FImage);
    // Stretch factor 1 gives the path field all the width the label and icon leave.
    layout->addWidget(FPathEdit, 1);
}

void TPathBar::SetPath(const QString& path, const QIcon& icon) {
    FPathEdit->setText(path);
    FPathEdit->setCursorPosition(0); // a long path shows its start
    // An empty pixmap clears the previous folder's icon instead of leaving it shown.
    FImage->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(IconSize, IconSize));
}

QString TPathBar::Path() const {
    return FPathEdit->text();
}

} // namespace qm
