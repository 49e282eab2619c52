/*
 * Checks the unit helpers and the paper table used by the print preview. ConvertUnits moves a
 * value between metric, English, twip and pixel units; a resolution is given for the pixel cases.
 * MulDivRound is the rounding multiply-then-divide whose halves, overflow and zero divisor are
 * tested on their own. The paper table tests tie each TPaperType to its own entry, each code back
 * to a type, and each type to a QPageSize whose size matches the table.
 */
#include "output/preview/PageUnits.h"
#include "output/preview/PaperTypes.h"

#include <QSizeF>

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(PageUnits, ConvertsBetweenUnits) {
    // Resolution is only set for the pixel cases; the metric, English and twip cases pass 0.
    struct Case {
        int Value;
        int Resolution;
        TUnits From;
        TUnits To;
        int Expected;
    };
    // Worked example: 21000 hundredths of a millimetre at 600 per inch are 21000 / 2540 × 600 =
    // 4960.6, rounded to 4961. Going back, 4961 × 2540 / 600 = 21001.6, rounded to 21002, so a
    // round trip can drift by a unit. Truncation goes toward zero: -2.5 tenths become -2. With a
    // resolution of 0 or below, 96 pixels give 100 hundredths of an inch, so 96 per inch is what
    // these cases expect.
    const Case cases[] = {
        {21000, 0, TUnits::mmHiMetric, TUnits::mmLoMetric, 2100},
        {2100, 0, TUnits::mmLoMetric, TUnits::mmHiEnglish, 827},
        {1440, 0, TUnits::mmTWIPS, TUnits::mmLoMetric, 254},
        {2100, 0, TUnits::mmLoMetric, TUnits::mmHiMetric, 21000},
        // Exact ratios truncate: 2539 hundredths of a millimetre are 9 tenths of an inch.
        {2539, 0, TUnits::mmHiMetric, TUnits::mmLoEnglish, 9},
        {19, 0, TUnits::mmHiEnglish, TUnits::mmLoEnglish, 1},
        {-25, 0, TUnits::mmHiMetric, TUnits::mmLoMetric, -2},
        // Others round to the nearest, halves away from zero.
        {-2100, 0, TUnits::mmLoMetric, TUnits::mmHiEnglish, -827},
        {21000, 600, TUnits::mmHiMetric, TUnits::mmPixel, 4961},
        {4961, 600, TUnits::mmPixel, TUnits::mmHiMetric, 21002},
        {100, 600, TUnits::mmPixel, TUnits::mmPixel, 100},
        // A printer that reports no resolution must not divide by zero.
        {96, 0, TUnits::mmPixel, TUnits::mmHiEnglish, 100},
        {96, -5, TUnits::mmPixel, TUnits::mmHiEnglish, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertUnits(c.Value, c.Resolution, c.From, c.To), c.Expected)
            << c.Value << " from " << int(c.From) << " to " << int(c.To);
    }
}

TEST(PageUnits, MulDivRoundsAndSurvivesZero) {
    // 5 × 1 / 2 is 2.5 and rounds away from zero to 3; -2.5 rounds to -3. The product 2^30 × 2^20
    // does not fit 32 bits, yet the result must come back as 2^30. A zero divisor gives 0.
    EXPECT_EQ(MulDivRound(5, 1, 2), 3);
    EXPECT_EQ(MulDivRound(-5, 1, 2), -3);
    EXPECT_EQ(MulDivRound(1 << 30, 1 << 20, 1 << 20), 1 << 30);
    EXPECT_EQ(MulDivRound(7, 3, 0), 0);
}

TEST(PaperTable, EntriesFollowTheTypeOrder) {
    // Every index below PaperTypeCount is cast to a type and its entry's Type is read back, which
    // checks that the table is in the same order as the enum.
    for (size_t i = 0; i < PaperTypeCount; ++i) {
        const auto type = static_cast<TPaperType>(i);
        EXPECT_EQ(PaperInfo(type).Type, type) << i;
    }
    EXPECT_EQ(PaperInfo(TPaperType::pA4).Code, 9);
    // Width and Height are in tenths of a millimetre: 2100 is 210 mm.
    EXPECT_EQ(PaperInfo(TPaperType::pA4).Width, 2100);
    EXPECT_EQ(PaperInfo(TPaperType::TabloidExtra).Code, 52);
    EXPECT_EQ(PaperInfo(TPaperType::pA3ExtraTransverse).Height, 4450);
    EXPECT_EQ(PaperInfo(TPaperType::pCustom).Code, 255);
}

TEST(PaperTable, CodesLeadToTheFirstTypeWithThem) {
    // When a code is shared, the first type in table order is returned. An unknown code, or 0,
    // gives an empty optional.
    EXPECT_EQ(PaperTypeOfCode(1), TPaperType::pLetter);
    EXPECT_EQ(PaperTypeOfCode(66), TPaperType::pA2);
    EXPECT_EQ(PaperTypeOfCode(255), TPaperType::pCustom);
    EXPECT_FALSE(PaperTypeOfCode(48).has_value());
    EXPECT_FALSE(PaperTypeOfCode(0).has_value());
}

TEST(PaperTable, PrinterPageSizesMatchTheTable) {
    for (const TPaperType type : {TPaperType::pA4, TPaperType::pLetter, TPaperType::pLegal, TPaperType::pA3,
                                  TPaperType::pEnvDL, TPaperType::pB5}) {
        const QSizeF size = PageSizeOf(type).size(QPageSize::Millimeter);
        const TPaperInfo& info = PaperInfo(type);
        // The table's tenths are divided by 10 to get millimetres. A tolerance of 1 mm lets Qt's
        // size for a standard paper differ slightly from the table.
        EXPECT_NEAR(size.width(), info.Width / 10.0, 1.0) << int(type);
        EXPECT_NEAR(size.height(), info.Height / 10.0, 1.0) << int(type);
    }
    // For custom paper the width and height are given in tenths of a millimetre: 1234 becomes
    // 123.4 mm.
    const QSizeF custom = PageSizeOf(TPaperType::pCustom, 1234, 567).size(QPageSize::Millimeter);
    EXPECT_NEAR(custom.width(), 123.4, 0.1);
    EXPECT_NEAR(custom.height(), 56.7, 0.1);
    // A custom paper without a size still gets a page, never a zero-sized one.
    EXPECT_GT(PageSizeOf(TPaperType::pCustom).size(QPageSize::Millimeter).width(), 0);
}

} // namespace
} // namespace qm
