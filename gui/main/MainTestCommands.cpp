/*
 * Writes a tab-separated list of the window's reachable commands to the file named by an
 * environment variable, once start-up has finished. It walks the menu-bar entries recursively with
 * their paths, then lists visible named tool buttons, then the keys of visible actions and of
 * enabled shortcuts. The write hangs off the window's StartupFinished signal, so nothing is
 * written before that signal fires.
 */
#include "gui/main/MainTestCommands.h"

#include "gui/main/MainForm.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTextStream>
#include <QToolButton>

namespace qm {

namespace {

QString KeysOf(const QList<QKeySequence>& keys) {
    QStringList texts;
    for (const QKeySequence& key : keys)
        texts << key.toString(QKeySequence::PortableText);
    return texts.join(QLatin1Char(' '));
}

QString ActionCaption(const QAction* action) {
    QString text = action->text();
    // A tab in a caption would split the line's fields, so tabs become spaces.
    return text.replace(QLatin1Char('\t'), QLatin1Char(' '));
}

// Menus nest a few levels at most; the depth guard keeps a menu that holds itself finite.
void ListMenu(const QMenu* menu, const QString& path, QTextStream& out, int depth = 0) {
    if (depth > 8) return;
    for (const QAction* action : menu->actions()) {
        // Hidden entries and separators are skipped. Each submenu adds its caption to the path,
        // giving lines such as "Menu > Sub > Entry".
        if (!action->isVisible() || action->isSeparator()) continue;
        const QString here = path + QStringLiteral(" > ") + ActionCaption(action);
        if (const QMenu* submenu = action->menu())
            ListMenu(submenu, here, out, depth + 1);
        else
            out << "menu\t" << here << '\t' << action->objectName() << '\t' << KeysOf(action->shortcuts())
                << '\n';
    }
}

void WriteCommands(TMainForm& window, const QString& target) {
    QFile file(target);
    // If the file cannot be opened, nothing is written and no error is reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return;
    QTextStream out(&file);
    for (const QAction* top : window.menuBar()->actions())
        if (top->isVisible() && top->menu()) ListMenu(top->menu(), ActionCaption(top), out);
    for (const QToolButton* button : window.findChildren<QToolButton*>())
        if (!button->isHidden() && !button->objectName().isEmpty())
            out << "button\t" << button->objectName() << '\n';
    // A hidden action's keys run nothing; a shown one's run whenever the selection enables it,
    // in a menu or not.
    for (const QAction* action : window.findChildren<QAction*>())
        if (action->isVisible() && !action->shortcuts().isEmpty())
            out << "key\t" << KeysOf(action->shortcuts()) << '\t' << action->objectName() << '\n';
    // Shortcuts are filtered by their enabled state, since QShortcut has no visibility of its own.
    for (const QShortcut* shortcut : window.findChildren<QShortcut*>())
        if (shortcut->isEnabled())
            out << "key\t" << KeysOf(shortcut->keys()) << '\t' << shortcut->objectName() << '\n';
}

} // namespace

void ListCommandsForTests(TMainForm& window) {
    const QString target = qEnvironmentVariable("QM_TEST_COMMANDS");
    if (target.isEmpty()) return;
    // The target path is captured by value, and the window is the connection's context, so the
    // connection ends with the window. The list is rewritten on each StartupFinished emission.
    QObject::connect(&window, &TMainForm::StartupFinished, &window,
                     [&window, target] { WriteCommands(window, target); });
}

} // namespace qm
