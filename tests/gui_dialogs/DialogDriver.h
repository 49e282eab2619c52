// Drives a modal dialog from a test: the action runs once the dialog's own event loop runs.
// A dialog that the action left open (a failed check returns early) is closed with -1, so a
// failing test ends instead of waiting for a user.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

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

} // namespace qm::test
