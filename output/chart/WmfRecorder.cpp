#include "output/chart/MetafileRecorder.h"

#include <uwmf.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace qm {

namespace {

// The placeable header that precedes the standard header of a WMF file.
constexpr qsizetype kPlaceableSize = 22;

U_COLORREF ColorRef(const QColor& color) {
    return colorref3_set(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
                         static_cast<uint8_t>(color.blue()));
}

std::vector<U_POINT16> Points16(const QPolygon& points) {
    std::vector<U_POINT16> out;
    out.reserve(static_cast<size_t>(points.size()));
    for (const QPoint& p : points)
        out.push_back(point16_set(static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y())));
    return out;
}

class TWmfRecorder final : public TMetafileRecorder {
  public:
    TWmfRecorder(QSize size, int dpi) {
        wmf_htable_create(32, 32, &FHandles);
        // The placeable header gives the picture's size in inches at dpi units per inch.
        U_PAIRF* inches = U_PAIRF_set(static_cast<float>(size.width()) / static_cast<float>(dpi),
                                      static_cast<float>(size.height()) / static_cast<float>(dpi));
        char* header = U_WMRHEADER_set(inches, static_cast<unsigned>(dpi));
        std::free(inches);
        // 22 bytes placeable header + 18 bytes standard header.
        FData.append(header, kPlaceableSize + 18);
        std::free(header);
        Append(U_WMRSETWINDOWORG_set(point16_set(0, 0)));
        Append(U_WMRSETWINDOWEXT_set(
            point16_set(static_cast<int16_t>(size.width()), static_cast<int16_t>(size.height()))));
        Append(U_WMRSETBKMODE_set(U_TRANSPARENT));
        Append(U_WMRSETTEXTALIGN_set(U_TA_BASELINE));
        Append(U_WMRSETPOLYFILLMODE_set(U_WINDING));
    }
    ~TWmfRecorder() override { wmf_htable_free(&FHandles); }

    void SetPen(const QColor& color, int width) override {
        const bool none = !color.isValid() || color.alpha() == 0;
        const U_PEN pen = U_PEN_set(none ? U_PS_NULL : U_PS_SOLID, static_cast<uint16_t>(std::max(width, 1)),
                                    ColorRef(none ? QColor(Qt::black) : color));
        if (FHavePen && std::memcmp(&pen, &FPen, sizeof pen) == 0) return;
        uint32_t handle = 0;
        Append(wcreatepenindirect_set(&handle, FHandles, pen));
        Replace(FPenHandle, handle);
        FPen = pen;
        FHavePen = true;
    }

    void SetBrush(const QColor& color) override {
        const bool none = !color.isValid() || color.alpha() == 0;
        const U_WLOGBRUSH brush =
            U_WLOGBRUSH_set(none ? U_BS_NULL : U_BS_SOLID, ColorRef(none ? QColor(Qt::white) : color), 0);
        if (FHaveBrush && std::memcmp(&brush, &FBrush, sizeof brush) == 0) return;
        uint32_t handle = 0;
        Append(wcreatebrushindirect_set(&handle, FHandles, brush));
        Replace(FBrushHandle, handle);
        FBrush = brush;
        FHaveBrush = true;
    }

    void Polygon(const QPolygon& points) override {
        if (points.size() < 2) return;
        const auto p = Points16(points);
        Append(U_WMRPOLYGON_set(static_cast<uint16_t>(p.size()), p.data()));
    }

    void Polyline(const QPolygon& points) override {
        if (points.size() < 2) return;
        const auto p = Points16(points);
        Append(U_WMRPOLYLINE_set(static_cast<uint16_t>(p.size()), p.data()));
    }

    // WMF text is 8-bit: the names are written in Latin-1, characters outside it as '?'.
    void Text(const QPoint& baseline, const QString& text, const QFont& font, int pixelSize,
              const QColor& color, double angle) override {
        if (text.isEmpty()) return;
        SelectFont(font, pixelSize, angle);
        if (color != FTextColor) {
            Append(U_WMRSETTEXTCOLOR_set(ColorRef(color)));
            FTextColor = color;
        }
        QByteArray bytes = text.toLatin1();
        Append(U_WMRTEXTOUT_set(
            point16_set(static_cast<int16_t>(baseline.x()), static_cast<int16_t>(baseline.y())),
            bytes.data()));
    }

    QByteArray Finish() override {
        Append(U_WMREOF_set());
        // The standard header counts the file in 16-bit words, its objects and its largest record.
        char* header = FData.data() + kPlaceableSize;
        const uint32_t words = static_cast<uint32_t>((FData.size() - kPlaceableSize) / 2);
        std::memcpy(header + 6, &words, sizeof words);
        const uint16_t objects = static_cast<uint16_t>(FHandles->peak);
        std::memcpy(header + 10, &objects, sizeof objects);
        std::memcpy(header + 12, &FLargest, sizeof FLargest);
        return FData;
    }

  private:
    void Append(char* record) {
        if (!record) return;
        const uint32_t bytes = U_wmr_size(reinterpret_cast<const U_METARECORD*>(record));
        FData.append(record, static_cast<qsizetype>(bytes));
        FLargest = std::max(FLargest, bytes / 2);
        std::free(record);
    }

    void Replace(uint32_t& current, uint32_t handle) {
        Append(wselectobject_set(handle, FHandles));
        if (current != 0) Append(wdeleteobject_set(&current, FHandles));
        current = handle;
    }

    void SelectFont(const QFont& font, int pixelSize, double angle) {
        const int escapement = qRound(angle * 10);
        const QString key = font.family() + QString::number(pixelSize) + QString::number(font.weight()) +
                            QString::number(font.italic()) + QString::number(escapement);
        if (key == FFontKey) return;
        FFontKey = key;
        QByteArray face = font.family().left(31).toLatin1();
        U_FONT* record = U_FONT_set(static_cast<int16_t>(-pixelSize), 0, static_cast<int16_t>(escapement),
                                    static_cast<int16_t>(escapement), font.bold() ? U_FW_BOLD : U_FW_NORMAL,
                                    font.italic() ? 1 : 0, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
                                    U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_DONTCARE,
                                    face.data());
        uint32_t handle = 0;
        Append(wcreatefontindirect_set(&handle, FHandles, record));
        std::free(record);
        Replace(FFontHandle, handle);
    }

    QByteArray FData;
    uint32_t FLargest = 0;
    WMFHANDLES* FHandles = nullptr;
    uint32_t FPenHandle = 0, FBrushHandle = 0, FFontHandle = 0;
    U_PEN FPen{};
    U_WLOGBRUSH FBrush{};
    bool FHavePen = false, FHaveBrush = false;
    QColor FTextColor;
    QString FFontKey;
};

} // namespace

std::unique_ptr<TMetafileRecorder> MakeWmfRecorder(QSize size, int dpi) {
    return std::make_unique<TWmfRecorder>(size, dpi);
}

} // namespace qm
