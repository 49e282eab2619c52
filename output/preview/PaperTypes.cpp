/*
 * Maps each paper type to its entry in one constant table, finds a type from a Windows paper code,
 * and builds the QPageSize a printer is given. The table is indexed directly by the enum value, so
 * its entries must stay in enum order. PaperInfo is the single lookup that clamps a bad index, and
 * PageSizeOf relies on it. PageSizeOf prefers Qt's own size for a code, and falls back to the
 * table's size or to the caller's size.
 */
#include "output/preview/PaperTypes.h"

#include <QSizeF>

#include <iterator>

namespace qm {

namespace {

// In the order of TPaperType, so that a type indexes its own entry.
constexpr TPaperInfo PaperTable[] = {
    {TPaperType::pLetter, 1, 2159, 2794},
    {TPaperType::pLetterSmall, 2, 2159, 2794},
    {TPaperType::pTabloid, 3, 2794, 4318},
    {TPaperType::pLedger, 4, 4318, 2794},
    {TPaperType::pLegal, 5, 2159, 3556},
    {TPaperType::pStatement, 6, 1397, 2159},
    {TPaperType::pExecutive, 7, 1842, 2667},
    {TPaperType::pA3, 8, 2970, 4200},
    {TPaperType::pA4, 9, 2100, 2970},
    {TPaperType::pA4Small, 10, 2100, 2970},
    {TPaperType::pA5, 11, 1480, 2100},
    {TPaperType::pB4, 12, 2500, 3540},
    {TPaperType::pB5, 13, 1820, 2570},
    {TPaperType::pFolio, 14, 2159, 3302},
    {TPaperType::pQuatro, 15, 2150, 2750},
    {TPaperType::p10x14, 16, 2540, 3556},
    {TPaperType::p11x17, 17, 2794, 4318},
    {TPaperType::pNote, 18, 2159, 2794},
    {TPaperType::pEnv9, 19, 984, 2254},
    {TPaperType::pEnv10, 20, 1048, 2413},
    {TPaperType::pEnv11, 21, 1143, 2635},
    {TPaperType::pEnv12, 22, 1207, 2794},
    {TPaperType::pEnv14, 23, 1270, 2921},
    {TPaperType::pCSheet, 24, 4318, 5588},
    {TPaperType::pDSheet, 25, 5588, 8636},
    {TPaperType::pESheet, 26, 8636, 11176},
    {TPaperType::pEnvDL, 27, 1100, 2200},
    {TPaperType::pEnvC5, 28, 1620, 2290},
    {TPaperType::pEnvC3, 29, 3240, 4580},
    {TPaperType::pEnvC4, 30, 2290, 3240},
    {TPaperType::pEnvC6, 31, 1140, 1620},
    {TPaperType::pEnvC65, 32, 1140, 2290},
    {TPaperType::pEnvB4, 33, 2500, 3530},
    {TPaperType::pEnvB5, 34, 1760, 2500},
    {TPaperType::pEnvB6, 35, 1760, 1250},
    {TPaperType::pEnvItaly, 36, 1100, 2300},
    {TPaperType::pEnvMonarch, 37, 984, 1905},
    {TPaperType::pEnvPersonal, 38, 920, 1651},
    {TPaperType::pFanfoldUSStd, 39, 3778, 2794},
    {TPaperType::pFanfoldGermanStd, 40, 2159, 3048},
    {TPaperType::pFanfoldGermanLegal, 41, 2159, 3302},
    {TPaperType::pB4ISO, 42, 2500, 3530},
    {TPaperType::pJapanesePostcard, 43, 1000, 1480},
    {TPaperType::p9x11, 44, 2286, 2794},
    {TPaperType::p10x11, 45, 2540, 2794},
    {TPaperType::p15x11, 46, 3810, 2794},
    {TPaperType::pEnvInvite, 47, 2200, 2200},
    {TPaperType::pLetterExtra, 50, 2355, 3048},
    {TPaperType::pLegalExtra, 51, 2355, 3810},
    {TPaperType::TabloidExtra, 52, 2969, 4572},
    {TPaperType::pA4Extra, 53, 2354, 3223},
    {TPaperType::pLetterTransverse, 54, 2101, 2794},
    {TPaperType::pA4Transverse, 55, 2100, 2970},
    {TPaperType::pLetterExtraTransverse, 56, 2355, 3048},
    {TPaperType::pAPlus, 57, 2270, 3560},
    {TPaperType::pBPlus, 58, 3050, 4870},
    {TPaperType::pLetterPlus, 59, 2159, 3223},
    {TPaperType::pA4Plus, 60, 2100, 3300},
    {TPaperType::pA5Transverse, 61, 1480, 2100},
    {TPaperType::pB5Transverse, 62, 1820, 2570},
    {TPaperType::pA3Extra, 63, 3220, 4450},
    {TPaperType::pA5Extra, 64, 1740, 2350},
    {TPaperType::pB5Extra, 65, 2010, 2760},
    {TPaperType::pA2, 66, 4200, 5940},
    {TPaperType::pA3Transverse, 67, 2970, 4200},
    {TPaperType::pA3ExtraTransverse, 68, 3220, 4450},
    {TPaperType::pCustom, 255, 0, 0},
};

// This checks only the length: a type added without an entry, or an entry without a type, fails to
// compile. The order of the entries is not checked.
static_assert(std::size(PaperTable) == PaperTypeCount);

} // namespace

// Example: pA4 is enumerator 8, so index 8 gives {pA4, 9, 2100, 2970}. A value past the end, such
// as a byte read from storage, gives the last entry, the custom paper, whose size is 0.
const TPaperInfo& PaperInfo(TPaperType type) {
    const auto index = static_cast<size_t>(type);
    return PaperTable[index < std::size(PaperTable) ? index : std::size(PaperTable) - 1];
}

// This is a linear scan of the table. A code with no entry, such as 48, 49 or any code above 68
// other than 255, gives nullopt.
std::optional<TPaperType> PaperTypeOfCode(int code) {
    for (const TPaperInfo& info : PaperTable) {
        if (info.Code == code) return info.Type;
    }
    return std::nullopt;
}

QPageSize PageSizeOf(TPaperType type, int uprightWidth, int uprightHeight) {
    const TPaperInfo& info = PaperInfo(type);
    if (type != TPaperType::pCustom) {
        // QPageSize::id maps a Windows paper code to Qt's page size id. A code Qt knows returns
        // Qt's standard size, and the table's size is then not used.
        const QPageSize::PageSizeId id = QPageSize::id(info.Code);
        if (id != QPageSize::Custom) return QPageSize(id);
        // The code is unknown to Qt, so the table's size replaces whatever the caller passed.
        uprightWidth = info.Width;
        uprightHeight = info.Height;
    }
    // The size is kept at least 1 (0.1 mm), so the custom default of 0 still makes a valid size.
    // Example: 2100 × 2970 becomes 210.0 × 297.0 mm. ExactMatch stops Qt from snapping to a nearby
    // standard size.
    const QSizeF millimetres(qMax(1, uprightWidth) / 10.0, qMax(1, uprightHeight) / 10.0);
    return QPageSize(millimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

} // namespace qm
