// Owners that share an account name but not a domain are different owners: sorting by owner
// name orders them by domain, in the item lists and in the compare views alike.
#include "EngineTestSupport.h"

#include "engine/compare/CompareItem2.h"
#include "engine/compare/CompareSort.h"
#include "engine/sorting/ItemCompare.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace qm {
namespace {

class OwnerSort : public EngineTest {};

TEST_F(OwnerSort, SameNameOrdersByDomainInTheSortDirection) {
    // Row names run against the domains, so a missing tie-break shows as name order.
    struct Owner {
        const char* row;
        const char* name;
        const char* domain;
    };
    const Owner owners[] = {{"a", "alice", "hostb"}, {"b", "alice", "hosta"}, {"c", "bob", "hosta"}};
    Owned<TestRoot> root(TItem::Create<TestRoot>("/d/"));
    std::vector<TItem*> items;
    std::vector<std::unique_ptr<TCompareFileItem8>> nodes;
    for (const Owner& o : owners) {
        const int index = OwnerList->AddOwner(QString::fromLatin1(o.name), QString::fromLatin1(o.domain));
        items.push_back(AddFile(root.get(), o.row, 1));
        items.back()->SetOwnerIndex(index);
        nodes.push_back(std::make_unique<TCompareFileItem8>(o.row));
        nodes.back()->Side(0).OwnerIndex = index;
    }
    struct Case {
        const char* what;
        std::function<int(size_t, size_t)> compare;
        std::string order;
    };
    const Case cases[] = {
        {"items ascending", [&](size_t i, size_t j) { return CompareItemsByOwnerName(items[i], items[j]); },
         "bac"},
        {"items descending",
         [&](size_t i, size_t j) { return CompareItemsByOwnerNameDesc(items[i], items[j]); }, "cab"},
        {"nodes ascending",
         [&](size_t i, size_t j) { return CompareNodesByOwnerName(nodes[i].get(), nodes[j].get(), 0, 1); },
         "bac"},
        {"nodes descending",
         [&](size_t i, size_t j) { return CompareNodesByOwnerName(nodes[i].get(), nodes[j].get(), 0, -1); },
         "cab"},
    };
    for (const Case& c : cases) {
        std::vector<size_t> rows = {0, 1, 2};
        std::stable_sort(rows.begin(), rows.end(), [&](size_t i, size_t j) { return c.compare(i, j) < 0; });
        std::string order;
        for (size_t row : rows)
            order += owners[row].row;
        EXPECT_EQ(order, c.order) << c.what;
    }
}

} // namespace
} // namespace qm
