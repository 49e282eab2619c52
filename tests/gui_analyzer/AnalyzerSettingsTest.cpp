/*
 * Tests how the analyzer page settings are stored and read back: the defaults on first start,
 * per-page values, combo position, chart list mode, the shared date style, and column sets. It
 * also checks how damaged or missing stored values are handled, and how Windows color numbers
 * convert. Each test starts with a fresh TempConfigDir from init(), and cleanup() drops it and
 * restores the Pro product name, so no stored value or key choice leaks into the next test.
 * Changed() builds settings in which every value differs from its default. Fields() flattens
 * settings into thirteen numbers in stored order, so whole settings can be compared.
 * OnAnalyzerKey() opens the analyzer key directly so a test can inspect or damage single values.
 */
#include "TempConfigDir.h"
#include "core/settings/Edition.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"
#include "engine/columns/Column.h"
#include "engine/columns/ColumnArrayBytes.h"
#include "engine/columns/ColumnGroup.h"
#include "gui/tools/analyzer/AnalyzerPageSettings.h"
#include "gui/tools/analyzer/WindowsColor.h"
#include "platform/settings/Registry.h"

#include <QTest>

#include <limits>
#include <memory>

using namespace qm;
using namespace qm::test;

namespace {

// The thirteen values in their stored order, as comparable numbers.
constexpr const char* kValueNames[13] = {
    "Data Color", "Background Color", "Title Color", "Background Gradient", "Data Gradient", "Legend",
    "3D",         "NumberOfFiles",    "Show %",      "Show Other",          "Show Date C",   "Show Date W",
    "Show Date A"};

// Index i of the result matches kValueNames[i]. The color table is folded into one number as
// colors * 31 + c, so changing any one entry changes index 0. The switches widen to 0 or 1.
std::array<uint64_t, 13> Fields(const TAnalyzerPageSettings& s) {
    uint64_t colors = 0;
    for (const uint32_t c : s.DataColors)
        colors = colors * 31 + c;
    return {colors,   s.BackgroundColor, s.TitleColor,    s.BackgroundGradient, s.DataGradient,
            s.Legend, s.Show3D,          s.NumberOfFiles, s.ShowPercent,        s.ShowOther,
            s.ShowC,  s.ShowW,           s.ShowA};
}

// Every value differs from its default.
TAnalyzerPageSettings Changed(int32_t pageKind) {
    TAnalyzerPageSettings s = DefaultPageSettings(pageKind);
    for (size_t i = 0; i < s.DataColors.size(); ++i)
        s.DataColors[i] = 0x010203 * static_cast<uint32_t>(i + 1);
    s.BackgroundColor = 0x123456;
    s.TitleColor = 0x00FF00;
    // The switches are flipped rather than set, so each one differs from its default whatever the
    // page kind's default is; Show3D, for example, is on by default only for page 0.
    s.BackgroundGradient = !s.BackgroundGradient;
    s.DataGradient = !s.DataGradient;
    s.Legend = !s.Legend;
    s.Show3D = !s.Show3D;
    s.NumberOfFiles = !s.NumberOfFiles;
    s.ShowPercent = !s.ShowPercent;
    s.ShowOther = !s.ShowOther;
    s.ShowC = !s.ShowC;
    s.ShowW = !s.ShowW;
    s.ShowA = !s.ShowA;
    return s;
}

void OnAnalyzerKey(const QString& key, const std::function<void(TRegistry&)>& use) {
    // A failure to open the key is recorded as a test failure, but QVERIFY only returns from this
    // helper; the calling test then carries on.
    QVERIFY(WithRegistryKey(RegistryRoot::CurrentUser, key, KeyAccess::Write, use));
}

std::unique_ptr<TColumnGroup> ReportColumns() {
    // Every call builds a new, identical group, so SaveToArray() on a fresh one gives the
    // unchanged layout for comparison.
    return std::make_unique<TColumnGroup>(nullptr, QStringLiteral("Report"),
                                          std::vector<int32_t>{50, 51, 52, 53, 54}, 3);
}

} // namespace

class AnalyzerSettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TempConfigDir> Config;

  private slots:
    void initTestCase() { CreateColumnList({}); }
    void cleanupTestCase() { FreeColumnList(); }
    // Each test function gets its own empty configuration directory.
    void init() { Config = std::make_unique<TempConfigDir>(); }
    void cleanup() {
        Config.reset();
        // theViewerKeepsItsOwnValues switches the product to the viewer, and other tests expect
        // the Pro key, so the Pro name is put back after every test.
        SetProductName(QString::fromLatin1(kProductPro));
    }

    void firstStartShowsTheDefaults() {
        // Pages 0 through 9 share the defaults except in two cases: only page 0 starts with 3D on,
        // and only page 2 starts with combo position 2.
        for (int32_t page = 0; page < 10; ++page) {
            const TAnalyzerPageSettings s = ReadPageSettings(page);
            QCOMPARE(s.DataColors[0], 0xFF8080u);
            QCOMPARE(s.DataColors[12], 0x804000u);
            // The table has at least fourteen entries; pageValuesRoundTrip expects 56 bytes
            // stored, which is fourteen 4-byte colors.
            QCOMPARE(s.DataColors[13], 0x808080u);
            QCOMPARE(s.BackgroundColor, 0xC0C0C0u);
            QCOMPARE(s.TitleColor, 0xFF0000u);
            QVERIFY(s.BackgroundGradient && s.DataGradient && s.Legend && s.NumberOfFiles);
            QVERIFY(s.ShowPercent && s.ShowOther && s.ShowC && s.ShowW && s.ShowA);
            QCOMPARE(s.Show3D, page == 0);
            QCOMPARE(ReadComboPos(page), page == 2 ? 2 : 0);
            QCOMPARE(ReadChartListMode(page).Mode, 0);
            QCOMPARE(ReadChartListMode(page).Pos, 145);
        }
        QCOMPARE(ReadDateStyle().Style, 0);
        QCOMPARE(ReadDateStyle().Value, 0);
        auto columns = ReportColumns();
        // Nothing has been written, so no column set can be read and the call reports false.
        QVERIFY(!ReadPageColumns(1, *columns));
    }

    // Each page keeps its own values; the names carry the page kind.
    void pageValuesRoundTrip() {
        WritePageSettings(5, Changed(5));
        QCOMPARE(Fields(ReadPageSettings(5)), Fields(Changed(5)));
        // Page 4 was never written and still reads its defaults, so pages do not share stored
        // values.
        QCOMPARE(Fields(ReadPageSettings(4)), Fields(DefaultPageSettings(4)));
        WriteComboPos(7, 3);
        WriteChartListMode(7, {2, 301});
        QCOMPARE(ReadComboPos(7), 3);
        QCOMPARE(ReadChartListMode(7).Mode, 2);
        QCOMPARE(ReadChartListMode(7).Pos, 301);
        QCOMPARE(ReadComboPos(8), 0);
        WriteDateStyle({2, 45000});
        QCOMPARE(ReadDateStyle().Style, 2);
        QCOMPARE(ReadDateStyle().Value, 45000);
        // Stored names are the page number, a space and the value name. The date values carry no
        // page prefix because they are shared by all pages. "5 Show %" reads 0 because Changed()
        // turned the default true into false.
        OnAnalyzerKey(AnalyzerSettingsKey(), [](TRegistry& registry) {
            QCOMPARE(registry.ReadBinaryData("5 Data Color").size(), 56);
            QCOMPARE(registry.ReadInteger("5 Background Color"), 0x123456);
            QCOMPARE(registry.ReadInteger("5 Show %"), 0);
            QCOMPARE(registry.ReadInteger("7 ChartListPos"), 301);
            QCOMPARE(registry.ReadInteger("DateValue"), 45000);
        });
    }

    // Each switch is stored under its own name and read back into its own field: changing one
    // alone leaves every other as it was.
    void eachSwitchRoundTripsAlone_data() {
        QTest::addColumn<int>("field");
        // Fields 0 to 2 are colors, not switches, so only 3 to 12 get rows; their slots in the
        // member-pointer table below are nullptr.
        for (int field = 3; field < 13; ++field)
            QTest::addRow("%s", kValueNames[field]) << field;
    }
    void eachSwitchRoundTripsAlone() {
        QFETCH(int, field);
        bool TAnalyzerPageSettings::*const switches[13] = {
            nullptr, nullptr, nullptr, &TAnalyzerPageSettings::BackgroundGradient, &TAnalyzerPageSettings::DataGradient,
            &TAnalyzerPageSettings::Legend, &TAnalyzerPageSettings::Show3D, &TAnalyzerPageSettings::NumberOfFiles,
            &TAnalyzerPageSettings::ShowPercent, &TAnalyzerPageSettings::ShowOther, &TAnalyzerPageSettings::ShowC,
            &TAnalyzerPageSettings::ShowW, &TAnalyzerPageSettings::ShowA};
        // Pages 0 and 2 are both checked because their defaults differ, for example in Show3D.
        for (int32_t page : {0, 2}) {
            TAnalyzerPageSettings s = DefaultPageSettings(page);
            s.*switches[field] = !(s.*switches[field]);
            WritePageSettings(page, s);
            QCOMPARE(Fields(ReadPageSettings(page)), Fields(s));
            OnAnalyzerKey(AnalyzerSettingsKey(), [&](TRegistry& registry) {
                // Every switch's stored value is checked, not only the flipped one, so a switch
                // written under the wrong name would show up as a mismatch.
                for (int i = 3; i < 13; ++i)
                    QVERIFY2(registry.ReadBool(PageValueName(page, QLatin1String(kValueNames[i]))) == s.*switches[i],
                             kValueNames[i]);
            });
        }
    }

    // A missing or mistyped value ends the reading: the values before it are read, it and
    // the ones after it keep their defaults.
    void readingStopsAtTheFirstGap_data() {
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("mistyped");
        // Each of the thirteen values is removed in one row and replaced by a string in another,
        // giving 26 rows in all.
        for (int gap = 0; gap < 13; ++gap) {
            QTest::addRow("%s missing", kValueNames[gap]) << gap << false;
            QTest::addRow("%s mistyped", kValueNames[gap]) << gap << true;
        }
    }
    void readingStopsAtTheFirstGap() {
        QFETCH(int, gap);
        QFETCH(bool, mistyped);
        const int32_t page = 3;
        WritePageSettings(page, Changed(page));
        OnAnalyzerKey(AnalyzerSettingsKey(), [&](TRegistry& registry) {
            const QString name = PageValueName(page, QLatin1String(kValueNames[gap]));
            QVERIFY(registry.DeleteValue(name));
            // A string "1" stands where a number, switch or byte table is expected, which the
            // reader must treat as unreadable.
            if (mistyped) registry.WriteString(name, QStringLiteral("1"));
        });
        const auto read = Fields(ReadPageSettings(page));
        const auto stored = Fields(Changed(page));
        const auto defaults = Fields(DefaultPageSettings(page));
        // With gap = 4 (Data Gradient), indices 0 to 3 must match the stored values and indices 4
        // to 12 the defaults.
        for (int i = 0; i < 13; ++i)
            QVERIFY2(read[i] == (i < gap ? stored[i] : defaults[i]), kValueNames[i]);
    }

    void aColorTableOfAnotherLengthIsUnreadable_data() {
        QTest::addColumn<int>("bytes");
        // 52 bytes holds thirteen colors and 60 holds fifteen; only the 56-byte table of fourteen
        // is accepted.
        QTest::addRow("short") << 52;
        QTest::addRow("long") << 60;
        QTest::addRow("empty") << 0;
    }
    void aColorTableOfAnotherLengthIsUnreadable() {
        QFETCH(int, bytes);
        WritePageSettings(1, Changed(1));
        OnAnalyzerKey(AnalyzerSettingsKey(), [&](TRegistry& registry) {
            registry.WriteBinaryData("1 Data Color", QByteArray(bytes, '\x7f'));
        });
        // The color table is the first value read, so a rejected table leaves every field, not
        // only the colors, at its default.
        QCOMPARE(Fields(ReadPageSettings(1)), Fields(DefaultPageSettings(1)));
    }

    // A damaged list height is read into a range the splitter can use, so the page shows
    // both panels and never writes the damaged value back.
    void storedListHeightIsClamped_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("read");
        // Read values are limited to the range 50 to 16384: anything below 50, including zero and
        // negatives, reads as 50.
        QTest::addRow("largest") << std::numeric_limits<int>::max() << 16384;
        QTest::addRow("smallest") << std::numeric_limits<int>::min() << 50;
        QTest::addRow("negative") << -1 << 50;
        QTest::addRow("zero") << 0 << 50;
        QTest::addRow("ordinary") << 301 << 301;
    }
    void storedListHeightIsClamped() {
        QFETCH(int, stored);
        QFETCH(int, read);
        WriteChartListMode(4, {0, stored});
        QCOMPARE(ReadChartListMode(4).Pos, read);
    }

    void theOtherReadersStopAtTheirGap() {
        OnAnalyzerKey(AnalyzerSettingsKey(), [](TRegistry& registry) {
            // Each pair stores one readable value followed by a string where a number belongs.
            // Mode 1 is read, the position keeps its default 145, the style reads 2 with its
            // missing value 0, and page 2's combo keeps its default 2.
            registry.WriteInteger("6 ChartListMode", 1);
            registry.WriteString("6 ChartListPos", "200");
            registry.WriteInteger("DateStyle", 2);
            registry.WriteString("2 ComboPos", "4");
        });
        QCOMPARE(ReadChartListMode(6).Mode, 1);
        QCOMPARE(ReadChartListMode(6).Pos, 145);
        QCOMPARE(ReadDateStyle().Style, 2);
        QCOMPARE(ReadDateStyle().Value, 0);
        QCOMPARE(ReadComboPos(2), 2);
    }

    // The column set is read only from a value longer than 7 bytes that is a whole stored
    // form of the set; anything else leaves the set as it was.
    void pageColumns() {
        auto written = ReportColumns();
        // Moving column 53 to the front and showing four columns makes the written layout differ
        // from a fresh group.
        written->MoveColumn(53, 0);
        written->SetVisibleCount(4);
        WritePageColumns(6, *written);
        auto read = ReportColumns();
        QVERIFY(ReadPageColumns(6, *read));
        QCOMPARE(read->SaveToArray(), written->SaveToArray());
        // Page 5 has no stored columns, so nothing is read.
        QVERIFY(!ReadPageColumns(5, *read));

        const std::vector<int32_t> untouched = ReportColumns()->SaveToArray();
        for (const QByteArray& stored :
             {ColumnArrayToBytes({5, 3}).left(7), ColumnArrayToBytes({2, 2, 50, 10})}) {
            OnAnalyzerKey(AnalyzerSettingsKey(),
                          [&](TRegistry& registry) { registry.WriteBinaryData("4 Columns", stored); });
            auto columns = ReportColumns();
            QVERIFY(!ReadPageColumns(4, *columns));
            QCOMPARE(columns->SaveToArray(), untouched);
        }
    }

    // The product name selects the registry key, so the viewer's combo position 5 is invisible
    // under Pro and reappears under the viewer.
    void theViewerKeepsItsOwnValues() {
        SetProductName(QString::fromLatin1(kProductViewer));
        QCOMPARE(AnalyzerSettingsKey(), QString(ViewerProgramKey) + "\\Analyzer");
        WriteComboPos(1, 5);
        SetProductName(QString::fromLatin1(kProductPro));
        QCOMPARE(AnalyzerSettingsKey(), QString(MainProgramKey) + "\\Analyzer");
        QCOMPARE(ReadComboPos(1), 0);
        SetProductName(QString::fromLatin1(kProductViewer));
        QCOMPARE(ReadComboPos(1), 5);
    }

    void windowsColorValues() {
        // Windows stores colors as 0x00BBGGRR: 0x804000 gives red 0x00, green 0x40 and blue 0x80.
        QCOMPARE(ColorFromWindows(0x804000), QColor(0x00, 0x40, 0x80));
        QCOMPARE(ColorFromWindows(0xFF0000), QColor(Qt::blue));
        // The top byte 0x12 is ignored, leaving 0x0000FF, which is pure red.
        QCOMPARE(ColorFromWindows(0x120000FF), QColor(Qt::red));
        // Converting to QColor and back keeps each listed value unchanged.
        for (const uint32_t value : {0x000000u, 0xFFFFFFu, 0x804000u, 0x0080FFu, 0xC0C0C0u})
            QCOMPARE(ColorToWindows(ColorFromWindows(value)), value);
    }
};

QM_TEST_MAIN(AnalyzerSettingsTest)
#include "AnalyzerSettingsTest.moc"
