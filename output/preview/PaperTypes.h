// The paper table of the print-preview component: each paper type with its Windows paper code
// (what printer settings and saved choices store) and its upright size in tenths of a
// millimetre, and the page size the printer gets for it.
#pragma once

#include <QPageSize>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace qm {

// The paper types in table order.
enum class TPaperType : uint8_t {
    pLetter,
    pLetterSmall,
    pTabloid,
    pLedger,
    pLegal,
    pStatement,
    pExecutive,
    pA3,
    pA4,
    pA4Small,
    pA5,
    pB4,
    pB5,
    pFolio,
    pQuatro,
    p10x14,
    p11x17,
    pNote,
    pEnv9,
    pEnv10,
    pEnv11,
    pEnv12,
    pEnv14,
    pCSheet,
    pDSheet,
    pESheet,
    pEnvDL,
    pEnvC5,
    pEnvC3,
    pEnvC4,
    pEnvC6,
    pEnvC65,
    pEnvB4,
    pEnvB5,
    pEnvB6,
    pEnvItaly,
    pEnvMonarch,
    pEnvPersonal,
    pFanfoldUSStd,
    pFanfoldGermanStd,
    pFanfoldGermanLegal,
    pB4ISO,
    pJapanesePostcard,
    p9x11,
    p10x11,
    p15x11,
    pEnvInvite,
    pLetterExtra,
    pLegalExtra,
    TabloidExtra,
    pA4Extra,
    pLetterTransverse,
    pA4Transverse,
    pLetterExtraTransverse,
    pAPlus,
    pBPlus,
    pLetterPlus,
    pA4Plus,
    pA5Transverse,
    pB5Transverse,
    pA3Extra,
    pA5Extra,
    pB5Extra,
    pA2,
    pA3Transverse,
    pA3ExtraTransverse,
    pCustom
};

struct TPaperInfo {
    TPaperType Type;
    int Code;   // Windows paper code; 255 for the custom paper
    int Width;  // 0.1 mm, upright; 0 for the custom paper
    int Height; // 0.1 mm, upright
};

inline constexpr size_t PaperTypeCount = static_cast<size_t>(TPaperType::pCustom) + 1;

const TPaperInfo& PaperInfo(TPaperType type);
// The first type of the table with that Windows paper code.
std::optional<TPaperType> PaperTypeOfCode(int code);
// The printer's page size for a paper type: Qt's own size where Qt knows the Windows paper
// code, otherwise the table's size (or, for the custom paper, the given upright size in 0.1 mm).
QPageSize PageSizeOf(TPaperType type, int uprightWidth = 0, int uprightHeight = 0);

} // namespace qm
