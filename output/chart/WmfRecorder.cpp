/*
 * Builds a WMF picture record by record in FData. The constructor writes the placeable and
 * standard headers and then sets up the drawing: the window origin is 0,0, the window extent is
 * the pixel size, the background is transparent, text is aligned on its baseline and polygons use
 * winding fill. The overrides give TMetafileObjectRecorder the WMF form of each pen, brush, font,
 * select, delete, polygon, polyline and text record. Objects take their slots from the FHandles
 * table. Finish adds the end record and patches the standard header's counts, so it must come
 * last.
 */
#include "output/chart/MetafileObjectRecorder.h"

#include <uwmf.h>

#include <cstdlib>
#include <cstring>

namespace qm {

namespace {

// The placeable header that precedes the standard header of a WMF file.
constexpr qsizetype kPlaceableSize = 22;

class TWmfRecorder final : public TMetafileObjectRecorder {
  public:
    TWmfRecorder(QSize size, int dpi) {
        // The handle table that the create, select and delete records take their slots from; its
        // peak becomes the header's object count at Finish.
        wmf_htable_create(32, 32, &FHandles);
        // The placeable header gives the picture's size in inches at dpi units per inch.
        U_PAIRF* inches = U_PAIRF_set(static_cast<float>(size.width()) / static_cast<float>(dpi),
                                      static_cast<float>(size.height()) / static_cast<float>(dpi));
        // The counts in this header are placeholders until Finish overwrites them.
        char* header = U_WMRHEADER_set(inches, static_cast<unsigned>(dpi));
        std::free(inches);
        // 22 bytes placeable header + 18 bytes standard header.
        FData.append(header, kPlaceableSize + 18);
        std::free(header);
        Append(U_WMRSETWINDOWORG_set(point16_set(0, 0)));
        // Because the window extent equals the pixel size, record coordinates are device pixels;
        // WMF stores them as 16-bit values.
        Append(U_WMRSETWINDOWEXT_set(
            point16_set(static_cast<int16_t>(size.width()), static_cast<int16_t>(size.height()))));
        Append(U_WMRSETBKMODE_set(U_TRANSPARENT));
        Append(U_WMRSETTEXTALIGN_set(U_TA_BASELINE));
        // Polygons fill by the nonzero winding rule.
        Append(U_WMRSETPOLYFILLMODE_set(U_WINDING));
    }
    ~TWmfRecorder() override { wmf_htable_free(&FHandles); }

    QByteArray Finish() override {
        // The end record goes in before the patching so that the file size and largest record
        // include it.
        Append(U_WMREOF_set());
        // The standard header counts the file in 16-bit words, its objects and its largest record.
        char* header = FData.data() + kPlaceableSize;
        // The size excludes the placeable header and counts 16-bit words: a 1022-byte file gives
        // (1022 - 22) / 2 = 500.
        const uint32_t words = static_cast<uint32_t>((FData.size() - kPlaceableSize) / 2);
        // Offsets in the standard header: 6 is the file size, 10 the object count and 12 the
        // largest record, both sizes in words.
        std::memcpy(header + 6, &words, sizeof words);
        const uint16_t objects = static_cast<uint16_t>(FHandles->peak);
        std::memcpy(header + 10, &objects, sizeof objects);
        const uint32_t largestWords = FLargestBytes / 2;
        std::memcpy(header + 12, &largestWords, sizeof largestWords);
        return FData;
    }

  private:
    uint32_t RecordBytes(const char* record) const override {
        return U_wmr_size(reinterpret_cast<const U_METARECORD*>(record));
    }

    // An invalid colour asks for a null pen, which draws no outline; the width is stored in 16
    // bits.
    char* PenRecord(uint32_t* handle, bool none, U_COLORREF color, int width) override {
        return wcreatepenindirect_set(
            handle, FHandles, U_PEN_set(none ? U_PS_NULL : U_PS_SOLID, static_cast<uint16_t>(width), color));
    }

    char* BrushRecord(uint32_t* handle, bool none, U_COLORREF color) override {
        return wcreatebrushindirect_set(handle, FHandles, U_WLOGBRUSH_set(none ? U_BS_NULL : U_BS_SOLID, color, 0));
    }

    // A negative height asks GDI for a character height of pixelSize rather than a cell height.
    // Escapement and orientation both get the angle value. The face name is cut to 31 characters
    // to leave room for the terminator of the 32-character field.
    char* FontRecord(uint32_t* handle, const QFont& font, int pixelSize, int escapement) override {
        QByteArray face = font.family().left(31).toLatin1();
        U_FONT* record = U_FONT_set(static_cast<int16_t>(-pixelSize), 0, static_cast<int16_t>(escapement),
                                    static_cast<int16_t>(escapement), font.bold() ? U_FW_BOLD : U_FW_NORMAL,
                                    font.italic() ? 1 : 0, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
                                    U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_DONTCARE,
                                    face.data());
        // The font description is freed here, once the creation record has been built from it.
        char* created = wcreatefontindirect_set(handle, FHandles, record);
        std::free(record);
        return created;
    }

    char* SelectRecord(uint32_t handle) override { return wselectobject_set(handle, FHandles); }
    char* DeleteRecord(uint32_t* handle) override { return wdeleteobject_set(handle, FHandles); }
    char* TextColorRecord(U_COLORREF color) override { return U_WMRSETTEXTCOLOR_set(color); }

    // Only the 16-bit point list is used; its count is stored as a 16-bit value.
    char* PolygonRecord(const QPolygon&, const std::vector<U_POINT16>& points) override {
        return U_WMRPOLYGON_set(static_cast<uint16_t>(points.size()), points.data());
    }

    char* PolylineRecord(const QPolygon&, const std::vector<U_POINT16>& points) override {
        return U_WMRPOLYLINE_set(static_cast<uint16_t>(points.size()), points.data());
    }

    // WMF text is 8-bit: the names are written in Latin-1, characters outside it as '?'.
    void TextRecord(const QPoint& baseline, const QString& text, const QFont&, int) override {
        // QByteArray keeps a zero after its data, and that zero ends the text passed to the record
        // builder.
        QByteArray bytes = text.toLatin1();
        Append(U_WMRTEXTOUT_set(
            point16_set(static_cast<int16_t>(baseline.x()), static_cast<int16_t>(baseline.y())),
            bytes.data()));
    }

    // Created in the constructor and released in the destructor.
    WMFHANDLES* FHandles = nullptr;
};

} // namespace

std::unique_ptr<TMetafileRecorder> MakeWmfRecorder(QSize size, int dpi) {
    return std::make_unique<TWmfRecorder>(size, dpi);
}

} // namespace qm
