// Column values and sort orders of compare nodes, on one small compare of two crafted scans.
#include "CompareTestSupport.h"

#include "engine/compare/CompareSort.h"

#include <algorithm>

namespace qm {
namespace {

// Side 0 has dir with a.txt and gone, plus big, one, shrinks (500) and removed. Side 1 replaces
// gone with new.bin and removed with added, and shrinks drops to 200. `top` is the single folder
// root node. Sizes are shown in plain bytes.
class CompareViews : public CompareTest {
  protected:
    CompareViews() {
        Records first, second;
        first.Root().FolderRoot("/t").Folder("dir").File("a.txt", 10).File("gone", 5).End();
        first.File("big", 1000).File("one", 1).File("shrinks", 500).File("removed", 3).End().End();
        second.Root().FolderRoot("/t").Folder("dir").File("a.txt", 10).File("new.bin", 20).End();
        second.File("big", 1000).File("one", 1).File("shrinks", 200).File("added", 7).End().End();
        root = CompareRecords(first, second);
        top = static_cast<TCompareFolderItem*>(root->GetChild(0));
        nodes = NodesByPath(*root);
        ColumnList->ListUnit = kUnitBytes;
    }

    // Codes are a column id times 2, plus 1 for descending. The rows are reversed before the
    // stable sort, so ties come out in the comparator's own order rather than in the stored name
    // order.
    std::vector<std::string> Sorted(int sortCode, bool rootView = false) {
        TCompareFolderItem* folder = rootView ? root.get() : top;
        std::vector<TCompareItem*> rows = folder->Children().Items();
        std::reverse(rows.begin(), rows.end());
        const TCompareNodeCompare compare = CompareNodeComparatorFor(sortCode, rootView);
        std::stable_sort(rows.begin(), rows.end(),
                         [&](TCompareItem* a, TCompareItem* b) { return compare(a, b) < 0; });
        std::vector<std::string> names;
        for (TCompareItem* row : rows)
            names.emplace_back(row->GetNameUTF8());
        return names;
    }

    std::unique_ptr<TCompareRootItem> root;
    TCompareFolderItem* top = nullptr;
    std::map<std::string, TCompareItem*> nodes;
};

TEST_F(CompareViews, ColumnTextsAndNumbers) {
    const struct {
        const char* node;
        int id;
        const char* text;
        // hasNumber is checked in every case; the number itself only when it is not -2.
        int64_t number; // -2: not asked
        bool hasNumber;
    } cases[] = {
        {"added", 201, "0", 0, true},
        {"added", 301, "7", 7, true},
        {"added", 226, "+7", 7, true},
        {"added", 227, "+1", 1, true},
        {"added", 225, "Added", -2, false},
        {"removed", 227, "-1", -1, true},
        {"removed", 225, "Removed", -2, false},
        {"shrinks", 226, "-300", -300, true},
        {"shrinks", 225, "Changed", -2, false},
        {"big", 227, "0", 0, true},
        {"big", 209, "", -1, false},
        {"big", 216, "none", -2, false},
        {"dir/a.txt", 216, ".txt", -2, false},
        {"dir/a.txt", 207, "/t/dir/", -2, false},
        {"dir/a.txt", 208, "/t/dir/a.txt", -2, false},
        {"dir", 209, "2", 2, true},
        {"dir", 309, "2", 2, true},
        {"dir", 227, "0", 0, true},
        {"dir", 226, "+15", 15, true},
        {"dir", 225, "Changed", -2, false},
        {"dir", 301, "30", 30, true},
        {"big", 57, "", -1, false}, // an analyzer column
        {"big", 212, "", -1, false},
    };
    for (const auto& c : cases) {
        TCompareItem* node = nodes.at(c.node);
        EXPECT_EQ(ColumnList->GetText(c.id, node), QString::fromUtf8(c.text)) << c.node << " " << c.id;
        EXPECT_EQ(ColumnList->HasNumber(c.id, node), c.hasNumber) << c.node << " " << c.id;
        if (c.number != -2) {
            EXPECT_EQ(ColumnList->GetNumber(c.id, node), c.number) << c.node << " " << c.id;
        }
    }
    // In KB, 7 bytes is 0.0068 KB, which rounds to "0.01 KB", while a count stays "-1".
    ColumnList->ListUnit = kUnitKB;
    EXPECT_EQ(ColumnList->GetText(227, nodes.at("removed")), QStringLiteral("-1")); // a count, not a size
    EXPECT_EQ(ColumnList->GetText(301, nodes.at("added")), QStringLiteral("0.01 KB"));
    // A difference is the exact one rounded to the nearest step: 15 bytes are 0.0146 KB, 300
    // bytes 0.293 KB.
    EXPECT_EQ(ColumnList->GetText(226, nodes.at("dir")), QStringLiteral("+0.01 KB"));
    EXPECT_EQ(ColumnList->GetText(226, nodes.at("shrinks")), QStringLiteral("-0.29 KB"));
    // Column definitions: suffixes after the caption, kinds by the table.
    EXPECT_EQ(ColumnList->FindColumn(301)->Caption, QStringLiteral("Size 2"));
    EXPECT_EQ(ColumnList->FindColumn(203)->LongName, QStringLiteral("Modified (calculated) 1"));
    EXPECT_EQ(ColumnList->FindColumn(227)->Kind, kKindCount);
    EXPECT_EQ(ColumnList->FindColumn(0)->Caption, QStringLiteral("Name")); // item columns kept
    EXPECT_NE(ColumnList->FindColumn(202), nullptr);
    EXPECT_EQ(ColumnList->FindColumn(302), nullptr);
}

TEST_F(CompareViews, DatesOfAMissingSideAreNotThere) {
    TCompareItem* added = nodes.at("added");
    TCompareItem* removed = nodes.at("removed");
    // Side 0 columns are blank and dateless for an added node. The same columns plus 100 read side
    // 1, which has dates for added but not for removed.
    for (const int id : {203, 204, 205, 219, 220, 221}) {
        EXPECT_TRUE(ColumnList->GetText(id, added).isEmpty()) << id;
        EXPECT_FALSE(ColumnList->HasDate(id, added)) << id;
        EXPECT_FALSE(ColumnList->GetText(id + 100, added).isEmpty()) << id;
        EXPECT_TRUE(ColumnList->HasDate(id + 100, added)) << id;
        EXPECT_FALSE(ColumnList->HasDate(id + 100, removed)) << id;
    }
    // A top node shows no dates of its own but its exploration date.
    EXPECT_TRUE(ColumnList->GetText(203, top).isEmpty());
    EXPECT_FALSE(ColumnList->HasDate(203, top));
    EXPECT_FALSE(ColumnList->GetText(215, top).isEmpty());
    EXPECT_TRUE(ColumnList->HasDate(215, top));
    // 1 January 1980 is no creation date.
    nodes.at("big")->Side(0).Created = kNoCreationDate;
    for (const int id : {204, 220})
        EXPECT_TRUE(ColumnList->GetText(id, nodes.at("big")).isEmpty()) << id;
    EXPECT_EQ(ColumnList->GetDate(204, nodes.at("big")), -1.0);
    // A top node's exploration date comes from its side's Created field, so kNoCreationDate hides
    // column 215 too.
    top->Side(0).Created = kNoCreationDate;
    EXPECT_TRUE(ColumnList->GetText(215, top).isEmpty());
    EXPECT_FALSE(ColumnList->HasDate(215, top));
    // A folder's last-write date is its newest descendant's.
    nodes.at("dir/a.txt")->Side(1).Modified = 46000;
    // Totals are recomputed so the folder picks up the newest date below it. GetModifiedReal keeps
    // dir's own date.
    root->CalcTotals();
    EXPECT_EQ(nodes.at("dir")->GetModified(1), 46000);
    EXPECT_EQ(nodes.at("dir")->GetModifiedReal(1), 45000.5);
}

TEST_F(CompareViews, SortOrdersPerSide) {
    using Names = std::vector<std::string>;
    const struct {
        int code;
        Names order;
    } cases[] = {
        {200 * 2, {"dir", "added", "big", "one", "removed", "shrinks"}},
        {200 * 2 + 1, {"dir", "shrinks", "removed", "one", "big", "added"}},
        {201 * 2, {"added", "one", "removed", "dir", "shrinks", "big"}},
        {201 * 2 + 1, {"big", "shrinks", "dir", "removed", "one", "added"}},
        {301 * 2, {"removed", "one", "added", "dir", "shrinks", "big"}},
        {301 * 2 + 1, {"big", "shrinks", "dir", "added", "one", "removed"}},
        {209 * 2, {"added", "dir", "big", "one", "removed", "shrinks"}},
        {209 * 2 + 1, {"dir", "big", "one", "removed", "shrinks", "added"}},
        {225 * 2, {"added", "removed", "dir", "shrinks", "big", "one"}},
        {225 * 2 + 1, {"big", "one", "dir", "shrinks", "removed", "added"}},
        {226 * 2, {"shrinks", "removed", "big", "one", "added", "dir"}},
        {227 * 2 + 1, {"added", "dir", "big", "one", "shrinks", "removed"}},
        {216 * 2, {"dir", "added", "big", "one", "removed", "shrinks"}},
        {999 * 2, {"dir", "added", "big", "one", "removed", "shrinks"}}, // no comparator: by name
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sorted(c.code), c.order) << c.code;
}

TEST_F(CompareViews, AttributeOrderAndTopNodes) {
    const struct {
        const char* name;
        uint32_t attributes;
    } attributes[] = {{"big", kAttrReadOnly},
                      {"one", kAttrHidden},
                      {"shrinks", kAttrArchive | kAttrCompressed},
                      {"dir", kAttrArchive},
                      {"removed", kAttrArchive}};
    for (const auto& a : attributes)
        nodes.at(a.name)->Side(0).Attributes = a.attributes;
    using Names = std::vector<std::string>;
    EXPECT_EQ(Sorted(206 * 2), (Names{"added", "dir", "removed", "shrinks", "one", "big"}));
    EXPECT_EQ(Sorted(206 * 2 + 1), (Names{"big", "one", "shrinks", "dir", "removed", "added"}));

    Records first;
    first.Root().Drive("C:", 'C', 100, 1000).End().Drive("D:", 'D', 500, 1000).End().FolderRoot("/a").End();
    first.FolderRoot("/b").End().End();
    // Compared with itself: C: has 100 of 1000 and D: 500 of 1000. The folder roots stay after the
    // drives in both directions of 212 and only come first when sorted by name descending.
    root = CompareRecords(first, first);
    EXPECT_EQ(Sorted(212 * 2, true), (Names{"D:", "C:", "/a/", "/b/"}));
    EXPECT_EQ(Sorted(212 * 2 + 1, true), (Names{"C:", "D:", "/a/", "/b/"}));
    EXPECT_EQ(Sorted(200 * 2 + 1, true), (Names{"/b/", "/a/", "D:", "C:"}));
    TCompareItem* drive = root->FindChildByName("C:");
    ASSERT_NE(drive, nullptr);
    // C: shows 90.0 % in 217 and 10.0 in 218. A folder root has no such percent.
    EXPECT_EQ(ColumnList->GetText(217, drive), QStringLiteral("90.0 %"));
    EXPECT_TRUE(ColumnList->HasPercent(317, drive));
    EXPECT_DOUBLE_EQ(ColumnList->GetPercent(218, drive), 10.0);
    EXPECT_FALSE(ColumnList->HasPercent(217, root->FindChildByName("/a/")));
    EXPECT_EQ(ColumnList->GetText(203, drive), QString());
    EXPECT_FALSE(ColumnList->GetText(215, drive).isEmpty());
}

TEST_F(CompareViews, TreeOrderTotalsAndSizes) {
    // Only the part after the "a\b:" prefix is kept as the name.
    TCompareRootItem loose(QStringLiteral("a\\b:My Compare"));
    EXPECT_EQ(loose.GetName(), QStringLiteral("My Compare"));
    auto* folder = new TCompareFileFolderItem("f");
    loose.AddChild(folder);
    for (const char* name : {"b", "A", "c"})
        folder->AddChild(new TCompareFileItem4(name));
    std::vector<std::string> order;
    for (TCompareItem* child : folder->Children().Items())
        order.emplace_back(child->GetNameUTF8());
    EXPECT_EQ(order, (std::vector<std::string>{"A", "b", "c"}));
    // Children are kept sorted ignoring case, and lookup by name ignores case too.
    EXPECT_EQ(folder->FindChildByName("B"), folder->GetChild(1));
    // Without a folder root or drive the cluster is 1 byte.
    folder->GetChild(0)->SetSize(0, 1);
    EXPECT_EQ(folder->GetChild(0)->GetSlack(0), 0);
    TCompareItem* one = nodes.at("one"); // under a folder root of 4096-byte clusters
    // One byte under the folder root's 4096-byte clusters takes up a whole cluster, leaving 4095
    // bytes of slack.
    EXPECT_EQ(one->GetAllocatedSize(0), 4096);
    EXPECT_EQ(one->GetSlack(0), 4095);
    // A removed folder counts only on side 0; the root is always Not Changed.
    EXPECT_EQ(nodes.at("dir/gone")->GetFileCount(1), 0);
    // Side 0 counts a.txt, gone, big, one, shrinks and removed; side 1 counts a.txt, new.bin, big,
    // one, shrinks and added; dir is the one folder.
    EXPECT_EQ(top->GetFileCount(0), 6);
    EXPECT_EQ(top->GetFileCount(1), 6);
    EXPECT_EQ(top->GetFolderCount(0), 1);
    EXPECT_EQ(top->GetStatus(), kStatusChanged);
    EXPECT_EQ(root->GetStatus(), kStatusNotChanged);
    // Side 0 total under the top node: 15 + 1000 + 1 + 500 + 3 = 1519 bytes, of which one is 1.
    EXPECT_EQ(nodes.at("one")->GetPercentOfParent(0), 100.0 / 1519);
}

} // namespace
} // namespace qm
