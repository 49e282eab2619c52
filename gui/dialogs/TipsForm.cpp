/*
 * Builds the tip-of-the-day dialog: a white panel with a picture, a heading and the tip, above a
 * check box and two buttons. The tip label is fixed in width, and its height is set to fit the
 * tallest tip, so the dialog keeps one size. A TipCursor tracks the position, and ShowTip moves it
 * and shows the matching string. Execute starts at the stored position, and after the dialog
 * closes it stores the position after the last tip shown.
 */
#include "gui/dialogs/TipsForm.h"

#include "core/language/KZRWLang.h"
#include "core/ui/DialogParts.h"
#include "core/ui/PlainLabel.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace qm {

namespace {

constexpr int TipsClientWidth = 527;
constexpr int PictureSize = 48;
constexpr int PanelMargin = 12;

} // namespace

TTipsForm::TTipsForm(QWidget* parent, const QStringList& tips)
    : QDialog(parent), Picture(new QLabel(this)), Label2(MakePlainLabel(QString(), this)),
      TipLabel(new QLabel(this)),
      ShowCheckBox(new QCheckBox(Translate(QStringLiteral("&Show Tips at Startup")), this)),
      Button1(MakeDialogButton(Translate(QStringLiteral("&Next Tip")), "Button1", this)),
      Button2(MakeDialogButton(Translate(QStringLiteral("&Close")), "Button2", this)), FTips(tips),
      FCursor(int(std::min<qsizetype>(tips.size(), INT_MAX))) {
    setObjectName(QStringLiteral("TipsForm"));
    setWindowTitle(Translate(QStringLiteral("Quarrymapper Tip of the Day")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    MakeWhite(panel);

    Picture->setObjectName(QStringLiteral("Image1"));
    // Falls back to the style's information icon when the theme has no "help-hint" icon.
    const QIcon bulb = QIcon::fromTheme(QStringLiteral("help-hint"),
                                        style()->standardIcon(QStyle::SP_MessageBoxInformation));
    Picture->setPixmap(bulb.pixmap(PictureSize, PictureSize));
    Picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    Picture->setFixedWidth(PictureSize + PanelMargin);

    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setText(Translate(QStringLiteral("Did you know...")));
    QFont bold = Label2->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    Label2->setFont(bold);

    TipLabel->setObjectName(QStringLiteral("TipLabel"));
    TipLabel->setTextFormat(Qt::PlainText);
    TipLabel->setWordWrap(true);
    TipLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Every tip fits without the dialog changing size from one tip to the next.
    const int tipWidth = TipsClientWidth - 2 * PanelMargin - Picture->width() - PanelMargin;
    TipLabel->setFixedWidth(tipWidth);
    // Measured with the label's own font and width, so the dialog does not resize from one tip to
    // the next.
    TipLabel->setMinimumHeight(TallestTipHeight(tipWidth));

    auto* text = new QVBoxLayout;
    text->setSpacing(8);
    text->addWidget(Label2);
    text->addWidget(TipLabel);
    text->addStretch();
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(PanelMargin, PanelMargin, PanelMargin, PanelMargin);
    panelLayout->setSpacing(PanelMargin);
    panelLayout->addWidget(Picture);
    panelLayout->addLayout(text);

    ShowCheckBox->setObjectName(QStringLiteral("ShowCheckBox"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TTipsForm::Button1Click);
    // Close just accepts; the result is not used, since the check box is read through
    // ShowAtStartup.
    connect(Button2, &QPushButton::clicked, this, &TTipsForm::accept);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(PanelMargin, 8, PanelMargin, 8);
    bottom->addWidget(ShowCheckBox);
    bottom->addStretch();
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog frame
    // Fills the label before Execute picks the stored position.
    ShowTip(1);
}

int TTipsForm::TallestTipHeight(int width) const {
    const QFontMetrics metrics(TipLabel->font());
    int tallest = 0;
    for (const QString& tip : FTips)
        tallest = std::max(
            tallest, metrics.boundingRect(QRect(0, 0, width, INT_MAX / 2), Qt::TextWordWrap, tip).height());
    return tallest;
}

void TTipsForm::Execute(bool showAtStartup) {
    ShowCheckBox->setChecked(showAtStartup);
    // A stored position outside the table shows the first tip.
    ShowTip(ReadTipPos());
    exec();
    // Written after the dialog closes, so Next Tip clicks count: with 5 tips and tip 5 last shown,
    // 1 is stored.
    WriteTipPos(FCursor.NextPosition());
}

bool TTipsForm::ShowAtStartup() const {
    return ShowCheckBox->isChecked();
}

void TTipsForm::ShowTip(int64_t position) {
    FCursor.MoveTo(position);
    // QStringList::value gives an empty string when the list is empty, so no tips leaves the label
    // blank.
    TipLabel->setText(FTips.value(FCursor.Position() - 1));
}

void TTipsForm::Button1Click() {
    // From the last tip the new position is count + 1, which MoveTo turns back into 1.
    ShowTip(int64_t(FCursor.Position()) + 1);
}

} // namespace qm
