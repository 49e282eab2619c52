#include "gui/options/SkinPreviewForm.h"

#include "core/language/KZRWLang.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qm {

TSkinPreviewForm::TSkinPreviewForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SkinPreviewForm"));
    // The sample is to look at: it takes no input and no focus (a disabled widget would show
    // the skin's disabled colours only).
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget;
    pages->addTab(page, Translate(QStringLiteral("Page 1")));
    pages->addTab(new QWidget, Translate(QStringLiteral("Page 2")));
    auto* group = new QGroupBox(Translate(QStringLiteral("Group")), page);
    auto* option = new QRadioButton(Translate(QStringLiteral("Option 1")), group);
    option->setChecked(true);
    auto* check1 = new QCheckBox(Translate(QStringLiteral("Check 1")), group);
    check1->setChecked(true);
    auto* check2 = new QCheckBox(Translate(QStringLiteral("Check 2")), group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(option);
    groupLayout->addWidget(check1);
    groupLayout->addWidget(check2);
    auto* button = new QPushButton(Translate(QStringLiteral("Button")), page);
    auto* scroll = new QScrollBar(Qt::Horizontal, page);
    scroll->setRange(0, 100);
    scroll->setValue(30);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(group);
    pageLayout->addWidget(button, 0, Qt::AlignLeft);
    pageLayout->addWidget(scroll);
    pageLayout->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pages);
    for (QWidget* child : findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
}

// Window frames belong to the window manager here, so a skin for whole windows looks the
// same as one for controls only.
bool TSkinPreviewForm::ShowSkin(const TSkinData& skin, bool skinForms) {
    Q_UNUSED(skinForms);
    if (skin.IsEmpty()) return false;
    FSkinData = skin;
    FSkinData.ApplyTo(*this);
    return true;
}

} // namespace qm
