#include "output/chart/MetafileRecorder.h"

#include <QFontMetricsF>

#include <uemf.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace qm {

namespace {

U_COLORREF ColorRef(const QColor& color) {
    return colorref3_set(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
                         static_cast<uint8_t>(color.blue()));
}

uint32_t ReadU32(const char* at) {
    uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void WriteU32(char* at, uint32_t value) {
    std::memcpy(at, &value, sizeof value);
}

U_RECTL Bounds(const QPolygon& points) {
    const QRect r = points.boundingRect();
    return rectl_set(point32_set(r.left(), r.top()), point32_set(r.right(), r.bottom()));
}

std::vector<U_POINT16> Points16(const QPolygon& points) {
    std::vector<U_POINT16> out;
    out.reserve(static_cast<size_t>(points.size()));
    for (const QPoint& p : points)
        out.push_back(point16_set(static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y())));
    return out;
}

class TEmfRecorder final : public TMetafileRecorder {
  public:
    TEmfRecorder(QSize size, int dpi) {
        emf_htable_create(32, 32, &FHandles);
        const int32_t w = size.width(), h = size.height();
        // The frame is in hundredths of a millimetre.
        const int32_t frameW = w * 2540 / dpi, frameH = h * 2540 / dpi;
        Append(U_EMRHEADER_set(rectl_set(point32_set(0, 0), point32_set(w - 1, h - 1)),
                               rectl_set(point32_set(0, 0), point32_set(frameW - 1, frameH - 1)), nullptr, 0,
                               nullptr, sizel_set(w, h), sizel_set(frameW / 100, frameH / 100), 0));
        Append(U_EMRSETMAPMODE_set(U_MM_TEXT));
        Append(U_EMRSETBKMODE_set(U_TRANSPARENT));
        Append(U_EMRSETTEXTALIGN_set(U_TA_BASELINE));
        Append(U_EMRSETPOLYFILLMODE_set(U_WINDING));
    }
    ~TEmfRecorder() override { emf_htable_free(&FHandles); }

    void SetPen(const QColor& color, int width) override {
        const bool none = !color.isValid() || color.alpha() == 0;
        const U_LOGPEN pen = logpen_set(none ? U_PS_NULL : U_PS_SOLID, point32_set(std::max(width, 1), 0),
                                        ColorRef(none ? QColor(Qt::black) : color));
        if (FHavePen && std::memcmp(&pen, &FPen, sizeof pen) == 0) return;
        uint32_t handle = 0;
        Append(createpen_set(&handle, FHandles, pen));
        Replace(FPenHandle, handle);
        FPen = pen;
        FHavePen = true;
    }

    void SetBrush(const QColor& color) override {
        const bool none = !color.isValid() || color.alpha() == 0;
        const U_LOGBRUSH brush =
            logbrush_set(none ? U_BS_NULL : U_BS_SOLID, ColorRef(none ? QColor(Qt::white) : color), 0);
        if (FHaveBrush && std::memcmp(&brush, &FBrush, sizeof brush) == 0) return;
        uint32_t handle = 0;
        Append(createbrushindirect_set(&handle, FHandles, brush));
        Replace(FBrushHandle, handle);
        FBrush = brush;
        FHaveBrush = true;
    }

    void Polygon(const QPolygon& points) override {
        if (points.size() < 2) return;
        const auto p = Points16(points);
        Append(U_EMRPOLYGON16_set(Bounds(points), static_cast<uint32_t>(p.size()), p.data()));
    }

    void Polyline(const QPolygon& points) override {
        if (points.size() < 2) return;
        const auto p = Points16(points);
        Append(U_EMRPOLYLINE16_set(Bounds(points), static_cast<uint32_t>(p.size()), p.data()));
    }

    void Text(const QPoint& baseline, const QString& text, const QFont& font, int pixelSize,
              const QColor& color, double angle) override {
        if (text.isEmpty()) return;
        SelectFont(font, pixelSize, angle);
        if (color != FTextColor) {
            Append(U_EMRSETTEXTCOLOR_set(ColorRef(color)));
            FTextColor = color;
        }
        // Advances per UTF-16 unit, so that readers without the font space the text as we did.
        QFont sized = font;
        sized.setPixelSize(pixelSize);
        const QFontMetricsF metrics(sized);
        std::vector<uint32_t> advances;
        const auto* units = reinterpret_cast<const uint16_t*>(text.utf16());
        for (qsizetype i = 0; i < text.size(); ++i)
            advances.push_back(static_cast<uint32_t>(qRound(metrics.horizontalAdvance(text.at(i)))));
        const U_RECTL none = rectl_set(point32_set(0, 0), point32_set(-1, -1));
        char* emrText =
            emrtext_set(point32_set(baseline.x(), baseline.y()), static_cast<U_NUM_STR>(text.size()), 2,
                        const_cast<uint16_t*>(units), U_ETO_NONE, none, advances.data());
        const int width = qRound(metrics.horizontalAdvance(text));
        const U_RECTL bounds = rectl_set(point32_set(baseline.x(), baseline.y() - pixelSize),
                                         point32_set(baseline.x() + width, baseline.y()));
        Append(U_EMREXTTEXTOUTW_set(bounds, U_GM_COMPATIBLE, 1, 1, reinterpret_cast<PU_EMRTEXT>(emrText)));
        std::free(emrText);
    }

    QByteArray Finish() override {
        // The end record notes the palette size in the track structure of libUEMF's file writer,
        // which we do not use.
        EMFTRACK track{};
        Append(U_EMREOF_set(0, nullptr, &track));
        // The header counts the records, the bytes and the handles (slot 0 is the file itself).
        char* header = FData.data();
        WriteU32(header + 48, static_cast<uint32_t>(FData.size()));
        WriteU32(header + 52, FRecords);
        const uint16_t handles = static_cast<uint16_t>(FHandles->peak + 1);
        std::memcpy(header + 56, &handles, sizeof handles);
        return FData;
    }

  private:
    void Append(char* record) {
        if (!record) return;
        FData.append(record, static_cast<qsizetype>(ReadU32(record + 4)));
        ++FRecords;
        std::free(record);
    }

    // Selects the new object and frees the one it replaces.
    void Replace(uint32_t& current, uint32_t handle) {
        Append(selectobject_set(handle, FHandles));
        if (current != 0) Append(deleteobject_set(&current, FHandles));
        current = handle;
    }

    void SelectFont(const QFont& font, int pixelSize, double angle) {
        const int escapement = qRound(angle * 10);
        const QString key = font.family() + QString::number(pixelSize) + QString::number(font.weight()) +
                            QString::number(font.italic()) + QString::number(escapement);
        if (key == FFontKey) return;
        FFontKey = key;
        std::vector<uint16_t> face(32, 0);
        const QString family = font.family().left(31);
        for (qsizetype i = 0; i < family.size(); ++i)
            face[static_cast<size_t>(i)] = family.at(i).unicode();
        const U_LOGFONT logFont = logfont_set(
            -pixelSize, 0, escapement, escapement, font.bold() ? U_FW_BOLD : U_FW_NORMAL,
            font.italic() ? 1 : 0, 0, 0, U_DEFAULT_CHARSET, U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS,
            U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_DONTCARE, face.data());
        uint32_t handle = 0;
        Append(
            extcreatefontindirectw_set(&handle, FHandles, reinterpret_cast<const char*>(&logFont), nullptr));
        Replace(FFontHandle, handle);
    }

    QByteArray FData;
    uint32_t FRecords = 0;
    EMFHANDLES* FHandles = nullptr;
    uint32_t FPenHandle = 0, FBrushHandle = 0, FFontHandle = 0;
    U_LOGPEN FPen{};
    U_LOGBRUSH FBrush{};
    bool FHavePen = false, FHaveBrush = false;
    QColor FTextColor;
    QString FFontKey;
};

} // namespace

std::unique_ptr<TMetafileRecorder> MakeEmfRecorder(QSize size, int dpi) {
    return std::make_unique<TEmfRecorder>(size, dpi);
}

} // namespace qm
