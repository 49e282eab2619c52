#include "core/ui/SkinForm.h"

#include "core/ui/MessageDialog.h"

#include <QApplication>
#include <QPointer>

namespace qm {

TSkinForm* SkinForm = nullptr;

TSkinForm::TSkinForm(const TSkinData& skin, QObject* parent) : QObject(parent), FSkinData(skin) {
    setObjectName(QStringLiteral("SkinForm"));
}

TSkinForm::~TSkinForm() = default;

namespace {

// Runs the box modally. Its owner may go away inside the nested loop and take the box with
// it: then the answer is the one closing the box gives, and the tick is left as it was.
int RunMessageDialog(const QString& text, const QString& caption, int kind, int buttons, bool* showAgain) {
    QPointer<TMessageDialog> dialog =
        new TMessageDialog(text, caption, kind, buttons, showAgain != nullptr, MessageOwner());
    if (showAgain) dialog->SetShowAgainTicked(!*showAgain);
    dialog->exec();
    if (!dialog) return TMessageDialog::EscapeResult(buttons);
    if (showAgain) *showAgain = !dialog->ShowAgainTicked();
    const int result = dialog->Result();
    delete dialog;
    return result;
}

} // namespace

int TSkinForm::MessageBox(const QString& text, const QString& caption, int kind, int buttons) {
    return RunMessageDialog(text, caption, kind, buttons, nullptr);
}

int TSkinForm::MessageBoxShowAgain(const QString& text, const QString& caption, bool& showAgain, int kind,
                                   int buttons) {
    return RunMessageDialog(text, caption, kind, buttons, &showAgain);
}

QWidget* MessageOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

} // namespace qm
