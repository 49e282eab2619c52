#include "core/ui/OwnTaskbarWindow.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace qm {

namespace {

// Qt makes an owned window transient for its owner whenever it creates the native window or
// its parent or flags change; this undoes it each time before the window is mapped.
class TOwnTaskbarFilter : public QObject {
  public:
    explicit TOwnTaskbarFilter(QWidget* window) : QObject(window), FWindow(window) {}

    static void Release(QWidget* window) {
        if (QWindow* handle = window->windowHandle()) handle->setTransientParent(nullptr);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == FWindow) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::WinIdChange:
            case QEvent::ParentChange:
                Release(FWindow);
                break;
            default:
                break;
            }
        }
        return false;
    }

  private:
    QWidget* FWindow;
};

} // namespace

void MakeOwnTaskbarWindow(QWidget& window) {
    if (!window.isWindow()) window.setWindowFlag(Qt::Window, true);
    window.setWindowFlag(Qt::WindowSystemMenuHint, true);
    window.installEventFilter(new TOwnTaskbarFilter(&window));
    TOwnTaskbarFilter::Release(&window);
}

} // namespace qm
