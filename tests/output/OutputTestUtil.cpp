/*
 * Provides small file and process helpers for the output tests. Files are read and written whole
 * through QFile. Hex gives a spaced hex dump for comparing bytes. Two runners start child
 * programs: the system Python and the office converter. Each runner waits at most WaitLimitMs()
 * for its child. RunPython turns a time-out or a non-zero exit into a "FAILED" text. OfficeConvert
 * reports the same cases as a gtest assertion result that carries the converter's merged output.
 */
#include "output/OutputTestUtil.h"
#include "Patience.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace qm::test {

std::string ReadBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty string, so a missing output compares equal to
    // an empty one.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

void WriteBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    // If the file cannot be opened, nothing is written and the caller is not told; otherwise all
    // bytes go out in one call.
    if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        // The blank goes only before the second and later bytes, so the bytes 0x0A 0xFF give "0A
        // FF" with no trailing blank.
        if (!out.empty()) out.push_back(' ');
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

QString RunPython(const QString& script, const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    // A time-out and a non-zero exit give the same FAILED text. A process that never started also
    // fails the wait and ends up here.
    if (!process.waitForFinished(WaitLimitMs()) || process.exitCode() != 0)
        return QStringLiteral("FAILED ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool HasXlrd() {
    // The check passes only when the script exits 0 with nothing on standard output; a FAILED text
    // means the import did not work.
    return RunPython(QStringLiteral("import xlrd"), {}) == QString();
}

QString OfficeProgram() {
    // Searches PATH. An empty result is what the tests check before skipping.
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

::testing::AssertionResult OfficeConvert(const QString& file, const QString& filter, const QString& outDir,
                                         const QString& profileDir) {
    QProcess process;
    // Merging the two channels lets each failure message show everything the converter printed
    // with a single readAll.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The given folder is passed as the user profile, so the conversion does not use the default
    // one.
    process.start(OfficeProgram(),
                  {QStringLiteral("-env:UserInstallation=file://") + profileDir, QStringLiteral("--headless"),
                   QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outDir, file});
    if (!process.waitForFinished(WaitLimitMs()))
        return ::testing::AssertionFailure() << "soffice did not finish within " << WaitLimitMs() / 1000
                                             << " s; it printed: " << process.readAll().toStdString();
    // A crash counts as failure even when the exit code reads 0.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return ::testing::AssertionFailure() << "soffice ended with status " << process.exitStatus() << ", code "
                                             << process.exitCode() << "; it printed: " << process.readAll().toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace qm::test
