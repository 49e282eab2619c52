// A skin: a Qt style sheet and the colours of the palette it assumes, read from a skin file
// (format in docs/skins.md). It applies to the whole application at once.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <map>

class QApplication;
class QWidget;

namespace qm {

class TSkinData {
  public:
    // Skin files are small; anything larger is not one.
    static constexpr qint64 MaxFileSize = qint64{1} << 20;
    // An image a style sheet names is at most this large.
    static constexpr qint64 MaxImageSize = qint64{16} << 20;
    // The largest font size (in pixels or points) and other length (padding, margin, border,
    // width, height...) a style sheet may give; negative sizes are refused too.
    static constexpr double MaxFontSize = 200;
    static constexpr double MaxLength = 2000;

    // Reads a skin file. Returns false and keeps the current skin when the file cannot be
    // read, is empty, holds a line that is not part of the format, or its style sheet names
    // a file that is not a regular file of image size or a size outside the limits below.
    bool LoadFromFile(const QString& path);
    // As LoadFromFile, from the file's bytes (UTF-8).
    bool LoadFromText(const QByteArray& bytes);

    bool IsEmpty() const { return FStyleSheet.isEmpty() && FColors.empty(); }
    const QString& StyleSheet() const { return FStyleSheet; }
    // The colour of a palette role named as in QPalette ("Window", "Highlight"...), or an
    // invalid colour when the skin does not set it.
    QColor Color(const QString& role) const;

    // The application's palette and style sheet become the skin's. Disabled text is drawn
    // halfway towards its background, so disabled commands look disabled in every skin.
    void Apply(QApplication& application) const;
    // The same for one window and its children only (a preview of the skin).
    void ApplyTo(QWidget& widget) const;
    // The base palette with the skin's colours, disabled text included.
    QPalette Palette(const QPalette& base) const;

  private:
    void ShowDisabledText(QPalette& palette) const;

    QString FStyleSheet;
    std::map<QPalette::ColorRole, QColor> FColors;
};

} // namespace qm
