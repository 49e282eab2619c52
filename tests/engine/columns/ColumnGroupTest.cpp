/*
 * Exercises TColumnGroup, which keeps catalogue column ids in display order, a count of leading
 * visible columns and a width per column. It flattens this state to an int array or bytes and
 * pushes it to a TColumnHeader, reading user changes back from it. The tests cover clamping at
 * creation, round trips through the array, bytes and TRegistry, and refusal of damaged data. They
 * also cover showing and moving columns, pending widths, and design-scale defaults. FakeHeader
 * records what UpdateTree builds; tests then edit its positions and widths the way a drag would,
 * before UpdateFromTree reads them.
 */
#include "EngineTestSupport.h"

#include "core/formatting/DesignPixels.h"
#include "engine/columns/ColumnGroup.h"
#include "engine/columns/ColumnHeader.h"
#include "platform/settings/Registry.h"

#include <QTemporaryDir>

#include <cstdlib>

namespace qm {
namespace {

// A header that records what the set builds; the test moves columns as a user would.
class FakeHeader : public TColumnHeader {
  public:
    // position starts as the index the column was added at; tests overwrite it to act out a drag.
    struct Column {
        QString caption;
        int width;
        uint8_t alignment;
        int32_t tag;
        int position;
    };
    // depth counts BeginUpdate against EndUpdate; a test expects it back at 0, so every Begin must
    // be paired.
    void BeginUpdate() override { ++depth; }
    void EndUpdate() override { --depth; }
    void ClearColumns() override { columns.clear(); }
    void AddColumn(const QString& caption, int, int maxWidth, int width, uint8_t alignment,
                   int32_t tag) override {
        // Every column the set adds must carry a maximum width of 800; the unnamed second int is
        // ignored.
        EXPECT_EQ(maxWidth, 800);
        columns.push_back({caption, width, alignment, tag, static_cast<int>(columns.size())});
    }
    void SetSortColumn(int index) override { sortColumn = index; }
    void SetSortDescending(bool value) override { descending = value; }
    int ColumnCount() const override { return static_cast<int>(columns.size()); }
    int32_t ColumnTag(int index) const override { return columns[index].tag; }
    int ColumnWidth(int index) const override { return columns[index].width; }
    int ColumnPosition(int index) const override { return columns[index].position; }

    std::vector<Column> columns;
    // -2 is neither an index nor -1, so it shows whether SetSortColumn was ever called.
    int sortColumn = -2;
    bool descending = false;
    int depth = 0;
};

class ColumnSets : public EngineTest {};

// Reads ids by position, hidden ones included; a slot whose id the catalogue lacks reads -1.
std::vector<int32_t> Order(const TColumnGroup& set) {
    std::vector<int32_t> ids;
    for (int p = 0; p < set.TotalCount(); ++p)
        ids.push_back(set.ColumnIdAt(p));
    return ids;
}

TEST_F(ColumnSets, CreationClampsTheVisibleCountAndKnowsOnlyCatalogueIds) {
    // A negative and a too-large visible count both become the total, 3.
    for (int visible : {-1, 9}) {
        TColumnGroup set(nullptr, "Files", {0, 1, 2}, visible);
        EXPECT_EQ(set.VisibleCount(), 3);
        EXPECT_EQ(set.DefaultVisibleCount(), 3);
    }
    // Id 40 is unknown, so its slot survives as -1 and has no width or column. Position 3 is past
    // the total of 3 and also reads -1.
    TColumnGroup set(nullptr, "Files", {0, 40, 3}, 2);
    EXPECT_EQ(Order(set), (std::vector<int32_t>{0, -1, 3}));
    EXPECT_EQ(set.Width(3), 135);
    EXPECT_EQ(set.Width(40), -1);
    EXPECT_EQ(set.ColumnAt(1), nullptr);
    EXPECT_EQ(set.ColumnIdAt(3), -1);
    EXPECT_EQ(set.SortKey, 0);
    EXPECT_FALSE(set.IsModified());
}

TEST_F(ColumnSets, SaveToArrayAndLoadFromArrayRoundTrip) {
    TColumnGroup set(nullptr, "Files", {0, 1, 2, 3, 4}, 3);
    set.SetWidth(2, 77);
    const std::vector<int32_t> saved = set.SaveToArray();
    // The layout is the total, the visible count, then id and width pairs in position order. Here
    // 2's width is 77 and the rest are catalogue defaults.
    EXPECT_EQ(saved, (std::vector<int32_t>{5, 3, 0, 150, 1, 85, 2, 77, 3, 135, 4, 135}));

    TColumnGroup other(nullptr, "Files", {0, 1, 2, 3, 4}, 5);
    // Five columns with two visible, ordered 0, 4, 1, 3, 2; 4's width is 99 and 2's is 60.
    std::vector<int32_t> moved = {5, 2, 0, 150, 4, 99, 1, 85, 3, 135, 2, 60};
    ASSERT_TRUE(other.LoadFromArray(moved));
    EXPECT_EQ(Order(other), (std::vector<int32_t>{0, 4, 1, 3, 2}));
    EXPECT_EQ(other.VisibleCount(), 2);
    EXPECT_EQ(other.Width(4), 99);
    EXPECT_TRUE(other.IsModified());
    EXPECT_EQ(other.SaveToArray(), moved);

    TColumnGroup fromBytes(nullptr, "Files", {0, 1, 2, 3, 4}, 5);
    ASSERT_TRUE(fromBytes.LoadFromBytes(other.SaveToBytes()));
    EXPECT_EQ(fromBytes.SaveToArray(), moved);
}

TEST_F(ColumnSets, DamagedStoredArraysAreIgnoredWhole) {
    const std::vector<int32_t> ids = {0, 1, 2, 3, 4};
    // Each entry fails a different check. After every failure the order, visible count and
    // modified flag must be unchanged, so nothing is half applied.
    const std::vector<std::vector<int32_t>> damaged = {
        {6, 6, 0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1}, // a six-column set
        {5, 3, 0, 1, 1, 1, 2, 1, 3, 1},             // too short
        {6, 3, 0, 1, 1, 1, 2, 1, 3, 1, 4, 1},       // wrong total
        {5, 7, 0, 1, 1, 1, 2, 1, 3, 1, 4, 1},       // visible count too large
        {5, -2, 0, 1, 1, 1, 2, 1, 3, 1, 4, 1},      // negative visible count
        {5, 3, 0, 1, 1, 1, 1, 1, 3, 1, 4, 1},       // an id twice
        {5, 3, 0, 1, 1, 1, 2, 1, 3, 1, 9, 1},       // an id of another view
        {5, 3, 0, 1, 1, 1, 2, 1, 3, 1, 99999, 1},   // an id of no column
        {},
    };
    for (const auto& values : damaged) {
        TColumnGroup set(nullptr, "Files", ids, 4);
        EXPECT_FALSE(set.LoadFromArray(values));
        EXPECT_EQ(Order(set), ids);
        EXPECT_EQ(set.VisibleCount(), 4);
        EXPECT_FALSE(set.IsModified());
    }
    TColumnGroup set(nullptr, "Files", ids, 4);
    // Bytes that do not decode to a valid array are refused the same way.
    EXPECT_FALSE(set.LoadFromBytes(QByteArray(7, '\x05')));
    EXPECT_FALSE(set.LoadFromBytes(QByteArray(45, '\xff')));
    EXPECT_EQ(Order(set), ids);
}

TEST_F(ColumnSets, ShowAndMoveColumns) {
    TColumnGroup set(nullptr, "Files", {0, 1, 2, 3, 4}, 2);
    // The shown column trades places with the first hidden one at position 2, giving 0, 1, 4, 3,
    // 2.
    set.ShowColumn(4);
    EXPECT_EQ(Order(set), (std::vector<int32_t>{0, 1, 4, 3, 2}));
    EXPECT_EQ(set.VisibleCount(), 3);
    EXPECT_TRUE(set.IsVisible(4));
    EXPECT_FALSE(set.IsVisible(2));

    TColumnGroup moving(nullptr, "Files", {0, 1, 2, 3, 4}, 5);
    // Id 4 is inserted at position 1 and the others shift right. Unknown id 99 changes nothing,
    // and neither move counts as a modification.
    moving.MoveColumn(4, 1);
    EXPECT_EQ(Order(moving), (std::vector<int32_t>{0, 4, 1, 2, 3}));
    moving.MoveColumn(99, 0);
    EXPECT_EQ(Order(moving), (std::vector<int32_t>{0, 4, 1, 2, 3}));
    EXPECT_FALSE(moving.IsModified());
}

TEST_F(ColumnSets, PendingWidths) {
    TColumnGroup set(nullptr, "Files", {0, 1}, 2);
    // Pending widths are a separate copy: setting one leaves Width untouched until
    // ApplyPendingWidths, which marks the set modified. ResetPendingWidths restores the default of
    // 85, and an unknown id answers -1.
    set.CopyWidthsToPending();
    set.SetPendingWidth(1, 50);
    EXPECT_EQ(set.Width(1), 85);
    EXPECT_FALSE(set.IsModified());
    set.ApplyPendingWidths();
    EXPECT_EQ(set.Width(1), 50);
    EXPECT_TRUE(set.IsModified());
    set.ResetPendingWidths();
    EXPECT_EQ(set.GetPendingWidth(1), 85);
    EXPECT_EQ(set.GetPendingWidth(7), -1);
}

// A program whose font draws wider widens the catalogue's widths it starts and resets with;
// stored widths come back as they were written.
TEST_F(ColumnSets, DefaultWidthsFollowTheDesignScaleStoredOnesDoNot) {
    // The scale is set back to 1.0 before checking, which proves widths were scaled when computed,
    // not when read: 85 x 1.25 = 106.25 gives 106.
    SetDesignScale(1.25);
    TColumnGroup set(nullptr, "Files", {0, 1}, 2);
    TColumnGroup stored(nullptr, "Files", {0, 1}, 2);
    // Loaded while the scale is 1.25, yet the stored widths stay unscaled.
    const bool loaded = stored.LoadFromArray({2, 2, 0, 150, 1, 85});
    set.SetPendingWidth(1, 50);
    set.ResetPendingWidths();
    SetDesignScale(1.0);
    EXPECT_EQ(set.Width(0), 188); // 150 x 1.25, rounded
    EXPECT_EQ(set.Width(1), 106);
    EXPECT_EQ(set.GetPendingWidth(1), 106);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(stored.Width(0), 150);
    EXPECT_EQ(stored.Width(1), 85);
    EXPECT_EQ(stored.SaveToArray(), (std::vector<int32_t>{2, 2, 0, 150, 1, 85}));
}

TEST_F(ColumnSets, ApplyToTreeSetsTheSortColumnAndDirection) {
    FakeHeader header;
    TColumnGroup set(&header, "Files", {0, 1, 2, 3, 4}, 4);
    // With five ids and four visible, key 7 selects header column 3, descending.
    set.SortKey = 7;
    set.UpdateTree();
    ASSERT_EQ(header.ColumnCount(), 4);
    EXPECT_EQ(header.columns[3].caption, "Modified");
    EXPECT_EQ(header.sortColumn, 3);
    EXPECT_TRUE(header.descending);
    // Depth 0 shows the rebuild was bracketed by matched BeginUpdate and EndUpdate calls.
    EXPECT_EQ(header.depth, 0);

    set.SortKey = 8; // column 4 is hidden
    set.UpdateTree();
    // A key naming a hidden column falls back to 0, sorting column 0 ascending.
    EXPECT_EQ(set.SortKey, 0);
    EXPECT_EQ(header.sortColumn, 0);
    EXPECT_FALSE(header.descending);
}

TEST_F(ColumnSets, ReadFromTreeTakesDragsAndWidths) {
    FakeHeader header;
    TColumnGroup set(&header, "Files", {0, 1, 2, 3}, 4);
    set.UpdateTree();
    // Swapping header positions 1 and 3 acts out a drag; UpdateFromTree reorders ids by position,
    // giving 0, 3, 2, 1.
    header.columns[1].position = 3;
    header.columns[3].position = 1;
    header.columns[2].width = 42;
    set.UpdateFromTree();
    EXPECT_EQ(Order(set), (std::vector<int32_t>{0, 3, 2, 1}));
    EXPECT_EQ(set.Width(2), 42);
    // Header entry 1 now carries tag 3, so reading back also rebuilt the header in the new order.
    EXPECT_EQ(header.columns[1].tag, 3);
}

TEST_F(ColumnSets, AViewsSetSurvivesARestartOfTheSettingsStore) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The previous value is kept so the block at the end can restore it; the temporary directory
    // keeps the test off real settings.
    const QByteArray previous = qgetenv("QUARRYMAPPER_CONFIG_DIR");
    qputenv("QUARRYMAPPER_CONFIG_DIR", dir.path().toUtf8());
    {
        // Gives order 0, 3, 1, 2, 4, three visible, and width 222 for id 3.
        TColumnGroup set(nullptr, "Files", {0, 1, 2, 3, 4}, 5);
        set.MoveColumn(3, 1);
        set.SetVisibleCount(3);
        set.SetWidth(3, 222);
        // This registry is destroyed at the end of the block, so the second block can only see
        // what reached the store.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey("\\Software\\KZRSoftware\\Test", true));
        registry.WriteBinaryData("Columns 0", set.SaveToBytes());
    }
    {
        TRegistry registry;
        // Passing false means the key is not created, so it must already exist from the first
        // block.
        ASSERT_TRUE(registry.OpenKey("\\Software\\KZRSoftware\\Test", false));
        TColumnGroup set(nullptr, "Files", {0, 1, 2, 3, 4}, 5);
        ASSERT_TRUE(set.LoadFromBytes(registry.ReadBinaryData("Columns 0")));
        EXPECT_EQ(Order(set), (std::vector<int32_t>{0, 3, 1, 2, 4}));
        EXPECT_EQ(set.VisibleCount(), 3);
        EXPECT_EQ(set.Width(3), 222);
    }
    // An empty previous value means the variable was not set before, so it is removed again.
    if (previous.isEmpty())
        qunsetenv("QUARRYMAPPER_CONFIG_DIR");
    else
        qputenv("QUARRYMAPPER_CONFIG_DIR", previous);
}

} // namespace
} // namespace qm
