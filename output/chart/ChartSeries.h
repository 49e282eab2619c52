// One series of the chart component: its kind (horizontal bars, vertical bars or a pie), its
// look and its points. Values are exact 64-bit integers (file counts, or sizes already in the
// display unit), so marks, legends and axes show every digit; only geometry uses doubles.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <vector>

namespace qm {

enum class TChartSeriesKind : uint8_t { HorizontalBar, VerticalBar, Pie };
enum class TBarStyle : uint8_t { Rectangle, Gradient };
// What a mark (the text beside a bar or a slice) shows.
enum class TMarkStyle : uint8_t { Label, Value, LabelAndValue };

struct TChartPoint {
    QString Label;
    QColor Color; // invalid: the series colour
    int64_t Value = 0;
};

class TChartSeries {
  public:
    TChartSeries(TChartSeriesKind kind, const QString& title) : Title(title), FKind(kind) {}

    TChartSeriesKind Kind() const { return FKind; }
    void Clear() { FPoints.clear(); }
    // Appends a point; an invalid colour draws it in the series colour.
    void Add(int64_t value, const QString& label, const QColor& color = QColor()) {
        FPoints.push_back({label, color, value});
    }
    int Count() const { return static_cast<int>(FPoints.size()); }
    const TChartPoint& Point(int index) const { return FPoints[static_cast<size_t>(index)]; }
    const std::vector<TChartPoint>& Points() const { return FPoints; }
    QColor PointColor(int index) const {
        const QColor& own = Point(index).Color;
        return own.isValid() ? own : Color;
    }

    QString Title;
    QColor Color = Qt::red;
    TBarStyle BarStyle = TBarStyle::Rectangle;
    bool Active = true;
    bool MarksVisible = true;
    TMarkStyle MarkStyle = TMarkStyle::Value;

  private:
    TChartSeriesKind FKind;
    std::vector<TChartPoint> FPoints;
};

} // namespace qm
