/*
 * Tests the install path. IsInstallCommand decides from the command-line parameters whether to
 * install. MigrateOldSettings copies the newest older version's favourites and custom reports into
 * the current key and never writes over a key that already exists. RunInstallSteps migrates and
 * also records the program path under the machine root. Each test runs inside a fresh
 * TempConfigDir, whose FilePath gives the file behind a registry root. AddOldVersion seeds old
 * keys, and Stored reads a value back, turning every failure into one marker string.
 */
#include "core/settings/Install.h"

#include "platform/settings/Registry.h"

#include "EditionScope.h"
#include "TempConfigDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace qm {
namespace {

using test::TempConfigDir;

// Registry paths keep backslashes and a leading separator even here, and every key in these tests
// is built from this prefix.
const QString Base = "\\SOFTWARE\\KZRSoftware\\";
// NewKey is where migration writes for the main program, and ViewerKey is the viewer edition's own
// key.
const QString NewKey = Base + "QuarrymapperPro4";
const QString ViewerKey = Base + "QMViewer4";

// An old version's key with one favourite and one custom report, each naming the version.
void AddOldVersion(const QString& version, const QString& program = "QuarrymapperPro") {
    TRegistry registry;
    const QString oldKey = Base + program + version;
    ASSERT_TRUE(registry.OpenKey(oldKey + "\\Preferred", true));
    registry.WriteString("Pref0", "/data/" + version);
    // Only version 3.2 spells the folder "Analyser", which lets the tests check that migration
    // files its reports under "Analyzer".
    const QString reports = version == "3.2" ? "\\Analyser\\Report" : "\\Analyzer\\Report";
    ASSERT_TRUE(registry.OpenKey(oldKey + reports + "\\Report 1", true));
    registry.WriteString("Name", "Report of " + program + version);
}

// The text of a value, or "(absent)".
QString Stored(RegistryRoot root, const QString& key, const QString& name) {
    TRegistry registry(root);
    // Both a key that will not open and an ERegistryException from ReadString give "(absent)", so
    // every expectation compares plain strings.
    try {
        if (registry.OpenKeyReadOnly(key)) return registry.ReadString(name);
    } catch (const ERegistryException&) {
    }
    return "(absent)";
}

// Only the first element is looked at, and its case must match: "/install" is rejected, and so is
// "/INSTALL" in second place, while extra parameters after it are allowed.
TEST(Install, OnlyTheFirstParameterExactlyAsWrittenCounts) {
    EXPECT_TRUE(IsInstallCommand({"/INSTALL"}));
    EXPECT_TRUE(IsInstallCommand({"/INSTALL", "more"}));
    EXPECT_FALSE(IsInstallCommand({}));
    EXPECT_FALSE(IsInstallCommand({"/install"}));
    EXPECT_FALSE(IsInstallCommand({"/E", "/INSTALL"}));
}

// Gaps do not matter: with 3.3, 3.4, 3.6 and 3.7 present, the highest one, 3.7, is copied even
// though 3.5 is missing.
TEST(Install, MigrationCopiesTheNewestOldVersionOnly) {
    const struct {
        QStringList present;
        QString copied;
    } cases[] = {
        {{"3.5", "3.8"}, "3.8"},
        {{"3.3", "3.4", "3.6", "3.7"}, "3.7"},
        {{"3.2", "3.3"}, "3.3"},
        {{"3.2"}, "3.2"}, // its "Analyser" reports land under "Analyzer"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.present.join(' ').toStdString());
        // A fresh directory per case keeps keys from an earlier case from being taken for old
        // versions.
        TempConfigDir config;
        for (const QString& version : c.present)
            AddOldVersion(version);
        MigrateOldSettings();
        EXPECT_EQ(Stored(RegistryRoot::CurrentUser, NewKey + "\\Preferred", "Pref0"), "/data/" + c.copied);
        EXPECT_EQ(Stored(RegistryRoot::CurrentUser, NewKey + "\\Analyzer\\Report\\Report 1", "Name"),
                  "Report of QuarrymapperPro" + c.copied);
        // The old key is still there afterwards, so migration copies rather than moves.
        EXPECT_TRUE(
            TRegistry().KeyExists(Base + "QuarrymapperPro" + c.copied + "\\Preferred")); // left in place
    }
}

// The user's own Pref0 of "/mine" must survive even though 3.8 holds a Pref0 of its own.
TEST(Install, MigrationNeverOverwritesExistingKeys) {
    TempConfigDir config;
    AddOldVersion("3.8");
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(NewKey + "\\Preferred", true));
        registry.WriteString("Pref0", "/mine");
    }
    MigrateOldSettings();
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(NewKey + "\\Preferred", false));
    // The value-name check confirms that nothing was added beside the user's value.
    EXPECT_EQ(registry.GetValueNames(), QStringList{"Pref0"});
    EXPECT_EQ(registry.ReadString("Pref0"), "/mine");
    // The reports had no key yet, so they were copied.
    EXPECT_EQ(Stored(RegistryRoot::CurrentUser, NewKey + "\\Analyzer\\Report\\Report 1", "Name"),
              "Report of QuarrymapperPro3.8");
}

// The viewer's installation run brings over only its own older versions' custom reports: no
// favourites, nothing of the main program's versions, never over reports already there, and
// it records no program path for the machine.
TEST(Install, TheViewerCopiesOnlyItsOwnNewestReports) {
    const struct {
        QStringList viewers; // older viewer versions present
        QStringList mains;   // older main-program versions present
        bool reportsExist;   // the viewer already has custom reports
        QString copied;      // the viewer version whose reports arrive, or empty
    } cases[] = {
        {{"3.5", "3.8"}, {}, false, "3.8"},
        {{"3.3", "3.4", "3.6", "3.7"}, {"3.8"}, false, "3.7"},
        {{"3.2", "3.3"}, {}, false, "3.3"},
        {{"3.2"}, {"3.5"}, false, "3.2"}, // its "Analyser" reports land under "Analyzer"
        {{}, {"3.8", "3.2"}, false, ""},
        {{"3.8"}, {}, true, ""},
    };
    // The main-program-only case (3.8 and 3.2) expects nothing, which shows that the viewer never
    // falls back to the main program's keys.
    for (const auto& c : cases) {
        SCOPED_TRACE((c.viewers.join(' ') + " / " + c.mains.join(' ')).toStdString() +
                     (c.reportsExist ? " / reports exist" : ""));
        TempConfigDir config;
        for (const QString& version : c.viewers)
            AddOldVersion(version, "QMViewer");
        for (const QString& version : c.mains)
            AddOldVersion(version);
        if (c.reportsExist) {
            TRegistry registry;
            ASSERT_TRUE(registry.OpenKey(ViewerKey + "\\Analyzer\\Report\\Report 1", true));
            registry.WriteString("Name", "Mine");
        }
        {
            // The viewer edition is active only inside this block, which closes before the checks.
            test::EditionScope viewer(true);
            EXPECT_EQ(RunInstallSteps("/opt/Quarrymapper/qmviewer"), 0);
        }
        const QString report =
            Stored(RegistryRoot::CurrentUser, ViewerKey + "\\Analyzer\\Report\\Report 1", "Name");
        // A report the user already had wins, an empty copied means that nothing arrived, and
        // otherwise the suffix names the viewer version that was copied.
        EXPECT_EQ(report, c.reportsExist       ? "Mine"
                          : c.copied.isEmpty() ? "(absent)"
                                               : "Report of QMViewer" + c.copied);
        TRegistry registry;
        // Neither favourites nor the main program's key appear, and nothing is written under the
        // machine root for either program.
        EXPECT_FALSE(registry.KeyExists(ViewerKey + "\\Preferred"));
        EXPECT_FALSE(registry.KeyExists(NewKey));
        EXPECT_FALSE(TRegistry(RegistryRoot::LocalMachine).KeyExists(NewKey));
        EXPECT_FALSE(TRegistry(RegistryRoot::LocalMachine).KeyExists(ViewerKey));
    }
}

TEST(Install, RecordsTheProgramPathForTheMachine) {
    TempConfigDir config;
    AddOldVersion("3.6");
    EXPECT_EQ(RunInstallSteps("/opt/Quarrymapper/quarrymapperpro"), 0);
    EXPECT_EQ(Stored(RegistryRoot::LocalMachine, NewKey, "Path"), "/opt/Quarrymapper/quarrymapperpro");
    EXPECT_EQ(Stored(RegistryRoot::CurrentUser, NewKey + "\\Preferred", "Pref0"), "/data/3.6");

    // The machine root's file must be world-readable 0644 and owned by the effective user. The
    // 07777 mask also keeps the setuid, setgid and sticky bits in the comparison.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(TempConfigDir::FilePath(RegistryRoot::LocalMachine)), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    EXPECT_EQ(info.st_uid, ::geteuid());

    // A second run changes no favourite that is already there.
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(NewKey + "\\Preferred", false));
        registry.WriteString("Pref0", "/edited");
    }
    EXPECT_EQ(RunInstallSteps("/usr/bin/quarrymapperpro"), 0);
    EXPECT_EQ(Stored(RegistryRoot::CurrentUser, NewKey + "\\Preferred", "Pref0"), "/edited");
    EXPECT_EQ(Stored(RegistryRoot::LocalMachine, NewKey, "Path"), "/usr/bin/quarrymapperpro");
}

TEST(Install, WithoutRootTheMachinePathIsQuietlyLeftAlone) {
    // In both cases the child, run without root, must still exit 0 and leave Path unchanged. Path
    // keeps the first run's value when a key exists, and stays absent when only a sibling key
    // created the machine folder.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to another user";
    for (const bool keyExists : {false, true}) {
        SCOPED_TRACE(keyExists);
        TempConfigDir config;
        config.OpenToOthers();
        if (keyExists)
            ASSERT_EQ(RunInstallSteps("/opt/Quarrymapper/quarrymapperpro"), 0);
        else {
            TRegistry machine(RegistryRoot::LocalMachine); // the machine folder exists, the key does not
            ASSERT_TRUE(machine.OpenKey("\\SOFTWARE\\KZRSoftware\\LangPack", true));
        }
        const pid_t child = test::StartChild([] { return RunInstallSteps("/tmp/not-the-program"); }, true);
        EXPECT_EQ(test::WaitChild(child), 0);
        EXPECT_EQ(Stored(RegistryRoot::LocalMachine, NewKey, "Path"),
                  keyExists ? "/opt/Quarrymapper/quarrymapperpro" : "(absent)");
    }
}

// The test binary is named test_core, so the resolved path must be absolute and end with that
// name.
TEST(Install, RunningProgramPathIsThisExecutable) {
    const QString path = RunningProgramPath();
    EXPECT_TRUE(path.startsWith('/'));
    EXPECT_TRUE(path.endsWith("test_core"));
}

} // namespace
} // namespace qm
