/*
 * Tests how TMainFormSettings saves to and loads from the current user's main program key, each
 * test inside its own TempConfigDir. Defaults() builds settings from the design size. Changed()
 * moves every field away from its default, so a field that is not written or read shows up as a
 * mismatch. WithKey opens the key for writing so a test can plant missing, mistyped or
 * out-of-range raw values before Loaded() reads them against a given screen rectangle. The tests
 * cover round trips, stored names and types, size and tree-width clamping, recovery from one
 * damaged value, and byte-exact column arrays.
 */
#include "gui/main/MainFormSettings.h"

#include "TempConfigDir.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"
#include "engine/columns/ColumnArrayBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace qm;

namespace {

constexpr int32_t DesignWidth = 1047;
constexpr int32_t DesignHeight = 610;
// Large enough that Changed()'s 900 by 700 window and the 1047 by 610 design size are never shrunk
// to fit it.
const QRect BigScreen(0, 0, 4000, 3000);

TMainFormSettings Defaults() {
    return TMainFormSettings(DesignWidth, DesignHeight);
}

// Every value away from its default.
TMainFormSettings Changed() {
    TMainFormSettings s = Defaults();
    // The arrays include an empty one and the int32 extremes, so storage must keep both the length
    // and the full 32-bit range.
    s.Columns = {std::vector<int32_t>{3, 2, 0, 80, 5, 120, 7, 60}, std::vector<int32_t>{1, 1, 4, -1},
                 std::vector<int32_t>{}, std::vector<int32_t>{INT32_MIN, INT32_MAX}};
    s.Width = 900;
    s.Height = 700;
    s.Maximized = true;
    s.TreeViewWidth = 250;
    s.ShowTreeView = false;
    s.ShowToolbar = false;
    s.ShowMap = true;
    s.ShowButtonLabel = false;
    s.ShowPath = false;
    s.ShowStatusBar = false;
    s.ShowTips = true;
    s.SizeListView = 0;
    s.SizeAnalyzer = 2;
    s.SizeDrive = 1;
    s.AskSave = false;
    s.ShellIntegration = false;
    s.BypassAccessDenied = false;
    s.DragDrop = false;
    s.OwnerInformation = true;
    s.UseLocalRealIcon = false;
    s.UseRemovableRealIcon = true;
    s.UseNetworkRealIcon = true;
    // The newline and the non-ASCII letter check that the string value round-trips unchanged.
    s.ExcludeFolderList = QStringLiteral("/PROC\n/HOME/ÄNNE");
    s.ExcludeFolderActive = true;
    return s;
}

// The callback runs only if the key opens for writing; otherwise the assertion records a fatal
// failure.
void WithKey(const std::function<void(TRegistry&)>& use) {
    ASSERT_TRUE(WithRegistryKey(RegistryRoot::CurrentUser, MainProgramKey, KeyAccess::Write, use));
}

// Load starts from defaults, so any value it skips stays at its default in the result.
TMainFormSettings Loaded(const QRect& screen = BigScreen) {
    TMainFormSettings s = Defaults();
    s.Load(screen);
    return s;
}

} // namespace

TEST(MainFormSettings, MissingKeyGivesDefaults) {
    test::TempConfigDir config;
    TMainFormSettings s = Defaults();
    // With no stored key, Load reports false and changes nothing.
    EXPECT_FALSE(s.Load(BigScreen));
    EXPECT_EQ(s, Defaults());
}

TEST(MainFormSettings, EveryValueRoundTrips) {
    test::TempConfigDir config;
    ASSERT_TRUE(Changed().Save());
    EXPECT_EQ(Loaded(), Changed());
    // Saving the defaults after the changed values proves that every value is overwritten, not
    // left from the earlier save.
    ASSERT_TRUE(Defaults().Save());
    EXPECT_EQ(Loaded(), Defaults());
}

// Booleans are stored as integers 1 and 0, sizes as integers, the exclude list as a string, and
// each column array as binary under "Columns N".
TEST(MainFormSettings, ValuesKeepTheirStoredNamesAndTypes) {
    test::TempConfigDir config;
    ASSERT_TRUE(Changed().Save());
    WithKey([](TRegistry& registry) {
        EXPECT_EQ(registry.ReadInteger(QStringLiteral("Width")), 900);
        EXPECT_EQ(registry.ReadInteger(QStringLiteral("ShowMap")), 1);
        EXPECT_EQ(registry.ReadInteger(QStringLiteral("ShowPath")), 0);
        EXPECT_EQ(registry.ReadInteger(QStringLiteral("SizeAnalyzer")), 2);
        EXPECT_EQ(registry.ReadString(QStringLiteral("ExcludeFolderList")),
                  QStringLiteral("/PROC\n/HOME/ÄNNE"));
        EXPECT_EQ(registry.ReadBinaryData(QStringLiteral("Columns 1")),
                  QByteArray("\1\0\0\0\1\0\0\0\4\0\0\0\xff\xff\xff\xff", 16));
    });
}

struct ClampCase {
    const char* name;
    std::optional<int32_t> width, height;
    // Width and height left empty mean the value is deleted rather than written.
    bool gapBetween; // a value read between Height and the size limits is missing
    QRect screen;
    int32_t expectedWidth, expectedHeight;
};

TEST(MainFormSettings, SizeIsClampedWhateverIsStored) {
    // The cases show the rules. The size is raised to at least 400 by 200. It is cut to the
    // screen, and a screen under that minimum wins, giving 320 by 180. An empty screen rectangle
    // applies no upper limit, so 5000 by 5000 is kept. A missing width starts at 1047 and is then
    // clamped.
    const ClampCase cases[] = {
        {"fits", 900, 700, false, BigScreen, 900, 700},
        {"too small", 100, 50, false, BigScreen, 400, 200},
        {"too small with a gap after it", 100, 50, true, BigScreen, 400, 200},
        {"negative", -5, INT32_MIN, false, BigScreen, 400, 200},
        {"too big", 5000, 5000, false, QRect(0, 0, 1024, 768), 1024, 768},
        {"too big with a gap after it", INT32_MAX, 5000, true, QRect(0, 0, 1024, 768), 1024, 768},
        {"width missing", std::nullopt, 100, true, BigScreen, DesignWidth, 200},
        {"both missing, small screen", std::nullopt, std::nullopt, false, QRect(0, 0, 800, 480), 800, 480},
        {"screen below the minimum", 1000, 1000, false, QRect(0, 0, 320, 180), 320, 180},
        {"no screen known", 5000, 5000, false, QRect(), 5000, 5000},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempConfigDir config;
        // Saving Changed() first makes every other value exist, so only the planted values differ.
        ASSERT_TRUE(Changed().Save());
        WithKey([&](TRegistry& registry) {
            if (c.width)
                registry.WriteInteger(QStringLiteral("Width"), *c.width);
            else
                registry.DeleteValue(QStringLiteral("Width"));
            if (c.height)
                registry.WriteInteger(QStringLiteral("Height"), *c.height);
            else
                registry.DeleteValue(QStringLiteral("Height"));
            // Deleting ShowTreeView checks that reading continues past a missing value and that
            // the size limits are still applied.
            if (c.gapBetween) registry.DeleteValue(QStringLiteral("ShowTreeView"));
        });
        const TMainFormSettings s = Loaded(c.screen);
        EXPECT_EQ(s.Width, c.expectedWidth);
        EXPECT_EQ(s.Height, c.expectedHeight);
    }
}

// The tree's width stays within the window, so laying out the panels cannot overflow.
TEST(MainFormSettings, TreeViewWidthIsClampedToTheWindow) {
    // The stored width is clamped to 0 through the window width minus 1. A 900 window gives 899. A
    // 2000 width on an 800 screen gives 799, because the window is first cut to 800.
    const struct {
        int32_t stored;
        QRect screen;
        int32_t expected;
    } cases[] = {
        {250, BigScreen, 250},     {0, BigScreen, 0},           {-1, BigScreen, 0},
        {INT32_MIN, BigScreen, 0}, {INT32_MAX, BigScreen, 899}, {2000, QRect(0, 0, 800, 480), 799},
        {INT32_MAX, QRect(), 899},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        test::TempConfigDir config;
        ASSERT_TRUE(Changed().Save()); // a window 900 wide
        WithKey(
            [&](TRegistry& registry) { registry.WriteInteger(QStringLiteral("TreeViewWidth"), c.stored); });
        EXPECT_EQ(Loaded(c.screen).TreeViewWidth, c.expected);
    }
}

TEST(MainFormSettings, NoStoredKeyStillFitsTheScreen) {
    test::TempConfigDir config;
    // With no key, the 1047 by 610 design size is cut to the 800 by 480 screen.
    const TMainFormSettings s = Loaded(QRect(0, 0, 800, 480));
    EXPECT_EQ(s.Width, 800);
    EXPECT_EQ(s.Height, 480);
}

// One damaged value: it alone starts at its default; every value stored after it is still read.
struct DamageCase {
    const char* value;
    // Sets the one damaged field of the expected settings back to its default. The defaults are
    // the second argument, and for a column array the default is an empty one.
    std::function<void(TMainFormSettings&, const TMainFormSettings&)> takeDefault;
};

TEST(MainFormSettings, DamagedValueResetsOnlyItself) {
    using S = TMainFormSettings;
    const DamageCase cases[] = {
        {"Columns 0", [](S& e, const S&) { e.Columns[0].clear(); }},
        {"Columns 3", [](S& e, const S&) { e.Columns[3].clear(); }},
        {"Width", [](S& e, const S& d) { e.Width = d.Width; }},
        {"Height", [](S& e, const S& d) { e.Height = d.Height; }},
        {"Maximized", [](S& e, const S& d) { e.Maximized = d.Maximized; }},
        {"TreeViewWidth", [](S& e, const S& d) { e.TreeViewWidth = d.TreeViewWidth; }},
        {"ShowTreeView", [](S& e, const S& d) { e.ShowTreeView = d.ShowTreeView; }},
        {"ShowToolbar", [](S& e, const S& d) { e.ShowToolbar = d.ShowToolbar; }},
        {"ShowMap", [](S& e, const S& d) { e.ShowMap = d.ShowMap; }},
        {"ShowButtonLabel", [](S& e, const S& d) { e.ShowButtonLabel = d.ShowButtonLabel; }},
        {"ShowPath", [](S& e, const S& d) { e.ShowPath = d.ShowPath; }},
        {"ShowStatusBar", [](S& e, const S& d) { e.ShowStatusBar = d.ShowStatusBar; }},
        {"ShowTips", [](S& e, const S& d) { e.ShowTips = d.ShowTips; }},
        {"SizeListView", [](S& e, const S& d) { e.SizeListView = d.SizeListView; }},
        {"SizeAnalyzer", [](S& e, const S& d) { e.SizeAnalyzer = d.SizeAnalyzer; }},
        {"SizeDrive", [](S& e, const S& d) { e.SizeDrive = d.SizeDrive; }},
        {"AskSave", [](S& e, const S& d) { e.AskSave = d.AskSave; }},
        {"ShellIntegration", [](S& e, const S& d) { e.ShellIntegration = d.ShellIntegration; }},
        {"BypassAccessDenied", [](S& e, const S& d) { e.BypassAccessDenied = d.BypassAccessDenied; }},
        {"DragDrop", [](S& e, const S& d) { e.DragDrop = d.DragDrop; }},
        {"OwnerInformation", [](S& e, const S& d) { e.OwnerInformation = d.OwnerInformation; }},
        {"UseLocalRealIcon", [](S& e, const S& d) { e.UseLocalRealIcon = d.UseLocalRealIcon; }},
        {"UseRemovableRealIcon", [](S& e, const S& d) { e.UseRemovableRealIcon = d.UseRemovableRealIcon; }},
        {"UseNetworkRealIcon", [](S& e, const S& d) { e.UseNetworkRealIcon = d.UseNetworkRealIcon; }},
        {"ExcludeFolderList", [](S& e, const S& d) { e.ExcludeFolderList = d.ExcludeFolderList; }},
        {"ExcludeFolderActive", [](S& e, const S& d) { e.ExcludeFolderActive = d.ExcludeFolderActive; }},
    };
    // Mistyped: a string where a number or binary is stored, a number where a string is.
    for (const DamageCase& c : cases) {
        // Each value is checked both deleted and rewritten with the wrong type.
        for (const bool missing : {false, true}) {
            SCOPED_TRACE(std::string(c.value) + (missing ? " missing" : " mistyped"));
            test::TempConfigDir config;
            ASSERT_TRUE(Changed().Save());
            const QString name = QLatin1String(c.value);
            WithKey([&](TRegistry& registry) {
                // ExcludeFolderList is the only string, so it gets an integer; every other value
                // gets the string "1".
                if (missing)
                    registry.DeleteValue(name);
                else if (name == QLatin1String("ExcludeFolderList"))
                    registry.WriteInteger(name, 7);
                else
                    registry.WriteString(name, QStringLiteral("1"));
            });
            TMainFormSettings expected = Changed();
            c.takeDefault(expected, Defaults());
            // Load clamps the size after reading, so the expected value gets the same clamp. On
            // BigScreen a reset width of 1047 with height 700 is kept as is.
            expected.ClampSize(BigScreen);
            EXPECT_EQ(Loaded(), expected);
        }
    }
}

TEST(MainFormSettings, SizeUnitOutOfRangeKeepsItsDefault) {
    test::TempConfigDir config;
    ASSERT_TRUE(Changed().Save());
    WithKey([](TRegistry& registry) {
        // Values outside the unit range 0 to 3 are ignored, so these fields stay at their defaults
        // instead of Changed()'s 0 and 1.
        registry.WriteInteger(QStringLiteral("SizeListView"), 4);
        registry.WriteInteger(QStringLiteral("SizeDrive"), -1);
    });
    TMainFormSettings expected = Changed();
    expected.SizeListView = Defaults().SizeListView;
    expected.SizeDrive = Defaults().SizeDrive;
    EXPECT_EQ(Loaded(), expected);
}

TEST(MainFormSettings, ColumnArraysRoundTripByteExact) {
    test::TempConfigDir config;
    // The raw arrays include int32 extremes and an all-zero one; loading and saving again must
    // write back exactly the same bytes.
    const QByteArray stored[] = {
        ColumnArrayToBytes({9, 4, 0, 75, 1, 120, 2, 60, 3, 80, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0}),
        QByteArray("\x01\x02\x03\x04\xff\xff\xff\x7f\x00\x00\x00\x80", 12),
        ColumnArrayToBytes({2, 2, -1, 0, 12, 0x12345678}),
        QByteArray(8, '\0'),
    };
    WithKey([&](TRegistry& registry) {
        for (int view = 0; view < TMainFormSettings::ColumnSetCount; ++view)
            registry.WriteBinaryData(TMainFormSettings::ColumnsValueName(view), stored[view]);
    });
    // Load then Save goes through the in-memory arrays, so any reinterpretation of the bytes would
    // change what is written back.
    ASSERT_TRUE(Loaded().Save());
    WithKey([&](TRegistry& registry) {
        for (int view = 0; view < TMainFormSettings::ColumnSetCount; ++view)
            EXPECT_EQ(registry.ReadBinaryData(TMainFormSettings::ColumnsValueName(view)), stored[view])
                << view;
    });
}

TEST(MainFormSettings, ShortColumnArrayKeepsTheViewDefaults) {
    test::TempConfigDir config;
    WithKey([](TRegistry& registry) {
        // A 4-byte value and a 7-byte value are both rejected, so those views keep their empty
        // default arrays.
        registry.WriteBinaryData(QStringLiteral("Columns 1"), QByteArray("\4\0\0\0", 4));
        registry.WriteBinaryData(QStringLiteral("Columns 2"), QByteArray("\1\0\0\0\2\0\0", 7));
    });
    const TMainFormSettings s = Loaded();
    EXPECT_TRUE(s.Columns[1].empty());
    EXPECT_TRUE(s.Columns[2].empty());
}
