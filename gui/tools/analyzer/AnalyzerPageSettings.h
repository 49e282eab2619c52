// The settings of one analyzer page (colours and chart look, the data shown, the list's
// columns, the chosen report, the chart/list layout) and the reference date choice of the
// age reports, read and written under the analyzer's key. The page kind (0..9) prefixes every
// value name. Readers stop at the first missing or mistyped value, so the values after it keep
// their defaults; a key that cannot be opened leaves every default.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace qm {

class TColumnGroup;

struct TAnalyzerPageSettings {
    // Windows colour values (0x00BBGGRR), as stored.
    std::array<uint32_t, 14> DataColors{};
    uint32_t BackgroundColor = 0xC0C0C0;
    uint32_t TitleColor = 0xFF0000;
    bool BackgroundGradient = true;
    bool DataGradient = true;
    bool Legend = true;
    bool Show3D = false;
    bool NumberOfFiles = true;
    bool ShowPercent = true;
    bool ShowOther = true;
    bool ShowC = true;
    bool ShowW = true;
    bool ShowA = true;
};

// The list panel's stored height is read into this range.
constexpr int32_t kChartListPosMin = 50;
constexpr int32_t kChartListPosMax = 16384;

struct TChartListLayout {
    int32_t Mode = 0;  // 0 chart and list, 1 chart only, 2 list only
    int32_t Pos = 145; // list panel height in pixels
};

struct TAnalyzerDateStyle {
    int32_t Style = 0; // 0 now, 1 the exploration date of the item, 2 the day in Value
    int32_t Value = 0; // whole days since 1899-12-30
};

// The analyzer's key under the running edition's key (the window's size, the date choice and
// every page's values); the custom reports live in its "Report" subkey.
QString AnalyzerSettingsKey();
// A page's value name: the page kind in decimal, a blank, the name ("2 ComboPos").
QString PageValueName(int32_t pageKind, const QString& name);

TAnalyzerPageSettings DefaultPageSettings(int32_t pageKind);
TAnalyzerPageSettings ReadPageSettings(int32_t pageKind);
void WritePageSettings(int32_t pageKind, const TAnalyzerPageSettings& settings);
// Replaces columns by the stored set when there is one; false leaves them as they are.
bool ReadPageColumns(int32_t pageKind, TColumnGroup& columns);
void WritePageColumns(int32_t pageKind, const TColumnGroup& columns);
int32_t ReadComboPos(int32_t pageKind);
void WriteComboPos(int32_t pageKind, int32_t position);
TChartListLayout ReadChartListMode(int32_t pageKind);
void WriteChartListMode(int32_t pageKind, const TChartListLayout& layout);
TAnalyzerDateStyle ReadDateStyle();
void WriteDateStyle(const TAnalyzerDateStyle& style);

} // namespace qm
