// The list print dialog's stored choices: what each page includes, the margins and spaces in
// page units (tenths of a millimetre) and the five print fonts, kept under the program's
// "Print" key.
#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>

namespace qm {

class TRegistry;

// A print font as the user chose it: name, size in points, colour and styles.
struct TPrintFont {
    QString Name;
    int32_t Size = 8;
    QColor Color = Qt::black;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    bool operator==(const TPrintFont&) const = default;
};

// Which print font serves which part of a page.
enum TPrintFontUse : uint8_t {
    FontHeaders = 0,
    FontData = 1,
    FontDatePage = 2,
    FontTitle = 3,
    FontSubtitle = 4
};

struct TPrintSettings {
    static constexpr int FontCount = 5;

    bool IncludePageNumber = true;
    bool IncludeDate = true;
    bool IncludeTitle = true;
    bool IncludeTitleFirst = false;
    bool IncludeTotals = true;
    bool IncludeColumn = true;
    bool IncludeColumnFirst = false;
    int32_t MarginTop = 80;
    int32_t MarginBottom = 80;
    int32_t MarginLeft = 80;
    int32_t MarginRight = 80;
    int32_t ColumnSpace = 15;
    int32_t LineSpace = 5;
    std::array<TPrintFont, FontCount> Fonts = DefaultFonts();

    static std::array<TPrintFont, FontCount> DefaultFonts();

    // The defaults, then the stored values in order: the first one missing or of another
    // type ends the reading, and the values after it keep what they had.
    static TPrintSettings Load();
    // Writes all values; a registry error stops the writing silently.
    void Save() const;

    void Read(TRegistry& registry);
    void Write(TRegistry& registry) const;

    bool operator==(const TPrintSettings&) const = default;
};

// The font name the dialogs of the original platform use by default; it stands for the
// application's default sans-serif family here.
inline constexpr const char* kDialogFontName = "MS Shell Dlg";

// The running edition's "Print" key, where the list and the chart print dialogs keep their
// choices.
QString PrintSettingsKey();

} // namespace qm
