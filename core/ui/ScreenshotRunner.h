// Hidden switches for looking at a window program without a desktop, read from the
// environment once start-up has finished:
//   QM_SELF_CHECK=1        prints the platform, each shown window's name and title and the
//                          program's own lines about what it shows, then quits (exit 0 once
//                          the main window is on screen, 3 if it never is)
//   QM_SCREENSHOT_DIR=dir  writes <name>.png of each shown top-level window and of each
//                          registered window into dir, then quits
#pragma once

#include "core/ui/ScreenshotRegistry.h"

#include <QStringList>

#include <functional>

class QWidget;

namespace qm {

// True when one of the switches is set (the program then ends by itself).
bool AutomationRequested();

// Waits (at most a generous minute) until the main window is on screen, then does what
// the switches ask and ends the application's loop.
// selfCheckLines, when set, gives the lines the self-check prints after the windows.
void RunAutomation(QWidget* mainWindow, const TScreenshotRegistry& registry,
                   std::function<QStringList()> selfCheckLines = {});

// Writes <name>.png of the widget into the folder; false when it cannot.
bool SaveWindowPicture(QWidget* window, const QString& name, const QString& folder);

} // namespace qm
