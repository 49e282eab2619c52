/*
 * Checks the path values of qmreport: their written form and separator, used by the parameter
 * parser, and whether a drive or folder to scan can be used, with a stamped skip line printed on
 * each failure.
 */
#include "report/PathChecks.h"

#include "core/language/KZRWLang.h"
#include "core/shell/ShellUtil.h"
#include "platform/LosslessText.h"
#include "report/ReportText.h"

namespace qm {

bool BeginsWithSeparator(const QString& path) {
    return path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\'));
}

QChar PathSeparatorOf(const QString& path) {
    return path.startsWith(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
}

// "/x" and "c" pass. "\\s\" is too short, while "\\s\x" passes. "c:" and "c:\dir" pass, while "cd"
// and "c:dir" fail.
bool IsValidPathFormat(const QString& path) {
    if (path.isEmpty()) return false;
    const QChar first = path.at(0).toUpper();
    if (first == QLatin1Char('/')) return true;
    if (first == QLatin1Char('\\')) return path.size() >= 5;
    if (first < QLatin1Char('A') || first > QLatin1Char('Z')) return false;
    if (path.size() == 1) return true;
    if (path.at(1) != QLatin1Char(':')) return false;
    return path.size() < 3 || path.at(2) == QLatin1Char('\\');
}

// Always prints the skip line and returns false.
bool CheckDriveExists(TConsole& console, const QString& letter) {
    console.WriteConsoleLine(StampedLine(TranslateFormat(
        QStringLiteral("Error %s: Drive %s does not exists. Skipped."), {QStringLiteral("1022"), letter})));
    return false;
}

bool CheckFolderExists(TConsole& console, const QString& path) {
    // Only an absolute path can pass; its bytes come from LosslessEncode before
    // TShellUtil::IsValidPath checks them.
    if (path.startsWith(QLatin1Char('/')) && TShellUtil::IsValidPath(LosslessEncode(path))) return true;
    console.WriteConsoleLine(StampedLine(TranslateFormat(
        QStringLiteral("Error 2022: Folder %s does not exists or cannot be accessed. Skipped."), {path})));
    return false;
}

} // namespace qm
