// The viewing side of the print-preview component: placing the sheet for the zoom, keys,
// dragging the sheet with the mouse.
#include "output/preview/PrintPreview.h"

#include "output/preview/PrintPreviewPrivate.h"
#include "output/preview/SheetLayout.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

namespace qm {

namespace {

// Pixels kept around the sheet inside the scroll area, on both axes.
constexpr int ScrollMargin = 10;

// Fit to width turns the horizontal bar off, fit to height turns the vertical bar off, and fit
// both ways turns off both. Other states show each bar only when needed. UpdateLayout sets this
// before it lays out, so its checks of the bar policies see the current state.
void PolicyFor(QScrollArea& area, TZoomState state) {
    const bool noHorizontal = state == TZoomState::zsZoomToWidth || state == TZoomState::zsZoomToFit;
    const bool noVertical = state == TZoomState::zsZoomToHeight || state == TZoomState::zsZoomToFit;
    area.setHorizontalScrollBarPolicy(noHorizontal ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    area.setVerticalScrollBarPolicy(noVertical ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

} // namespace

void TKZRPrintPreview::UpdateSheetLook() {
    // The look is copied first because UpdateLayout reads the sheet's BorderSize and ShadowSize.
    d->PaperView.ApplyTo(*d->Paper);
    UpdateLayout();
}

void TKZRPrintPreview::UpdateLayout() {
    if (!d->Paper) return;
    PolicyFor(*this, d->ZoomState);
    TSheetLayoutInput in;
    in.State = d->ZoomState;
    in.Zoom = d->Zoom;
    in.DevicePage = QSize(d->DevicePageWidth, d->DevicePageHeight);
    in.ResolutionX = d->ResolutionX;
    in.ResolutionY = d->ResolutionY;
    in.ScreenDpiX = logicalDpiX();
    in.ScreenDpiY = logicalDpiY();
    // maximumViewportSize is the viewport with no scroll bars, so the first pass assumes all of
    // the space.
    in.Client = maximumViewportSize();
    in.MarginX = ScrollMargin;
    in.MarginY = ScrollMargin;
    in.BorderSize = d->Paper->BorderSize;
    in.ShadowSize = d->Paper->ShadowSize;
    TSheetLayout layout = LayOutSheet(in);
    // A sheet larger than the view one way brings a scroll bar that narrows the view the other.
    const int barExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QSize full = in.Client;
    // Example: a 600-pixel-wide view holds a sheet that is too tall, so the vertical bar appears.
    // With a 16-pixel bar extent the width drops to 584, and the second pass lays the sheet out
    // for 584.
    if (layout.Taller && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) in.Client.rwidth() -= barExtent;
    if (layout.Wider && horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        in.Client.rheight() -= barExtent;
    if (in.Client != full) layout = LayOutSheet(in);
    d->Wider = layout.Wider;
    d->Taller = layout.Taller;
    d->Area->resize(layout.Area);
    d->Paper->setGeometry(layout.Sheet);
    // The drag cursor shows only when the sheet overflows. DragSheet scrolls only along an
    // overflowing axis.
    d->Paper->setCursor(d->Wider || d->Taller ? d->PaperView.DragCursor() : d->PaperView.Cursor());
    // Every new layout scrolls back to the sheet's top-left corner.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    d->Paper->update();
}

void TKZRPrintPreview::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    UpdateLayout();
}

void TKZRPrintPreview::keyPressEvent(QKeyEvent* event) {
    QScrollBar* horizontal = horizontalScrollBar();
    QScrollBar* vertical = verticalScrollBar();
    // Control must be the only modifier: Ctrl+Shift counts as no Ctrl.
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Home:
        (ctrl ? vertical : horizontal)->setValue(0);
        break;
    case Qt::Key_End:
        (ctrl ? vertical : horizontal)->setValue((ctrl ? vertical : horizontal)->maximum());
        break;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - (ctrl ? viewport()->width() : horizontal->singleStep()));
        break;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + (ctrl ? viewport()->width() : horizontal->singleStep()));
        break;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - (ctrl ? viewport()->height() : vertical->singleStep()));
        break;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + (ctrl ? viewport()->height() : vertical->singleStep()));
        break;
    case Qt::Key_PageUp:
        // Ctrl+PageDown goes to DocumentPageCount. While recording, this can be past the pages
        // recorded so far, and SetCurrentPage then keeps it as the wanted page.
        SetCurrentPage(ctrl ? 1 : d->CurrentPage - 1);
        break;
    case Qt::Key_PageDown:
        SetCurrentPage(ctrl ? DocumentPageCount() : d->CurrentPage + 1);
        break;
    default:
        // Other keys go to the scroll area and return without the explicit accept below.
        QScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TKZRPrintPreview::DragSheet(const QPoint& position) {
    // Global positions are used because the sheet moves under the mouse as the area scrolls, so
    // positions relative to the sheet would shift.
    const QPoint moved = position - d->DragStart;
    // The scroll goes opposite to the mouse, so the sheet follows the hand.
    if (d->Wider) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
    if (d->Taller) verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
    // The start is reset after each step, so every move scrolls only by the distance since the
    // last event.
    d->DragStart = position;
}

bool TKZRPrintPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched != d->Paper) return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Focus is taken on a click so that the keys above work after clicking the sheet.
        if (isEnabled() && !hasFocus()) setFocus(Qt::MouseFocusReason);
        d->DragStart = mouse->globalPosition().toPoint();
        // Only the left button drags. Returning false lets the sheet still receive the event.
        d->Dragging = mouse->button() == Qt::LeftButton;
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (d->Dragging && (mouse->buttons() & Qt::LeftButton)) DragSheet(mouse->globalPosition().toPoint());
        return false;
    }
    case QEvent::MouseButtonRelease:
        d->Dragging = false;
        return false;
    case QEvent::ContextMenu:
        // The menu is held by a QPointer, so a deleted menu reads as null here and the event is
        // not consumed.
        if (QMenu* menu = d->PaperView.PopupMenu()) {
            menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace qm
