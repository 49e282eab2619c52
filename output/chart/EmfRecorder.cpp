/*
 * Writes an enhanced metafile: the base class decides when a pen, brush or font changes, and this
 * subclass builds each record with libUEMF. The constructor writes a header and the drawing modes
 * that every later record relies on. The base class then appends records to FData through Append.
 * Finish closes the file with an end record and patches the byte count, record count and handle
 * count into the header. FHandles hands out the object slots that the create, select and delete
 * records use for the recorder's whole life.
 */
#include "output/chart/MetafileObjectRecorder.h"

#include <QFontMetricsF>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace qm {

namespace {

// Reads and writes 32-bit fields at any byte offset; memcpy avoids a misaligned access and uses
// host byte order.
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

class TEmfRecorder final : public TMetafileObjectRecorder {
  public:
    TEmfRecorder(QSize size, int dpi) {
        emf_htable_create(32, 32, &FHandles);
        const int32_t w = size.width(), h = size.height();
        // The frame is in hundredths of a millimetre.
        const int32_t frameW = w * 2540 / dpi, frameH = h * 2540 / dpi;
        // Bounds and device size are in pixels, while the frame and millimetre size are physical.
        // For example, 960 × 480 pixels at 96 dpi give a frame of 25400 × 12700 hundredths of a
        // millimetre, or 254 × 127 mm. Finish fills in the header's byte, record and handle
        // counts.
        Append(U_EMRHEADER_set(rectl_set(point32_set(0, 0), point32_set(w - 1, h - 1)),
                               rectl_set(point32_set(0, 0), point32_set(frameW - 1, frameH - 1)), nullptr, 0,
                               nullptr, sizel_set(w, h), sizel_set(frameW / 100, frameH / 100), 0));
        // Logical units equal pixels. Text draws without a background box. A text position is the
        // baseline, as QPainter's text point is. Polygons fill by the winding rule.
        Append(U_EMRSETMAPMODE_set(U_MM_TEXT));
        Append(U_EMRSETBKMODE_set(U_TRANSPARENT));
        Append(U_EMRSETTEXTALIGN_set(U_TA_BASELINE));
        Append(U_EMRSETPOLYFILLMODE_set(U_WINDING));
    }
    ~TEmfRecorder() override { emf_htable_free(&FHandles); }

    QByteArray Finish() override {
        // The end record notes the palette size in the track structure of libUEMF's file writer,
        // which we do not use.
        EMFTRACK track{};
        Append(U_EMREOF_set(0, nullptr, &track));
        // The header counts the records, the bytes and the handles (slot 0 is the file itself).
        char* header = FData.data();
        // Offsets 48, 52 and 56 hold the byte count, the record count and the 16-bit handle count.
        // FData already holds the end record, so the byte count covers the whole file.
        WriteU32(header + 48, static_cast<uint32_t>(FData.size()));
        WriteU32(header + 52, FRecords);
        const uint16_t handles = static_cast<uint16_t>(FHandles->peak + 1);
        std::memcpy(header + 56, &handles, sizeof handles);
        return FData;
    }

  private:
    // An enhanced metafile record stores its own size in the 32 bits after its type, and Append
    // copies that many bytes.
    uint32_t RecordBytes(const char* record) const override { return ReadU32(record + 4); }

    char* PenRecord(uint32_t* handle, bool none, U_COLORREF color, int width) override {
        return createpen_set(handle, FHandles,
                             logpen_set(none ? U_PS_NULL : U_PS_SOLID, point32_set(width, 0), color));
    }

    char* BrushRecord(uint32_t* handle, bool none, U_COLORREF color) override {
        return createbrushindirect_set(handle, FHandles, logbrush_set(none ? U_BS_NULL : U_BS_SOLID, color, 0));
    }

    char* FontRecord(uint32_t* handle, const QFont& font, int pixelSize, int escapement) override {
        // The face name holds 32 UTF-16 units; keeping at most 31 leaves at least one zero to end
        // it.
        std::vector<uint16_t> face(32, 0);
        const QString family = font.family().left(31);
        for (qsizetype i = 0; i < family.size(); ++i)
            face[static_cast<size_t>(i)] = family.at(i).unicode();
        // A negative height asks for that character height in pixels. Escapement and orientation
        // get the same angle, so the glyphs turn with the line. Only bold or normal weight is
        // kept.
        const U_LOGFONT logFont = logfont_set(
            -pixelSize, 0, escapement, escapement, font.bold() ? U_FW_BOLD : U_FW_NORMAL,
            font.italic() ? 1 : 0, 0, 0, U_DEFAULT_CHARSET, U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS,
            U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_DONTCARE, face.data());
        return extcreatefontindirectw_set(handle, FHandles, reinterpret_cast<const char*>(&logFont), nullptr);
    }

    char* SelectRecord(uint32_t handle) override { return selectobject_set(handle, FHandles); }
    char* DeleteRecord(uint32_t* handle) override { return deleteobject_set(handle, FHandles); }
    char* TextColorRecord(U_COLORREF color) override { return U_EMRSETTEXTCOLOR_set(color); }

    char* PolygonRecord(const QPolygon& polygon, const std::vector<U_POINT16>& points) override {
        return U_EMRPOLYGON16_set(Bounds(polygon), static_cast<uint32_t>(points.size()), points.data());
    }

    char* PolylineRecord(const QPolygon& polygon, const std::vector<U_POINT16>& points) override {
        return U_EMRPOLYLINE16_set(Bounds(polygon), static_cast<uint32_t>(points.size()), points.data());
    }

    void TextRecord(const QPoint& baseline, const QString& text, const QFont& font, int pixelSize) override {
        // Advances per UTF-16 unit, so that readers without the font space the text as we did.
        QFont sized = font;
        sized.setPixelSize(pixelSize);
        const QFontMetricsF metrics(sized);
        std::vector<uint32_t> advances;
        const auto* units = reinterpret_cast<const uint16_t*>(text.utf16());
        for (qsizetype i = 0; i < text.size(); ++i)
            advances.push_back(static_cast<uint32_t>(qRound(metrics.horizontalAdvance(text.at(i)))));
        // An empty rectangle, since no clipping or opaquing option is set.
        const U_RECTL none = rectl_set(point32_set(0, 0), point32_set(-1, -1));
        char* emrText =
            emrtext_set(point32_set(baseline.x(), baseline.y()), static_cast<U_NUM_STR>(text.size()), 2,
                        const_cast<uint16_t*>(units), U_ETO_NONE, none, advances.data());
        const int width = qRound(metrics.horizontalAdvance(text));
        // The bounds run from one pixel size above the baseline down to the baseline, as wide as
        // the whole string.
        const U_RECTL bounds = rectl_set(point32_set(baseline.x(), baseline.y() - pixelSize),
                                         point32_set(baseline.x() + width, baseline.y()));
        Append(U_EMREXTTEXTOUTW_set(bounds, U_GM_COMPATIBLE, 1, 1, reinterpret_cast<PU_EMRTEXT>(emrText)));
        // emrText is only the piece the record was built from; Append frees the record itself, and
        // this line frees the piece.
        std::free(emrText);
    }

    EMFHANDLES* FHandles = nullptr;
};

} // namespace

// The caller owns the recorder; TMetafileDevice hands it to its paint engine.
std::unique_ptr<TMetafileRecorder> MakeEmfRecorder(QSize size, int dpi) {
    return std::make_unique<TEmfRecorder>(size, dpi);
}

} // namespace qm
