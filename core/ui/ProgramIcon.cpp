/*
 * Draws the program's icon as shapes on a 64 x 64 grid inside a QIconEngine, so it stays sharp at
 * any size, and passes it to QIcon::fromTheme as the icon used when the theme has none of the
 * program's name. Both editions draw the same disk of blocks in their own colours; the main
 * program adds a yellow triangle on the largest block, the viewer a white lens over it.
 */
#include "core/ui/ProgramIcon.h"

#include "core/settings/Edition.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <span>

namespace qm {

namespace {

// One rounded rectangle in grid units, its corner radius, and its colour as 0xRRGGBB; QColor
// ignores the absent alpha byte, so every block is opaque.
struct Block {
    QRectF rect;
    qreal radius;
    QRgb colour;
};

// The installed icons' picture (resources/icons), on their 64 x 64 grid: a disk cut into
// blocks of unequal size, the largest one marked (a lens over them for the viewer).
constexpr Block kMainBlocks[] = {
    {{4, 8, 56, 48}, 6, 0x1f4f7f},  {{8, 12, 28, 40}, 2, 0x2f6fb0}, {{38, 12, 18, 22}, 2, 0x5b93cc},
    {{38, 36, 8, 16}, 2, 0x8bb4de}, {{48, 36, 8, 16}, 2, 0xbcd4ee},
};
// Four blocks: the last spans 38 to 56, the space that the main icon splits into two small blocks.
constexpr Block kViewerBlocks[] = {
    {{4, 8, 56, 48}, 6, 0x2b5f4f},
    {{8, 12, 28, 40}, 2, 0x3d8f75},
    {{38, 12, 18, 22}, 2, 0x6cb79e},
    {{38, 36, 18, 16}, 2, 0xa6d6c5},
};

class TDrawnProgramIcon : public QIconEngine {
  public:
    explicit TDrawnProgramIcon(bool viewer) : FViewer(viewer) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // Maps the grid onto the rectangle: at 32 x 32 the factor is 0.5, so the lens centre (24,
        // 30) lands at (12, 15).
        painter->scale(rect.width() / 64.0, rect.height() / 64.0);
        painter->setPen(Qt::NoPen);
        // The first block is the whole disk; the others are drawn over it, so the array order is
        // the stacking order.
        for (const Block& block :
             FViewer ? std::span<const Block>(kViewerBlocks) : std::span<const Block>(kMainBlocks)) {
            painter->setBrush(QColor(block.colour));
            painter->drawRoundedRect(block.rect, block.radius, block.radius);
        }
        if (FViewer) {
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(Qt::white, 4));
            // The ring sits over the largest block, and its handle runs down to the right from
            // just outside it.
            painter->drawEllipse(QPointF(24, 30), 9, 9);
            painter->setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
            painter->drawLine(QPointF(30, 37), QPointF(38, 46));
        } else {
            QPainterPath mark;
            mark.addPolygon(QPolygonF({QPointF(14, 40), QPointF(22, 22), QPointF(30, 40)}));
            painter->fillPath(mark, QColor(0xf2b233));
        }
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap picture(size);
        // Transparent first, so the area outside the rounded disk shows whatever lies behind the
        // icon.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return picture;
    }

    // The copy keeps the edition, so a copied QIcon draws the same picture.
    QIconEngine* clone() const override { return new TDrawnProgramIcon(FViewer); }

  private:
    bool FViewer;
};

} // namespace

QIcon ProgramIcon(bool viewer) {
    // The theme's icon is used when it has one under that name, otherwise the drawn one.
    return QIcon::fromTheme(QLatin1String(viewer ? "qmviewer" : "quarrymapperpro"),
                            QIcon(new TDrawnProgramIcon(viewer)));
}

void SetProgramWindowIcon() {
    QApplication::setWindowIcon(ProgramIcon(IsViewerEdition()));
}

} // namespace qm
