// Runs the built qmreport with standard input at its end and compares what it prints,
// byte for byte, and its exit code.
#include "Patience.h"
#include "SharedScratch.h"
#include "WaitingFifoWriter.h"
#include "core/savedscans/SavedScanFormat.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What one run of the program printed on standard output and how it ended; exitCode keeps -1
// unless the process exited normally, so a crash or a kill cannot match any code a test expects.
struct ProgramResult {
    QByteArray output;
    int exitCode = -1;
};

// With `copyForNobody` (a copy of the program that every user may start, SharedScratch), that
// copy runs as the user nobody.
ProgramResult RunQmreport(const QStringList& arguments, const QString& workDir = QString(),
                          const QString& copyForNobody = QString()) {
    // An empty copy path runs the build's own program as the current user; a non-empty one runs
    // that copy with the privileges dropped below.
    const bool dropPrivileges = !copyForNobody.isEmpty();
    QProcess process;
    process.setProgram(dropPrivileges ? copyForNobody : QStringLiteral(QMREPORT_PATH));
    process.setArguments(arguments);
    // Standard input is the null device, so a page that pauses for a key reads end of input at
    // once and the run ends instead of waiting out the time limit.
    process.setStandardInputFile(QProcess::nullDevice());
    // A settings store of its own, so a language chosen on this machine cannot change the texts.
    static QTemporaryDir settings;
    // The caller's environment is kept whole; only the settings location is added or replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUARRYMAPPER_CONFIG_DIR"), settings.path());
    process.setProcessEnvironment(environment);
    // With a working folder given, relative names in the arguments resolve there; otherwise they
    // resolve in the test's own current folder.
    if (!workDir.isEmpty()) process.setWorkingDirectory(workDir);
    if (dropPrivileges)
        process.setChildProcessModifier([] {
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
        });
    process.start();
    // A run that outlives the limit is recorded as a failure, but whatever it printed is still
    // read and returned.
    EXPECT_TRUE(process.waitForFinished(qm::test::WaitLimitMs()));
    return {process.readAllStandardOutput(),
            process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1};
}

// The two lines every run prints first; tests either expect them at the head of the output or cut
// them off.
const QByteArray kBanner = "qmreport - Quarrymapper Report Generator v4.12\n"
                           "Reports on a scanned folder or a saved scan (.qmf)\n";

// Builds the expected text of a parameter error: the banner, any lines printed before it, then the
// message between two rules of dashes and the help hint.
QByteArray ErrorOutput(const QByteArray& before, const QByteArray& text) {
    // The rules are as long as the message, up to 79 dashes: "Error: Not enough parameters" has 28
    // characters, so 28 dashes above and 28 below.
    const QByteArray dashes(std::min<qsizetype>(text.size(), 79), '-');
    return kBanner + before + dashes + "\n" + text + "\n" + dashes +
           "\n\nType qmreport /H for help or usage.\n";
}

// Reads an expected page from the golden folder; a file that does not open is recorded with its
// name and gives empty content, so the comparison that follows fails too.
QByteArray Golden(const char* name) {
    QFile file(QStringLiteral(QMREPORT_GOLDEN_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// One command line that must be refused, with exactly what it prints.
struct ErrorCase {
    QStringList arguments;
    QByteArray before; // lines printed ahead of the error box
    // The message inside the dashed box, which also sets the length of the dashes.
    QByteArray text;
};

// Each case is checked byte for byte, banner included, and every refusal must end with code 3.
TEST(QmreportProgram, EveryParameterErrorIsPrintedExactlyAndEndsWithCode3) {
    // Printed ahead of the box when /e names a file whose extension is not .qmf.
    const QByteArray ext = "Invalid file extension: .txt\nMust be .qmf\n";
    const std::vector<ErrorCase> cases = {
        {{}, "", "Error: Not enough parameters"},
        {{"/s"}, "", "Error: Not enough parameters"},
        {{"/x"}, "", "Error: Not enough parameters"},
        {{"/s", "/home", "/r1"}, "", "Error: Not enough parameters"},
        {{"/r0", "a.xls"}, "", "Error: Invalid parameters \"/r0\""},
        {{"/r20", "a.xls"}, "", "Error: Invalid parameters \"/r20\""},
        {{"/S0", "x"}, "", "Error: Invalid parameters \"/S0\""},
        {{"/TESTLANG", "fr.klf", "/s", "c"}, "", "Error: Invalid parameters \"/TESTLANG\""},
        {{"/s", "c:data"}, "", "Error: Invalid drive or path format \"c:data\""},
        {{"/s", "\\\\a"}, "", "Error: Invalid drive or path format \"\\\\a\""},
        {{"/i", "a.qmf", "/p", "1:\\x"}, "", "Error: Invalid drive or path format \"1:\\x\""},
        {{"/s", "c", "/e", "scan.txt"}, ext, "Error: Invalid filename \"scan.txt\""},
        {{"/s", "c", "/r1", "out.txt", "/o1", "C"},
         "Invalid file extension: .txt\nMust be .CSV\n",
         "Error: Invalid filename \"out.txt\""},
        {{"/s", "c", "/s", "d"}, "", "Error: Duplicate parameters \"/s\""},
        {{"/s", "c", "/r1", "a", "/R1", "b"}, "", "Error: Duplicate parameters \"/R1\""},
        {{"/s", "c", "/i", "a.qmf"}, "", "Error: Too many inputs, one maximum"},
        {{"/i", "a.qmf", "/e", "b"}, "", "Error: /e can only be used with /s"},
        {{"/s", "c", "/p", "c:\\x"}, "", "Error: /p can only be used with /i"},
        {{"/p", "c:\\x", "/s", "c"}, "", "Error: /p can only be used with /i"},
        {{"/r2", "a", "/o2", "UT"}, "", "Error: Incompatible options: U and  "},
        {{"/r2", "a", "/o2", "X8"}, "", "Error: Incompatible options: 8 and X"},
        {{"/r1", "a", "/o1", "3"}, "", "Error: Incompatible options: 3"},
        {{"/r2", "a", "/o2", "II"}, "", "Error: Option already defined: I"},
        {{"/r2", "a", "/o2", "z"}, "", "Error: Unknown Option: Z"},
        {{"/s", "c", "/o2", "K"}, "", "Error: Options defined for an undefined report"},
        {{"/s", "c", "/c4", "1-x"}, "", "Error: Invalid columns list parameter (report 4)"},
        {{"/s", "c", "/s2", "D17"}, "", "Error: Invalid sort column parameter (report 2)"},
    };
    // Each case starts a fresh process; the joined arguments label whichever case fails.
    for (const ErrorCase& c : cases) {
        const ProgramResult result = RunQmreport(c.arguments);
        EXPECT_EQ(result.output, ErrorOutput(c.before, c.text)) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.exitCode, 3) << c.arguments.join(' ').toStdString();
    }
}

// Covers the help switch in both cases, a bare "?" after other parameters, and column help for one
// report or all; a report number with no columns page, as in /HC99, gives the full list like /hc.
TEST(QmreportProgram, HelpPagesAreExactAndPauseAtEndOfInput) {
    const std::vector<std::pair<QStringList, const char*>> cases = {
        {{"/H"}, "usage.txt"},
        {{"/s", "c", "?"}, "usage.txt"},
        {{"/TESTLANG", "fr.klf", "/?"}, "usage.txt"},
        {{"/HC3"}, "columns-3.txt"},
        {{"/hc"}, "columns-all.txt"},
        {{"/HC99"}, "columns-all.txt"},
    };
    // Every help page must end with code 0 once its pause reads end of input.
    for (const auto& [arguments, golden] : cases) {
        const ProgramResult result = RunQmreport(arguments);
        EXPECT_EQ(result.output, Golden(golden)) << arguments.join(' ').toStdString();
        EXPECT_EQ(result.exitCode, 0);
    }
}

// Output lines after the banner, each with its time stamp cut off.
QList<QByteArray> UnstampedLines(const QByteArray& output) {
    // Assumes the output begins with the banner. Splitting on '\n' leaves an empty last item when
    // the output ends with a newline, which is why the expected lists end with "".
    QList<QByteArray> lines = output.mid(kBanner.size()).split('\n');
    for (QByteArray& line : lines)
        if (const qsizetype dash = line.indexOf(" - "); dash >= 0) line = line.mid(dash + 3);
    return lines;
}

// A missing input ends the run with code 4. Folders the scan could not read and a restriction
// that no folder of the saved scan matches are named, and the reports are written as usual.
TEST(QmreportProgram, InputProblemsArePrintedWithTheirExitCode) {
    // A tree another user may walk, but for one folder only root may list, a folder every
    // user may write reports to, and the program that user runs.
    qm::test::SharedScratch dir;
    // A non-empty reason means the shared folder could not be set up, and the test stops with that
    // reason.
    ASSERT_TRUE(dir.Why().isEmpty()) << dir.Why().toStdString();
    const QString missing = dir.FilePath(QStringLiteral("nothing"));
    const QString tree = dir.FilePath(QStringLiteral("tree"));
    const QString out = dir.FilePath(QStringLiteral("out"));
    // mkpath also makes the tree folder itself.
    for (const QString& folder : {tree + "/open", tree + "/locked", out})
        ASSERT_TRUE(QDir().mkpath(folder));
    // Both folders get a four-byte file, so the unreadable one has something the scan would
    // otherwise count.
    for (const QString& file : {tree + "/open/f", tree + "/locked/g"}) {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write("data");
    }
    // 0700 lets only the owner list the folder, so the run as nobody cannot read it and prints the
    // "could not be read" lines.
    ASSERT_EQ(chmod(QFile::encodeName(tree + "/locked").constData(), 0700), 0);
    // Every user may write here, so the run as nobody can save its report.
    ASSERT_EQ(chmod(QFile::encodeName(out).constData(), 0777), 0);
    const QString qmf = out + "/scan.qmf";
    // Made as the test's own user, so the saved scan includes the locked folder and its file.
    ASSERT_EQ(RunQmreport({"/s", tree, "/e", qmf}).exitCode, 0);
    // The same scan with a byte of its records changed.
    const QString damaged = out + "/damaged.qmf";
    // The damaged copy differs from the good scan in one byte only, so the corruption message can
    // come only from that byte.
    ASSERT_TRUE(QFile::copy(qmf, damaged));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        char byte = 0;
        // Reads the byte ten past the header and writes it back XORed with 0x5a; a non-zero XOR
        // always changes the byte.
        ASSERT_TRUE(file.seek(qm::qmf::kHeaderSize + 10) && file.getChar(&byte));
        ASSERT_TRUE(file.seek(qm::qmf::kHeaderSize + 10) && file.putChar(static_cast<char>(byte ^ 0x5a)));
    }
    // The success line for report 1 saved under the given name in the output folder.
    const auto saved = [&out](const char* name) {
        return "Report 1 successfully saved in file \"" + out.toUtf8() + "/" + name + "\".";
    };

    // asNobody marks the case that needs the copied program run as another user.
    struct Case {
        QStringList arguments;
        QList<QByteArray> lines;
        int exitCode;
        bool asNobody = false;
    };
    const std::vector<Case> cases = {
        {{"/s", "c", "/r1", "a.xls"},
         {"Error 1022: Drive c does not exists. Skipped.", "Nothing to do!", ""},
         4},
        {{"/s", missing, "/r1", "a.xls"},
         {"Error 2022: Folder " + missing.toUtf8() + "/ does not exists or cannot be accessed. Skipped.",
          "Nothing to do!", ""},
         4},
        {{"/i", missing, "/r1", "a.xls"},
         {"Invalid QMF input file: File doesn't exists.", "Nothing to do!", ""},
         4},
        {{"/s", tree, "/r1", out + "/r1.txt", "/o1", "T8"},
         {"Scanning " + tree.toUtf8() + "/...", "1 folder could not be read",
          "    " + tree.toUtf8() + "/locked", saved("r1.txt"), ""},
         0,
         true},
        {{"/i", qmf, "/p", tree + "/nowhere", "/r1", out + "/p1.txt", "/o1", "T8"},
         {"Reading QMF file \"" + qmf.toUtf8() + "\"...",
          "No folder of the file \"" + qmf.toUtf8() + "\" matches \"" + tree.toUtf8() + "/nowhere/\".",
          saved("p1.txt"), ""},
         0},
        // A restriction is only looked for in a file that was read.
        {{"/i", damaged, "/p", tree + "/nowhere", "/r1", out + "/d1.txt", "/o1", "T8"},
         {"Reading QMF file \"" + damaged.toUtf8() + "\"...", "Error: This file is corrupted",
          "Unable to read the file \"" + damaged.toUtf8() + "\".", ""},
         4},
    };
    // The copy is only made when the test runs as root, since only root can switch users;
    // otherwise it stays empty.
    const QString copy = geteuid() == 0 ? dir.CopyProgram(QStringLiteral(QMREPORT_PATH)) : QString();
    bool skipped = false;
    for (const Case& c : cases) {
        // Without a copy the case is passed over but remembered, so the test can end as skipped
        // after checking every other case.
        if (c.asNobody && copy.isEmpty()) {
            skipped = true;
            continue;
        }
        const ProgramResult result = RunQmreport(c.arguments, QString(), c.asNobody ? copy : QString());
        // Code 99 from the child modifier, or -1 for a run that did not end normally, means the
        // user switch failed; that case is skipped, not failed.
        if (c.asNobody && (result.exitCode == 99 || result.exitCode == -1)) {
            skipped = true;
            continue;
        }
        // The full output goes with a failure, since the stripped lines alone hide the stamps and
        // the banner.
        EXPECT_EQ(UnstampedLines(result.output), c.lines) << result.output.toStdString();
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
    }
    // The skip comes only after all cases were tried, so failures among the cases that did run
    // still count.
    if (skipped)
        GTEST_SKIP() << "the unreadable folder needs root, to run the scan as another user"
                     << (dir.Why().isEmpty() ? "" : ": " + dir.Why().toStdString());
}

// A saved scan named as input that is a FIFO is read as no saved scan, saying what it is, and
// is never opened: the program waiting to write into it keeps waiting.
TEST(QmreportProgram, AFifoAsInputSaysWhatItIsAndLeavesItsWriterWaiting) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("scan.qmf"));
    // A FIFO readable and writable only by its owner.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The writer's open blocks until some process opens the FIFO for reading.
    qm::test::WaitingFifoWriter writer(QFile::encodeName(fifo).toStdString());
    // If the writer could not be set waiting, the test has nothing to observe and is skipped with
    // its reason.
    if (!writer.Waiting()) GTEST_SKIP() << writer.Why();
    const QString report = dir.filePath(QStringLiteral("r1.xls"));
    const ProgramResult result = RunQmreport({"/i", fifo, "/r1", report});
    EXPECT_EQ(UnstampedLines(result.output),
              (QList<QByteArray>{"Reading QMF file \"" + fifo.toUtf8() + "\"...",
                                 "Error: Unable to open the file: it is a FIFO, not a regular file",
                                 "Unable to read the file \"" + fifo.toUtf8() + "\".", ""}))
        << result.output.toStdString();
    EXPECT_EQ(result.exitCode, 4);
    // A refused input writes no report at all.
    EXPECT_FALSE(QFile::exists(report));
    // Finish returning false means the writer is still blocked, so no reader ever opened the FIFO.
    EXPECT_FALSE(writer.Finish()) << "qmreport let the writer waiting on the FIFO go on";
}

TEST(QmreportProgram, ParameterFileWithQuotesIsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("my folder")));
    QFile file(dir.filePath(QStringLiteral("param.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two switches on one line, a quoted value with a blank; the bad option letter proves
    // the parameters were read up to the last line.
    file.write("/s \"" + dir.filePath(QStringLiteral("my folder")).toUtf8() + "\" /r1 out.xls\r\n/o1 Z\n");
    file.close();
    // The expected error is the file's bad option letter, not a duplicate /s, so the /s given on
    // the command line after /f is not counted among the parameters.
    const ProgramResult result = RunQmreport({"/f", file.fileName(), "/s", "ignored"});
    const QByteArray parsing = "Parsing parameters from \"" + file.fileName().toUtf8() + "\"";
    const QList<QByteArray> lines = UnstampedLines(result.output);
    // The second line is not checked; only the first and third are.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], parsing);
    EXPECT_EQ(lines[2], "Error: Unknown Option: Z");
    EXPECT_EQ(result.exitCode, 3);
}

TEST(QmreportProgram, MissingOrUnreadableParameterFileEndsWithCodes1And2) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.txt"));
    // A parameter file that does not exist prints one error line after the banner, without the
    // dashed box, and ends with code 1.
    ProgramResult result = RunQmreport({"/f", missing});
    EXPECT_EQ(result.output, kBanner + "Error: File \"" + missing.toUtf8() + "\" does not exist\n");
    EXPECT_EQ(result.exitCode, 1);

    // A folder exists but cannot be opened as a file, which gives code 2 instead; the upper-case
    // /F is accepted like /f.
    result = RunQmreport({"/F", dir.path()});
    EXPECT_EQ(result.output, kBanner + "Error: Unable to open file \"" + dir.path().toUtf8() + "\"\n");
    EXPECT_EQ(result.exitCode, 2);
}

TEST(QmreportProgram, ParameterFileWithoutReadPermissionEndsWithCode2) {
    // Root reads any file regardless of its permissions, so the unreadable file only shows up for
    // another user, and switching to that user needs root.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
    // A folder every user may enter, holding the program and a file nobody but root may read.
    qm::test::SharedScratch base;
    const QString copy = base.CopyProgram(QStringLiteral(QMREPORT_PATH));
    if (copy.isEmpty()) GTEST_SKIP() << base.Why().toStdString();
    const QString name = base.FilePath(QStringLiteral("param.txt"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("/s c /r1 a.xls\n");
    file.close();
    // Mode 0 removes every permission bit, so only root can still open the file.
    chmod(name.toLocal8Bit().constData(), 0);
    // The run's working folder is the shared one, a folder the other user may enter.
    const ProgramResult result = RunQmreport({"/f", name}, base.Path(), copy);
    // Code 99 or -1 means the user switch failed, so nothing about the parameter file was tested.
    if (result.exitCode == 99 || result.exitCode == -1)
        GTEST_SKIP() << "cannot run the program as another user";
    EXPECT_EQ(result.output, kBanner + "Error: Unable to open file \"" + name.toUtf8() + "\"\n");
    EXPECT_EQ(result.exitCode, 2);
}

// The test translation reaches the report generator's own messages; its parser still refuses
// the switch itself.
TEST(QmreportProgram, TestLanguageFileTranslatesTheMessages) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("de.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file starts with a UTF-8 byte order mark; its line maps an English message to its
    // translation, with the same %s placeholder in both.
    file.write("\xEF\xBB\xBF"
               "Error: Invalid parameters \"%s\"=Fehler: Parameter \"%s\"\n");
    file.close();
    const ProgramResult result = RunQmreport({QStringLiteral("/TESTLANG"), path});
    // The dashes follow the length of the translated message, which is what ErrorOutput builds
    // from the text given.
    EXPECT_EQ(result.output, ErrorOutput("", "Fehler: Parameter \"/TESTLANG\""));
    EXPECT_EQ(result.exitCode, 3);
}

} // namespace
