/*
 * Builds a dialog's header band: a frameless frame passed to MakeWhite, holding a bold plain-text
 * title above a word-wrapped plain-text description in a vertical layout with 12-pixel side
 * margins.
 */
#include "core/ui/HeaderBand.h"

#include "core/ui/DialogParts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qm {

HeaderBand::HeaderBand(const QString& title, const QString& description, QWidget* parent)
    : QFrame(parent), FTitle(new QLabel(title, this)), FDescription(new QLabel(description, this)) {
    setObjectName(QStringLiteral("HeaderBand"));
    MakeWhite(this);
    setFrameShape(QFrame::NoFrame);

    FTitle->setObjectName(QStringLiteral("TitleLabel"));
    FTitle->setTextFormat(Qt::PlainText);
    QFont bold = FTitle->font();
    bold.setBold(true);
    FTitle->setFont(bold);
    FDescription->setObjectName(QStringLiteral("DescLabel"));
    FDescription->setTextFormat(Qt::PlainText);
    FDescription->setWordWrap(true);
    // The extra 12-pixel left margin sets the description in from the title.
    FDescription->setContentsMargins(12, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(4);
    layout->addWidget(FTitle);
    layout->addWidget(FDescription);
}

} // namespace qm
