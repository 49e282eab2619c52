// The orders of the duplicate lists where their first key ties: they fall back on the list's
// own group numbers, never on those the last search left on the items, and size descending
// turns round the groups that share a size.
#include "ItemTreeSupport.h"

#include "engine/duplicates/DupGroups.h"
#include "engine/duplicates/DuplicateKeys.h"
#include "engine/duplicates/DuplicatesCompare.h"
#include "engine/duplicates/DuplicatesList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace qm {
namespace {

std::vector<TItem*> SortedBy(std::vector<TItem*> rows, TDupCompare compare, const TDupGroups& groups) {
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const TItem* a, const TItem* b) { return compare(a, b, &groups) < 0; });
    return rows;
}

// Four files alike in name, size, date and digest: a1 and b1 in x/, a2 and b2 in y/. The search
// put a1 and a2 in its group 0 and b1 and b2 in its group 1; the list numbers them the other way
// round. Only the group tells a from b, and the folder tells 1 from 2.
TEST(DuplicatesCompare, TiesFollowTheListsGroupsNotTheSearchs) {
    auto root = NewRootFolder("/r");
    TFolderItem* x = AddFolderItem(root.get(), "x");
    TFolderItem* y = AddFolderItem(root.get(), "y");
    const auto file = [](TFolderItem* folder, int32_t searchGroup) {
        TItem* item = AddFileItem(folder, "same.txt", 100, 45000);
        auto* ext = new TDupMD5ItemExtension;
        ext->DupGroup = searchGroup;
        ext->MD5.fill(7);
        item->AttachExtension(ext); // the item owns it from here
        return item;
    };
    TItem* a1 = file(x, 0);
    TItem* b1 = file(x, 1);
    TItem* a2 = file(y, 0);
    TItem* b2 = file(y, 1);
    TDupGroups list;
    list.Take({a1, a2, b1, b2});
    list.Renumber({b1, b2, a1, a2});
    ASSERT_EQ(DupGroupOf(b1, &list), 0);
    ASSERT_EQ(DupGroupOf(a1, &list), 1);

    const std::vector<TItem*> listGroupFirst = {b1, b2, a1, a2}, listGroupLast = {a1, a2, b1, b2};
    const struct {
        const char* order;
        TDupCompare compare;
        const std::vector<TItem*>& expected;
    } cases[] = {
        {"name", CompareDuplicatesByName, listGroupFirst},
        {"name descending", CompareDuplicatesByNameDesc, listGroupFirst},
        {"size", CompareDuplicatesBySize, listGroupFirst},
        {"size descending", CompareDuplicatesBySizeDesc, listGroupLast},
        {"date", CompareDuplicatesByDate, listGroupFirst},
        {"date descending", CompareDuplicatesByDateDesc, listGroupFirst},
        {"MD5", CompareDuplicatesByMD5, listGroupFirst},
        {"MD5 descending", CompareDuplicatesByMD5Desc, listGroupFirst},
    };
    const auto labels = [&](const std::vector<TItem*>& rows) {
        const std::map<const TItem*, std::string> names = {{a1, "a1"}, {a2, "a2"}, {b1, "b1"}, {b2, "b2"}};
        std::vector<std::string> seen;
        for (const TItem* item : rows)
            seen.push_back(names.at(item));
        return seen;
    };
    for (const auto& c : cases)
        for (const std::vector<TItem*>& input : {listGroupFirst, listGroupLast})
            EXPECT_EQ(labels(SortedBy(input, c.compare, list)), labels(c.expected)) << c.order;
}

// Sizes 100 (names a and b) and 300 (name c), two files each: size descending puts 300 first
// and then the two groups of 100 in the reverse of their ascending order.
TEST(DuplicatesCompare, SizeDescendingReversesGroupsOfOneSize) {
    auto root = NewRootFolder("/r");
    std::vector<TItem*> files;
    for (const auto& [name, size] : {std::pair{"a", 100}, {"b", 100}, {"c", 300}})
        for (int copy = 0; copy < 2; ++copy)
            files.push_back(AddFileItem(root.get(), name, size));
    TDuplicatesList search(kDupName | kDupSize, false);
    search.AddTree(root.get());
    search.Find();
    TDupGroups list;
    list.Take(search.Items());
    std::vector<TItem*> rows = SortedBy(search.Items(), CompareDuplicatesBySize, list);
    list.Renumber(rows);
    const auto shownAs = [&list](const std::vector<TItem*>& shown) {
        std::vector<std::pair<std::string, int32_t>> seen;
        for (const TItem* item : shown)
            seen.emplace_back(item->GetName().toStdString(), DupGroupOf(item, &list));
        return seen;
    };
    using Seen = std::vector<std::pair<std::string, int32_t>>;
    ASSERT_EQ(shownAs(rows), (Seen{{"a", 0}, {"a", 0}, {"b", 1}, {"b", 1}, {"c", 2}, {"c", 2}}));
    rows = SortedBy(rows, CompareDuplicatesBySizeDesc, list);
    EXPECT_EQ(shownAs(rows), (Seen{{"c", 2}, {"c", 2}, {"b", 1}, {"b", 1}, {"a", 0}, {"a", 0}}));
}

} // namespace
} // namespace qm
