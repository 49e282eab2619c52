// Answers the next common message box of a test: once it shows, optionally sets its
// "do not show again" box, runs whileShown, then presses the named button ("YesButton",
// "NoButton"...).
#pragma once

#include "core/ui/MessageDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

namespace qm::test {

struct TSeenMessage {
    QString caption;
    QString text;
    bool ticked = false;
};

inline void AnswerNextMessageBox(const QString& button, std::optional<bool> tick = {},
                                 TSeenMessage* seen = nullptr, int attempts = 1000,
                                 std::function<void()> whileShown = {}) {
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<TMessageDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (attempts > 0) AnswerNextMessageBox(button, tick, seen, attempts - 1, whileShown);
            return;
        }
        if (whileShown) whileShown();
        if (seen) {
            seen->caption = dialog->windowTitle();
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("TextLabel")))
                seen->text = label->text();
            seen->ticked = dialog->ShowAgainTicked();
        }
        if (tick) dialog->SetShowAgainTicked(*tick);
        if (auto* pressed = dialog->findChild<QPushButton*>(button))
            pressed->click();
        else
            dialog->reject();
    });
}

// Presses the named buttons of the next message boxes in turn and keeps their texts.
class BoxAnswers {
  public:
    explicit BoxAnswers(QStringList buttons) : FButtons(std::move(buttons)) {
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        FTimer.start(5);
    }
    QStringList Texts() const { return FTexts; }
    // The button Enter pressed in each box.
    QStringList Defaults() const { return FDefaults; }

  private:
    void Poll() {
        auto* dialog = qobject_cast<TMessageDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == FLast || FButtons.isEmpty()) return;
        FLast = dialog;
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("TextLabel"))) FTexts << label->text();
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isDefault()) FDefaults << button->objectName();
        const QString button = FButtons.takeFirst();
        if (auto* pressed = dialog->findChild<QPushButton*>(button))
            pressed->click();
        else
            dialog->reject();
    }
    QStringList FButtons;
    QStringList FTexts;
    QStringList FDefaults;
    QTimer FTimer;
    QPointer<QWidget> FLast;
};

} // namespace qm::test
