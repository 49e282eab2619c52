/*
 * Runs RunCommandLine end to end through RunLine, whose callbacks stand in for the report run and
 * the backup-capability request. The run callback copies the parsed TReportParams and returns a
 * chosen result, so an empty params means the line was refused before any report ran. The
 * privilege callback counts its calls and notes whether the run had already happened.
 */
#include "CapturingConsole.h"
#include "report/Param.h"
#include "report/ExitCode.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace qm {
namespace {

struct Outcome {
    int exitCode;
    std::optional<TReportParams> params; // what the report run received
    QStringList lines;
    int privilegeRaises = 0;      // times the backup capability was asked for
    bool raisedBeforeRun = false; // asked for before the report run began
};

Outcome RunLine(const QStringList& arguments, TReportRunResult result = TReportRunResult::Done) {
    TCapturingConsole console;
    std::optional<TReportParams> received;
    Outcome outcome{};
    outcome.exitCode = RunCommandLine(
        QStringList{"qmreport"} + arguments, console,
        [&](const TReportParams& params) {
            received = params;
            return result;
        },
        [&] {
            ++outcome.privilegeRaises;
            // received stays empty until the run callback fires, so this is true only for a
            // request made before the run.
            outcome.raisedBeforeRun = !received;
        });
    outcome.params = received;
    outcome.lines = console.Lines;
    return outcome;
}

TEST(Param, CollectsEveryValueAndCompletesTheReports) {
    QTemporaryDir dir;
    const Outcome out = RunLine(
        {"/s",   dir.path(), "/E",  "scan", "/w",  "off", "/b",   "Off",   "/r1",  dir.filePath("out"),
         "/o1",  "ckq",      "/c2", "1-2",  "/s2", "D1",  "/r19", "d.txt", "/o19", "T3",
         "/s19", "A3"});
    ASSERT_EQ(out.exitCode, kExitDone) << out.lines.join('\n').toStdString();
    ASSERT_TRUE(out.params);
    const TReportParams& p = *out.params;
    // The scan folder gains a trailing slash and /E's name the .qmf extension; /w off and /b Off
    // clear their flags regardless of case.
    EXPECT_EQ(p.ScanPath, dir.path() + "/");
    EXPECT_EQ(p.OutputFile, QStringLiteral("scan.qmf"));
    EXPECT_FALSE(p.OwnerInfo);
    EXPECT_FALSE(p.BackupPrivilege);
    const TReportOption& r1 = p.ReportOptions[0];
    // The letters ckq chose format C, unit K and quoting for all, and the file name was given the
    // .CSV extension.
    EXPECT_EQ(r1.FileName, dir.filePath("out.CSV"));
    EXPECT_EQ(r1.FileFormat, QStringLiteral("C"));
    EXPECT_EQ(r1.NumberFormat, QLatin1Char('K'));
    EXPECT_TRUE(r1.QuoteAll);
    EXPECT_EQ(r1.Columns, (std::vector<int32_t>{56, 57, 58, 59, 60}));
    EXPECT_EQ(r1.SortCode, 2);
    const TReportOption& r2 = p.ReportOptions[1];
    // Report 2 gets columns and a sort from /c2 and /s2 but no file, so its name stays empty;
    // reports index from 0, so report 19 is ReportOptions[18].
    EXPECT_TRUE(r2.FileName.isEmpty());
    EXPECT_EQ(r2.Columns, (std::vector<int32_t>{0, 7}));
    EXPECT_EQ(r2.SortCode, 21);
    const TReportOption& r19 = p.ReportOptions[18];
    EXPECT_EQ(r19.FileFormat, QStringLiteral("T"));
    EXPECT_EQ(r19.DuplicatesMode, 3);
    // /o19 T3 gives format T and duplicates mode 3, while /s19 A3 leaves the sort code at 0.
    EXPECT_EQ(r19.SortCode, 0);
    EXPECT_EQ(r19.ColumnCount(), 7);
    EXPECT_EQ(p.ReportOptions[2].SortCode, 0);
}

TEST(Param, BackupCapabilityIsAskedForUnlessSwitchedOff) {
    QTemporaryDir dir;
    // Only /b with OFF in either case stops the request; ON and the unrelated /w OFF leave exactly
    // one, and it must come before the run.
    const struct {
        QStringList switches;
        int raises;
    } cases[] = {
        {{}, 1},
        {{"/b", "OFF"}, 0},
        {{"/b", "off"}, 0},
        {{"/b", "ON"}, 1}, // any other value leaves it on
        {{"/w", "OFF"}, 1},
    };
    for (const auto& c : cases) {
        const Outcome out = RunLine(QStringList{"/s", dir.path(), "/r1", dir.filePath("r1.xls")} + c.switches);
        ASSERT_EQ(out.exitCode, kExitDone) << out.lines.join('\n').toStdString();
        EXPECT_EQ(out.privilegeRaises, c.raises) << c.switches.join(' ').toStdString();
        if (c.raises > 0) {
            EXPECT_TRUE(out.raisedBeforeRun);
        }
    }
}

TEST(Param, SavedScanInputAndRestrictionPaths) {
    QTemporaryDir dir;
    // An empty scan.qmf is created because a missing saved scan ends with kExitNoInput.
    QFile scan(dir.filePath("scan.qmf"));
    ASSERT_TRUE(scan.open(QIODevice::WriteOnly));
    scan.close();
    const std::pair<const char*, const char*> cases[] = {
        {"c", "c:\\"}, {"c:", "c:\\"}, {"c:\\data", "c:\\data\\"}, {"/data", "/data/"}, {"/", "/"}};
    for (const auto& [value, restricted] : cases) {
        // The extension is added to a saved-scan name that has none.
        const Outcome out = RunLine({"/i", dir.filePath("scan"), "/p", value, "/r3", "sizes"});
        ASSERT_TRUE(out.params) << value;
        EXPECT_EQ(out.params->InputFile, dir.filePath("scan.qmf"));
        EXPECT_EQ(out.params->RestrictPath, QString::fromLatin1(restricted));
    }
}

TEST(Param, RunResultGivesTheExitCode) {
    QTemporaryDir dir;
    const std::pair<TReportRunResult, int> cases[] = {{TReportRunResult::Done, kExitDone},
                                                      {TReportRunResult::NoUsableInput, kExitNoInput},
                                                      {TReportRunResult::WriteFailed, kExitWriteFailed}};
    for (const auto& [result, code] : cases)
        EXPECT_EQ(RunLine({"/s", dir.path(), "/r1", "a"}, result).exitCode, code);
}

TEST(Param, ParameterFileReplacesTheCommandLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("my folder"));
    const QString params = dir.filePath("params.txt");
    QFile file(params);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Values are split by both \n and \r\n and one is quoted with a blank; /o1's letters sit on
    // the next line and are still read as its value.
    file.write("/s \"" + dir.filePath("my folder").toUtf8() + "\"\n/r1 \"out file.xls\" /o1\r\nK\n");
    file.close();
    // /F takes over the whole line, so the /r2 after it is ignored and report 2 gets no file name.
    const Outcome out = RunLine({"/F", params, "/r2", "dropped.xls"});
    ASSERT_TRUE(out.params) << out.lines.join('\n').toStdString();
    EXPECT_EQ(out.params->ScanPath, dir.filePath("my folder/"));
    EXPECT_EQ(out.params->ReportOptions[0].FileName, QStringLiteral("out file.xls"));
    EXPECT_EQ(out.params->ReportOptions[0].NumberFormat, QLatin1Char('K'));
    EXPECT_TRUE(out.params->ReportOptions[1].FileName.isEmpty());
}

TEST(Param, RefusedLinesAreNotRun) {
    QTemporaryDir dir;
    const QString odd = dir.filePath("odd.txt");
    QFile file(odd);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("/s /\n/r1\n");
    file.close();
    // The file and the second case both leave /r1 without a value, and the third is refused for
    // /TESTLANG; the lower-case /f shows the switch is read in either case.
    const QStringList cases[] = {{"/f", odd}, {"/s", "/", "/r1"}, {"/s", "/", "/TESTLANG", "x.klf"}};
    for (const QStringList& arguments : cases) {
        const Outcome out = RunLine(arguments);
        EXPECT_EQ(out.exitCode, kExitParameterError) << arguments.join(' ').toStdString();
        EXPECT_FALSE(out.params);
    }
    // The scan and the saved scan each need to be there.
    const Outcome nothing = RunLine({"/i", dir.filePath("none.qmf"), "/r1", "a"});
    // The run is never reached, yet the code is kExitNoInput rather than a parameter error.
    EXPECT_EQ(nothing.exitCode, kExitNoInput);
    EXPECT_FALSE(nothing.params);
}

} // namespace
} // namespace qm
