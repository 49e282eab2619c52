/*
 * Exercises the analyzer's row groups. The attribute group spreads each file over eight bit rows,
 * yet counts it once in TOTAL. The custom extension group is built from a name and items joined by
 * U+0001, which Spec assembles. The plain data group is checked for its percentages and for
 * pruning empty rows. The folder group keys rows by folder name bytes or by folder item rather
 * than by caption, and keeps the AddCurrentFolder row apart. Each test fills a group through its
 * Add methods, then reads rows by position or id and the Total row by kind, mostly kind 1.
 */
#include "ItemTreeSupport.h"

#include "engine/analyzer/AnalyzerAttrGroup.h"
#include "engine/analyzer/AnalyzerCustomGroups.h"
#include "engine/analyzer/AnalyzerFoldGroup.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Builds a group spec: the name, then every item, each followed by U+0001. With closeLast false
// the last item gets no terminator, so Spec("Open", {".A", ".B"}, false) is "Open", U+0001, ".A",
// U+0001, ".B".
QString Spec(const QString& name, const QStringList& items, bool closeLast = true) {
    const QChar end(0x0001);
    QString spec = name + end;
    for (int i = 0; i < items.size(); ++i)
        spec += items[i] + (closeLast || i + 1 < items.size() ? QString(end) : QString());
    return spec;
}

// Three files: both (size 100, two bits), none (size 10, only the sparse bit, which none of the
// eight rows here counts) and all (size 1, every bit set).
TEST(AnalyzerAttrGroup, CountsAFileOncePerBitAndOnceInTotal) {
    auto root = NewRootFolder("/r");
    TAnalyzerAttrGroup group;
    TFileItem* both = AddFileItem(root.get(), "both", 100);
    both->SetAttributes(kAttrArchive | kAttrReadOnly);
    TFileItem* none = AddFileItem(root.get(), "none", 10);
    none->SetAttributes(kAttrSparse);
    TFileItem* all = AddFileItem(root.get(), "all", 1);
    all->SetAttributes(0xFFFFFFFFu);
    for (TItem* file : {static_cast<TItem*>(both), static_cast<TItem*>(none), static_cast<TItem*>(all)})
        group.AddItem(file);

    // Rows 0 and 5 hold both and all, so count 2 and size 100 + 1 = 101; the other six rows hold
    // only all, and none adds to no row.
    const int64_t counts[8] = {2, 1, 1, 1, 1, 2, 1, 1};
    const int64_t sizes[8] = {101, 1, 1, 1, 1, 101, 1, 1};
    for (int id = 0; id < 8; ++id) {
        EXPECT_EQ(group.FindRow(id)->GetCount(1), counts[id]) << id;
        EXPECT_EQ(group.FindRow(id)->GetSize(1), sizes[id]) << id;
    }
    // TOTAL counts each file once, however many bits it has: 3 files and 100 + 10 + 1 = 111 bytes,
    // sparse-only none included.
    EXPECT_EQ(group.Total()->GetCount(1), 3);
    EXPECT_EQ(group.Total()->GetSize(1), 111);
    // Matches is expected to accept both for kind 1 and row 5, one of its rows, but not for kind
    // 2, nor for row 1, which it lacks.
    EXPECT_TRUE(group.Matches(1, 5, both));
    EXPECT_FALSE(group.Matches(2, 5, both));
    EXPECT_FALSE(group.Matches(1, 1, both));
    // A file that lies on two rows is expected to give no single row id.
    EXPECT_EQ(group.GetRowId(1, both), -1);
    // Reset is expected to zero the figures but keep all eight rows.
    group.Reset();
    EXPECT_EQ(group.Total()->GetCount(1), 0);
    EXPECT_EQ(group.Count(), 8);
}

// 150 items give only the first 100 rows, with ids 0 to 99 in item order.
TEST(AnalyzerCusGroup, KeepsAtMostOneHundredRowsAndDropsAnUnterminatedItem) {
    QStringList items;
    for (int i = 0; i < 150; ++i)
        items << QStringLiteral(".E%1").arg(i);
    TAnalyzerCusExtGroup many(Spec(QStringLiteral("Mine"), items));
    EXPECT_EQ(many.GetName(), QStringLiteral("Mine"));
    ASSERT_EQ(many.Count(), 100);
    EXPECT_EQ(many.Row(99)->GetId(), 99);
    EXPECT_EQ(many.Row(99)->GetCaption(), QStringLiteral(".E99"));

    // The trailing ".B" lacks its U+0001 terminator and is expected to be dropped, leaving one
    // row.
    TAnalyzerCusExtGroup open(
        Spec(QStringLiteral("Open"), {QStringLiteral(".A"), QStringLiteral(".B")}, false));
    ASSERT_EQ(open.Count(), 1);
    EXPECT_EQ(open.Row(0)->GetCaption(), QStringLiteral(".A"));
    EXPECT_EQ(open.GetRestrictionColumn(0), 16);
}

// Rows .TXT, .TXT, .txt and .DOC are checked against files a.txt (10), b.TXT (20), c.doc (5) and
// d.png (7).
TEST(AnalyzerCusGroup, TotalCountsEveryFileWhenAddedAndOnlyMatchesWhenFilled) {
    ItemTablesScope tables;
    auto root = NewRootFolder("/r");
    TAnalyzerCusExtGroup group(
        Spec(QStringLiteral("Docs"), {QStringLiteral(".TXT"), QStringLiteral(".TXT"), QStringLiteral(".txt"),
                                      QStringLiteral(".DOC")}));
    std::vector<TItem*> files{AddFileItem(root.get(), "a.txt", 10), AddFileItem(root.get(), "b.TXT", 20),
                              AddFileItem(root.get(), "c.doc", 5), AddFileItem(root.get(), "d.png", 7)};
    for (TItem* f : files)
        group.AddItem(f);
    EXPECT_EQ(group.Row(0)->GetCount(1), 2); // only the first of two equal items gets files
    EXPECT_EQ(group.Row(1)->GetCount(1), 0);
    EXPECT_EQ(group.Row(2)->GetCount(1), 0); // the index is case-sensitive
    EXPECT_EQ(group.Row(3)->GetCount(1), 1);
    // TOTAL takes every added file, matched or not: 4 files and 10 + 20 + 5 + 7 = 42 bytes.
    EXPECT_EQ(group.Total()->GetCount(1), 4);
    EXPECT_EQ(group.Total()->GetSize(1), 42);

    TAnalyzerDataGroup ext(QStringLiteral("e"), QStringLiteral("t"));
    ext.AddRow(0, QStringLiteral(".TXT"))->AddCount(1, 2, 30);
    ext.AddRow(1, QStringLiteral(".PNG"))->AddCount(1, 1, 7);
    ext.AddRow(2, QStringLiteral(".DOC"))->AddCount(1, 1, 5);
    // Filling replaces the counts from AddItem, so row 0 ends at 2, not 2 + 2. TOTAL then holds
    // only the matched .TXT and .DOC figures, 2 + 1 = 3 files and 30 + 5 = 35 bytes, leaving out
    // .PNG's 7.
    group.FillFromExtGroup(ext);
    EXPECT_EQ(group.Row(0)->GetCount(1), 2);
    EXPECT_EQ(group.Total()->GetCount(1), 3);
    EXPECT_EQ(group.Total()->GetSize(1), 35);
}

// AddCountToRow takes kind, row id, count and size; rows 1 and 3 get figures while rows 0, 2 and 4
// stay empty.
TEST(AnalyzerDataGroup, RemoveEmptyRowsKeepsIdsAndPercentagesStayExact) {
    TAnalyzerDataGroup group(QStringLiteral("n"), QStringLiteral("t"));
    for (int id = 0; id < 5; ++id)
        group.AddRow(id, QString::number(id));
    // 2^62 + 2^60 + 5 stays below 2^63, so the size sum fits in int64_t.
    group.AddCountToRow(1, 1, 30000000, int64_t{1} << 62);
    group.AddCountToRow(1, 3, 10000000, int64_t{1} << 60);
    // AddToRow adds one file of the given size: TOTAL below grows by count 1 and size 5.
    group.AddToRow(1, 42, 5); // an unknown id makes its own row
    EXPECT_EQ(group.FindRow(42)->GetCaption(), QStringLiteral("42"));
    // The surviving rows (ids 1, 3 and 42) keep their ids, and the captions of dropped rows no
    // longer resolve.
    group.RemoveEmptyRows();
    ASSERT_EQ(group.Count(), 3);
    EXPECT_EQ(group.Row(0)->GetId(), 1);
    EXPECT_EQ(group.Row(1)->GetId(), 3);
    EXPECT_EQ(group.FindCaption(QStringLiteral("0")), nullptr);
    // 30000000 + 10000000 + 1 = 40000001.
    EXPECT_EQ(group.Total()->GetCount(1), 40000001);
    // Count percent is count times 100 over the total, 3000000000 / 40000001, expected to the last
    // bit of the double.
    EXPECT_DOUBLE_EQ(group.Row(0)->GetCountPercent(1), 3000000000.0 / 40000001.0);
    const double total = 5.0 * (1LL << 60) + 5;
    // Row id 1 holds 2^62 = 4 * 2^60 of a total of 5 * 2^60 + 5, just under 80 percent.
    EXPECT_DOUBLE_EQ(group.Row(0)->GetSizePercent(1), 4.0 * (1LL << 60) * 100 / total);
    // Kind 2 has no figures at all, and its percent is expected to be 0.
    EXPECT_EQ(group.Row(0)->GetSizePercent(2), 0);
    group.Row(0)->Add(0, 1); // a kind outside 1..3 is ignored
    EXPECT_EQ(group.Row(0)->GetCount(0), 0);
}

// The AddCurrentFolder row stays apart from a folder that merely carries the same caption,
// whichever is added first.
TEST(AnalyzerFoldGroup, AFolderNamedLikeTheCurrentFolderRowGetsItsOwnRow) {
    TAnalyzerFoldGroup group;
    group.AddCurrentFolder(3, 300);
    // A folder actually named Current Folder opens row 1, beside the AddCurrentFolder row 0.
    group.AddFolder("Current Folder", 5, 500);
    group.AddFolder("docs", 1, 10);
    group.AddFolder("Current Folder", 1, 1);
    group.AddCurrentFolder(1, 1);
    ASSERT_EQ(group.Count(), 3);
    EXPECT_EQ(group.Row(0)->GetCaption(), QStringLiteral("Current Folder"));
    // Row 0 is 3 + 1 = 4, row 1 is 5 + 1 = 6, and TOTAL is 4 + 6 + 1 = 11.
    EXPECT_EQ(group.Row(0)->GetCount(1), 4);
    EXPECT_EQ(group.Row(1)->GetCaption(), QStringLiteral("Current Folder"));
    EXPECT_EQ(group.Row(1)->GetCount(1), 6);
    EXPECT_EQ(group.Total()->GetCount(1), 11);
    // Reset drops every row here, unlike the attribute group, which keeps its eight.
    group.Reset();
    EXPECT_EQ(group.Count(), 0);
    // With the named folder first it takes row 0, and AddCurrentFolder still opens a second row.
    group.AddFolder("Current Folder", 1, 1);
    group.AddCurrentFolder(2, 2);
    EXPECT_EQ(group.Count(), 2);
}

TEST(AnalyzerFoldGroup, FoldersAreTheirNameBytesNotTheirCaption) {
    TAnalyzerFoldGroup group;
    // Both names decode to "a\uFFFD"; the same bytes twice are one folder.
    group.AddFolder("a\xff", 1, 10);
    group.AddFolder("a\xfe", 2, 20);
    // These are the same bytes as the first call, so row 0 becomes 1 + 4 = 5 files and 50 bytes;
    // a\xfe keeps its own row although its caption is the same.
    group.AddFolder("a\xff", 4, 40);
    ASSERT_EQ(group.Count(), 2);
    EXPECT_EQ(group.Row(0)->GetCaption(), QStringLiteral("a\uFFFD"));
    EXPECT_EQ(group.Row(1)->GetCaption(), QStringLiteral("a\uFFFD"));
    EXPECT_EQ(group.Row(0)->GetCount(1), 5);
    EXPECT_EQ(group.Row(0)->GetSize(1), 50);
    EXPECT_EQ(group.Row(1)->GetCount(1), 2);
    // 10 + 20 + 40 = 70.
    EXPECT_EQ(group.Total()->GetSize(1), 70);
    // After Reset the byte lookup starts over, so a\xfe now gets id 0.
    group.Reset();
    group.AddFolder("a\xfe", 1, 1);
    ASSERT_EQ(group.Count(), 1);
    EXPECT_EQ(group.Row(0)->GetId(), 0);
}

// Folder items: a row per folder, not per caption or name, even for two folders of one name
// (the same scan loaded twice); each row keeps its folder, and the same folder again adds to it.
TEST(AnalyzerFoldGroup, EachFolderHasItsOwnRow) {
    auto root = NewRootFolder("/r");
    TFolderItem* ff = AddFolderItem(root.get(), "a\xff");
    TFolderItem* fe = AddFolderItem(root.get(), "a\xfe");
    // Two folder items with one name are expected on separate rows.
    TFolderItem* copy1 = AddFolderItem(root.get(), "/scans/home.qmf");
    TFolderItem* copy2 = AddFolderItem(root.get(), "/scans/home.qmf");
    TAnalyzerFoldGroup group;
    // Each add passes a count and ten times that count as the size.
    const struct {
        TFolderItem* folder;
        int64_t count;
    } adds[] = {{ff, 1}, {fe, 2}, {ff, 4}, {copy1, 8}, {copy2, 16}};
    for (const auto& add : adds)
        group.AddFolder(add.folder, add.count, add.count * 10);
    // Expected rows in order of first use: ff collects 1 + 4 = 5, fe gets 2, and each copy gets
    // only its own add.
    const struct {
        TFolderItem* folder;
        QString caption;
        int64_t count;
    } rows[] = {{ff, QStringLiteral("a\uFFFD"), 5},
                {fe, QStringLiteral("a\uFFFD"), 2},
                {copy1, QStringLiteral("/scans/home.qmf"), 8},
                {copy2, QStringLiteral("/scans/home.qmf"), 16}};
    ASSERT_EQ(group.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto& row = rows[i];
        // Folder maps a row id back to the folder item that opened the row.
        EXPECT_EQ(group.Folder(group.Row(i)->GetId()), row.folder) << i;
        EXPECT_EQ(group.Row(i)->GetCaption(), row.caption) << i;
        EXPECT_EQ(group.Row(i)->GetCount(1), row.count) << i;
        EXPECT_EQ(group.Row(i)->GetSize(1), row.count * 10) << i;
    }
    // (1 + 2 + 4 + 8 + 16) * 10 = 310.
    EXPECT_EQ(group.Total()->GetSize(1), 310);
    // An id past the last row, or a negative one, gives no folder.
    EXPECT_EQ(group.Folder(4), nullptr);
    EXPECT_EQ(group.Folder(-1), nullptr);
}

} // namespace
} // namespace qm
