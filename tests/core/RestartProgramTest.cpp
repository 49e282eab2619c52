#include "Patience.h"
#include "core/shell/ShellUtil.h"
#include "platform/CommandLine.h"
#include "platform/Process.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace qm {
namespace {

// A temporary folder with a recorder script: the program that restart starts. The script
// lives in a folder whose name is full of shell syntax, and writes to `output` whether the
// marker file existed when it started, then its own path and each argument on a line.
class RestartFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        const std::string odd = root + "/dir with spaces; $(touch pwned) `touch pwned` \"q\" 'x' && |";
        std::filesystem::create_directory(odd);
        script = odd + "/rec order.sh";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "if [ -e '" << Marker() << "' ]; then echo ended; else echo running; fi > '"
                              << Output() << ".tmp'\n"
                              << "for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << Output()
                              << ".tmp'\n"
                              << "mv '" << Output() << ".tmp' '" << Output() << "'\n";
        chmod(script.c_str(), 0755);
    }

    std::string Marker() const { return root + "/ended"; }
    std::string Output() const { return root + "/output"; }

    // restart with the given arguments, to its end; its exit code.
    static int RunRestart(const std::vector<std::string>& arguments) {
        const SpawnResult started = SpawnProgram(QM_RESTART_PROGRAM, arguments);
        EXPECT_TRUE(started.Started()) << ErrorText(started.error);
        return WaitForChild(started.pid, test::WaitLimitMs()).value_or(-1);
    }

    // The recorder's lines once it has run (restart does not wait for what it starts).
    std::vector<std::string> RecordedLines() const {
        test::WaitUntil([this] { return std::filesystem::exists(Output()); });
        std::ifstream in(Output());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    QTemporaryDir dir;
    std::string root;
    std::string script;
};

TEST_F(RestartFixture, WaitsForTheProcessThenStartsTheProgram) {
    const std::string oldProgram = "sleep 1; : > '" + Marker() + "'";
    const SpawnResult old = SpawnProgram("/bin/sh", {"-c", oldProgram});
    ASSERT_TRUE(old.Started());

    const SpawnResult helper = TShellUtil::StartRestartHelper(QM_RESTART_PROGRAM, old.pid, script);
    ASSERT_TRUE(helper.Started()) << ErrorText(helper.error);
    EXPECT_EQ(WaitForChild(helper.pid, test::WaitLimitMs()), 0);
    EXPECT_EQ(WaitForChild(old.pid, test::WaitLimitMs()), 0);
    EXPECT_EQ(RecordedLines(), (std::vector<std::string>{"ended", script}));
}

TEST_F(RestartFixture, NoProcessToWaitForStartsAtOnce) {
    // A pid above the kernel's largest is never given to a process; the pid of one that has
    // ended could be reused by another before the helper looks.
    long pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    ASSERT_GT(pidMax, 0);

    for (const std::string& pid : {std::to_string(pidMax + 1), std::string("0"), std::string("not a number"),
                                   std::string("-1"), std::string("99999999999"), std::string()}) {
        SCOPED_TRACE(pid);
        std::filesystem::remove(Output());
        EXPECT_EQ(RunRestart({pid, QuoteCommandArgument(script)}), 0);
        EXPECT_EQ(RecordedLines(), (std::vector<std::string>{"running", script}));
    }
}

TEST_F(RestartFixture, ShellSyntaxInPathAndArgumentsIsPassedLiterally) {
    const std::vector<std::string> arguments = {"arg with spaces",
                                                ";",
                                                "$(touch pwned)",
                                                "`touch pwned`",
                                                "\"quoted\"",
                                                "a\"\"b",
                                                "it's",
                                                "",
                                                "*",
                                                "&& touch pwned",
                                                "| tee pwned",
                                                "back\\slash\\",
                                                "tab\there",
                                                "$HOME"};
    std::vector<std::string> command = {script};
    command.insert(command.end(), arguments.begin(), arguments.end());

    EXPECT_EQ(RunRestart({"0", JoinCommandLine(command)}), 0);
    std::vector<std::string> expected = {"running"};
    expected.insert(expected.end(), command.begin(), command.end());
    EXPECT_EQ(RecordedLines(), expected);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        EXPECT_NE(entry.path().filename(), "pwned");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(RestartFixture, ACommandThatCannotStartFails) {
    const std::string notExecutable = root + "/plain file";
    std::ofstream(notExecutable) << "#!/bin/sh\n";
    for (const std::string& commandLine :
         {QuoteCommandArgument(root + "/missing"), QuoteCommandArgument(notExecutable),
          std::string("relative/program"), std::string("sh -c true"), std::string(), std::string("   "),
          std::string("\"\"")}) {
        SCOPED_TRACE(commandLine);
        EXPECT_EQ(RunRestart({"0", commandLine}), 1);
    }
}

TEST_F(RestartFixture, MissingArgumentsEndAtOnceWithoutStartingAnything) {
    EXPECT_EQ(RunRestart({}), 0);
    EXPECT_EQ(RunRestart({QuoteCommandArgument(script)}), 0);
    EXPECT_FALSE(std::filesystem::exists(Output()));
}

TEST(RestartApplication, AMissingHelperIsReportedAndNothingCloses) {
    // The test program's folder holds no restart helper, so nothing may restart this test.
    const std::string helper = TShellUtil::GetRestartHelperPath();
    ASSERT_FALSE(helper.empty());
    ASSERT_FALSE(std::filesystem::exists(helper));

    bool closed = false;
    QString error;
    EXPECT_FALSE(TShellUtil::RestartApplication([&] { closed = true; }, error));
    EXPECT_FALSE(closed);
    EXPECT_TRUE(error.contains(QString::fromStdString(helper))) << error.toStdString();
}

} // namespace
} // namespace qm
