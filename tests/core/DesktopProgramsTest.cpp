#include "FileOpsTestSupport.h"

#include "Patience.h"
#include "core/shell/DesktopPrograms.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qm {
namespace {

using namespace test;

// Stand-ins for the desktop's programs on a private $PATH: each writes what it was given
// (its first argument and its working folder) into a file of the scratch folder.
class DesktopProgramsTest : public testing::Test {
  protected:
    void SetUp() override {
        FOldPath = std::getenv("PATH");
        ASSERT_TRUE(MakeFolder(FDir / "bin"));
        // Each output appears whole (written aside, then renamed).
        const QByteArray script = "#!/bin/sh\npwd -P > \"$0.tmp\" && mv \"$0.tmp\" \"$0.cwd\"\n"
                                  "printf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.arg\"\n";
        for (const char* name : {"xdg-open", "x-terminal-emulator"})
            ASSERT_TRUE(WriteBytes(FDir / "bin/" + name, script, 0755));
        setenv("PATH", ("relative:" + FDir / "bin" + ":/usr/bin:/bin").constData(), 1);
    }
    void TearDown() override { setenv("PATH", FOldPath.c_str(), 1); }

    // What the stand-in wrote, once it has run.
    QByteArray Output(const QByteArray& file) const {
        WaitUntil([&] { return Exists(FDir / file); });
        return ReadBytes(FDir / file);
    }

    FileOpsFolder FDir;
    std::string FOldPath;
};

// A folder name that a shell would split, expand or run if it ever saw it.
const QByteArray kHostileName = "it's a \"folder\" $(touch pwned) `touch pwned`; rm -rf x \xff";

TEST_F(DesktopProgramsTest, TheFileManagerGetsTheFolderAsOneArgument) {
    ASSERT_TRUE(MakeFolder(FDir / kHostileName));
    EXPECT_EQ(StartFileManager(FDir / kHostileName), QString());
    EXPECT_EQ(Output("bin/xdg-open.arg"), FDir / kHostileName);
    EXPECT_FALSE(Exists(FDir / "pwned"));
}

TEST_F(DesktopProgramsTest, TheTerminalWorksInTheFolder) {
    ASSERT_TRUE(MakeFolder(FDir / kHostileName));
    EXPECT_EQ(StartTerminal(FDir / kHostileName + "/"), QString());
    EXPECT_EQ(Output("bin/x-terminal-emulator.arg"), "");
    EXPECT_EQ(Output("bin/x-terminal-emulator.cwd"), FDir / kHostileName + "\n");
}

TEST_F(DesktopProgramsTest, MissingFoldersAndProgramsAreReported) {
    EXPECT_FALSE(StartFileManager(FDir / "missing").isEmpty());
    EXPECT_FALSE(StartTerminal("relative").isEmpty());
    setenv("PATH", (FDir / "nothing-here").constData(), 1);
    EXPECT_FALSE(StartTerminal(FDir.Path()).isEmpty());
}

} // namespace
} // namespace qm
