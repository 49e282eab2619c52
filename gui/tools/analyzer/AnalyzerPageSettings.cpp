#include "gui/tools/analyzer/AnalyzerPageSettings.h"

namespace qm {

TAnalyzerPageSettings DefaultPageSettings(int32_t) {
    return {};
}
TAnalyzerPageSettings ReadPageSettings(int32_t pageKind) {
    return DefaultPageSettings(pageKind);
}
void WritePageSettings(int32_t, const TAnalyzerPageSettings&) {}
bool ReadPageColumns(int32_t, TColumnGroup&) {
    return false;
}
void WritePageColumns(int32_t, const TColumnGroup&) {}
int32_t ReadComboPos(int32_t) {
    return 0;
}
void WriteComboPos(int32_t, int32_t) {}
TChartListLayout ReadChartListMode(int32_t) {
    return {};
}
void WriteChartListMode(int32_t, const TChartListLayout&) {}
TAnalyzerDateStyle ReadDateStyle() {
    return {};
}
void WriteDateStyle(const TAnalyzerDateStyle&) {}

} // namespace qm
