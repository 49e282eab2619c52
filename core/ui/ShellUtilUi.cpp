#include "core/ui/ShellUtilUi.h"

#include "core/shell/FileUris.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace qm {

namespace {

// The window manager's frame is known only once a window is shown; until then the owner's
// frame stands in for the form's, as the same manager will draw both.
QMargins FrameOf(const QWidget* window) {
    if (!window) return {};
    const QRect frame = window->frameGeometry(), inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// The place of a window of the given frame size centred over `over`, kept inside `area`
// (its right and bottom edges first, then its left and top).
QPoint CentredInside(const QRect& over, const QSize& size, const QRect& area) {
    // Integer division truncates toward zero, so an owner smaller than the form still
    // centres the same way on both sides.
    int left = over.x() + (over.width() - size.width()) / 2;
    int top = over.y() + (over.height() - size.height()) / 2;
    left = std::min(left, area.x() + area.width() - size.width());
    top = std::min(top, area.y() + area.height() - size.height());
    return {std::max(left, area.x()), std::max(top, area.y())};
}

void Centre(QWidget* form, QWidget* owner) {
    QWidget* top = owner ? owner->window() : nullptr;
    QScreen* screen = top ? top->screen() : form->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QMargins frame = FrameOf(form);
    if (frame.isNull()) frame = FrameOf(top);
    // A form taller or wider than the screen shrinks to it, as far as its layout lets it.
    const QSize room = area.size().shrunkBy(frame);
    if (form->width() > room.width() || form->height() > room.height())
        form->resize(form->size().boundedTo(room));
    const QSize size = form->size().grownBy(frame);
    form->move(CentredInside(top ? top->frameGeometry() : area, size, area));
}

// Shown, a dialog takes the size its layout asks for, and the window code often fills it
// after centring it; so it is centred again once it has that size, just before it appears.
class TCentreOnShow : public QObject {
  public:
    TCentreOnShow(QWidget* form, QWidget* owner) : QObject(form), FOwner(owner), FPlaced(form->pos()) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* form = static_cast<QWidget*>(watched);
            // A place the window code chose meanwhile (a stored one) stays; an owner closed
            // meanwhile leaves the form centred on its screen.
            if (form->pos() == FPlaced) Centre(form, FOwner.data());
            deleteLater();
        }
        return false;
    }

  private:
    QPointer<QWidget> FOwner;
    QPoint FPlaced;
};

} // namespace

void TShellUtilUi::CenterForm(QWidget* form, QWidget* owner) {
    if (!form) return;
    // The size the form will show with: its layout's minimum at least, and its layout's
    // size when nobody chose one (what showing it would do).
    if (QLayout* layout = form->layout()) layout->activate();
    if (!form->isVisible() && !form->testAttribute(Qt::WA_Resized)) form->adjustSize();
    Centre(form, owner);
    if (!form->isVisible()) form->installEventFilter(new TCentreOnShow(form, owner));
}

void TShellUtilUi::ShowProperties(const QString& path) {
    ShowProperties(QByteArrayList{QFile::encodeName(path)});
}

void TShellUtilUi::ShowProperties(const QByteArrayList& paths) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (paths.isEmpty() || !bus.isConnected()) return;
    QStringList uris;
    // Percent-encoded from the bytes, so names that are not UTF-8 reach the file manager intact.
    for (const QByteArray& path : paths)
        uris.append(QString::fromLatin1(FileUriOfPath(path)));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItemProperties"));
    call << uris << QString();
    // Fire and forget: the file manager answers or not, we never wait on it.
    call.setAutoStartService(true);
    bus.send(call);
}

} // namespace qm
