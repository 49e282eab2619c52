#include "core/ui/ShellUtilUi.h"

#include "core/shell/FileUris.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace qm {

void TShellUtilUi::CenterForm(QWidget* form, QWidget* owner) {
    if (!form) return;
    QWidget* top = owner ? owner->window() : nullptr;
    QScreen* screen = top ? top->screen() : form->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect over = top ? top->frameGeometry() : area;
    const QSize size = form->frameGeometry().size();

    // Integer division truncates toward zero, so an owner smaller than the form still
    // centres the same way on both sides.
    int left = over.x() + (over.width() - size.width()) / 2;
    int topEdge = over.y() + (over.height() - size.height()) / 2;
    if (left + size.width() > area.x() + area.width()) left = area.x() + area.width() - size.width();
    if (topEdge + size.height() > area.y() + area.height())
        topEdge = area.y() + area.height() - size.height();
    left = std::max(left, area.x());
    topEdge = std::max(topEdge, area.y());
    form->move(left, topEdge);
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
