// A tool window that its owner keeps (and deletes with itself) but that the desktop treats as
// a window of its own: top-level, with no transient parent, so the window manager gives it its
// own taskbar entry and lets it go behind the owner. The viewer opens its listers and analyzers
// so, to keep several of them open beside the main window.
#pragma once

class QWidget;

namespace qm {

// Makes window a top-level window (keeping its parent as owner) and keeps its native window
// free of a transient parent, however often it is shown or its flags change.
void MakeOwnTaskbarWindow(QWidget& window);

} // namespace qm
