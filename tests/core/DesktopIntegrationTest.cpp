#include "core/shell/DesktopIntegration.h"

#include "EditionScope.h"
#include "Patience.h"
#include "QtGTestPrinters.h"
#include "ScopedMount.h"
#include "TempConfigDir.h"
#include "platform/Process.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qm {
namespace {

namespace fs = std::filesystem;

// A user's own Thunar actions, one of which our old versions might be confused with.
const char* const kUserActions = R"(<?xml version="1.0" encoding="UTF-8"?>
<actions>
<action>
	<icon>utilities-terminal</icon>
	<name>Open Terminal Here</name>
	<unique-id>1183043233281585-1</unique-id>
	<command>exo-open --working-directory %f --launch TerminalEmulator</command>
	<description>A &amp; B &lt;here&gt;</description>
	<patterns>*</patterns>
	<startup-notify/>
	<directories/>
</action>
<action>
	<icon>zip</icon>
	<name>Pack</name>
	<unique-id>my-quarrymapper-helper</unique-id>
	<command>pack %F</command>
	<description></description>
	<patterns>*</patterns>
	<other-files/>
</action>
</actions>
)";

// A home with the file managers' folders, and program paths full of what quoting must keep.
class DesktopIntegrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        folders = {root + "/data", root + "/config"};
        const std::string bin = root + "/opt \"odd\" $HOME `id` 100% 'x'\\y";
        fs::create_directories(bin);
        program = bin + "/quarrymapperpro";
        launcher = bin + "/quarrymapperasadmin";
        texts.Commands = {"Explore...", "Analyzer...", "File Lister...", "Export...", "Print..."};
        texts.ExploreProgram = "Explore with Quarrymapper Pro...";
        texts.ExploreLauncher = "Explore with Quarrymapper Pro Admin...";
    }

    void WriteFile(const std::string& path, const std::string& text, fs::perms perms = fs::perms(0644)) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        fs::permissions(path, perms);
    }

    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Every file below the root with its content.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file()) files[entry.path().string()] = ReadFile(entry.path());
        return files;
    }

    // Each action of a Thunar file as unique id, name and command; an error text when the
    // file does not read.
    static std::vector<std::string> ThunarActions(const std::string& path) {
        QXmlStreamReader reader(QByteArray::fromStdString(ReadFile(path)));
        std::vector<std::string> actions;
        QString field;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("action")) actions.emplace_back();
            if (reader.isStartElement()) field = reader.name().toString();
            if (reader.isCharacters() && !reader.isWhitespace() && !actions.empty())
                actions.back() += field.toStdString() + "=" + reader.text().toString().toStdString() + ";";
        }
        if (reader.hasError()) return {"not well-formed: " + reader.errorString().toStdString()};
        return actions;
    }

    QTemporaryDir dir;
    std::string root;
    TIntegrationFolders folders;
    std::string program;
    std::string launcher;
    TIntegrationTexts texts;
};

TEST_F(DesktopIntegrationTest, EveryWrittenDesktopEntryValidates) {
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty())
        << "desktop-file-validate is not installed (package desktop-file-utils)";
    TDesktopIntegration integration(folders);
    integration.Register(program, launcher, texts);
    int entries = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".desktop") continue;
        ++entries;
        const SpawnResult started = SpawnProgram(validator.toStdString(), {entry.path().string()});
        ASSERT_TRUE(started.Started());
        EXPECT_EQ(WaitForChild(started.pid, test::WaitLimitMs()).value_or(-1), 0) << ReadFile(entry.path());
        // Dolphin only reads the service menus of a user's folder that are executable.
        EXPECT_TRUE((fs::status(entry.path()).permissions() & fs::perms::owner_exec) != fs::perms::none);
    }
    EXPECT_EQ(entries, 2) << "the program's and the launcher's service menus";
    const std::string menu = ReadFile(integration.ServiceMenuPath("quarrymapperpro"));
    EXPECT_NE(menu.find("Exec=\"" + std::string(root) +
                        "/opt \\\\\"odd\\\\\" \\\\$HOME \\\\`id\\\\` 100%% 'x'\\\\\\\\y"
                        "/quarrymapperpro\" /A /E %f\n"),
              std::string::npos)
        << menu;
}

TEST_F(DesktopIntegrationTest, NothingBecomesTheOpenerOfFolders) {
    TDesktopIntegration(folders).Register(program, launcher, texts);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        EXPECT_EQ(entry.path().filename().string().find("mimeapps"), std::string::npos) << entry.path();
        EXPECT_EQ(entry.path().string().find("/applications"), std::string::npos) << entry.path();
    }
}

TEST_F(DesktopIntegrationTest, TurningOffRemovesEverythingWrittenAndKeepsTheUsersOwn) {
    const std::string uca = root + "/config/Thunar/uca.xml";
    WriteFile(uca, kUserActions);
    WriteFile(root + "/data/nautilus/scripts/My script", "#!/bin/sh\necho mine\n", fs::perms(0755));
    // A script of the user's inside our submenu's folder stays, and so does the folder.
    WriteFile(root + "/data/nautilus/scripts/Quarrymapper Pro/Mine", "#!/bin/sh\n", fs::perms(0755));
    WriteFile(root + "/data/kio/servicemenus/other.desktop", "[Desktop Entry]\n");
    const auto before = Files();
    const std::vector<std::string> userActions = ThunarActions(uca);
    ASSERT_EQ(userActions.size(), 2u);

    TDesktopIntegration integration(folders);
    EXPECT_TRUE(integration.Register(program, launcher, texts).empty());
    integration.Register(program, launcher, texts); // a second start replaces, never adds
    const std::string once = ReadFile(uca);
    integration.Register(program, launcher, texts);
    EXPECT_EQ(ReadFile(uca), once) << "each start leaves the same file, without growing blank lines";
    EXPECT_TRUE(fs::exists(integration.ServiceMenuPath("quarrymapperproadm")));
    EXPECT_TRUE(fs::exists(integration.NemoFolder("Quarrymapper Pro") + "/Explore..."));
    EXPECT_TRUE(fs::exists(integration.NautilusFolder("Quarrymapper Pro Admin") + "/Print..."));
    const std::vector<std::string> written = ThunarActions(uca);
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0], userActions[0]);
    EXPECT_EQ(written[1], userActions[1]);
    EXPECT_NE(written[2].find("name=Explore with Quarrymapper Pro...;unique-id=quarrymapperpro-explore;"),
              std::string::npos)
        << written[2];
    EXPECT_NE(
        written[3].find("name=Explore with Quarrymapper Pro Admin...;unique-id=quarrymapperproadm-explore;"),
        std::string::npos)
        << written[3];

    EXPECT_TRUE(integration.Unregister().empty());
    auto after = Files();
    EXPECT_EQ(ThunarActions(uca), userActions);
    after.erase(uca);
    auto beforeWithoutUca = before;
    beforeWithoutUca.erase(uca);
    EXPECT_EQ(after, beforeWithoutUca);
    EXPECT_FALSE(fs::exists(integration.NautilusFolder("Quarrymapper Pro Admin")));
    EXPECT_FALSE(fs::exists(integration.NemoFolder("Quarrymapper Pro")));
}

// Thunar writes its file with the encoding before the version in the declaration, and
// escapes quotes as entities: our action goes in and out, and every other byte stays.
TEST_F(DesktopIntegrationTest, ThunarsOwnFileTakesAndLosesOurActionKeepingEveryOtherByte) {
    const std::string thunars = R"(<?xml encoding="UTF-8" version="1.0"?>
<actions>
<action>
	<icon>utilities-terminal</icon>
	<name>Open Terminal Here</name>
	<submenu></submenu>
	<unique-id>1183043233281585-1</unique-id>
	<command>exo-open --working-directory %f --launch TerminalEmulator</command>
	<description>it&apos;s &quot;mine&quot; &#x41;</description>
	<range></range>
	<patterns>*</patterns>
	<startup-notify/>
	<directories/>
</action>
</actions>
)";
    const std::string uca = root + "/config/Thunar/uca.xml";
    const std::string empty = "<?xml encoding='utf-8' version='1.0'?>\n<actions/>\n";
    struct Case {
        std::string original;
        std::string kept;  // what stays before our actions
        std::string after; // after ours are removed again
    };
    const Case cases[] = {
        {thunars, thunars.substr(0, thunars.find("\n</actions>")), thunars},
        {empty, "<?xml encoding='utf-8' version='1.0'?>\n<actions>",
         "<?xml encoding='utf-8' version='1.0'?>\n<actions>\n</actions>\n"}, // opened once
    };
    for (const Case& c : cases) {
        WriteFile(uca, c.original);
        TDesktopIntegration integration(folders);
        integration.Register(program, launcher, texts);
        const std::string written = ReadFile(uca);
        EXPECT_NE(written.find("<unique-id>quarrymapperpro-explore</unique-id>"), std::string::npos)
            << written;
        EXPECT_NE(written.find("<unique-id>quarrymapperproadm-explore</unique-id>"), std::string::npos)
            << written;
        EXPECT_EQ(written.substr(0, c.kept.size()), c.kept);
        integration.Register(program, launcher, texts);
        EXPECT_EQ(ReadFile(uca), written) << "a second start leaves the same file";
        integration.Unregister();
        EXPECT_EQ(ReadFile(uca), c.after);
    }
}

// Earlier versions wrote a Nemo action whose command line Nemo split at blanks: it goes.
TEST_F(DesktopIntegrationTest, TheOldNemoActionsGo) {
    TDesktopIntegration integration(folders);
    for (const char* id : {"quarrymapperpro", "quarrymapperproadm"})
        WriteFile(integration.NemoActionPath(id), "[Nemo Action]\nExec=x /E %F\n");
    integration.Register(program, launcher, texts);
    EXPECT_FALSE(fs::exists(integration.NemoActionPath("quarrymapperpro")));
    EXPECT_FALSE(fs::exists(integration.NemoActionPath("quarrymapperproadm")));
}

TEST_F(DesktopIntegrationTest, WithoutTheLauncherItsOldEntriesGo) {
    TDesktopIntegration integration(folders);
    integration.Register(program, launcher, texts);
    integration.Register(program, "", texts);
    EXPECT_TRUE(fs::exists(integration.ServiceMenuPath("quarrymapperpro")));
    EXPECT_FALSE(fs::exists(integration.ServiceMenuPath("quarrymapperproadm")));
    EXPECT_FALSE(fs::exists(integration.NemoActionPath("quarrymapperproadm")));
    EXPECT_FALSE(fs::exists(integration.NautilusFolder("Quarrymapper Pro Admin")));
}

// A damaged file is reported when our action should go in; when it should go out, only a file
// that could hold it is (our id appears nowhere in this one).
TEST_F(DesktopIntegrationTest, AThunarFileThatIsMissingOrDamagedIsLeftAlone) {
    TDesktopIntegration integration(folders);
    EXPECT_TRUE(integration.Register(program, launcher, texts).empty()) << "no Thunar file is no failure";
    EXPECT_FALSE(fs::exists(root + "/config/Thunar")) << "Thunar's file is only edited where it exists";
    const std::string uca = root + "/config/Thunar/uca.xml";
    const std::string damaged = std::string(kUserActions).substr(0, 300);
    WriteFile(uca, damaged);
    const TIntegrationFailures failures = integration.Register(program, launcher, texts);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].Path, uca);
    EXPECT_TRUE(failures[0].Message.startsWith(
        QString::fromStdString("Cannot change \"" + uca + "\": not well-formed XML")))
        << failures[0].Message.toStdString();
    EXPECT_TRUE(integration.Unregister().empty());
    EXPECT_EQ(ReadFile(uca), damaged);
}

// What cannot be written or removed comes back with the file and the reason, and every other
// entry is still written or removed; the file in the way stays as it was.
TEST_F(DesktopIntegrationTest, WhatCannotBeWrittenOrRemovedIsReported) {
    const std::string uca = root + "/config/Thunar/uca.xml";
    const std::string thunar = root + "/config/Thunar";
    TDesktopIntegration integration(folders);
    const std::string menu = integration.ServiceMenuPath("quarrymapperpro");
    std::optional<test::ScopedMount> readOnly;
    struct Case {
        const char* name;
        std::function<std::string()> block; // blocks one entry; returns why the case is skipped
        std::string path;                   // the entry that fails
        std::string named;                  // what the message names: the entry or its folder
        const char* reason;
    };
    const Case cases[] = {
        {"the action file is a FIFO",
         [&] {
             fs::create_directories(thunar);
             return mkfifo(uca.c_str(), 0644) == 0 ? std::string() : std::string("no FIFO here");
         },
         uca, uca, "not a regular file"},
        {"a folder where the service menu goes",
         [&] {
             fs::create_directories(menu);
             return std::string();
         },
         menu, menu, "not a regular file"},
        {"the action file's folder is read-only",
         [&] {
             WriteFile(uca, kUserActions);
             integration.Register(program, launcher, texts); // ours is in, so removing must write
             readOnly.emplace(thunar, thunar, true);
             return readOnly->Mounted() ? std::string() : readOnly->Why();
         },
         uca, uca, "Read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (const std::string skip = c.block(); !skip.empty()) {
            std::cout << "skipped: " << c.name << ": " << skip << "\n";
            continue;
        }
        const auto blocked = Files();
        for (const bool on : {true, false}) {
            const TIntegrationFailures failures =
                on ? integration.Register(program, launcher, texts) : integration.Unregister();
            ASSERT_FALSE(failures.empty()) << on;
            for (const TIntegrationFailure& failure : failures) {
                EXPECT_EQ(failure.Path, c.path) << failure.Message.toStdString();
                EXPECT_TRUE(failure.Message.contains(QString::fromStdString("\"" + c.named + "\"")))
                    << failure.Message.toStdString();
                EXPECT_TRUE(failure.Message.contains(QLatin1String(c.reason)))
                    << failure.Message.toStdString();
            }
            EXPECT_EQ(fs::exists(integration.ServiceMenuPath("quarrymapperproadm")), on)
                << "the others go on";
        }
        if (blocked.count(uca)) {
            EXPECT_EQ(ReadFile(uca), blocked.at(uca)) << "the file in the way is unchanged";
        }
        readOnly.reset();
        fs::remove_all(root + "/config");
        fs::remove_all(root + "/data");
    }
}

// Runs body in a forked child, as the user nobody when the test runs as root (a folder's mode
// does not stop root), and answers what it returned; nothing when the child could not run.
std::optional<std::string> InChildAsUser(const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0) return std::nullopt;
    const pid_t pid = test::StartChild(
        [&] {
            close(channel[0]);
            const std::string answer = body();
            for (size_t done = 0; done < answer.size();) {
                const ssize_t written = write(channel[1], answer.data() + done, answer.size() - done);
                if (written <= 0) return 1;
                done += static_cast<size_t>(written);
            }
            return 0;
        },
        geteuid() == 0);
    close(channel[1]);
    std::string answer;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
        answer.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    if (test::WaitChild(pid) != 0) return std::nullopt;
    return answer;
}

// What a run of Register, Unregister and the uninstallation step said, as records of three
// NUL-ended fields: the call ('R', 'U', or 'X' with the exit code), the path, the message.
std::string RecordsOf(char call, const TIntegrationFailures& failures) {
    std::string records;
    for (const TIntegrationFailure& failure : failures)
        records += std::string(1, call) + '\0' + failure.Path + '\0' + failure.Message.toStdString() + '\0';
    return records;
}

struct TRecord {
    char Call;
    std::string Path;
    std::string Message;
};

std::vector<TRecord> ParseRecords(const std::string& text) {
    std::vector<TRecord> records;
    std::vector<std::string> fields;
    for (size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
        fields.push_back(text.substr(start, end - start));
        if (fields.size() == 3) {
            records.push_back({fields[0].empty() ? '?' : fields[0][0], fields[1], fields[2]});
            fields.clear();
        }
    }
    return records;
}

// Every thing that keeps an entry from being written or removed is reported by the call that
// meets it, and what removing leaves makes the uninstallation step end with 1. A file of the
// user's by one of our folders' names is left alone, and where nothing of ours can be (below
// a file) nothing is reported as left.
TEST_F(DesktopIntegrationTest, EachObstacleIsReportedAndDecidesTheUninstallExitCode) {
    TDesktopIntegration integration(folders);
    const std::string data = root + "/data";
    const std::string menus = data + "/kio/servicemenus";
    const std::string menu = integration.ServiceMenuPath("quarrymapperpro");
    const std::string adminMenu = integration.ServiceMenuPath("quarrymapperproadm");
    const std::string scripts = integration.NautilusFolder("Quarrymapper Pro");
    const std::string adminScripts = integration.NautilusFolder("Quarrymapper Pro Admin");
    const std::string nemo = data + "/nemo";
    std::vector<std::string> ourScripts;
    for (const QString& command : texts.Commands)
        ourScripts.push_back(scripts + "/" + command.toStdString());
    const auto written = [&](const std::string& folder, mode_t mode) {
        return [&, folder, mode] {
            integration.Register(program, launcher, texts);
            chmod(folder.c_str(), mode);
        };
    };
    struct Case {
        const char* name;
        std::function<void()> block;
        std::vector<std::string> registerFails; // the paths Register reports, each for the reason
        std::vector<std::string> unregisterFails;
        const char* reason;
        std::string registered = {}; // the program Register is given, when not the test's
        std::string untouched = {};  // a file of the user's that stays as it was
    };
    const Case cases[] = {
        {"the service menus' folder is read-only",
         written(menus, 0555),
         {menu, adminMenu},
         {menu, adminMenu},
         "Permission denied"},
        {"our scripts' folder is read-only", written(scripts, 0555), ourScripts, ourScripts,
         "Permission denied"},
        {"the folder holding our scripts' folders is read-only",
         written(data + "/nautilus/scripts", 0555),
         {},
         {scripts, adminScripts},
         "Permission denied"},
        {"a file where a folder on the way goes",
         [&] { WriteFile(data + "/kio", "mine"); },
         {data + "/kio", data + "/kio"},
         {},
         "Not a directory",
         {},
         data + "/kio"},
        {"a folder on the way that may not be searched",
         written(nemo, 0),
         {integration.NemoActionPath("quarrymapperpro"), integration.NemoActionPath("quarrymapperproadm"),
          nemo + "/scripts", nemo + "/scripts"},
         {integration.NemoActionPath("quarrymapperpro"), integration.NemoActionPath("quarrymapperproadm"),
          integration.NemoFolder("Quarrymapper Pro"), integration.NemoFolder("Quarrymapper Pro Admin")},
         "Permission denied"},
        {"a relative program path",
         [&] { integration.Register(program, launcher, texts); },
         {"bin/quarrymapperpro"},
         {},
         "not absolute UTF-8 text",
         "bin/quarrymapperpro"},
        {"a program path that is not UTF-8",
         [&] { integration.Register(program, launcher, texts); },
         {root + "/caf\xE9/quarrymapperpro"},
         {},
         "not absolute UTF-8 text",
         root + "/caf\xE9/quarrymapperpro"},
        {"a file of the user's named like our scripts' folder",
         [&] { WriteFile(scripts, "mine"); },
         {scripts},
         {},
         "Not a directory",
         {},
         scripts},
        {"a file of the user's named like the folder of all scripts",
         [&] { WriteFile(nemo + "/scripts", "mine"); },
         {nemo + "/scripts", nemo + "/scripts"},
         {},
         "Not a directory",
         {},
         nemo + "/scripts"},
        {"a file of the user's named like Thunar's folder",
         [&] { WriteFile(root + "/config/Thunar", "mine"); },
         {},
         {},
         "",
         {},
         root + "/config/Thunar"},
    };
    bool skipped = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.block();
        const std::string kept = c.untouched.empty() ? std::string() : ReadFile(c.untouched);
        if (geteuid() == 0) {
            lchown(root.c_str(), test::NobodyId, test::NobodyId);
            for (const auto& entry : fs::recursive_directory_iterator(root))
                lchown(entry.path().c_str(), test::NobodyId, test::NobodyId);
        }
        const std::optional<std::string> said = InChildAsUser([&] {
            std::string records =
                RecordsOf('R', integration.Register(c.registered.empty() ? program : c.registered, launcher,
                                                    texts)) +
                RecordsOf('U', integration.Unregister());
            QString report;
            const int exitCode = UninstallDesktopIntegration(program, report, folders);
            return records + "X" + '\0' + std::to_string(exitCode) + '\0' + report.toStdString() + '\0';
        });
        if (!said) {
            skipped = true;
            continue;
        }
        const std::vector<TRecord> records = ParseRecords(*said);
        ASSERT_FALSE(records.empty());
        std::multiset<std::string> registerFails, unregisterFails;
        for (const TRecord& record : records) {
            if (record.Call == 'X') continue;
            (record.Call == 'R' ? registerFails : unregisterFails).insert(record.Path);
            EXPECT_NE(record.Message.find(c.reason), std::string::npos) << record.Message;
            if (record.Call == 'U') {
                EXPECT_NE(records.back().Message.find(record.Message), std::string::npos)
                    << "the uninstallation step names it";
            }
        }
        EXPECT_EQ(registerFails, std::multiset<std::string>(c.registerFails.begin(), c.registerFails.end()));
        EXPECT_EQ(unregisterFails,
                  std::multiset<std::string>(c.unregisterFails.begin(), c.unregisterFails.end()));
        EXPECT_EQ(records.back().Call, 'X');
        EXPECT_EQ(records.back().Path, c.unregisterFails.empty() ? "0" : "1") << records.back().Message;
        if (!c.untouched.empty()) {
            EXPECT_EQ(ReadFile(c.untouched), kept) << "the user's file stays";
        }
        std::error_code noNemo;
        fs::permissions(nemo, fs::perms(0755), noNemo);
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_directory() && !entry.is_symlink()) fs::permissions(entry.path(), fs::perms(0755));
        fs::remove_all(data);
        fs::remove_all(root + "/config");
    }
    if (skipped) GTEST_SKIP() << "a child process could not run as the user nobody";
}

// One folder in the way of the program's and the launcher's scripts is one line of the report,
// and a report of entries that could not be written ends with where the integration is turned
// off, since they are written again at every start.
TEST_F(DesktopIntegrationTest, TheReportNamesEachFailureOnceAndWhereToTurnTheIntegrationOff) {
    WriteFile(root + "/data/nautilus", "mine");
    const TIntegrationFailures failures = TDesktopIntegration(folders).Register(program, launcher, texts);
    ASSERT_EQ(failures.size(), 2u) << "the program's and the launcher's scripts";
    const QString line =
        QString::fromStdString("\nCannot create the folder \"" + root + "/data/nautilus\": Not a directory.");
    EXPECT_EQ(IntegrationFailureReport(true, failures),
              "The entries in the file managers' folder menus could not all be written:" + line +
                  "\n\nThey are written again at every start until \"Shell Integration (Context Menu)\" is "
                  "turned off under Tools > Options > General.");
    EXPECT_EQ(IntegrationFailureReport(false, failures),
              "The entries in the file managers' folder menus could not all be removed:" + line);
}

// The user's file keeps its permissions: a private one is never left readable by others.
TEST_F(DesktopIntegrationTest, APrivateActionFileStaysPrivate) {
    const std::string uca = root + "/config/Thunar/uca.xml";
    WriteFile(uca, kUserActions, fs::perms(0600));
    TDesktopIntegration integration(folders);
    ASSERT_TRUE(integration.Register(program, launcher, texts).empty());
    EXPECT_EQ(fs::status(uca).permissions(), fs::perms(0600));
    ASSERT_TRUE(integration.Unregister().empty());
    EXPECT_EQ(fs::status(uca).permissions(), fs::perms(0600));
    EXPECT_EQ(ReadFile(uca), kUserActions);
}

// A user's action typed in another character set (a Latin-1 byte) keeps its bytes: ours goes
// in and out around it, and the file comes back byte for byte.
TEST_F(DesktopIntegrationTest, BytesThatAreNotUtf8StayAsTheyWere) {
    const std::string file =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action>\n"
        "\t<icon></icon>\n\t<name>Caf\xE9 \xFF\xC3</name>\n\t<unique-id>7-1</unique-id>\n"
        "\t<command>open %f</command>\n\t<directories/>\n</action>\n</actions>\n";
    const std::string uca = root + "/config/Thunar/uca.xml";
    WriteFile(uca, file);
    TDesktopIntegration integration(folders);
    ASSERT_TRUE(integration.Register(program, launcher, texts).empty());
    const std::string written = ReadFile(uca);
    const std::string kept = file.substr(0, file.find("\n</actions>"));
    EXPECT_EQ(written.substr(0, kept.size()), kept);
    EXPECT_NE(written.find("<unique-id>quarrymapperpro-explore</unique-id>"), std::string::npos) << written;
    ASSERT_TRUE(integration.Unregister().empty());
    EXPECT_EQ(ReadFile(uca), file);
}

TEST_F(DesktopIntegrationTest, ALinkedThunarFileStaysALink) {
    const std::string real = root + "/dotfiles/uca.xml";
    WriteFile(real, kUserActions);
    fs::create_directories(root + "/config/Thunar");
    fs::create_symlink(real, root + "/config/Thunar/uca.xml");
    TDesktopIntegration(folders).Register(program, launcher, texts);
    EXPECT_TRUE(fs::is_symlink(root + "/config/Thunar/uca.xml"));
    EXPECT_EQ(ThunarActions(real).size(), 4u);
}

// A scripts' folder of ours that the user made a link to a folder elsewhere (dotfiles kept in
// one place) is written through and stays a link with its folder: neither turning on nor
// turning off reports it.
TEST_F(DesktopIntegrationTest, ALinkedFolderIsWrittenThroughAndStaysALink) {
    const TDesktopIntegration integration(folders);
    const std::string data = root + "/data";
    const std::vector<std::string> linked = {
        integration.NautilusFolder("Quarrymapper Pro"),
        integration.NemoFolder("Quarrymapper Pro Admin"),
    };
    for (const std::string& link : linked) {
        SCOPED_TRACE(link);
        const std::string real = root + "/elsewhere";
        fs::create_directories(real);
        fs::create_directories(fs::path(link).parent_path());
        fs::create_directory_symlink(real, link);
        TDesktopIntegration linkedIntegration(folders);
        for (const bool on : {true, false}) {
            const TIntegrationFailures failures =
                on ? linkedIntegration.Register(program, launcher, texts) : linkedIntegration.Unregister();
            for (const TIntegrationFailure& failure : failures)
                ADD_FAILURE() << (on ? "on: " : "off: ") << failure.Message.toStdString();
            for (const QString& id :
                 {QStringLiteral("quarrymapperpro"), QStringLiteral("quarrymapperproadm")})
                EXPECT_EQ(fs::exists(linkedIntegration.ServiceMenuPath(id)), on);
            for (const QString& caption :
                 {QStringLiteral("Quarrymapper Pro"), QStringLiteral("Quarrymapper Pro Admin")})
                for (const std::string& scripts :
                     {linkedIntegration.NautilusFolder(caption), linkedIntegration.NemoFolder(caption)})
                    EXPECT_EQ(fs::exists(scripts + "/Explore..."), on) << scripts;
            EXPECT_TRUE(fs::is_symlink(link));
            EXPECT_TRUE(fs::is_directory(real));
        }
        fs::remove_all(data);
        fs::remove_all(real);
    }
}

// Runs a script with the working folder and arguments given (no shell in between) to its end.
int RunScript(const std::string& script, const std::string& workingFolder,
              const std::vector<std::string>& arguments) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(workingFolder.c_str()) != 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(script.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(script.c_str(), argv.data());
        _exit(127);
    }
    return WaitForChild(pid, test::WaitLimitMs()).value_or(-1);
}

// Nautilus and Nemo run the scripts of their submenu with the selected names as arguments.
TEST_F(DesktopIntegrationTest, NautilusAndNemoScriptsStartTheProgramWithTheFolderExactly) {
    // The program is a recorder: its arguments, each ended by a NUL byte.
    const std::string record = root + "/record";
    WriteFile(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\000' \"$a\"; done >> '" + record + "'\n",
              fs::perms(0755));
    const std::string parent = root + "/home";
    const std::string name = "it's \"odd\" $HOME `id` a\\b\tc\nline two ";
    fs::create_directories(parent + "/" + name);
    TDesktopIntegration integration(folders);
    integration.Register(program, "", texts);

    struct Case {
        std::string script;
        std::vector<std::string> arguments; // as the file manager passes them
        std::string expected;               // the recorder's NUL-separated arguments
    };
    const std::string folder = parent + "/" + name;
    using namespace std::string_literals;
    const Case cases[] = {
        {"Explore...", {name}, "/E\0"s + folder + '\0'},
        {"Analyzer...", {folder}, "/A\0/E\0"s + folder + '\0'},
        {"Print...", {}, "/P\0/E\0"s + parent + '\0'}, // the folder's background: the folder shown
        {"Export...", {"-n"}, "/X\0/E\0"s + parent + "/-n" + '\0'}, // a name, never an option
    };
    for (const std::string& scripts :
         {integration.NautilusFolder("Quarrymapper Pro"), integration.NemoFolder("Quarrymapper Pro")})
        for (const Case& c : cases) {
            fs::remove(record);
            EXPECT_EQ(RunScript(scripts + "/" + c.script, parent, c.arguments), 0) << scripts << c.script;
            EXPECT_EQ(ReadFile(record), c.expected) << scripts << c.script;
        }
}

// Commands whose translations are no usable file names ("..", ".", empty, with a slash) still
// each get their own script, which starts the program with its own switch, and all go again.
TEST_F(DesktopIntegrationTest, EveryCommandGetsItsScriptWhateverItsCaption) {
    const std::string record = root + "/record";
    WriteFile(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\000' \"$a\"; done >> '" + record + "'\n",
              fs::perms(0755));
    const std::string folder = root + "/shown";
    fs::create_directories(folder);
    const std::array<QString, 5> captions[] = {
        {"..", ".", "", "a/b", "../x"},
        {"Explore...", "..", "Analyzer", "/", "Print..."},
    };
    for (const auto& commands : captions) {
        texts.Commands = commands;
        TDesktopIntegration integration(folders);
        integration.Register(program, "", texts);
        const std::string scripts = integration.NautilusFolder("Quarrymapper Pro");
        std::multiset<std::string> started;
        for (const auto& entry : fs::directory_iterator(scripts)) {
            fs::remove(record);
            EXPECT_EQ(RunScript(entry.path().string(), folder, {}), 0) << entry.path();
            started.insert(ReadFile(record));
        }
        using namespace std::string_literals;
        std::multiset<std::string> expected;
        for (const char* switches : kIntegrationSwitches)
            expected.insert((*switches ? switches + "\0"s : ""s) + "/E\0"s + folder + '\0');
        EXPECT_EQ(started, expected) << commands[0].toStdString();
        integration.Unregister();
        EXPECT_FALSE(fs::exists(scripts));
    }
}

// The user's own action file comes back byte for byte once the integration is off again.
TEST_F(DesktopIntegrationTest, TurningOnAndOffGivesTheUsersActionFileBackByteForByte) {
    const std::string files[] = {
        kUserActions,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n",
        "<?xml version=\"1.0\" "
        "encoding=\"UTF-8\"?>\n<actions>\n<action>\n\t<icon></icon>\n\t<name>Find</name>\n"
        "\t<unique-id>1-2</unique-id>\n\t<command>catfish --path=%f</command>\n\t<description>Search "
        "&quot;here&quot;</description>\n"
        "\t<range>*</range>\n\t<patterns>*</patterns>\n\t<directories/>\n</action>\n</actions>\n",
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<actions>\r\n<!-- mine "
        "-->\r\n<action>\r\n\t<icon>x</icon>\r\n"
        "\t<name>Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80 "
        "&#39;</name>\r\n\t<unique-id>9</unique-id>\r\n\t<command>a</command>\r\n"
        "</action>\r\n\r\n</actions>",
    };
    const std::string uca = root + "/config/Thunar/uca.xml";
    for (const std::string& file : files) {
        WriteFile(uca, file);
        TDesktopIntegration integration(folders);
        integration.Register(program, launcher, texts);
        ASSERT_NE(ReadFile(uca), file);
        integration.Unregister();
        EXPECT_EQ(ReadFile(uca), file);
    }
    // A root written as one empty tag takes the actions inside it.
    WriteFile(uca, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions/>\n");
    TDesktopIntegration(folders).Register(program, launcher, texts);
    EXPECT_EQ(ThunarActions(uca).size(), 2u) << ReadFile(uca);
    TDesktopIntegration(folders).Unregister();
    EXPECT_TRUE(ThunarActions(uca).empty()) << ReadFile(uca);
}

// Only the main program registers: the viewer edition (and any other program) writes none
// and removes none, whatever its setting says.
TEST_F(DesktopIntegrationTest, OnlyTheMainProgramWritesOrRemoves) {
    const std::string viewer = fs::path(program).parent_path().string() + "/qmviewer";
    ApplyDesktopIntegration(true, viewer, texts, folders);
    EXPECT_FALSE(fs::exists(root + "/data"));

    WriteFile(launcher, "#!/bin/sh\n", fs::perms(0755));
    ApplyDesktopIntegration(true, program, texts, folders);
    TDesktopIntegration integration(folders);
    EXPECT_TRUE(fs::exists(integration.ServiceMenuPath("quarrymapperproadm"))) << "the launcher is installed";
    const auto written = Files();
    ApplyDesktopIntegration(false, viewer, texts, folders);
    EXPECT_EQ(Files(), written);
    ApplyDesktopIntegration(false, program, texts, folders);
    EXPECT_FALSE(fs::exists(integration.ServiceMenuPath("quarrymapperpro")));
    EXPECT_FALSE(fs::exists(integration.NemoActionPath("quarrymapperproadm")));
}

// The viewer edition registers nothing and removes nothing even when its file carries the main
// program's name (a renamed or linked copy), whether its setting is on or off.
TEST_F(DesktopIntegrationTest, TheViewerEditionNeverWritesOrRemoves) {
    WriteFile(launcher, "#!/bin/sh\n", fs::perms(0755));
    {
        test::EditionScope viewer(true);
        ApplyDesktopIntegration(true, program, texts, folders);
    }
    EXPECT_FALSE(fs::exists(root + "/data"));
    EXPECT_FALSE(fs::exists(root + "/config"));

    ApplyDesktopIntegration(true, program, texts, folders);
    const auto written = Files();
    ASSERT_TRUE(fs::exists(TDesktopIntegration(folders).ServiceMenuPath("quarrymapperpro")));
    for (const bool on : {false, true}) {
        test::EditionScope viewer(true);
        ApplyDesktopIntegration(on, program, texts, folders);
        EXPECT_EQ(Files(), written) << on;
    }
}

} // namespace
} // namespace qm
