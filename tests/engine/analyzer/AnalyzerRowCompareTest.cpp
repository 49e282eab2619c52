/*
 * Checks the analyzer's row comparators. AnalyzerRowComparator picks a comparison function by
 * numeric code, and whatever it returns must sort the separator second to last and TOTAL last. The
 * order must also hold consistently through a shuffled stable sort. Equal figures break by
 * ascending id, and captions compare without case.
 */
#include "engine/analyzer/AnalyzerRowCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace qm {
namespace {

TEST(AnalyzerRowCompare, SeparatorThenTotalLastForEveryCodeInBothDirections) {
    TAnalyzerDataGroup group(QStringLiteral("n"), QStringLiteral("t"));
    const char* captions[] = {"beta", "Alpha", "gamma", "ALPHA", "delta", "Beta"};
    // Counts and sizes come from small modulo formulas, so several rows tie on each kind.
    for (int id = 0; id < 6; ++id) {
        TAnalyzerData* row = group.AddRow(id, QString::fromLatin1(captions[id]));
        for (int kind = 1; kind <= 3; ++kind)
            row->AddCount(kind, (id * 7 + kind) % 3, (id * 5 + kind) % 4);
    }
    std::vector<const TAnalyzerBaseData*> rows{group.Total(), group.Separator()};
    for (int i = 0; i < group.Count(); ++i)
        rows.push_back(group.Row(i));
    // A fixed seed makes every shuffle the same on each run.
    std::mt19937 random(7);
    for (int code = 98; code <= 150; ++code) {
        const TAnalyzerRowCompare compare = AnalyzerRowComparator(code);
        std::shuffle(rows.begin(), rows.end(), random);
        // The stable sort takes compare below zero as less; every neighbouring pair must then
        // compare at most zero.
        std::stable_sort(rows.begin(), rows.end(), [compare](auto a, auto b) { return compare(a, b) < 0; });
        EXPECT_TRUE(rows[rows.size() - 2]->IsSeparator()) << code;
        EXPECT_TRUE(rows.back()->IsTotal()) << code;
        for (size_t i = 0; i + 1 < rows.size(); ++i)
            EXPECT_LE(compare(rows[i], rows[i + 1]), 0) << code;
    }
    // CompareSpecialRows on its own: a null row before TOTAL gives -1, the separator before null
    // gives 1, and two ordinary rows give -2.
    EXPECT_EQ(CompareSpecialRows(nullptr, group.Total()), -1);
    EXPECT_EQ(CompareSpecialRows(group.Separator(), nullptr), 1);
    EXPECT_EQ(CompareSpecialRows(group.Row(0), group.Row(1)), -2);
}

TEST(AnalyzerRowCompare, CountTiesStayByIdAscendingAndCaptionsIgnoreCase) {
    TAnalyzerDataGroup group(QStringLiteral("n"), QStringLiteral("t"));
    TAnalyzerData* a = group.AddRow(3, QStringLiteral("Alpha"));
    TAnalyzerData* b = group.AddRow(8, QStringLiteral("ALPHA"));
    a->AddCount(1, 5, 10);
    b->AddCount(1, 5, 10);
    // With equal count and size, the lower id 3 comes first in both ascending and descending
    // order.
    EXPECT_LT(CompareRowsByCount(a, b), 0);
    EXPECT_LT(CompareRowsByCountDesc(a, b), 0);
    EXPECT_LT(CompareRowsBySizeDesc(a, b), 0);
    EXPECT_EQ(CompareRowsByCaption(a, b), 0);
    EXPECT_EQ(CompareRowsByCaptionDesc(a, b), 0);
    b->AddCount(2, 1, 1);
    // Once b gains a kind 2 count, the descending last-write order puts b ahead.
    EXPECT_GT(CompareRowsByLastWriteCountDesc(a, b), 0);
    EXPECT_GT(CompareRowsByIdDesc(a, b), 0);
    // Some codes map to exact function pointers.
    EXPECT_EQ(AnalyzerRowComparator(147), CompareRowsByCaptionDesc);
    EXPECT_EQ(AnalyzerRowComparator(128), CompareRowsBySize);
    EXPECT_EQ(AnalyzerRowComparator(3), CompareRowsById);
}

} // namespace
} // namespace qm
