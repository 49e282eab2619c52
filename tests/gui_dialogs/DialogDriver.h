// Drives a modal dialog from a test: the action runs once the dialog's own event loop runs.
// A dialog that the action left open (a failed check returns early) is closed with -1, so a
// failing test ends instead of waiting for a user.
#pragma once

#include "core/ui/MessageAsk.h"
#include "core/ui/MessageKinds.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace qm::test {

inline void WhenShown(QDialog& dialog, std::function<void()> action) {
    QTimer::singleShot(0, &dialog, [&dialog, action = std::move(action)] {
        QVERIFY(dialog.isVisible());
        action();
        if (dialog.isVisible()) dialog.done(-1);
    });
}

inline void Click(QDialog& dialog, const char* button) {
    auto* found = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
    QVERIFY2(found, button);
    found->click();
}

// A dialog's control by its object name, or null.
template <class T> T* NamedChild(QWidget& dialog, const char* name) {
    return dialog.findChild<T*>(QString::fromLatin1(name));
}

// A message a dialog would have shown.
struct ShownMessage {
    QString text;
    QString caption;
    int kind = -1;
};

// Records the messages instead of showing them, answering OK.
inline TAskMessage RecordingAsk(std::vector<ShownMessage>& shown) {
    return [&shown](const QString& text, const QString& caption, int kind, int) {
        shown.push_back({text, caption, kind});
        return MsgResult::OK;
    };
}

} // namespace qm::test
