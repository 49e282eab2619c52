/*
 * Stacks the tool bar above the path bar in a vertical layout with 2-pixel margins and spacing.
 * Both bands are children of this frame.
 */
#include "gui/main/CoolBar.h"

#include "gui/main/MainToolBar.h"
#include "gui/main/PathBar.h"

#include <QVBoxLayout>

namespace qm {

TCoolBar::TCoolBar(TMainActions& actions, QWidget* parent)
    : QFrame(parent), FToolBar(new TMainToolBar(actions, this)), FPathBar(new TPathBar(this)) {
    setObjectName(QStringLiteral("CoolBar1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(FToolBar);
    layout->addWidget(FPathBar);
}

} // namespace qm
