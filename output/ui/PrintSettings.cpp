/*
 * Loads and stores the print choices under the edition's "Print" registry key, one named value per
 * setting. Read and Write go through the same values in the same order. Load starts from the
 * member defaults and lets Read overwrite as far as it gets.
 */
#include "output/ui/PrintSettings.h"

#include "core/settings/Edition.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"

namespace qm {

namespace {

// The index is zero-based but the stored names count from one: index 0 with "Name" gives
// "Font1Name", and index 4 with "Size" gives "Font5Size".
QString FontValue(int index, const char* what) {
    return QStringLiteral("Font%1%2").arg(index + 1).arg(QLatin1String(what));
}

// Colours are stored as the other platform's RGB value: red in the low byte.
int32_t ColorValue(const QColor& color) {
    // For example, red 255, green 128 and blue 0 gives 255 | 32768 = 33023 (0x0080FF). Alpha is
    // not stored.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// This reverses ColorValue: 33023 gives red 255, green 128 and blue 0. Bits above the low 24 are
// ignored, and the colour comes back opaque.
QColor ColorFromValue(int32_t value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

QString PrintSettingsKey() {
    return EditionProgramKey() + QStringLiteral("\\Print");
}

// The families come from kDialogFontName. Headers, title and subtitle are bold; the fourth brace
// value is Bold, and the other styles stay false.
std::array<TPrintFont, TPrintSettings::FontCount> TPrintSettings::DefaultFonts() {
    const QString name = QString::fromLatin1(kDialogFontName);
    std::array<TPrintFont, FontCount> fonts;
    fonts[FontHeaders] = {name, 8, Qt::black, true};
    fonts[FontData] = {name, 8, Qt::black};
    fonts[FontDatePage] = {name, 8, Qt::black};
    fonts[FontTitle] = {name, 14, Qt::black, true};
    fonts[FontSubtitle] = {name, 12, Qt::black, true};
    return fonts;
}

// The member initialisers supply the defaults, including DefaultFonts, before Read overwrites
// them.
TPrintSettings TPrintSettings::Load() {
    TPrintSettings settings;
    WithRegistryKey(RegistryRoot::CurrentUser, PrintSettingsKey(), KeyAccess::Read,
                    [&](TRegistry& registry) { settings.Read(registry); });
    return settings;
}

void TPrintSettings::Save() const {
    WithRegistryKey(RegistryRoot::CurrentUser, PrintSettingsKey(), KeyAccess::Write,
                    [&](TRegistry& registry) { Write(registry); });
}

// One missing or damaged value ends the reading: the values read so far stay.
void TPrintSettings::Read(TRegistry& registry) {
    // The order of these reads decides what survives a missing value. If "MarginLeft" is missing,
    // the seven flags and the top and bottom margins are taken, and the other margins, the spaces
    // and the fonts keep their defaults.
    IncludePageNumber = registry.ReadBool(QStringLiteral("IncludePageNumber"));
    IncludeDate = registry.ReadBool(QStringLiteral("IncludeDate"));
    IncludeTitle = registry.ReadBool(QStringLiteral("IncludeTitle"));
    IncludeTitleFirst = registry.ReadBool(QStringLiteral("IncludeTitleFirst"));
    IncludeTotals = registry.ReadBool(QStringLiteral("IncludeTotals"));
    IncludeColumn = registry.ReadBool(QStringLiteral("IncludeColumn"));
    IncludeColumnFirst = registry.ReadBool(QStringLiteral("IncludeColumnFirst"));
    MarginTop = registry.ReadInteger(QStringLiteral("MarginTop"));
    MarginBottom = registry.ReadInteger(QStringLiteral("MarginBottom"));
    MarginLeft = registry.ReadInteger(QStringLiteral("MarginLeft"));
    MarginRight = registry.ReadInteger(QStringLiteral("MarginRight"));
    ColumnSpace = registry.ReadInteger(QStringLiteral("ColumnSpace"));
    LineSpace = registry.ReadInteger(QStringLiteral("LineSpace"));
    // Fonts are read one attribute at a time across all five, so a stop among the sizes still
    // leaves every name read.
    for (int i = 0; i < FontCount; ++i)
        Fonts[i].Name = registry.ReadString(FontValue(i, "Name"));
    for (int i = 0; i < FontCount; ++i)
        Fonts[i].Size = registry.ReadInteger(FontValue(i, "Size"));
    for (int i = 0; i < FontCount; ++i)
        Fonts[i].Color = ColorFromValue(registry.ReadInteger(FontValue(i, "Color")));
    // The styles are read whole or not at all: a font never keeps half of its old styles.
    for (TPrintFont& font : Fonts)
        font.Bold = font.Italic = font.Underline = font.StrikeOut = false;
    // The styles were cleared above. A missing "Font1Bold" therefore leaves the headers font plain
    // rather than keeping its default bold, and every later style stays false.
    for (int i = 0; i < FontCount; ++i)
        Fonts[i].Bold = registry.ReadBool(FontValue(i, "Bold"));
    for (int i = 0; i < FontCount; ++i)
        Fonts[i].Italic = registry.ReadBool(FontValue(i, "Italic"));
    for (int i = 0; i < FontCount; ++i)
        Fonts[i].Underline = registry.ReadBool(FontValue(i, "Underline"));
    for (int i = 0; i < FontCount; ++i)
        Fonts[i].StrikeOut = registry.ReadBool(FontValue(i, "StrikeOut"));
}

// This follows Read's order value by value. A new setting must go at the same position in both
// functions, or a stop in reading would keep different values than expected.
void TPrintSettings::Write(TRegistry& registry) const {
    registry.WriteBool(QStringLiteral("IncludePageNumber"), IncludePageNumber);
    registry.WriteBool(QStringLiteral("IncludeDate"), IncludeDate);
    registry.WriteBool(QStringLiteral("IncludeTitle"), IncludeTitle);
    registry.WriteBool(QStringLiteral("IncludeTitleFirst"), IncludeTitleFirst);
    registry.WriteBool(QStringLiteral("IncludeTotals"), IncludeTotals);
    registry.WriteBool(QStringLiteral("IncludeColumn"), IncludeColumn);
    registry.WriteBool(QStringLiteral("IncludeColumnFirst"), IncludeColumnFirst);
    registry.WriteInteger(QStringLiteral("MarginTop"), MarginTop);
    registry.WriteInteger(QStringLiteral("MarginBottom"), MarginBottom);
    registry.WriteInteger(QStringLiteral("MarginLeft"), MarginLeft);
    registry.WriteInteger(QStringLiteral("MarginRight"), MarginRight);
    registry.WriteInteger(QStringLiteral("ColumnSpace"), ColumnSpace);
    registry.WriteInteger(QStringLiteral("LineSpace"), LineSpace);
    for (int i = 0; i < FontCount; ++i)
        registry.WriteString(FontValue(i, "Name"), Fonts[i].Name);
    for (int i = 0; i < FontCount; ++i)
        registry.WriteInteger(FontValue(i, "Size"), Fonts[i].Size);
    // The colour goes through ColorValue, so only red, green and blue are kept.
    for (int i = 0; i < FontCount; ++i)
        registry.WriteInteger(FontValue(i, "Color"), ColorValue(Fonts[i].Color));
    for (int i = 0; i < FontCount; ++i)
        registry.WriteBool(FontValue(i, "Bold"), Fonts[i].Bold);
    for (int i = 0; i < FontCount; ++i)
        registry.WriteBool(FontValue(i, "Italic"), Fonts[i].Italic);
    for (int i = 0; i < FontCount; ++i)
        registry.WriteBool(FontValue(i, "Underline"), Fonts[i].Underline);
    for (int i = 0; i < FontCount; ++i)
        registry.WriteBool(FontValue(i, "StrikeOut"), Fonts[i].StrikeOut);
}

} // namespace qm
