// Which checksum columns become visible, and where, after checksums were computed.
#include "EngineTestSupport.h"

#include "engine/columns/ChecksumColumns.h"
#include "engine/columns/ColumnGroup.h"

namespace qm {
namespace {

class ChecksumColumns : public EngineTest {};

// Lists the ids at visible positions 0 to VisibleCount() - 1, in display order.
std::vector<int32_t> VisibleOrder(const TColumnGroup& set) {
    std::vector<int32_t> ids;
    for (int p = 0; p < set.VisibleCount(); ++p)
        ids.push_back(set.ColumnIdAt(p));
    return ids;
}

// Type bit 1 asks for MD5 (id 34) and bit 2 for CRC (id 33). A hidden one moves to position 1,
// with MD5 ahead of CRC, and one already visible stays put. For example, in "both, MD5 shown" only
// 33 moves in at position 1, giving 0, 33, 1, 34.
TEST_F(ChecksumColumns, HiddenColumnsAreShownNearTheFront) {
    const struct {
        const char* what;
        int32_t types;
        std::vector<int32_t> ids; // the first three are visible
        std::vector<int32_t> visibleAfter;
        bool changed;
    } cases[] = {
        {"MD5, both hidden", 1, {0, 1, 2, 33, 34}, {0, 34, 1, 2}, true},
        {"CRC, both hidden", 2, {0, 1, 2, 33, 34}, {0, 33, 1, 2}, true},
        {"both, both hidden", 3, {0, 1, 2, 33, 34}, {0, 34, 33, 1, 2}, true},
        {"both, MD5 shown", 3, {0, 1, 34, 2, 33}, {0, 33, 1, 34}, true},
        {"both, CRC shown", 3, {0, 33, 1, 2, 34}, {0, 34, 33, 1}, true},
        {"MD5, MD5 shown", 1, {0, 1, 34, 2, 33}, {0, 1, 34}, false},
        {"CRC, CRC shown", 2, {0, 33, 1, 2, 34}, {0, 33, 1}, false},
        {"both, both shown", 3, {0, 34, 33, 1, 2}, {0, 34, 33}, false},
        {"a set without them", 3, {0, 1, 2, 3}, {0, 1, 2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TColumnGroup set(nullptr, "Files", c.ids, 3);
        // The result is expected to be true only when some column was brought into view.
        EXPECT_EQ(ShowChecksumColumns(set, c.types), c.changed);
        EXPECT_EQ(VisibleOrder(set), c.visibleAfter);
    }
}

} // namespace
} // namespace qm
