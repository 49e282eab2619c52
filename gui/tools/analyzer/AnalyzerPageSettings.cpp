/*
 * Stores each analyzer page's chart settings, columns, chosen report and chart/list split as
 * values under the analyzer's key for the current user, plus one reference date choice shared by
 * all pages. Every accessor does its reads or writes inside ReadAnalyzerKey or WriteAnalyzerKey
 * and builds page value names with PageValueName. The colour table is kept as one binary value of
 * fixed length, the other colours as integers and the flags as booleans. Readers start from
 * defaults and overwrite them one value at a time, so the read order decides which values survive
 * a failed read.
 */
#include "gui/tools/analyzer/AnalyzerPageSettings.h"

#include "core/settings/Edition.h"
#include "core/settings/RegistryAccess.h"
#include "engine/columns/ColumnGroup.h"

#include <QtEndian>

#include <algorithm>

namespace qm {

namespace {

constexpr std::array<uint32_t, 14> kDefaultDataColors{0xFF8080, 0x8080FF, 0x80FF80, 0x80FFFF, 0xFF80FF,
                                                      0xFFFF80, 0xFFFFFF, 0xFF0000, 0x0000FF, 0x00FF00,
                                                      0x00FFFF, 0xFF00FF, 0x804000, 0x808080};
// 14 colours of 4 bytes each make 56 bytes, the only length ColorsFromBytes accepts.
constexpr int kColorBytes = 4 * static_cast<int>(kDefaultDataColors.size());
constexpr int32_t kDatePageKind = 2;

// Each colour is written little-endian at offset 4*i (entry 3 fills bytes 12 to 15), so the stored
// bytes do not depend on the host's byte order.
QByteArray ColorsToBytes(const std::array<uint32_t, 14>& colors) {
    QByteArray bytes(kColorBytes, '\0');
    for (size_t i = 0; i < colors.size(); ++i)
        qToLittleEndian<uint32_t>(colors[i], bytes.data() + 4 * i);
    return bytes;
}

// A colour table of another length is as unreadable as a missing one.
std::array<uint32_t, 14> ColorsFromBytes(const QByteArray& bytes) {
    // Throwing here counts as a mistyped value: the colour table is read first in
    // ReadPageSettings, so a wrong length leaves every page setting at its default.
    if (bytes.size() != kColorBytes) throw ERegistryException("Data Color does not hold 14 colours");
    std::array<uint32_t, 14> colors{};
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = qFromLittleEndian<uint32_t>(bytes.constData() + 4 * i);
    return colors;
}

// The lambda receives the current user's analyzer key, opened for reading here and for writing in
// WriteAnalyzerKey.
void ReadAnalyzerKey(const std::function<void(TRegistry&)>& use) {
    WithRegistryKey(RegistryRoot::CurrentUser, AnalyzerSettingsKey(), KeyAccess::Read, use);
}

void WriteAnalyzerKey(const std::function<void(TRegistry&)>& use) {
    WithRegistryKey(RegistryRoot::CurrentUser, AnalyzerSettingsKey(), KeyAccess::Write, use);
}

} // namespace

QString AnalyzerSettingsKey() {
    return EditionProgramKey() + QStringLiteral("\\Analyzer");
}

QString PageValueName(int32_t pageKind, const QString& name) {
    return QString::number(pageKind) + QLatin1Char(' ') + name;
}

TAnalyzerPageSettings DefaultPageSettings(int32_t pageKind) {
    TAnalyzerPageSettings settings;
    // Only the colour table and the 3D flag depend on the page; every other field keeps the
    // struct's initializer.
    settings.DataColors = kDefaultDataColors;
    settings.Show3D = pageKind == 0; // only the Folders pie is drawn in depth at first
    return settings;
}

// Read in the stored order: the first missing or mistyped value ends the reading, so it and the
// values after it keep their defaults.
TAnalyzerPageSettings ReadPageSettings(int32_t pageKind) {
    TAnalyzerPageSettings s = DefaultPageSettings(pageKind);
    // s is filled in place, so values read before a failing read keep what was stored.
    ReadAnalyzerKey([&](TRegistry& registry) {
        const auto name = [pageKind](const char* value) {
            return PageValueName(pageKind, QLatin1String(value));
        };
        const auto color = [&](const char* value) {
            // The stored integer is signed; casting back to unsigned restores the bit pattern
            // WritePageSettings wrote.
            return static_cast<uint32_t>(registry.ReadInteger(name(value)));
        };
        s.DataColors = ColorsFromBytes(registry.ReadBinaryData(name("Data Color")));
        s.BackgroundColor = color("Background Color");
        s.TitleColor = color("Title Color");
        s.BackgroundGradient = registry.ReadBool(name("Background Gradient"));
        s.DataGradient = registry.ReadBool(name("Data Gradient"));
        s.Legend = registry.ReadBool(name("Legend"));
        s.Show3D = registry.ReadBool(name("3D"));
        s.NumberOfFiles = registry.ReadBool(name("NumberOfFiles"));
        s.ShowPercent = registry.ReadBool(name("Show %"));
        s.ShowOther = registry.ReadBool(name("Show Other"));
        s.ShowC = registry.ReadBool(name("Show Date C"));
        s.ShowW = registry.ReadBool(name("Show Date W"));
        s.ShowA = registry.ReadBool(name("Show Date A"));
    });
    return s;
}

void WritePageSettings(int32_t pageKind, const TAnalyzerPageSettings& s) {
    // Writes in the same order ReadPageSettings reads, so a value added to one must go to the same
    // place in the other.
    WriteAnalyzerKey([&](TRegistry& registry) {
        const auto name = [pageKind](const char* value) {
            return PageValueName(pageKind, QLatin1String(value));
        };
        const auto color = [&](const char* value, uint32_t c) {
            // WriteInteger takes int32_t, so the colour is cast to signed here and cast back when
            // read.
            registry.WriteInteger(name(value), static_cast<int32_t>(c));
        };
        registry.WriteBinaryData(name("Data Color"), ColorsToBytes(s.DataColors));
        color("Background Color", s.BackgroundColor);
        color("Title Color", s.TitleColor);
        registry.WriteBool(name("Background Gradient"), s.BackgroundGradient);
        registry.WriteBool(name("Data Gradient"), s.DataGradient);
        registry.WriteBool(name("Legend"), s.Legend);
        registry.WriteBool(name("3D"), s.Show3D);
        registry.WriteBool(name("NumberOfFiles"), s.NumberOfFiles);
        registry.WriteBool(name("Show %"), s.ShowPercent);
        registry.WriteBool(name("Show Other"), s.ShowOther);
        registry.WriteBool(name("Show Date C"), s.ShowC);
        registry.WriteBool(name("Show Date W"), s.ShowW);
        registry.WriteBool(name("Show Date A"), s.ShowA);
    });
}

bool ReadPageColumns(int32_t pageKind, TColumnGroup& columns) {
    bool applied = false;
    ReadAnalyzerKey([&](TRegistry& registry) {
        const QByteArray bytes = registry.ReadBinaryData(PageValueName(pageKind, QStringLiteral("Columns")));
        // A stored value of 7 bytes or fewer is never passed to LoadFromBytes, so false is
        // returned and columns keep their current set; otherwise the result is whatever
        // LoadFromBytes reports.
        applied = bytes.size() > 7 && columns.LoadFromBytes(bytes);
    });
    return applied;
}

void WritePageColumns(int32_t pageKind, const TColumnGroup& columns) {
    WriteAnalyzerKey([&](TRegistry& registry) {
        registry.WriteBinaryData(PageValueName(pageKind, QStringLiteral("Columns")), columns.SaveToBytes());
    });
}

// The Date page opens on its Months report, the other pages on their first.
int32_t ReadComboPos(int32_t pageKind) {
    // The Date page's list runs Days, Weeks, Months and on, so index 2 is Months; a stored value
    // replaces this default only when the read succeeds.
    int32_t position = pageKind == kDatePageKind ? 2 : 0;
    ReadAnalyzerKey([&](TRegistry& registry) {
        position = registry.ReadInteger(PageValueName(pageKind, QStringLiteral("ComboPos")));
    });
    return position;
}

void WriteComboPos(int32_t pageKind, int32_t position) {
    WriteAnalyzerKey([&](TRegistry& registry) {
        registry.WriteInteger(PageValueName(pageKind, QStringLiteral("ComboPos")), position);
    });
}

TChartListLayout ReadChartListMode(int32_t pageKind) {
    TChartListLayout layout;
    ReadAnalyzerKey([&](TRegistry& registry) {
        // Mode is read before Pos, so a missing Mode also leaves Pos at its default of 145.
        layout.Mode = registry.ReadInteger(PageValueName(pageKind, QStringLiteral("ChartListMode")));
        layout.Pos = registry.ReadInteger(PageValueName(pageKind, QStringLiteral("ChartListPos")));
    });
    // The stored height is used before the window knows its own; a damaged value must neither
    // overflow the splitter's arithmetic nor hide both panels.
    layout.Pos = std::clamp(layout.Pos, kChartListPosMin, kChartListPosMax);
    // A stored 10 becomes 50, a stored 100000 becomes 16384, and the default 145 passes unchanged;
    // Mode is returned as read.
    return layout;
}

void WriteChartListMode(int32_t pageKind, const TChartListLayout& layout) {
    WriteAnalyzerKey([&](TRegistry& registry) {
        registry.WriteInteger(PageValueName(pageKind, QStringLiteral("ChartListMode")), layout.Mode);
        registry.WriteInteger(PageValueName(pageKind, QStringLiteral("ChartListPos")), layout.Pos);
    });
}

// Only one date choice exists for all pages, so these names carry no page prefix; WriteDateStyle
// uses the same names.
TAnalyzerDateStyle ReadDateStyle() {
    TAnalyzerDateStyle style;
    ReadAnalyzerKey([&](TRegistry& registry) {
        style.Style = registry.ReadInteger(QStringLiteral("DateStyle"));
        style.Value = registry.ReadInteger(QStringLiteral("DateValue"));
    });
    return style;
}

void WriteDateStyle(const TAnalyzerDateStyle& style) {
    WriteAnalyzerKey([&](TRegistry& registry) {
        registry.WriteInteger(QStringLiteral("DateStyle"), style.Style);
        registry.WriteInteger(QStringLiteral("DateValue"), style.Value);
    });
}

} // namespace qm
