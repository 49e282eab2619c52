/*
 * Runs ProcessMainCommandLine with hooks that record each call as text, then compares the ordered
 * calls and the returned flag for each command line. Parameters splits a line with
 * SplitCommandLine, Process installs the hooks and collects their texts in an Outcome, and the
 * tool strings give each tool as its enum number. The cases check four things: the word after /E
 * or /L is always taken as the argument, a tool runs only after a successful explore, /L wins over
 * a later /E, and HasExploreOrLoadParam agrees with the full run.
 */
#include "gui/main/MainCommandLine.h"

#include "platform/CommandLine.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// What a run of the command line did, in order.
struct Outcome {
    // Each hook appends one text, so the list keeps the order in which the hooks were called.
    QStringList calls;
    bool result = false;
};

// exploreResult is what the explore hook returns, so one case can stand for a path that was
// explored, invalid or cancelled.
Outcome Process(const QStringList& parameters, int exploreResult) {
    Outcome run;
    MainCommandLineHooks hooks;
    hooks.explorePath = [&](const QString& path) {
        run.calls << "explore " + path;
        return exploreResult;
    };
    hooks.loadFiles = [&](const QStringList& files) { run.calls << "load " + files.join('|'); };
    hooks.showError = [&](const QString& text, const QString& caption) {
        run.calls << "error " + caption + ": " + text;
    };
    hooks.focusTree = [&] { run.calls << "focus"; };
    hooks.runTool = [&](ParamTool tool) { run.calls << "tool " + QString::number(int(tool)); };
    // The returned flag is true in every case where /E or /L had an argument, whatever the explore
    // hook then answered.
    run.result = ProcessMainCommandLine(parameters, hooks);
    return run;
}

QStringList Parameters(const char* line) {
    QStringList parameters;
    for (const std::string& argument : SplitCommandLine(line))
        parameters << QString::fromStdString(argument);
    return parameters;
}

// Built the same way as the runTool hook builds its text, so the expected strings follow the enum
// values.
const QString Analyzer = "tool " + QString::number(int(ParamTool::Analyzer));
const QString Lister = "tool " + QString::number(int(ParamTool::FileLister));
const QString Export = "tool " + QString::number(int(ParamTool::ExportData));
const QString Print = "tool " + QString::number(int(ParamTool::PrintData));

TEST(MainCommandLine, EachCaseDoesWhatItAsks) {
    struct Case {
        const char* line;
        int exploreResult;
        QStringList calls;
        bool result;
    };
    // The text the showError hook records: "error ", the caption, ": ", then the message with its
    // two CR LF pairs before the path.
    const QString invalid = "error Invalid Path: Invalid path in parameter:\r\n\r\n/nowhere";
    // /E or /L without an argument, or with neither, calls nothing and returns false. A cancelled
    // or invalid explore gets no focus and runs no tool. Words that are not switches are skipped.
    const Case cases[] = {
        {"/e /home/user/docs", kExploreParamExplored, {"explore /home/user/docs", "focus"}, true},
        {"/A /E /", kExploreParamExplored, {"explore /", "focus", Analyzer}, true},
        {"/E /srv/data /X /P", kExploreParamExplored, {"explore /srv/data", "focus", Export}, true},
        {"/f /E /srv", kExploreParamExplored, {"explore /srv", "focus", Lister}, true},
        {"/E /srv /p", kExploreParamExplored, {"explore /srv", "focus", Print}, true},
        {"/E", kExploreParamExplored, {}, false},
        {"/A /X", kExploreParamExplored, {}, false},
        {"", kExploreParamExplored, {}, false},
        {"/L /tmp/a.qmf /E /srv", kExploreParamExplored, {"load /tmp/a.qmf"}, true},
        {"/l /tmp/not-a-scan.txt", kExploreParamExplored, {"load /tmp/not-a-scan.txt"}, true},
        {"/E /nowhere /A", kExploreParamInvalidPath, {"explore /nowhere", invalid}, true},
        {"/E /srv /A", kExploreParamCancelled, {"explore /srv"}, true},
        // Every path starts with '/': the argument of /E is a path, never a switch.
        {"/E /a", kExploreParamExplored, {"explore /a", "focus"}, true},
        {"/e /P /x", kExploreParamExplored, {"explore /P", "focus", Export}, true},
        {"/E /E", kExploreParamExplored, {"explore /E", "focus"}, true},
        {"/L /a /P", kExploreParamExplored, {"load /a"}, true},
        {"/E \"/home/user/My Documents\" /a",
         kExploreParamExplored,
         {"explore /home/user/My Documents", "focus", Analyzer},
         true},
        {"stray /E /srv", kExploreParamExplored, {"explore /srv", "focus"}, true},
    };
    for (const Case& c : cases) {
        const Outcome run = Process(Parameters(c.line), c.exploreResult);
        EXPECT_EQ(run.calls, c.calls) << c.line;
        EXPECT_EQ(run.result, c.result) << c.line;
        // The quick check must give the same answer as the full run for every line.
        EXPECT_EQ(HasExploreOrLoadParam(Parameters(c.line)), c.result) << c.line;
    }
}

TEST(MainCommandLine, ParsingKeepsTheArgumentAsGiven) {
    // /x stands before /E and is still the tool; the argument keeps its blank because the list is
    // not split again.
    const MainCommandLine line = ParseMainCommandLine({"/x", "/E", "/tmp/a b", "/A"});
    EXPECT_EQ(line.action, MainCommandLine::Action::Explore);
    EXPECT_EQ(line.argument, "/tmp/a b");
    EXPECT_EQ(line.tool, ParamTool::ExportData); // the first tool counts, wherever it stands
    // The "/E" after /L is the argument, not a second action, and the /x after it is still read as
    // the tool.
    EXPECT_EQ(ParseMainCommandLine({"/L", "/E", "/x"}).argument, "/E");
    EXPECT_EQ(ParseMainCommandLine({"/L", "/E", "/x"}).tool, ParamTool::ExportData);
}

TEST(MainCommandLine, TheInvalidPathMessageShowsBytesThatAreNotText) {
    // The byte travels as a lone surrogate, and the message shows it as U+FFFD rather than
    // dropping it.
    const QString carried = QString::fromUtf8("/caf") + QChar(0xDC80 + 0x69); // byte 0xE9
    EXPECT_EQ(InvalidPathMessage(carried), QString::fromUtf8("Invalid path in parameter:\r\n\r\n/caf\uFFFD"));
    EXPECT_EQ(InvalidPathCaption(), "Invalid Path");
}

} // namespace
} // namespace qm
