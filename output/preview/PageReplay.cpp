/*
 * Plays a recorded page back through a QPainter. ReplayPage checks the header and builds a base
 * transform that maps page units onto the target rectangle. It then saves the painter's state,
 * with a second save when the caller has a clip, and runs a TReplay. TReplay reads one operation
 * code at a time and applies it. It keeps the page's own pen, brush, font, transform and list of
 * clips, because putting back the caller's clip restores the painter's saved state, which drops
 * them. The two restores at the end leave the painter as the caller had it.
 */
#include "output/preview/PageReplay.h"

#include "output/preview/DisplayList.h"

#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>

#include <vector>

namespace qm {

namespace {

// A clip as the page set it, with the transform of its moment, kept so that clipping switched
// off and on again restores it.
struct TRecordedClip {
    // The page's transform without the base, so it can be combined with FBase again whenever the
    // clip is reapplied.
    QTransform Transform;
    Qt::ClipOperation Operation;
    QRegion Region;
    QPainterPath Path;
    bool IsPath;
};

class TReplay {
  public:
    TReplay(QPainter& painter, QDataStream& in, const QTransform& base, const QRectF& pageRect,
            bool callerClips)
        : FPainter(painter), FIn(in), FBase(base), FPageRect(pageRect), FCallerClips(callerClips) {
        const QPaintDevice* device = painter.device();
        // The painter converts point sizes at this resolution, so Font divides by it; 96 stands in
        // when there is no device or its value is not positive.
        FDeviceDpiY = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
    }

    void Run() {
        FPainter.setWorldTransform(FBase);
        ClipToPage();
        quint8 code = 0;
        while (true) {
            // A stream that runs out or is damaged sets a status other than Ok, which ends the
            // loop before an unknown code can be dispatched.
            FIn >> code;
            // Step returns false on End, on an unknown code, or on a list it cannot read; the
            // status check that follows catches operands that failed to read inside Step.
            if (FIn.status() != QDataStream::Ok || !Step(static_cast<TPageOp>(code))) return;
            if (FIn.status() != QDataStream::Ok) return;
        }
    }

  private:
    // The page's own clips never reach past the paper, nor past what the caller clipped. The
    // painter keeps the transform it had.
    void ClipToPage() {
        // The page rectangle is in page units, so it is set under the base transform alone,
        // whatever page transform is in force, and that transform is put back afterwards.
        const QTransform current = FPainter.worldTransform();
        FPainter.setWorldTransform(FBase);
        FPainter.setClipRect(FPageRect, FCallerClips ? Qt::IntersectClip : Qt::ReplaceClip);
        FPainter.setWorldTransform(current);
    }

    void ApplyClip(const TRecordedClip& clip) {
        // A replacing clip first goes back to the caller's clip and the page rectangle, so that it
        // cannot reach past either of them.
        if (clip.Operation == Qt::NoClip || clip.Operation == Qt::ReplaceClip) RestoreCallerClip();
        if (clip.Operation == Qt::NoClip) return;
        // Replace becomes Intersect with the clip just restored. Example: a page ReplaceClip of
        // the whole paper under a caller clip of the left half draws only in the left half.
        const Qt::ClipOperation operation =
            clip.Operation == Qt::ReplaceClip ? Qt::IntersectClip : clip.Operation;
        if (clip.IsPath)
            FPainter.setClipPath(clip.Path, operation);
        else
            FPainter.setClipRegion(clip.Region, operation);
    }

    void RestoreCallerClip() {
        if (FCallerClips) {
            const QTransform current = FPainter.worldTransform();
            // This pops to the state saved in ReplayPage just after the caller's clip was in
            // place, and save() at once pushes it again so that the restores in ReplayPage stay
            // balanced.
            FPainter.restore();
            FPainter.save();
            // restore() also brought back the default pen and no brush set before that save, so
            // the page's own state is set again.
            ReapplyState();
            FPainter.setWorldTransform(current);
        }
        ClipToPage();
    }

    // After the caller's clip came back with restore(), the page's state set so far is put back.
    void ReapplyState() {
        FPainter.setPen(FPen);
        FPainter.setBrush(FBrush);
        FPainter.setFont(FFont);
        FPainter.setBrushOrigin(FBrushOrigin);
        FPainter.setBackground(FBackground);
        FPainter.setBackgroundMode(FBackgroundMode);
        FPainter.setRenderHints(FHints);
        FPainter.setCompositionMode(FComposition);
        FPainter.setOpacity(FOpacity);
    }

    // The operation and its region or path are read before the operation is checked, so the stream
    // stays positioned after the operands even when the operation is refused.
    void Clip(bool isPath) {
        qint32 operation = 0;
        TRecordedClip clip{FTransform, Qt::NoClip, {}, {}, isPath};
        FIn >> operation;
        if (isPath)
            FIn >> clip.Path;
        else
            FIn >> clip.Region;
        // Fail marks the stream as damaged, and Run stops after this step.
        if (operation < Qt::NoClip || operation > Qt::IntersectClip) return Fail();
        clip.Operation = static_cast<Qt::ClipOperation>(operation);
        // NoClip and ReplaceClip start a new list; an intersecting clip adds to the list already
        // there.
        if (clip.Operation == Qt::NoClip || clip.Operation == Qt::ReplaceClip) FClips.clear();
        if (clip.Operation != Qt::NoClip) FClips.push_back(clip);
        ApplyClip(clip);
    }

    void ClipEnabled() {
        bool enabled = false;
        FIn >> enabled;
        // Either way, clipping starts again from the caller's clip and the page rectangle; with
        // clipping off, that is all that stays.
        RestoreCallerClip();
        if (!enabled) return;
        const QTransform current = FTransform;
        for (const TRecordedClip& clip : FClips) {
            // Each clip is set again under the page transform it was recorded with, so it covers
            // the same area as when it was first set.
            FPainter.setWorldTransform(clip.Transform * FBase);
            ApplyClip(clip);
        }
        // After the clips, the painter goes back to the transform the page has now.
        FPainter.setWorldTransform(current * FBase);
    }

    template <typename T> bool ReadMany(std::vector<T>& items) {
        qint32 count = 0;
        FIn >> count;
        // A negative count is treated as damage and stops the replay.
        if (count < 0) return false;
        items.clear();
        // Reserving is capped at 4096, so a damaged, huge count cannot allocate in advance. The
        // loop stops at the first failed read, and the vectors are members so that their memory is
        // reused from one operation to the next.
        items.reserve(std::min<qint32>(count, 4096));
        for (qint32 i = 0; i < count && FIn.status() == QDataStream::Ok; ++i) {
            T item;
            FIn >> item;
            items.push_back(item);
        }
        return FIn.status() == QDataStream::Ok;
    }

    void Font() {
        QFont font;
        double size = 0;
        FIn >> font >> size;
        // The font's size is in page units; the device converts points at its own resolution.
        if (size > 0) font.setPointSizeF(size * 72.0 / FDeviceDpiY);
        FFont = font;
        FPainter.setFont(font);
    }

    void Polygon() {
        qint32 mode = 0;
        QPolygonF polygon;
        FIn >> mode >> polygon;
        switch (mode) {
        case QPaintEngine::OddEvenMode:
            FPainter.drawPolygon(polygon, Qt::OddEvenFill);
            break;
        case QPaintEngine::WindingMode:
            FPainter.drawPolygon(polygon, Qt::WindingFill);
            break;
        case QPaintEngine::ConvexMode:
            FPainter.drawConvexPolygon(polygon);
            break;
        // PolylineMode, and any other value, draws an open polyline.
        default:
            FPainter.drawPolyline(polygon);
        }
    }

    void Image() {
        QRectF target, source;
        QImage image;
        qint32 flags = 0;
        FIn >> target >> image >> source >> flags;
        FPainter.drawImage(target, image, source, Qt::ImageConversionFlags(flags));
    }

    void Tiled() {
        QRectF target;
        QImage image;
        QPointF offset;
        FIn >> target >> image >> offset;
        // A null image is skipped rather than turned into a pixmap.
        if (!image.isNull()) FPainter.drawTiledPixmap(target, QPixmap::fromImage(image), offset);
    }

    bool Step(TPageOp op) {
        switch (op) {
        case TPageOp::Pen:
            FIn >> FPen;
            FPainter.setPen(FPen);
            return true;
        case TPageOp::Brush:
            FIn >> FBrush;
            FPainter.setBrush(FBrush);
            return true;
        case TPageOp::BrushOrigin:
            FIn >> FBrushOrigin;
            FPainter.setBrushOrigin(FBrushOrigin);
            return true;
        case TPageOp::Font:
            Font();
            return true;
        case TPageOp::Background:
            FIn >> FBackground;
            FPainter.setBackground(FBackground);
            return true;
        case TPageOp::BackgroundMode: {
            qint32 mode = 0;
            FIn >> mode;
            // Any value other than opaque counts as transparent.
            FBackgroundMode = mode == Qt::OpaqueMode ? Qt::OpaqueMode : Qt::TransparentMode;
            FPainter.setBackgroundMode(FBackgroundMode);
            return true;
        }
        case TPageOp::Transform:
            FIn >> FTransform;
            FPainter.setWorldTransform(FTransform * FBase);
            return true;
        case TPageOp::ClipEnabled:
            ClipEnabled();
            return true;
        case TPageOp::ClipRegion:
        case TPageOp::ClipPath:
            Clip(op == TPageOp::ClipPath);
            return true;
        case TPageOp::Hints: {
            qint32 hints = 0;
            FIn >> hints;
            FHints = QPainter::RenderHints(hints);
            // Hints the page has are switched on and all others off, so the painter ends with
            // exactly the recorded set and none of the caller's.
            FPainter.setRenderHints(FHints, true);
            FPainter.setRenderHints(~FHints, false);
            return true;
        }
        case TPageOp::Composition: {
            qint32 mode = 0;
            FIn >> mode;
            FComposition = static_cast<QPainter::CompositionMode>(mode);
            FPainter.setCompositionMode(FComposition);
            return true;
        }
        case TPageOp::Opacity:
            FIn >> FOpacity;
            FPainter.setOpacity(FOpacity);
            return true;
        case TPageOp::Rects:
            if (!ReadMany(FRects)) return false;
            FPainter.drawRects(FRects.data(), int(FRects.size()));
            return true;
        case TPageOp::Lines:
            if (!ReadMany(FLines)) return false;
            FPainter.drawLines(FLines.data(), int(FLines.size()));
            return true;
        case TPageOp::Points:
            if (!ReadMany(FPoints)) return false;
            FPainter.drawPoints(FPoints.data(), int(FPoints.size()));
            return true;
        case TPageOp::Polygon:
            Polygon();
            return true;
        case TPageOp::Ellipse: {
            QRectF rect;
            FIn >> rect;
            FPainter.drawEllipse(rect);
            return true;
        }
        case TPageOp::Path: {
            QPainterPath path;
            FIn >> path;
            FPainter.drawPath(path);
            return true;
        }
        case TPageOp::Text: {
            QPointF position;
            QString text;
            FIn >> position >> text;
            FPainter.drawText(position, text);
            return true;
        }
        case TPageOp::Image:
            Image();
            return true;
        case TPageOp::Tiled:
            Tiled();
            return true;
        case TPageOp::End:
            return false;
        }
        // A code outside the enum falls through to here and stops the replay.
        return false;
    }

    // Sets the stream status, which makes Run stop at its next check.
    void Fail() { FIn.setStatus(QDataStream::ReadCorruptData); }

    QPainter& FPainter;
    QDataStream& FIn;
    QTransform FBase;
    QRectF FPageRect;
    bool FCallerClips;
    int FDeviceDpiY = 96;
    QTransform FTransform;
    std::vector<TRecordedClip> FClips;
    QPen FPen;
    QBrush FBrush;
    QFont FFont;
    QPointF FBrushOrigin;
    QBrush FBackground{Qt::white};
    Qt::BGMode FBackgroundMode = Qt::TransparentMode;
    QPainter::RenderHints FHints;
    QPainter::CompositionMode FComposition = QPainter::CompositionMode_SourceOver;
    qreal FOpacity = 1;
    std::vector<QRectF> FRects;
    std::vector<QLineF> FLines;
    std::vector<QPointF> FPoints;
};

} // namespace

void ReplayPage(QPainter& painter, const QByteArray& page, const QRectF& target) {
    if (page.isEmpty() || !(target.width() > 0) || !(target.height() > 0)) return;
    QDataStream in(page);
    in.setVersion(PageStreamVersion);
    quint32 magic = 0;
    quint8 version = 0;
    qint32 width = 0, height = 0, unitsPerInch = 0;
    in >> magic >> version >> width >> height >> unitsPerInch;
    if (in.status() != QDataStream::Ok || magic != PageMagic || version != PageVersion || width <= 0 ||
        height <= 0)
        return;
    // The base comes after the caller's world transform, so target is in the painter's current
    // coordinates. Example: target (10, 20, 300 × 424) for a page of 2100 × 2970 units translates
    // by (10, 20) and scales by 300/2100 and 424/2970, both about 0.143.
    QTransform base = painter.worldTransform();
    base.translate(target.left(), target.top());
    // The width and height are positive here, so neither division is by zero.
    base.scale(target.width() / width, target.height() / height);

    painter.save();
    // The caller's clip is kept on a saved state of its own, to come back to whenever the page
    // replaces its clip.
    const bool callerClips = painter.hasClipping();
    // These defaults come before the inner save, so RestoreCallerClip's restore also comes back to
    // them before ReapplyState runs.
    painter.setPen(QPen());
    painter.setBrush(Qt::NoBrush);
    // The inner save records the caller's clip; RestoreCallerClip pops back to it and saves it
    // again.
    if (callerClips) painter.save();
    TReplay replay(painter, in, base, QRectF(0, 0, width, height), callerClips);
    replay.Run();
    // One restore for each save: the inner one when there was a caller clip, then the outer one,
    // which brings back the caller's full state.
    if (callerClips) painter.restore();
    painter.restore();
}

} // namespace qm
