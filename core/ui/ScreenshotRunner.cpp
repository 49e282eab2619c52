/*
 * Runs the hidden automation switches. RunAutomation starts a 50 ms timer that polls until the
 * main window is exposed. Finish then lets layout settle, prints the self-check lines when asked,
 * saves pictures when a folder is set, and ends the loop with 0. When the window never shows
 * within the poll limit, or is destroyed, the visible windows go to stderr and the loop ends with
 * 3. The registry is captured by reference, so it must outlive the timer.
 */
#include "core/ui/ScreenshotRunner.h"

#include "core/ui/ShellUtilUi.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace qm {

namespace {

constexpr int PollInterval = 50; // ms between looks at the window
// Minutes, not seconds: a loaded machine running every check at once is slow, never wrong.
constexpr int MaxPolls = 5 * 60 * 1000 / PollInterval;
constexpr int NotShownExitCode = 3;

QString ScreenshotFolder() {
    return qEnvironmentVariable("QM_SCREENSHOT_DIR");
}

bool SelfCheckRequested() {
    return qEnvironmentVariableIntValue("QM_SELF_CHECK") != 0;
}

// A null pointer, such as a QPointer whose widget was destroyed, counts as not shown, as does a
// visible widget whose native window is not yet exposed.
bool IsOnScreen(QWidget* window) {
    return window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

void PrintWindows(const QStringList& extraLines) {
    QTextStream out(stdout);
    out << "platform: " << QGuiApplication::platformName() << '\n';
    for (QWidget* window : QApplication::topLevelWidgets())
        if (IsOnScreen(window))
            out << "window: " << window->objectName() << " \"" << window->windowTitle() << "\"\n";
    for (const QString& line : extraLines)
        out << line << '\n';
    out.flush();
}

// Lets pending layout and paint work finish before a picture is taken.
void Settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void SaveAll(QWidget* mainWindow, const TScreenshotRegistry& registry, const QString& folder) {
    QDir().mkpath(folder);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) SaveWindowPicture(window, window->objectName(), folder);
    for (const TScreenshotRegistry::Entry& entry : registry.Entries()) {
        // A factory may return null; that entry is then skipped without a picture.
        std::unique_ptr<QWidget> window = entry.factory(mainWindow);
        if (!window) continue;
        // A dialog is placed as the program places it, over the main window, and pictured
        // on the whole screen too, so its place and its fit on the screen show.
        const bool dialog = qobject_cast<QDialog*>(window.get()) && window->isWindow();
        if (dialog) TShellUtilUi::CenterForm(window.get(), mainWindow);
        window->show();
        Settle();
        SaveWindowPicture(window.get(), entry.name, folder);
        // grabWindow(0) pictures the whole screen the dialog is on, not just the dialog.
        if (dialog && window->screen())
            window->screen()->grabWindow(0).save(
                QDir(folder).filePath(entry.name + QStringLiteral("-on-screen.png")), "PNG");
        // Hidden before the unique_ptr destroys it at the end of the iteration.
        window->hide();
    }
}

void Finish(QWidget* mainWindow, const TScreenshotRegistry& registry,
            const std::function<QStringList()>& selfCheckLines) {
    Settle();
    // An unset selfCheckLines function prints no extra lines.
    if (SelfCheckRequested()) PrintWindows(selfCheckLines ? selfCheckLines() : QStringList());
    const QString folder = ScreenshotFolder();
    if (!folder.isEmpty()) SaveAll(mainWindow, registry, folder);
    QCoreApplication::exit(0);
}

} // namespace

bool AutomationRequested() {
    return SelfCheckRequested() || !ScreenshotFolder().isEmpty();
}

void RunAutomation(QWidget* mainWindow, const TScreenshotRegistry& registry,
                   std::function<QStringList()> selfCheckLines) {
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(PollInterval);
    QPointer<QWidget> window(mainWindow);
    // Shared, so the counter outlives each copy of the lambda and keeps counting across timeouts.
    auto polls = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, window, &registry, polls, selfCheckLines] {
        if (IsOnScreen(window)) {
            // deleteLater defers deletion to the event loop, so the timer may safely stop itself
            // inside its own slot.
            timer->deleteLater();
            timer->stop();
            Finish(window, registry, selfCheckLines);
        } else if (++*polls > MaxPolls || !window) {
            timer->deleteLater();
            timer->stop();
            std::fprintf(stderr, "The main window never appeared on screen. Visible windows:\n");
            for (QWidget* shown : QApplication::topLevelWidgets())
                if (shown->isVisible())
                    std::fprintf(stderr, "  %s \"%s\"\n", qPrintable(shown->objectName()),
                                 qPrintable(shown->windowTitle()));
            QCoreApplication::exit(NotShownExitCode);
        }
    });
    timer->start();
}

bool SaveWindowPicture(QWidget* window, const QString& name, const QString& folder) {
    // An empty name becomes "window", and "a/b" becomes "a_b.png", so the picture stays inside the
    // folder.
    QString safeName = name.isEmpty() ? QStringLiteral("window") : name;
    safeName.replace(QLatin1Char('/'), QLatin1Char('_'));
    return window->grab().save(QDir(folder).filePath(safeName + QStringLiteral(".png")), "PNG");
}

} // namespace qm
