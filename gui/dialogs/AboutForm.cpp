/*
 * Builds a fixed-size window with a white panel holding the program icon, the enlarged bold title
 * and the version line, next to a column of OK, Help and close buttons. The constructor already
 * captions the window as the About window, so Execute(true) repeats that step. A single-shot
 * timer, started from showEvent, raises and activates the window shortly after it appears. OK ends
 * with ResultOk; the close button, Escape and closing the window go through reject and end with
 * ResultClose.
 */
#include "gui/dialogs/AboutForm.h"

#include "core/language/KZRWLang.h"
#include "core/settings/Edition.h"
#include "core/ui/DialogParts.h"
#include "core/ui/HelpAsk.h"
#include "core/ui/PlainLabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <chrono>

namespace qm {

namespace {

constexpr int IconSize = 32;
constexpr int PanelWidth = 300;
constexpr auto RaiseDelay = std::chrono::milliseconds(100);

QIcon ProgramIconImage(const QStyle* style) {
    const QIcon icon = QApplication::windowIcon();
    // When the application has no window icon, a standard icon from the style stands in.
    return icon.isNull() ? style->standardIcon(QStyle::SP_DriveHDIcon) : icon;
}

} // namespace

TInitForm::TInitForm(QWidget* parent)
    : QDialog(parent), ProgramIcon(new QLabel(this)), TitleLabel(MakePlainLabel(ProgramTitle(), this)),
      Label1(new QLabel(this)),
      OKButton(MakeDialogButton(Translate(QStringLiteral("O&K")), "OKButton", this)),
      HelpButton(MakeDialogButton(Translate(QStringLiteral("&Help")), "HelpButton", this)),
      QuitButton(MakeDialogButton(QString(), "QuitButton", this)), Timer1(this) {
    setObjectName(QStringLiteral("InitForm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    PrepareAbout();

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    MakeWhite(panel);
    panel->setMinimumWidth(PanelWidth);

    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    // The pixmap is taken at 32 by 32 and the label is fixed to that size, so the layout doesn't
    // stretch it.
    ProgramIcon->setPixmap(ProgramIconImage(style()).pixmap(IconSize, IconSize));
    ProgramIcon->setFixedSize(IconSize, IconSize);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    QFont large = TitleLabel->font();
    large.setBold(true);
    // The title is scaled from the label's current font, e.g. 9 pt becomes 16.2 pt.
    large.setPointSizeF(large.pointSizeF() * 1.8);
    TitleLabel->setFont(large);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Plain text format means the version string is shown literally, never interpreted as markup.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setText(QStringLiteral("Version ") + QString::fromLatin1(kVersion));

    auto* name = new QVBoxLayout;
    name->setSpacing(4);
    name->addWidget(TitleLabel);
    name->addWidget(Label1);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(16, 16, 24, 16);
    panelLayout->setSpacing(16);
    panelLayout->addWidget(ProgramIcon, 0, Qt::AlignTop);
    panelLayout->addLayout(name);
    panelLayout->addStretch();

    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(ResultOk); });
    connect(QuitButton, &QPushButton::clicked, this, &TInitForm::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] { ShowHelpOrSay(QString()); });
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(10, 16, 10, 16);
    buttons->addWidget(OKButton);
    buttons->addWidget(HelpButton);
    buttons->addStretch();
    buttons->addWidget(QuitButton);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog frame

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setSingleShot(true);
    // The raise happens 100 ms after the window is shown.
    Timer1.setInterval(RaiseDelay);
    connect(&Timer1, &QTimer::timeout, this, &TInitForm::Timer1Timer);
}

void TInitForm::PrepareAbout() {
    QuitButton->setText(Translate(QStringLiteral("Close")));
    setWindowTitle(Translate(QStringLiteral("About")));
}

int TInitForm::Execute(bool about) {
    if (about) PrepareAbout();
    return exec();
}

void TInitForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The base handler runs first, so the window is already on its way to the screen when the
    // timer starts; every show starts the timer again.
    Timer1.start();
}

void TInitForm::Timer1Timer() {
    Timer1.stop();
    // Raising orders the window above its siblings, and activating gives it the keyboard focus.
    raise();
    activateWindow();
}

void TInitForm::reject() {
    done(ResultClose);
}

} // namespace qm
