// What makes a node present on both sides Changed: each enabled test sees a difference in
// either direction, and each disabled one is really off.
#include "engine/compare/CompareItem2.h"

#include <gtest/gtest.h>

#include <memory>

namespace qm {
namespace {

// Times count in days, so kSecond is one second as a fraction of a day.
TEST(CompareNodeStatus, EachOptionSeesChangesBothWaysAndSwitchesItsTestOff) {
    constexpr double kDay = 45000.5;
    constexpr double kSecond = 1.0 / 86400;
    struct Sides {
        double modified0, modified1, created0, created1;
        int64_t size0, size1;
    };
    struct Case {
        const char* what;
        int32_t mode;
        Sides sides;
        uint8_t status;
    };
    // Mode 15 enables every test. Each "off" case uses 15 with one bit cleared, matching its
    // label: 13 for modified, 11 for created, 14 for sizes.
    const Case cases[] = {
        {"same everything", 15, {kDay, kDay, kDay, kDay, 10, 10}, kStatusNotChanged},
        {"modified moved forward", 15, {kDay, kDay + 2 * kSecond, kDay, kDay, 10, 10}, kStatusChanged},
        {"modified moved backwards", 15, {kDay, kDay - 2 * kSecond, kDay, kDay, 10, 10}, kStatusChanged},
        {"modified differs, modified off", 13, {kDay, kDay - 1, kDay, kDay, 10, 10}, kStatusNotChanged},
        {"created moved forward", kCompareCreated, {kDay, kDay, kDay, kDay + 1, 10, 10}, kStatusChanged},
        {"created moved backwards", kCompareCreated, {kDay, kDay, kDay, kDay - 1, 10, 10}, kStatusChanged},
        {"created differs, created off", 11, {kDay, kDay, kDay, kDay - 1, 10, 10}, kStatusNotChanged},
        {"size grew", 15, {kDay, kDay, kDay, kDay, 10, 11}, kStatusChanged},
        {"size shrank", kCompareSizes, {kDay, kDay, kDay, kDay, 10, 9}, kStatusChanged},
        {"size differs, sizes off", 14, {kDay, kDay, kDay, kDay, 10, 9}, kStatusNotChanged},
    };
    for (const Case& c : cases) {
        // A fresh node per case keeps one case's status from carrying into the next.
        auto node = std::make_unique<TCompareFileItem8>("f");
        node->Side(0).Modified = c.sides.modified0;
        node->Side(1).Modified = c.sides.modified1;
        node->Side(0).Created = c.sides.created0;
        node->Side(1).Created = c.sides.created1;
        node->SetSize(0, c.sides.size0);
        node->SetSize(1, c.sides.size1);
        // The loader marks a node found on side 1 Not Changed before comparing it.
        node->SetNodeStatus(kStatusNotChanged);
        // A change of two seconds in either direction already counts as Changed when the modified
        // test is on.
        node->Compare(c.mode);
        EXPECT_EQ(node->GetNodeStatus(), c.status) << c.what << " (mode " << c.mode << ")";
    }
}

} // namespace
} // namespace qm
