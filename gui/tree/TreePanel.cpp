/*
 * Builds the tree panel as a vertical layout whose first entry is a caption bar (label, then close
 * button) and whose content widget, set later, fills the space below with stretch.
 */
#include "gui/tree/TreePanel.h"

#include "core/language/KZRWLang.h"
#include "core/ui/PlainLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace qm {

TTreePanel::TTreePanel(QWidget* parent)
    : QFrame(parent), FLayout(new QVBoxLayout(this)), FCloseButton(new QToolButton(this)) {
    setObjectName(QStringLiteral("Panel4"));
    setFrameShape(QFrame::StyledPanel);
    auto* caption = MakePlainLabel(Translate(QStringLiteral("Tree View")), this);
    caption->setObjectName(QStringLiteral("CaptionLabel"));
    FCloseButton->setObjectName(QStringLiteral("CloseButton"));
    FCloseButton->setAutoRaise(true);
    FCloseButton->setFocusPolicy(Qt::NoFocus);
    FCloseButton->setToolTip(Translate(QStringLiteral("Close")));
    FCloseButton->setIcon(QIcon::fromTheme(QStringLiteral("window-close"),
                                           style()->standardIcon(QStyle::SP_TitleBarCloseButton)));
    FCloseButton->setIconSize(QSize(12, 12));
    // The panel hides before Closed is emitted, so a listener already sees it hidden.
    connect(FCloseButton, &QToolButton::clicked, this, [this] {
        hide();
        emit Closed();
    });

    auto* captionBar = new QHBoxLayout;
    captionBar->setContentsMargins(4, 2, 2, 2);
    // The caption's stretch pushes the close button to the bar's right end.
    captionBar->addWidget(caption, 1);
    captionBar->addWidget(FCloseButton);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    FLayout->addLayout(captionBar);
}

void TTreePanel::SetContent(QWidget* content) {
    // Setting the current content again must return here, or the delete below would free the
    // widget being set.
    if (content == FContent) return;
    delete FContent;
    FContent = content;
    // The stretch gives the content all the height left under the caption bar.
    if (content) FLayout->addWidget(content, 1);
}

} // namespace qm
