// The settings files and the file managers' entries meet what a user may have put at their
// paths as every other writer does: a FIFO is never written into, removed or replaced by a
// regular file, and a link stays a link with the file it names written.
#include "TempConfigDir.h"
#include "core/shell/DesktopIntegration.h"
#include "platform/settings/Registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>

namespace qm {
namespace {

namespace fs = std::filesystem;

// One writer: the path it writes, what a link there must point to for the write to make
// sense, and the write itself (false when it reported a failure naming the path).
struct TWriterCase {
    const char* name;
    std::function<std::string()> target;
    std::string linkedContent;                                    // the file a link names, before
    std::function<bool(const std::string& target)> write;         // true when it reported success
    std::function<bool(const std::string& content)> isNewContent; // the writer's content
    bool fifoKeptAside;                                           // moved to <path>.corrupt, then written
};

class SettingsAndEntryTargetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        folders = {root + "/data", root + "/config"};
    }

    // Each case starts without any entry written by the one before.
    void Clean() const {
        for (const char* folder : {"/data", "/config", "/dotfiles"})
            fs::remove_all(root + folder);
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool Register(const std::string& target) {
        const TIntegrationFailures failures =
            TDesktopIntegration(folders).Register(root + "/bin/quarrymapperpro", "", texts);
        for (const TIntegrationFailure& failure : failures)
            if (failure.Path == target && failure.Message.contains(QStringLiteral("not a regular file")))
                return false;
        EXPECT_TRUE(failures.empty()) << failures.front().Message.toStdString();
        return true;
    }

    std::vector<TWriterCase> Cases() {
        const auto settingsWrite = [](const std::string&) {
            TRegistry registry;
            if (!registry.OpenKey(QStringLiteral("\\K"), true)) return false;
            registry.WriteInteger(QStringLiteral("Written"), 7);
            return true;
        };
        const auto entryWrite = [this](const std::string& target) { return Register(target); };
        const auto startsProgram = [this](const std::string& content) {
            return content.find(root + "/bin/quarrymapperpro") != std::string::npos;
        };
        return {
            {"settings", [] { return RegistryFilePath(RegistryRoot::CurrentUser).toStdString(); }, "",
             settingsWrite,
             [](const std::string& content) { return content.find("\"Written\"") != std::string::npos; },
             true},
            {"Dolphin service menu",
             [this] { return TDesktopIntegration(folders).ServiceMenuPath("quarrymapperpro"); }, "old",
             entryWrite, startsProgram, false},
            {"Nautilus script",
             [this] {
                 return TDesktopIntegration(folders).NautilusFolder("Quarrymapper Pro") + "/Explore...";
             },
             "old", entryWrite, startsProgram, false},
            {"Nemo script",
             [this] { return TDesktopIntegration(folders).NemoFolder("Quarrymapper Pro") + "/Print..."; },
             "old", entryWrite, startsProgram, false},
            {"Thunar action file", [this] { return TDesktopIntegration(folders).ThunarActionFile(); },
             "<actions>\n</actions>\n", entryWrite, startsProgram, false},
        };
    }

    QTemporaryDir dir;
    test::TempConfigDir config;
    std::string root;
    TIntegrationFolders folders;
    TIntegrationTexts texts{{"Explore...", "Analyzer...", "File Lister...", "Export...", "Print..."},
                            "Explore with Quarrymapper Pro...",
                            "Explore with Quarrymapper Pro Admin..."};
};

TEST_F(SettingsAndEntryTargetsTest, AFifoIsNeverWrittenIntoOrReplaced) {
    for (const TWriterCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Clean();
        const std::string target = c.target();
        fs::create_directories(fs::path(target).parent_path());
        ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
        const bool written = c.write(target);
        struct stat status {};
        if (c.fifoKeptAside) {
            // A settings file that cannot be read is kept aside before a new one is written.
            EXPECT_TRUE(written);
            ASSERT_EQ(lstat((target + ".corrupt").c_str(), &status), 0);
            EXPECT_TRUE(S_ISFIFO(status.st_mode));
            EXPECT_TRUE(c.isNewContent(ReadFile(target)));
        } else {
            EXPECT_FALSE(written) << "a failure naming the FIFO";
            ASSERT_EQ(lstat(target.c_str(), &status), 0);
            EXPECT_TRUE(S_ISFIFO(status.st_mode));
        }
    }
}

TEST_F(SettingsAndEntryTargetsTest, ALinkStaysALinkAndTheFileItNamesIsWritten) {
    for (const TWriterCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Clean();
        const std::string target = c.target();
        const std::string linked = root + "/dotfiles/" + fs::path(target).filename().string();
        fs::create_directories(fs::path(target).parent_path());
        fs::create_directories(fs::path(linked).parent_path());
        std::ofstream(linked, std::ios::binary) << c.linkedContent;
        fs::create_symlink(linked, target);
        EXPECT_TRUE(c.write(target));
        EXPECT_TRUE(fs::is_symlink(target));
        EXPECT_TRUE(c.isNewContent(ReadFile(linked))) << ReadFile(linked);
    }
}

} // namespace
} // namespace qm
