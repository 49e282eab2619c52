/*
 * Tests the search filters, each built from a column, a NOT flag, an operator and its operands,
 * against a small fixture tree. Tables of cases check each filter on the file and, for text, also
 * with the NOT flag, which must give the opposite answer. Other tests cover how text masks and
 * expressions are prepared once, how size bounds are scaled by unit and clamped, how dates reduce
 * to whole days, how missing values behave, and how an AND group combines its members.
 */
#include "EngineTestSupport.h"

#include "engine/search/SearchFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace qm {
namespace {

// 15 March 2023, a whole day, and its afternoon.
constexpr TDateTime kDay = 45000.0;
// Three quarters of the day, that is 18:00.
constexpr TDateTime kAfternoon = kDay + 0.75;

// A small tree: a file with known dates, a file with none, a complete folder holding both
// and a folder that was never explored.
class SearchFilterTest : public EngineTest {
  protected:
    SearchFilterTest() {
        Folder = AddFolder(FRoot.get(), "Photos");
        // 1536 bytes is 1.5 KB, which the size table relies on.
        File = AddFile(Folder, "Report.txt", 1536);
        File->SetModified(kAfternoon);
        File->SetCreated(kDay + 0.25);
        File->SetAttributes(kAttrArchive);
        // Size 0 and no dates set. The folder-level cases later treat it as having no modified
        // date.
        Undated = AddFile(Folder, "notes.md", 0);
        Unexplored = AddFolder(FRoot.get(), "Unseen");
        for (TFolderItem* folder : {Folder, Unexplored})
            folder->SetAttributes(kAttrDirectory);
        // Only Folder is complete. Unexplored stays unexplored, so it has no size.
        Folder->SetComplete(true);
        // Gives Folder a total size from its files, which the group test compares against 1 KB.
        FRoot->RecomputeTotals();
    }

    Owned<TestRoot> FRoot{TItem::Create<TestRoot>("/data")};
    TFileFolderItem* Folder = nullptr;
    TFileItem* File = nullptr;
    TFileItem* Undated = nullptr;
    TFileFolderItem* Unexplored = nullptr;
};

struct FilterTextCase {
    const char* name; // the file's name for this row
    int column;
    uint8_t op;
    const char* text;
    bool matches;
};

TEST_F(SearchFilterTest, TextOperatorsByTable) {
    const FilterTextCase cases[] = {
        {"Report.txt", kColName, kOpMasks, "*", true},
        {"Report.txt", kColName, kOpMasks, "", false},
        {"Report.txt", kColName, kOpMasks, ";*", false},
        {"Report.txt", kColName, kOpMasks, "*.TXT", true}, // masks ignore letter case
        {"Report.txt", kColName, kOpMasks, "r?port.*", true},
        {"Report.txt", kColName, kOpMasks, "*.doc;;*.txt", false},  // masks stop at ";;"
        {"Report.txt", kColName, kOpMasks, "*.doc;[x;*.txt", true}, // the invalid one is left out
        {"Report.txt", kColName, kOpMasks, "[abc", false},
        {"Report.txt", kColName, kOpMasks, "[!a-m]*", true},
        {"Report.txt", kColPath, kOpMasks, "/DATA/*/report.*", true},
        {"a\\b", kColName, kOpMasks, "a\\*", true}, // '\' is an ordinary character
        {"Report.txt", kColName, kOpRegExpr, "^Rep.*\\.txt$", true},
        {"Report.txt", kColName, kOpRegExpr, "report", false}, // the expression counts case
        {"Report.txt", kColName, kOpRegExpr, "(?i)report", true},
        {"Report.txt", kColName, kOpRegExpr, "([", false},
        {"Report.txt", kColName, kOpEqual, "REPORT.TXT", true},
        {"Report.txt", kColName, kOpEqual, "", false},
        {"", kColName, kOpEqual, "", true},
        {"Report.txt", kColName, kOpContains, "PORT", true},
        {"Report.txt", kColName, kOpContains, "", false},
        {"Report.txt", kColName, kOpBeginsWith, "rep", true},
        {"Report.txt", kColName, kOpBeginsWith, "", true},
        {"Report.txt", kColName, kOpBeginsWith, "port", false},
        {"Report.txt", kColName, kOpEndsWith, ".Txt", true},
        {"Report.txt", kColName, kOpEndsWith, "", true},
        {"txt", kColName, kOpEndsWith, ".txt", false},
        {"Straße", kColName, kOpEqual, "STRASSE", true}, // full upper-casing
        {"Report.txt", kColName, kOpLess, "A", false},   // not a text operator
        {"Report.txt", kColName, kOpAllBits, "A", false},
    };
    for (const FilterTextCase& c : cases) {
        File->SetName(QString::fromUtf8(c.name));
        const QString text = QString::fromUtf8(c.text);
        // A fresh filter per row, since the name changes on each one.
        EXPECT_EQ(TTextFilter(c.column, false, c.op, text).Matches(File), c.matches)
            << c.name << " " << c.text;
        // Every row, including the non-text operators, must give the opposite answer under NOT.
        EXPECT_EQ(TTextFilter(c.column, true, c.op, text).Matches(File), !c.matches) << "NOT " << c.text;
    }
}

TEST_F(SearchFilterTest, TextFilterBuildsMasksAndExpressionOnce) {
    const TTextFilter masks(kColName, false, kOpMasks, "*.doc;[x;*.txt;;*.md");
    // Mask text is stored upper-cased. Two masks are kept: *.DOC and *.TXT. [X is invalid and
    // dropped, and *.MD comes after ";;" where masks stop.
    EXPECT_EQ(masks.GetText(), "*.DOC;[X;*.TXT;;*.MD");
    EXPECT_EQ(masks.MaskCount(), 2);
    EXPECT_FALSE(masks.HasExpression());
    EXPECT_TRUE(TTextFilter(kColName, false, kOpRegExpr, "a+b").HasExpression());
    // An expression that fails to compile is not kept, so the filter matches nothing with it.
    EXPECT_FALSE(TTextFilter(kColName, false, kOpRegExpr, "(unclosed").HasExpression());
    // Only the masks operator builds masks; for contains, "*" is plain text.
    EXPECT_EQ(TTextFilter(kColName, false, kOpContains, "*").MaskCount(), 0);
}

struct NumberCase {
    int64_t size;
    uint8_t op;
    // Each value is multiplied by 1024 raised to its unit: 0 bytes, 1 KB, 2 MB, 3 GB.
    int64_t value1, value2;
    int32_t unit1, unit2;
    bool matches;
};

TEST_F(SearchFilterTest, SizeOperatorsAndUnitBoundariesByTable) {
    // Sizes are compared in bytes with the bounds times their unit, never rounded to the unit.
    const NumberCase cases[] = {
        {1536, kOpEqual, 2, 0, 1, 1, false}, // 1.5 KB is not 2 KB
        {1536, kOpLess, 2, 0, 1, 1, true},
        {2048, kOpEqual, 2, 0, 1, 1, true},
        {1024, kOpEqual, 1, 0, 1, 1, true},
        {0, kOpEqual, 0, 0, 1, 1, true},
        {1, kOpLess, 1, 0, 1, 1, true}, // "less than 1 KB" takes every file below 1,024 bytes
        {1023, kOpLess, 1, 0, 1, 1, true},
        {1024, kOpLess, 1, 0, 1, 1, false},
        {1024, kOpLessOrEqual, 1, 0, 1, 1, true},
        {1025, kOpLessOrEqual, 1, 0, 1, 1, false},
        {0, kOpGreaterOrEqual, 1, 0, 1, 1, false},
        {1, kOpGreaterOrEqual, 1, 0, 1, 1, false},
        {1024, kOpGreaterOrEqual, 1, 0, 1, 1, true},
        {1024, kOpGreater, 1, 0, 1, 1, false},
        {1025, kOpGreater, 1, 0, 1, 1, true},
        {1024, kOpBetween, 1, 1, 1, 2, true}, // between 1 KB and 1 MB, bounds inclusive
        {1048576, kOpBetween, 1, 1, 1, 2, true},
        {1048577, kOpBetween, 1, 1, 1, 2, false},
        {101386, kOpBetween, 100, 1024, 1, 1, false}, // 99.01 KB is below 100 KB
        {102399, kOpBetween, 100, 1024, 1, 1, false},
        {102400, kOpBetween, 100, 1024, 1, 1, true},
        {1023, kOpBetween, 1024, 2048, 0, 0, false},
        {3000000000LL, kOpGreater, 2, 0, 3, 0, true}, // 2.79 GB
        {3000000000LL, kOpLess, 3, 0, 3, 0, true},
        {3000000000LL, kOpGreater, 3, 0, 3, 0, false},
        {100, kOpLess, 101, 0, 0, 0, true},
        {100, kOpGreater, 100, 0, 0, 0, false},
        {100, kOpEqual, 100, 0, 7, -1, true}, // units outside 0..3 are bytes
        {100, kOpMasks, 100, 0, 0, 0, false}, // not a number operator
        // A bound beyond the 64-bit range in its unit stands at the range's end.
        {INT64_MAX, kOpLessOrEqual, INT64_MAX / 1024, 0, 3, 0, true},
        {1, kOpGreater, INT64_MAX / 1024, 0, 3, 0, false},
        {-5, kOpGreater, -(INT64_MAX / 1024), 0, 3, 0, true},
    };
    // Each row sets the file's size and builds a new filter from that row's bounds.
    for (const NumberCase& c : cases) {
        File->SetSize(c.size);
        const TNumberFilter filter(kColSize, false, c.op, c.value1, c.value2, c.unit1, c.unit2);
        EXPECT_EQ(filter.Matches(File), c.matches) << c.size << " op " << int(c.op) << " " << c.value1;
    }
    const TNumberFilter odd(kColSize, false, kOpEqual, 1, 2, 4, -1);
    // Units outside 0..3 are stored as 0, that is bytes.
    EXPECT_EQ(odd.GetUnit1(), 0);
    EXPECT_EQ(odd.GetUnit2(), 0);
}

struct DateCase {
    TDateTime date;
    uint8_t op;
    TDateTime date1, date2;
    bool matches;
};

TEST_F(SearchFilterTest, DateOperatorsCompareWholeDaysByTable) {
    const DateCase cases[] = {
        {kDay + 0.999, kOpBetween, kDay + 0.5, kDay + 1.2, true}, // both days whatever the time
        {kDay + 1.999, kOpBetween, kDay + 0.5, kDay + 1.2, true},
        {kDay + 2.0, kOpBetween, kDay, kDay + 1.0, false},
        {kDay - 0.001, kOpBetween, kDay, kDay + 1.0, false},
        {kDay + 0.5, kOpBetween, kDay + 1.0, kDay, false}, // range in the wrong order
        {kAfternoon, kOpEqual, kDay + 0.1, 0, true},
        {kAfternoon, kOpLess, kDay + 0.9, 0, false},
        {kAfternoon, kOpLessOrEqual, kDay + 0.9, 0, true},
        {kAfternoon, kOpGreater, kDay - 1, 0, true},
        {kAfternoon, kOpGreaterOrEqual, kDay + 1, 0, false},
        {kAfternoon, kOpContains, kDay, 0, false}, // not a date operator
    };
    for (const DateCase& c : cases) {
        File->SetModified(c.date);
        EXPECT_EQ(TDateFilter(kColModified, false, c.op, c.date1, c.date2).Matches(File), c.matches)
            << c.date << " op " << int(c.op);
    }
    const TDateFilter filter(kColCreated, false, kOpBetween, kDay + 0.6, kDay + 3.9);
    // Both bounds are cut to the start of their day: kDay + 0.6 becomes kDay and kDay + 3.9
    // becomes kDay + 3. Between therefore covers whole days, up to the end of the second one.
    EXPECT_EQ(filter.GetDate1(), kDay);
    EXPECT_EQ(filter.GetDate2(), kDay + 3);
}

TEST_F(SearchFilterTest, MissingValuesFailAndPassUnderNot) {
    // No creation date (0, or the 1 January 1980 placeholder) and no size for a folder that
    // was never explored.
    for (TDateTime created : {0.0, kNoCreationDate}) {
        Undated->SetCreated(created);
        // With NOT the missing creation date passes, so NOT does not simply mean "has a value that
        // fails".
        EXPECT_FALSE(TDateFilter(kColCreated, false, kOpLess, kDay * 2, 0).Matches(Undated)) << created;
        EXPECT_TRUE(TDateFilter(kColCreated, true, kOpLess, kDay * 2, 0).Matches(Undated)) << created;
    }
    // Even ">= 0 bytes" fails for a folder that has no size.
    EXPECT_FALSE(TNumberFilter(kColSize, false, kOpGreaterOrEqual, 0, 0, 0, 0).Matches(Unexplored));
    EXPECT_TRUE(TNumberFilter(kColSize, true, kOpGreaterOrEqual, 0, 0, 0, 0).Matches(Unexplored));
    EXPECT_TRUE(TNumberFilter(kColSize, false, kOpGreaterOrEqual, 0, 0, 0, 0).Matches(Folder));
    // A text column no object has still gives an (empty) text.
    EXPECT_TRUE(TTextFilter(kColPath, false, kOpEqual, "").Matches(nullptr));
    for (const TColumnObject none : {TColumnObject(), TColumnObject(static_cast<TItem*>(nullptr))}) {
        // An absent object has no attributes, so it fails even with every mask bit set.
        EXPECT_FALSE(TAttrFilter(kColAttributes, false, kOpAnyBit, ~0u).Matches(none));
        EXPECT_TRUE(TAttrFilter(kColAttributes, true, kOpAnyBit, ~0u).Matches(none));
    }
}

struct AttrCase {
    uint32_t attributes;
    uint8_t op;
    uint32_t mask;
    bool matches;
};

TEST_F(SearchFilterTest, AttributeOperatorsReadStoredAttributesByTable) {
    // A bit outside the named constants, used to show that exact matching takes every stored bit
    // into account.
    constexpr uint32_t kNotContentIndexed = 0x2000;
    const AttrCase cases[] = {
        {kAttrArchive | kAttrHidden, kOpAllBits, kAttrArchive | kAttrHidden, true},
        {kAttrArchive, kOpAllBits, kAttrArchive | kAttrHidden, false},
        {kAttrArchive, kOpAnyBit, kAttrArchive | kAttrHidden, true},
        {kAttrReadOnly, kOpAnyBit, kAttrArchive | kAttrHidden, false},
        {kAttrArchive, kOpAnyBit, 0, false},
        {kAttrArchive, kOpExactBits, kAttrArchive, true},
        {kAttrArchive | kNotContentIndexed, kOpExactBits, kAttrArchive, false},
        {kAttrArchive, kOpEqual, kAttrArchive, false}, // not an attribute operator
    };
    for (const AttrCase& c : cases) {
        File->SetAttributes(c.attributes);
        EXPECT_EQ(TAttrFilter(kColAttributes, false, c.op, c.mask).Matches(File), c.matches)
            << std::hex << c.attributes << " op " << int(c.op);
    }
    // The fixture gives both folders the directory attribute, and the filter reads it back from
    // the item.
    EXPECT_TRUE(TAttrFilter(kColAttributes, false, kOpAllBits, kAttrDirectory).Matches(Folder));
}

// What the search dialog builds when confirmed untouched: name masks "*" and owner masks "*".
std::unique_ptr<TAndGroupFilter> UntouchedDialogGroup() {
    auto group = std::make_unique<TAndGroupFilter>();
    group->Add(std::make_unique<TTextFilter>(kColName, false, kOpMasks, "*"));
    group->Add(std::make_unique<TTextFilter>(kColOwner, false, kOpMasks, "*"));
    return group;
}

TEST_F(SearchFilterTest, AndGroupNeedsEveryMemberAndAtLeastOne) {
    TItem* everyKind[] = {File, Undated, Folder, Unexplored, FRoot.get()};
    auto group = UntouchedDialogGroup();
    for (TItem* item : everyKind)
        EXPECT_TRUE(group->Matches(item)) << item->GetName().toStdString();

    // "Size >= 1 KB" and "Modified between": folders count by their newest file.
    group->Add(std::make_unique<TNumberFilter>(kColSize, false, kOpGreaterOrEqual, 1, 0, 1, 1));
    // Both bounds are the same day, which covers the whole day. File and, through its newest file,
    // Folder were modified that afternoon.
    group->Add(std::make_unique<TDateFilter>(kColModified, false, kOpBetween, kDay, kDay));
    EXPECT_TRUE(group->Matches(File));
    EXPECT_TRUE(group->Matches(Folder));
    EXPECT_FALSE(group->Matches(Undated));    // empty, and no modified date (day 0)
    EXPECT_FALSE(group->Matches(Unexplored)); // no size at all

    EXPECT_EQ(group->Count(), 4);
    EXPECT_NE(group->Item(3), nullptr);
    // Indexes outside 0..Count-1 give nullptr.
    EXPECT_EQ(group->Item(4), nullptr);
    EXPECT_EQ(group->Item(-1), nullptr);
    // A null member is ignored, so the count stays 4.
    group->Add(nullptr);
    EXPECT_EQ(group->Count(), 4);

    group->Clear();
    EXPECT_EQ(group->Count(), 0);
    EXPECT_FALSE(group->Matches(File)); // an empty group matches nothing
    // An empty group under NOT matches everything.
    EXPECT_TRUE(TAndGroupFilter(true).Matches(File));

    auto negated = std::make_unique<TAndGroupFilter>(true);
    negated->Add(std::make_unique<TTextFilter>(kColName, false, kOpMasks, "*.md"));
    EXPECT_TRUE(negated->Matches(File));
    // Under NOT the group matches anything the "*.md" mask rejects: Report.txt passes and notes.md
    // fails.
    EXPECT_FALSE(negated->Matches(Undated));
}

} // namespace
} // namespace qm
