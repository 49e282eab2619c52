// What the enhanced and the Windows metafile recorders share: pens, brushes and fonts are
// created only when they change, the new object is selected and the one it replaces deleted,
// so the object table stays small; text colour is set only when it changes. A subclass builds
// the records of its format (libUEMF allocates them; Append takes them over).
#pragma once

#include "output/chart/MetafileRecorder.h"

#include <uemf.h>

#include <QPolygon>

#include <cstdint>
#include <vector>

namespace qm {

class TMetafileObjectRecorder : public TMetafileRecorder {
  public:
    void SetPen(const QColor& color, int width) final;
    void SetBrush(const QColor& color) final;
    void Polygon(const QPolygon& points) final;
    void Polyline(const QPolygon& points) final;
    void Text(const QPoint& baseline, const QString& text, const QFont& font, int pixelSize,
              const QColor& color, double angle) final;

  protected:
    // Each record appended is freed; the file counts them and its largest one.
    void Append(char* record);
    virtual uint32_t RecordBytes(const char* record) const = 0;

    // The records of the format. none: no outline or no fill, whatever the colour.
    virtual char* PenRecord(uint32_t* handle, bool none, U_COLORREF color, int width) = 0;
    virtual char* BrushRecord(uint32_t* handle, bool none, U_COLORREF color) = 0;
    // escapement: tenths of a degree counter-clockwise.
    virtual char* FontRecord(uint32_t* handle, const QFont& font, int pixelSize, int escapement) = 0;
    virtual char* SelectRecord(uint32_t handle) = 0;
    virtual char* DeleteRecord(uint32_t* handle) = 0;
    virtual char* TextColorRecord(U_COLORREF color) = 0;
    // points: the corners of polygon in the 16 bits both formats store; polygon itself gives the
    // bounds that an enhanced metafile notes.
    virtual char* PolygonRecord(const QPolygon& polygon, const std::vector<U_POINT16>& points) = 0;
    virtual char* PolylineRecord(const QPolygon& polygon, const std::vector<U_POINT16>& points) = 0;
    virtual void TextRecord(const QPoint& baseline, const QString& text, const QFont& font, int pixelSize) = 0;

    static U_COLORREF ColorRef(const QColor& color);

    QByteArray FData;
    uint32_t FRecords = 0;
    uint32_t FLargestBytes = 0;

  private:
    void Replace(uint32_t& current, uint32_t handle);
    void SelectFont(const QFont& font, int pixelSize, double angle);

    uint32_t FPenHandle = 0, FBrushHandle = 0, FFontHandle = 0;
    // What the selected pen and brush were made of, so an equal one is not made again.
    struct Made {
        bool Valid = false;
        bool None = false;
        U_COLORREF Color{};
        int Width = 0;
        bool operator==(const Made& other) const {
            return Valid == other.Valid && None == other.None && Width == other.Width &&
                   Color.Red == other.Color.Red && Color.Green == other.Color.Green &&
                   Color.Blue == other.Color.Blue;
        }
    };
    Made FPen, FBrush;
    QColor FTextColor;
    QString FFontKey;
};

} // namespace qm
