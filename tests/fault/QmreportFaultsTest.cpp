// qmreport's saved scan (/e) when the disk refuses a write, the sync or the rename: the run says
// so, naming the file the user chose and never the temporary file, leaves the earlier file as it
// was, and does not end as a success.
#include "FaultTestSupport.h"
#include "Patience.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <cstring>

namespace qm::test {
namespace {

struct ProgramRun {
    QByteArray output;
    int exitCode = -1;
    int signal = 0; // the signal that ended it, if one did
};

// qmreport with the fault shim preloaded and armed by setting, in variable (QM_FAULT or QM_RAISE).
ProgramRun RunWithFault(const QStringList& arguments, const QString& setting, const QString& config,
                        const QString& variable = QStringLiteral("QM_FAULT")) {
    QProcess process;
    process.setProgram(QStringLiteral(QMREPORT_PATH));
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUARRYMAPPER_CONFIG_DIR"), config);
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QM_FAULT_SHIM_PATH));
    environment.insert(variable, setting);
#if defined(__SANITIZE_ADDRESS__)
    // The preloaded shim comes before the sanitizer's runtime; its calls still pass through it.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                                           QStringLiteral(":verify_asan_link_order=0"));
#endif
    process.setProcessEnvironment(environment);
    process.start();
    EXPECT_TRUE(process.waitForFinished(WaitLimitMs()));
    const bool exited = process.exitStatus() == QProcess::NormalExit;
    return {process.readAllStandardOutput() + process.readAllStandardError(),
            exited ? process.exitCode() : -1, exited ? 0 : process.exitCode()};
}

using QmreportFaults = FaultFixture;

TEST_F(QmreportFaults, ASavedScanTheDiskRefusesIsNotReportedAsSaved) {
    ASSERT_TRUE(QDir(FDir.path()).mkpath(QStringLiteral("tree")));
    QFile file(QPathOf(QStringLiteral("tree/f")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("data");
    file.close();
    const QString target = QPathOf(QStringLiteral("old.bin.qmf"));
    const struct {
        const char* setting;
        int error;
    } cases[] = {{"rename:EACCES", EACCES}, {"write:ENOSPC:file", ENOSPC}, {"fsync:EIO:file", EIO}};
    for (const auto& [setting, error] : cases) {
        SCOPED_TRACE(setting);
        WriteOld(QStringLiteral("old.bin.qmf"));
        const ProgramRun run = RunWithFault({"/s", QPathOf(QStringLiteral("tree")), "/e", target},
                                            QLatin1String(setting), QPathOf(QStringLiteral("config")));
        EXPECT_EQ(run.exitCode, 5) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains("successfully saved")) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains("the file \"" + target.toUtf8() + "\" was not created"))
            << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(std::string(std::strerror(error)) + " (the old file is kept)"))
            << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(".tmp")) << run.output.toStdString();
        EXPECT_EQ(Content(QStringLiteral("old.bin.qmf")), kOld);
        EXPECT_EQ(Entries(), (QStringList{QStringLiteral("old.bin"), QStringLiteral("old.bin.qmf"),
                                          QStringLiteral("tree")}));
    }
}

// A write that fails names the file the user chose: the stream writes through the replacement's
// own descriptor under that name.
TEST_F(QmreportFaults, AFailedWriteNamesTheChosenFile) {
    ASSERT_TRUE(QDir(FDir.path()).mkpath(QStringLiteral("tree")));
    const QString target = QPathOf(QStringLiteral("scan.qmf"));
    const ProgramRun run =
        RunWithFault({"/s", QPathOf(QStringLiteral("tree")), "/e", target},
                     QStringLiteral("write:ENOSPC:file"), QPathOf(QStringLiteral("config")));
    EXPECT_EQ(run.exitCode, 5) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("Error message: Cannot write file \"" + target.toUtf8() +
                                    "\": " + std::strerror(ENOSPC)))
        << run.output.toStdString();
}

// A signal while qmreport syncs the saved scan or the report it appends to, and a second one while
// its handler removes the temporary file or cuts the report back (a signal sent to the program
// and then to its whole group): the first ends the run, and the earlier files are as they were,
// with nothing left beside them.
TEST_F(QmreportFaults, ASecondSignalWaitsUntilTheCleanUpIsDone) {
    ASSERT_TRUE(QDir(FDir.path()).mkpath(QStringLiteral("tree")));
    const struct {
        const char* file;
        const char* output; // the switch before the file, and the switches after it
        const char* options;
        const char* setting;
        int signal;
    } cases[] = {
        {"scan.qmf", "/e", nullptr, "fsync:SIGINT:file,unlinkat:SIGINT", SIGINT},
        {"report.csv", "/r17", "/o17 CA", "fdatasync:SIGTERM:file,ftruncate:SIGTERM", SIGTERM},
    };
    for (const auto& [file, output, options, setting, signal] : cases) {
        SCOPED_TRACE(file);
        WriteOld(QLatin1String(file));
        QStringList arguments = {"/s", QPathOf(QStringLiteral("tree")), output, QPathOf(QLatin1String(file))};
        if (options) arguments += QString::fromLatin1(options).split(QLatin1Char(' '));
        const ProgramRun run = RunWithFault(arguments, QLatin1String(setting),
                                            QPathOf(QStringLiteral("config")), QStringLiteral("QM_RAISE"));
        EXPECT_EQ(run.signal, signal) << run.output.toStdString();
        EXPECT_EQ(Content(QLatin1String(file)).toStdString(), kOld.toStdString());
        EXPECT_EQ(Entries().join(QLatin1Char(' ')).toStdString(), "old.bin " + std::string(file) + " tree");
        for (const QString& entry : Entries())
            if (entry != QLatin1String("old.bin") && entry != QLatin1String("tree"))
                QFile::remove(QPathOf(entry));
    }
}

} // namespace
} // namespace qm::test
