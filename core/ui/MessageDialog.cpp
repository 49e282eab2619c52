/*
 * Builds the common message box from a kind and a set of button bits. The kind chooses the icon
 * and default caption. ButtonDefs turns each set bit into a translated push button in table order,
 * and every button ends the dialog through Finish with its result. Closing without a button goes
 * through reject, which finishes with the escape result computed in the constructor.
 */
#include "core/ui/MessageDialog.h"

#include "core/language/KZRWLang.h"
#include "core/ui/KZRFont.h"
#include "core/ui/MessageKinds.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <array>

namespace qm {

namespace {

// One button of the message box: its bit in the set, the result it returns, its untranslated
// caption, the object name tests find it by, and its role in the button box.
struct ButtonDef {
    int bit;
    int result;
    const char* english;
    const char* objectName;
    QDialogButtonBox::ButtonRole role;
};

// In the order the buttons appear.
constexpr std::array<ButtonDef, 10> ButtonDefs{{
    {MsgButton::Yes, MsgResult::Yes, "&Yes", "YesButton", QDialogButtonBox::YesRole},
    {MsgButton::No, MsgResult::No, "&No", "NoButton", QDialogButtonBox::NoRole},
    {MsgButton::OK, MsgResult::OK, "OK", "OKButton", QDialogButtonBox::AcceptRole},
    {MsgButton::Cancel, MsgResult::Cancel, "Cancel", "CancelButton", QDialogButtonBox::RejectRole},
    {MsgButton::Abort, MsgResult::Abort, "&Abort", "AbortButton", QDialogButtonBox::RejectRole},
    {MsgButton::Retry, MsgResult::Retry, "&Retry", "RetryButton", QDialogButtonBox::AcceptRole},
    {MsgButton::Ignore, MsgResult::Ignore, "&Ignore", "IgnoreButton", QDialogButtonBox::AcceptRole},
    {MsgButton::All, MsgResult::All, "&All", "AllButton", QDialogButtonBox::AcceptRole},
    {MsgButton::NoToAll, MsgResult::NoToAll, "N&o to All", "NoToAllButton", QDialogButtonBox::NoRole},
    {MsgButton::YesToAll, MsgResult::YesToAll, "Yes to &All", "YesToAllButton", QDialogButtonBox::YesRole},
}};

// Any kind other than Warning, Error or Information gets the question icon.
QStyle::StandardPixmap KindIcon(int kind) {
    switch (kind) {
    case MsgKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MsgKind::Error:
        return QStyle::SP_MessageBoxCritical;
    case MsgKind::Information:
        return QStyle::SP_MessageBoxInformation;
    default:
        return QStyle::SP_MessageBoxQuestion;
    }
}

// Translated texts carry CR LF line breaks; a label wants plain LF.
QString DisplayText(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A set without any button that can be shown gets OK, so the box can always be answered.
int ShownButtons(int buttons) {
    for (const ButtonDef& def : ButtonDefs)
        if (buttons & def.bit) return buttons;
    // For example a set holding only DefaultNo, which has no entry in ButtonDefs, becomes
    // DefaultNo plus OK.
    return buttons | MsgButton::OK;
}

} // namespace

TMessageDialog::TMessageDialog(const QString& text, const QString& caption, int kind, int buttons,
                               bool withShowAgain, QWidget* parent)
    : QDialog(parent), FButtons(new QDialogButtonBox(this)),
      FEscapeResult(EscapeResult(ShownButtons(buttons))) {
    // The parameter is widened the same way, so AddButtons creates the buttons the escape result
    // was chosen from.
    buttons = ShownButtons(buttons);
    setObjectName(QStringLiteral("MessageDialog"));
    setWindowTitle(caption.isEmpty() ? KindCaption(kind) : caption);

    auto* iconLabel = new QLabel(this);
    iconLabel->setObjectName(QStringLiteral("IconLabel"));
    // Kinds outside the Warning to Confirm range of MsgKind values leave the icon label empty.
    if (kind >= MsgKind::Warning && kind <= MsgKind::Confirm) {
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        iconLabel->setPixmap(style()->standardIcon(KindIcon(kind), nullptr, this).pixmap(size, size));
    }
    iconLabel->setAlignment(Qt::AlignTop);

    auto* textLabel = new QLabel(this);
    textLabel->setObjectName(QStringLiteral("TextLabel"));
    textLabel->setTextFormat(Qt::PlainText); // messages quote paths and names from disk
    textLabel->setText(DisplayText(text));
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* top = new QHBoxLayout;
    top->addWidget(iconLabel);
    top->addWidget(textLabel, 1);
    auto* layout = new QVBoxLayout(this);
    // SetFixedSize holds the dialog at its layout's size hint, so it fits the message and cannot
    // be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    if (withShowAgain) {
        FShowAgain = new QCheckBox(Translate(QStringLiteral("Do not display this message again")), this);
        FShowAgain->setObjectName(QStringLiteral("ShowAgainCheck"));
        layout->addWidget(FShowAgain);
    }
    AddButtons(buttons);
    layout->addWidget(FButtons);
    new TKZRFont(this); // the message follows the user-interface font like every window
}

void TMessageDialog::AddButtons(int buttons) {
    FButtons->setObjectName(QStringLiteral("Buttons"));
    FButtons->setCenterButtons(true);
    // Enter presses the first button, or No where Yes would destroy data; that button also
    // has the focus, so that Space does not press another one.
    int defaultBit = 0;
    // For example Yes|No|Cancel picks Yes here; with DefaultNo also set, the next line switches it
    // to No.
    for (const ButtonDef& def : ButtonDefs)
        if (!defaultBit && (buttons & def.bit)) defaultBit = def.bit;
    if ((buttons & MsgButton::DefaultNo) && (buttons & MsgButton::No)) defaultBit = MsgButton::No;
    for (const ButtonDef& def : ButtonDefs) {
        if (!(buttons & def.bit)) continue;
        QPushButton* button = FButtons->addButton(Translate(QString::fromLatin1(def.english)), def.role);
        button->setObjectName(QString::fromLatin1(def.objectName));
        const bool isDefault = def.bit == defaultBit;
        button->setDefault(isDefault);
        // Clearing auto-default on the other buttons keeps a focused one from taking over as the
        // button Enter presses.
        button->setAutoDefault(isDefault);
        if (isDefault) button->setFocus();
        const int result = def.result;
        // Each button captures its own result by value; Finish stores it and ends the dialog with
        // it as exec's return value.
        connect(button, &QPushButton::clicked, this, [this, result] { Finish(result); });
    }
}

int TMessageDialog::EscapeResult(int buttons) {
    // For example No wins for Yes|No and Cancel wins for OK|Cancel; Retry|Ignore has neither, so
    // table order picks Retry.
    for (const auto& [bit, result] :
         {std::pair{MsgButton::Cancel, MsgResult::Cancel}, std::pair{MsgButton::No, MsgResult::No},
          std::pair{MsgButton::OK, MsgResult::OK}})
        if (buttons & bit) return result;
    for (const ButtonDef& def : ButtonDefs)
        if (buttons & def.bit) return def.result;
    return MsgResult::OK;
}

QString TMessageDialog::KindCaption(int kind) {
    switch (kind) {
    case MsgKind::Warning:
        return Translate(QStringLiteral("Warning"));
    case MsgKind::Error:
        return Translate(QStringLiteral("Error"));
    case MsgKind::Information:
        return Translate(QStringLiteral("Information"));
    case MsgKind::Confirm:
        return Translate(QStringLiteral("Confirm"));
    default:
        return {};
    }
}

bool TMessageDialog::ShowAgainTicked() const {
    return FShowAgain && FShowAgain->isChecked();
}

void TMessageDialog::SetShowAgainTicked(bool ticked) {
    // Has no effect on a box built without the check box.
    if (FShowAgain) FShowAgain->setChecked(ticked);
}

void TMessageDialog::reject() {
    // Escape and the window's close button end here, so the box answers with FEscapeResult instead
    // of QDialog's Rejected code.
    Finish(FEscapeResult);
}

void TMessageDialog::Finish(int result) {
    // FResult is set before done, so Result() holds the answer for callers that ignore exec's
    // return value.
    FResult = result;
    done(result);
}

} // namespace qm
