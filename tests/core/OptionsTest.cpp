/*
 * Tests TOptions, which reads and writes program settings through TRegistry under the current
 * user's key for the running edition. Each test builds a TempConfigDir first, so it starts from
 * empty settings storage. Many tests open their own TRegistry, either to see what TOptions stored
 * or to plant values beforehand, as another program would. The tests cover the defaults and the
 * compare mode in its Compare subkey. They also cover the language file written under every
 * edition's key, the viewer edition's separate key, mistyped and damaged stored values, pack
 * folders taken from the machine root, and the font name passed through the global FontConfigure
 * hook.
 */
#include "core/settings/Options.h"

#include "core/settings/FontHook.h"
#include "platform/settings/Registry.h"

#include "EditionScope.h"
#include "TempConfigDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace qm {
namespace {

using test::TempConfigDir;

// Short name for the current-user root, which most of the stores and reads below use.
constexpr auto CU = RegistryRoot::CurrentUser;
// The main program's key; the viewer test checks that nothing under it changes while the viewer
// edition is active.
const QString MainKey = "\\SOFTWARE\\KZRSoftware\\QuarrymapperPro4";

// Writes one value through a fresh registry object, as another program would.
template <class Write> void Store(RegistryRoot root, const QString& key, Write write) {
    // A TRegistry of its own, separate from any inside TOptions, so planted values reach TOptions
    // only through storage; OpenKey gets true here, where the reads below pass false.
    TRegistry registry(root);
    ASSERT_TRUE(registry.OpenKey(key, true));
    write(registry);
}

// Stands in for the window font hook: keeps the last name set and counts how often a name was
// applied, so a test can see whether TOptions passed a name on.
class FakeFont : public IFontConfigure {
  public:
    void SetFontName(const QString& name) override {
        fontName = name;
        ++applied;
    }
    QString GetFontName() const override { return fontName; }
    // Starts non-empty, so an applied name can be told apart from the initial one.
    QString fontName = "Default Sans";
    int applied = 0;
};

TEST(Options, DefaultsWhenNothingIsStored) {
    TempConfigDir config;
    TOptions options;
    // 15 is the compare mode TOptions reports when nothing is stored; the later tests use it as
    // the default.
    EXPECT_EQ(options.CompareMode(), 15);
    EXPECT_EQ(options.GetFontName(), "");
    EXPECT_FALSE(options.GetSkinForm());
    EXPECT_EQ(options.GetSkinFile(), "");
    EXPECT_EQ(options.GetLangFile(), "");
    EXPECT_EQ(options.GetSkinPackPath(), "");
    EXPECT_EQ(options.GetLangPackPath(), "");
}

TEST(Options, CompareModeIsKeptInMemoryAndInTheRegistry) {
    TempConfigDir config;
    TOptions options;
    EXPECT_EQ(options.CompareMode(), 15);
    options.SetCompareMode(3);
    EXPECT_EQ(options.CompareMode(), 3);
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(MainKey + "\\Compare", false));
    EXPECT_EQ(registry.ReadInteger("CompareMode"), 3);
    // A fresh TOptions reads 3 back, so the value is stored and not only held in memory.
    EXPECT_EQ(TOptions().CompareMode(), 3);
}

TEST(Options, LanguageFileGoesToEveryEdition) {
    TempConfigDir config;
    // A path with non-ASCII characters, to check that the text is stored and read back unchanged.
    const QString path = QString::fromUtf8(
        "/home/j\xC3\xBCrgen/Sprachen/\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9.klf");
    TOptions options;
    options.SetLangFile(path);
    EXPECT_EQ(options.GetLangFile(), path);
    for (const char* edition : {"QuarrymapperPro4", "QMViewer4", "QMReport4", "QMScan4"}) {
        SCOPED_TRACE(edition);
        TRegistry registry;
        ASSERT_TRUE(
            registry.OpenKey(QStringLiteral("\\SOFTWARE\\KZRSoftware\\") + QLatin1String(edition), false));
        EXPECT_EQ(registry.ReadString("LangFile").toUtf8(), path.toUtf8());
    }
    // Exactly four copies of the path in the current user's settings file, one for each edition
    // key checked above.
    EXPECT_EQ(TempConfigDir::FileBytes(CU).count(path.toUtf8()), 4);
}

// The viewer keeps its font, skin and compare options under its own key: the main program's
// key is neither read nor written; only the language reaches every edition.
TEST(Options, TheViewerKeepsItsOwnValues) {
    TempConfigDir config;
    Store(CU, MainKey, [](TRegistry& r) {
        r.WriteString("SkinFile", "/main.skn");
        r.WriteBool("SkinForm", true);
    });
    Store(CU, MainKey + "\\Compare", [](TRegistry& r) { r.WriteInteger("CompareMode", 7); });
    // The viewer edition is in effect until the second EditionScope below switches to the main
    // program.
    test::EditionScope viewer(true);
    FakeFont font;
    // FontConfigure is a global hook: it points at the fake only while the viewer's TOptions
    // exists and is cleared before the fake goes out of scope.
    FontConfigure = &font;
    {
        TOptions options;
        // The values planted under the main key are not seen: the viewer starts from the defaults.
        EXPECT_EQ(options.CompareMode(), 15);
        EXPECT_EQ(options.GetSkinFile(), "");
        EXPECT_FALSE(options.GetSkinForm());
        options.SetSkinFile("/viewer.skn");
        options.SetSkinForm(true);
        options.SetCompareMode(3);
        options.SetFontName("Viewer Serif");
    }
    FontConfigure = nullptr;
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\KZRSoftware\\QMViewer4", false));
    EXPECT_EQ(registry.ReadString("SkinFile"), "/viewer.skn");
    // SetSkinForm(true) is stored as the integer 1.
    EXPECT_EQ(registry.ReadInteger("SkinForm"), 1);
    EXPECT_EQ(registry.ReadString("FontName"), "Viewer Serif");
    ASSERT_TRUE(registry.OpenKey("\\SOFTWARE\\KZRSoftware\\QMViewer4\\Compare", false));
    EXPECT_EQ(registry.ReadInteger("CompareMode"), 3);
    EXPECT_EQ(TOptions().CompareMode(), 3);

    // Everything the main program had is untouched.
    test::EditionScope main(false);
    TOptions options;
    // The values planted before the viewer ran read back unchanged under the main edition, and the
    // viewer's font name did not reach the main key.
    EXPECT_EQ(options.CompareMode(), 7);
    EXPECT_EQ(options.GetSkinFile(), "/main.skn");
    EXPECT_TRUE(options.GetSkinForm());
    EXPECT_EQ(options.GetFontName(), "");
}

TEST(Options, SkinSettingsRoundTrip) {
    TempConfigDir config;
    TOptions options;
    options.SetSkinForm(true);
    options.SetSkinFile(QString::fromUtf8("/opt/skins/\xC3\xA9t\xC3\xA9.skn"));
    EXPECT_TRUE(options.GetSkinForm());
    EXPECT_EQ(options.GetSkinFile(), QString::fromUtf8("/opt/skins/\xC3\xA9t\xC3\xA9.skn"));
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(MainKey, false));
    EXPECT_EQ(registry.ReadInteger("SkinForm"), 1);
    options.SetSkinForm(false);
    // The same registry object sees 0 at once, so each setter writes as soon as it is called.
    EXPECT_EQ(registry.ReadInteger("SkinForm"), 0);
}

TEST(Options, PackFoldersComeFromTheMachineSettings) {
    TempConfigDir config;
    Store(RegistryRoot::LocalMachine, "SOFTWARE\\KZRSoftware\\SkinPack",
          [](TRegistry& r) { r.WriteString("Path", "/usr/share/qm/skins"); });
    Store(RegistryRoot::LocalMachine, "SOFTWARE\\KZRSoftware\\LangPack",
          [](TRegistry& r) { r.WriteString("Path", "/usr/share/qm/lang"); });
    // Planted in the current-user root but ignored: the pack folders come from the machine root
    // only.
    Store(CU, "SOFTWARE\\KZRSoftware\\SkinPack",
          [](TRegistry& r) { r.WriteString("Path", "/home/user/skins"); });
    TOptions options;
    EXPECT_EQ(options.GetSkinPackPath(), "/usr/share/qm/skins");
    EXPECT_EQ(options.GetLangPackPath(), "/usr/share/qm/lang");
}

TEST(Options, MistypedValuesReadAsAbsent) {
    TempConfigDir config;
    // Each value is planted with the wrong type: a string where an integer belongs, integers and
    // binary data where strings belong.
    Store(CU, MainKey + "\\Compare", [](TRegistry& r) { r.WriteString("CompareMode", "3"); });
    Store(CU, MainKey, [](TRegistry& r) {
        r.WriteString("SkinForm", "1");
        r.WriteInteger("SkinFile", 7);
        r.WriteBinaryData("LangFile", "de.klf");
        r.WriteInteger("FontName", 1);
    });
    Store(RegistryRoot::LocalMachine, "SOFTWARE\\KZRSoftware\\LangPack",
          [](TRegistry& r) { r.WriteInteger("Path", 1); });
    TOptions options;
    // Every mistyped value reads as its default, as if it were absent.
    EXPECT_EQ(options.CompareMode(), 15);
    EXPECT_FALSE(options.GetSkinForm());
    EXPECT_EQ(options.GetSkinFile(), "");
    EXPECT_EQ(options.GetLangFile(), "");
    EXPECT_EQ(options.GetFontName(), "");
    EXPECT_EQ(options.GetLangPackPath(), "");
    options.SetSkinFile("/b.skn"); // a write replaces the mistyped value
    EXPECT_EQ(options.GetSkinFile(), "/b.skn");
}

TEST(Options, DamagedSettingsFileGivesDefaultsAndIsKeptAside) {
    TempConfigDir config;
    // The bytes stop in the middle of a JSON object, so the current user's settings file cannot be
    // parsed.
    TempConfigDir::SetFileBytes(CU, "{\"root\": {\"keys\": ");
    TOptions options;
    EXPECT_EQ(options.CompareMode(), 15);
    options.SetCompareMode(5);
    // Even after the damaged file, a write succeeds and a fresh TOptions reads it back.
    EXPECT_EQ(TOptions().CompareMode(), 5);
    // The damaged bytes are kept, unchanged, in a file named after the settings file with
    // ".corrupt" appended.
    QFile aside(TempConfigDir::FilePath(CU) + ".corrupt");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), "{\"root\": {\"keys\": ");
}

TEST(Options, FontNameWithoutAWindowFontIsTheStoredName) {
    TempConfigDir config;
    TOptions options;
    options.SetFontName("DejaVu Sans");
    EXPECT_EQ(options.GetFontName(), "DejaVu Sans");
    // With no hook installed, the name is stored and read back from storage.
    EXPECT_EQ(TOptions().GetFontName(), "DejaVu Sans");
}

TEST(Options, FontNameGoesThroughTheWindowFont) {
    TempConfigDir config;
    FakeFont font;
    FontConfigure = &font;
    // The deleter never frees the stack object; it only clears the hook, so FontConfigure is reset
    // even when an ASSERT leaves the test early.
    const std::unique_ptr<FakeFont, void (*)(FakeFont*)> uninstall(
        &font, [](FakeFont*) { FontConfigure = nullptr; });
    Store(CU, MainKey, [](TRegistry& r) { r.WriteString("FontName", "Noto Sans"); });
    // Constructing TOptions applies the stored name through the hook exactly once.
    TOptions options; // applies the stored name
    EXPECT_EQ(font.fontName, "Noto Sans");
    EXPECT_EQ(font.applied, 1);
    options.SetFontName("Noto Sans"); // unchanged: neither stored nor applied again
    EXPECT_EQ(font.applied, 1);
    // An empty name differs from the current one, so it is applied and stored as an empty string.
    options.SetFontName("");
    EXPECT_EQ(font.applied, 2);
    EXPECT_EQ(options.GetFontName(), "");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(MainKey, false));
    EXPECT_EQ(registry.ReadString("FontName"), "");
}

} // namespace
} // namespace qm
