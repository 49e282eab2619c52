// The sheet of the print preview: a paper with a border and a shadow, on which the component
// paints its current page; and the options of the sheet's look (the component's PaperView).
#pragma once

#include <QColor>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace qm {

class TKZRPaperPreview : public QWidget {
    Q_OBJECT
  public:
    explicit TKZRPaperPreview(QWidget* parent = nullptr);

    QColor BorderColor = Qt::black;
    int BorderSize = 1;
    QColor PaperColor = Qt::white;
    QColor ShadowColor;
    int ShadowSize = 3;
    // Called with the painter clipped to the paper and the paper's rectangle.
    std::function<void(QPainter&, const QRect&)> OnPaint;

    // The paper, less the border and shadow.
    QRect PaperRect() const;
    int PaperWidth() const;
    int PaperHeight() const;
    void SetPaperSize(int width, int height);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The sheet's look; every change calls OnChange, through which the component copies it to its
// sheet and lays it out again.
class TKZRPaperPreviewOptions {
  public:
    TKZRPaperPreviewOptions();

    QColor BorderColor() const { return FBorderColor; }
    int BorderWidth() const { return FBorderWidth; }
    Qt::CursorShape Cursor() const { return FCursor; }
    Qt::CursorShape DragCursor() const { return FDragCursor; }
    QColor PaperColor() const { return FPaperColor; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    QColor ShadowColor() const { return FShadowColor; }
    int ShadowWidth() const { return FShadowWidth; }

    void SetBorderColor(const QColor& value) { Set(FBorderColor, value); }
    void SetBorderWidth(int value) { Set(FBorderWidth, value); }
    void SetCursor(Qt::CursorShape value) { Set(FCursor, value); }
    void SetDragCursor(Qt::CursorShape value) { Set(FDragCursor, value); }
    void SetPaperColor(const QColor& value) { Set(FPaperColor, value); }
    void SetPopupMenu(QMenu* value);
    void SetShadowColor(const QColor& value) { Set(FShadowColor, value); }
    void SetShadowWidth(int value) { Set(FShadowWidth, value); }
    // Copies all eight from other.
    void Assign(const TKZRPaperPreviewOptions& other);
    // Puts the look on a sheet (the cursors are the component's to choose).
    void ApplyTo(TKZRPaperPreview& paper) const;

    std::function<void()> OnChange;

  private:
    template <typename T> void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        if (OnChange) OnChange();
    }

    QColor FBorderColor = Qt::black;
    int FBorderWidth = 1;
    Qt::CursorShape FCursor = Qt::ArrowCursor;
    // A hand: the sheet can be grabbed and moved.
    Qt::CursorShape FDragCursor = Qt::OpenHandCursor;
    QColor FPaperColor = Qt::white;
    QPointer<QMenu> FPopupMenu;
    QColor FShadowColor;
    int FShadowWidth = 3;
};

} // namespace qm
