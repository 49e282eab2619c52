/*
 * Reads and checks the qmreport command line, then starts the report run. TParameterParser holds
 * the console, the current TCommandLine and the TReportParams being filled. Run drives it in a
 * fixed order: banner, a help pass over all arguments, the optional /f parameter file that
 * replaces the command line, the switch and value pairs, the backup privilege raise, report
 * defaults, and last the input checks and the runner. Each refused parameter goes through
 * ReportParameterError, which prints a framed message and throws ProgramEnd; Run catches it and
 * returns its exit code, so no later step runs.
 */
#include "report/Param.h"

#include "core/language/KZRWLang.h"
#include "core/shell/ShellUtil.h"
#include "platform/LosslessText.h"
#include "platform/RegularFile.h"
#include "report/CharsetCodec.h"
#include "report/ExitCode.h"
#include "report/PathChecks.h"
#include "report/ReportText.h"
#include "report/Usage.h"

#include <sys/stat.h>

#include <algorithm>

namespace qm {

namespace {

// Thrown to end the routine at the point where its output is complete.
struct ProgramEnd {
    int exitCode;
};

// kNone stands for a switch that is not recognized; CheckSwitch refuses it with error 1.
enum SwitchKind { kNone, kScan, kExport, kInput, kPath, kOwner, kBackup, kReport, kOptions, kColumns, kSort };

// The class of one switch plus its report number (1 to kReportCount for numbered switches, 0
// otherwise), kept by ReadParameters until the switch's value arrives.
struct Switch {
    SwitchKind kind = kNone;
    int report = 0;
};

// Texts of the parameter errors by number; a quote marks where the argument goes.
QString ParameterErrorText(int number, const QString& argument) {
    switch (number) {
    case 1:
        return TranslateFormat(QStringLiteral("Error: Invalid parameters \"%s\""), {argument});
    case 2:
        return TranslateFormat(QStringLiteral("Error: Invalid drive or path format \"%s\""), {argument});
    case 3:
        return TranslateFormat(QStringLiteral("Error: Invalid filename \"%s\""), {argument});
    case 4:
        return Translate(QStringLiteral("Error: Not enough parameters"));
    case 5:
        return TranslateFormat(QStringLiteral("Error: Duplicate parameters \"%s\""), {argument});
    case 6:
        return Translate(QStringLiteral("Error: Too many inputs, one maximum"));
    case 7:
        return Translate(QStringLiteral("Error: /e can only be used with /s"));
    case 8:
        return Translate(QStringLiteral("Error: /p can only be used with /i"));
    case 9:
        return TranslateFormat(QStringLiteral("Error: Incompatible options: %s"), {argument});
    case 10:
        return TranslateFormat(QStringLiteral("Error: Option already defined: %s"), {argument});
    case 11:
        return TranslateFormat(QStringLiteral("Error: Unknown Option: %s"), {argument});
    case 12:
        return Translate(QStringLiteral("Error: Options defined for an undefined report"));
    case 13:
        return TranslateFormat(QStringLiteral("Error: Invalid columns list parameter (report %s)"),
                               {argument});
    // Number 14, and any number not listed above, lands here; HandleValue uses 14 for a refused
    // sort value.
    default:
        return TranslateFormat(QStringLiteral("Error: Invalid sort column parameter (report %s)"),
                               {argument});
    }
}

// One-shot parser: FLine starts as the process arguments and may be replaced by a parameter file's
// contents, and FParams collects what the switches set. Run is its only entry point.
class TParameterParser {
  public:
    TParameterParser(TConsole& console, const QStringList& arguments)
        : FConsole(console), FLine(TCommandLine::FromArguments(arguments)) {}

    int Run(const ReportRunner& run, const PrivilegeRaiser& raiseBackupPrivilege);

  private:
    [[noreturn]] void ReportParameterError(int number, const QString& argument = QString());
    void HelpPass();
    void LoadParameterFile(const QString& name);
    void ReadParameters();
    Switch ClassifySwitch(int index);
    void CheckSwitch(const Switch& s, const QString& param);
    void HandleValue(const Switch& s, const QString& value);
    QString CheckedSavedScanName(const QString& value);
    void InvalidExtension(const QString& extension, const QString& accepted, const QString& fileName);
    void CompleteReports();
    int RunOrNothing(const ReportRunner& run);

    // Maps the 1-based report number of a switch to its options; callers pass only numbers that
    // ClassifySwitch accepted (1 to kReportCount).
    TReportOption& Option(int report) { return FParams.ReportOptions[static_cast<size_t>(report - 1)]; }

    TConsole& FConsole;
    TCommandLine FLine;
    TReportParams FParams;
};

} // namespace

namespace {

// Frames the error text with dashes as long as the text, capped at 79, so a 30-character message
// gets 30 dashes. It then adds the help hint and ends the routine with kExitParameterError;
// callers rely on it never returning.
void TParameterParser::ReportParameterError(int number, const QString& argument) {
    const QString text = ParameterErrorText(number, argument);
    const QString dashes(std::min<qsizetype>(text.size(), 79), QLatin1Char('-'));
    FConsole.WriteConsoleLine(dashes);
    FConsole.WriteConsoleLine(text);
    FConsole.WriteConsoleLine(dashes);
    FConsole.WriteConsoleLine(QString());
    FConsole.WriteConsoleLine(
        TranslateFormat(QStringLiteral("Type %s for help or usage."), {QStringLiteral("qmreport /H")}));
    throw ProgramEnd{kExitParameterError};
}

// Looks at every argument before any is checked, so a help switch anywhere wins over errors
// elsewhere: "/x /h" shows the usage. It runs before /f is expanded, so help switches inside a
// parameter file are not seen.
void TParameterParser::HelpPass() {
    for (int i = 1; i <= FLine.CommandLineParamCount(); ++i) {
        const QString param = FLine.CommandLineParam(i);
        const QString upper = param.toUpper();
        if (param == QLatin1String("/?") || param == QLatin1String("?") || upper == QLatin1String("/H") ||
            upper == QLatin1String("H")) {
            ShowUsage(FConsole);
            throw ProgramEnd{kExitDone};
        }
        // /HC followed by a number shows help for that column set: "/HC5" passes 5 to
        // ShowColumnHelp, read by IntegerOrZero from the text after the prefix.
        if (upper.startsWith(QLatin1String("/HC"))) {
            ShowColumnHelp(FConsole, IntegerOrZero(param.mid(3, 252)));
            throw ProgramEnd{kExitDone};
        }
    }
}

// Replaces the command line by the file's contents. A missing name ends with exit 1, an unreadable
// file with exit 2. Arguments given after the /f name are dropped, since FLine is rebuilt only
// from the program path and the file.
void TParameterParser::LoadParameterFile(const QString& name) {
    const QByteArray path = LosslessEncode(name);
    struct stat status {};
    if (::stat(path.constData(), &status) != 0) {
        FConsole.WriteConsoleLine(
            TranslateFormat(QStringLiteral("Error: File \"%s\" does not exist"), {name}));
        throw ProgramEnd{kExitParamFileMissing};
    }
    QByteArray bytes;
    const bool read = ReadRegularFile(path.toStdString(), [&](const uint8_t* data, size_t length) {
        bytes.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
    });
    if (!read) {
        FConsole.WriteConsoleLine(
            TranslateFormat(QStringLiteral("Error: Unable to open file \"%s\""), {name}));
        throw ProgramEnd{kExitParamFileUnreadable};
    }
    FConsole.WriteConsoleLine(
        StampedLine(TranslateFormat(QStringLiteral("Parsing parameters from \"%s\""), {name})));
    // The program path stays quoted as parameter 0, and each file line is appended after a space.
    // A file "/s /data\r\n/r1 out.txt\n" splits into "/s /data\r", "/r1 out.txt" and a final empty
    // line; that line is dropped and the CR chopped, giving "\"prog\" /s /data /r1 out.txt" for
    // TCommandLine to split again.
    QString text = QLatin1Char('"') + FLine.CommandLineParam(0) + QLatin1Char('"');
    QStringList lines = DecodeText(bytes, LocaleCodeset()).split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        text += QLatin1Char(' ') + line;
    }
    FLine = TCommandLine(text);
}

// Exact plain switches are tried first, so "/S" alone means scan, while "/S" followed by more (a
// report number) means sort. Numbered switches need a report number of 1 to kReportCount from
// ReportNumberOfSwitch, else the switch is kNone. /R, /O and /C are matched by prefix.
Switch TParameterParser::ClassifySwitch(int index) {
    const QString upper = FLine.CommandLineParam(index).toUpper();
    static const std::pair<const char*, SwitchKind> plain[] = {
        {"/S", kScan}, {"/E", kExport}, {"/I", kInput}, {"/P", kPath}, {"/W", kOwner}, {"/B", kBackup}};
    for (const auto& [name, kind] : plain)
        if (upper == QLatin1String(name)) return {kind, 0};
    const int report = FLine.ReportNumberOfSwitch(index);
    if (report < 1 || report > kReportCount) return {};
    static const std::pair<const char*, SwitchKind> numbered[] = {
        {"/R", kReport}, {"/O", kOptions}, {"/C", kColumns}};
    for (const auto& [prefix, kind] : numbered)
        if (upper.startsWith(QLatin1String(prefix))) return {kind, report};
    if (upper.startsWith(QLatin1String("/S")) && upper.size() > 2) return {kSort, report};
    return {};
}

// Checks a switch against the values of switches read before it, so each conflict is caught
// whichever of the two comes first. /s with /i gives 6, /e with /i gives 7, /p with /s gives 8,
// and a second use of the same switch gives 5. /w and /b may repeat.
void TParameterParser::CheckSwitch(const Switch& s, const QString& param) {
    switch (s.kind) {
    case kScan:
        if (!FParams.ScanPath.isEmpty()) ReportParameterError(5, param);
        if (!FParams.InputFile.isEmpty()) ReportParameterError(6);
        if (!FParams.RestrictPath.isEmpty()) ReportParameterError(8);
        break;
    case kExport:
        if (!FParams.OutputFile.isEmpty()) ReportParameterError(5, param);
        if (!FParams.InputFile.isEmpty()) ReportParameterError(7);
        break;
    case kReport:
        if (!Option(s.report).FileName.isEmpty()) ReportParameterError(5, param);
        break;
    case kOptions:
        // ApplyOptionLetters always leaves FileFormat set (to X by default), so a second /o is
        // caught even when the first held only a unit letter.
        if (Option(s.report).FileFormat != QLatin1String(" ")) ReportParameterError(5, param);
        break;
    case kColumns:
        if (Option(s.report).ColumnCount() > 0) ReportParameterError(5, param);
        break;
    case kSort:
        if (Option(s.report).SortCode != -1) ReportParameterError(5, param);
        break;
    case kInput:
        if (!FParams.InputFile.isEmpty()) ReportParameterError(5, param);
        if (!FParams.ScanPath.isEmpty()) ReportParameterError(6);
        if (!FParams.OutputFile.isEmpty()) ReportParameterError(7);
        break;
    case kPath:
        if (!FParams.RestrictPath.isEmpty()) ReportParameterError(5, param);
        if (!FParams.ScanPath.isEmpty()) ReportParameterError(8);
        break;
    case kOwner:
    case kBackup:
        break;
    case kNone:
        ReportParameterError(1, param);
    }
}

// Prints the refused extension and the accepted ones, then raises error 3 with the file name;
// never returns.
void TParameterParser::InvalidExtension(const QString& extension, const QString& accepted,
                                        const QString& fileName) {
    FConsole.WriteConsoleLine(TranslateFormat(QStringLiteral("Invalid file extension: %s"), {extension}));
    FConsole.WriteConsoleLine(TranslateFormat(QStringLiteral("Must be %s"), {accepted}));
    ReportParameterError(3, fileName);
}

// A name without an extension gets .qmf, so "scan" becomes "scan.qmf". Any other extension,
// compared without case, is refused with the value as given: "scan.txt" fails while "SCAN.QMF"
// passes.
QString TParameterParser::CheckedSavedScanName(const QString& value) {
    QString name = value;
    if (FileNameExtension(name).isEmpty()) name += QStringLiteral(".qmf");
    const QString extension = FileNameExtension(name);
    if (extension.toUpper() != QLatin1String(".QMF"))
        InvalidExtension(extension, QStringLiteral(".qmf"), value);
    return name;
}

// Whether anything is there by that name (a link is followed). Only a missing name is
// turned away here: what is there but is no saved scan to read (a FIFO, a folder, a device) is
// left to the loader, which says what it is without opening it.
bool NameExists(const QByteArray& path) {
    struct stat status {};
    return ::stat(path.constData(), &status) == 0;
}

// A path to scan or to restrict to, written out in full: a short value without a leading
// separator is a drive letter, anything else ends with its separator.
QString CompletedPath(const QString& value, const QString& driveSuffix) {
    // A short value such as "c", "c:" or "c:\" is reduced to its letter plus driveSuffix: "c" for
    // a scan, which RunOrNothing then treats as a drive, and "c:\" for a restriction. Longer
    // values get their own separator appended when it is missing: "/data" becomes "/data/", and
    // "c:\dir" becomes "c:\dir\".
    if (value.size() < 4 && !BeginsWithSeparator(value)) return value.left(1) + driveSuffix;
    const QChar separator = PathSeparatorOf(value);
    return value.endsWith(separator) ? value : value + separator;
}

void TParameterParser::HandleValue(const Switch& s, const QString& value) {
    switch (s.kind) {
    case kScan:
    case kPath:
        if (!IsValidPathFormat(value)) ReportParameterError(2, value);
        if (s.kind == kScan)
            FParams.ScanPath = CompletedPath(value, QString());
        else
            FParams.RestrictPath = CompletedPath(value, QStringLiteral(":\\"));
        break;
    case kExport:
        FParams.OutputFile = CheckedSavedScanName(value);
        break;
    case kInput:
        FParams.InputFile = CheckedSavedScanName(value);
        break;
    case kOwner:
        // Only OFF, in any case, changes the setting; any other value leaves it as it was.
        if (value.compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0) FParams.OwnerInfo = false;
        break;
    case kBackup:
        if (value.compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0) FParams.BackupPrivilege = false;
        break;
    case kReport:
        Option(s.report).FileName = value;
        break;
    case kColumns:
        if (!Option(s.report).SetColumns(value)) ReportParameterError(13, QString::number(s.report));
        break;
    case kSort:
        if (!Option(s.report).SetSort(value)) ReportParameterError(14, QString::number(s.report));
        break;
    case kOptions: {
        QString argument;
        if (const int error = ApplyOptionLetters(Option(s.report), value, &argument))
            ReportParameterError(error, argument);
        break;
    }
    // CheckSwitch has already refused an unknown switch, so its value never arrives here.
    case kNone:
        break;
    }
}

// Arguments alternate strictly: odd positions are switches, checked on arrival, and even positions
// are their values, handled with the switch just read. "/s /data /r1 out.txt" pairs /s with /data
// and /r1 with out.txt, so a value left out shifts every later pair.
void TParameterParser::ReadParameters() {
    const int count = FLine.CommandLineParamCount();
    Switch current;
    for (int i = 1; i <= count; ++i) {
        const QString param = FLine.CommandLineParam(i);
        if (i % 2 == 1) {
            current = ClassifySwitch(i);
            CheckSwitch(current, param);
        } else {
            HandleValue(current, param);
        }
    }
    // A switch at the end of the line has lost its value: refused rather than ignored.
    if (count % 2 == 1) ReportParameterError(4);
}

// A report with options but no file name is error 12; this test looks only at FileFormat, so
// columns or sort given for an unnamed report pass. A named report without /o gets format X and
// unit B, and its name must fit its format's extensions. Every report, named or not, gets default
// columns and sort when none were given.
void TParameterParser::CompleteReports() {
    for (TReportOption& option : FParams.ReportOptions) {
        if (option.FileName.isEmpty()) {
            if (option.FileFormat != QLatin1String(" ")) ReportParameterError(12);
        } else {
            if (option.FileFormat == QLatin1String(" ")) option.FileFormat = QStringLiteral("X");
            if (option.NumberFormat == QLatin1Char(' ')) option.NumberFormat = QLatin1Char('B');
            if (!option.CheckFileName())
                InvalidExtension(FileNameExtension(option.FileName), option.GetExtensionList(),
                                 option.FileName);
        }
        if (option.ColumnCount() == 0) option.SetDefaultColumns();
        if (option.SortCode == -1) option.SetDefaultSort();
    }
}

// At most one of InputFile and ScanPath is set here, since CheckSwitch refuses the pair. A missing
// input file or an unusable scan path is reported and cleared rather than refused, so the run
// falls through to "Nothing to do!" and exit 4.
int TParameterParser::RunOrNothing(const ReportRunner& run) {
    if (!FParams.InputFile.isEmpty() && !NameExists(LosslessEncode(FParams.InputFile))) {
        FConsole.WriteConsoleLine(Translate(QStringLiteral("Invalid QMF input file: File doesn't exists.")));
        FParams.InputFile.clear();
    }
    if (!FParams.ScanPath.isEmpty()) {
        // A single letter is what CompletedPath left of a drive form; CheckDriveExists always
        // prints its skip line and returns false.
        const bool isDrive = FParams.ScanPath.size() == 1 && FParams.ScanPath.at(0).isLetter();
        const bool exists = isDrive ? CheckDriveExists(FConsole, FParams.ScanPath)
                                    : CheckFolderExists(FConsole, FParams.ScanPath);
        if (!exists) FParams.ScanPath.clear();
    }
    if (FParams.ScanPath.isEmpty() && FParams.InputFile.isEmpty()) {
        FConsole.WriteConsoleLine(StampedLine(Translate(QStringLiteral("Nothing to do!"))));
        return kExitNoInput;
    }
    // Each runner result maps to its own exit code; the return after the switch is reached only
    // for a value outside the three results.
    switch (run(FParams)) {
    case TReportRunResult::Done:
        return kExitDone;
    case TReportRunResult::NoUsableInput:
        return kExitNoInput;
    case TReportRunResult::WriteFailed:
        return kExitWriteFailed;
    }
    return kExitDone;
}

// Help comes before the two-argument minimum so a lone "/h" works; a lone switch like "/s" then
// gets error 4. Only a /f in first position loads a file; elsewhere it is an unknown switch.
int TParameterParser::Run(const ReportRunner& run, const PrivilegeRaiser& raiseBackupPrivilege) {
    try {
        FConsole.WriteConsoleLine(QStringLiteral("qmreport - Quarrymapper Report Generator v4.12"));
        FConsole.WriteConsoleLine(QStringLiteral("Reports on a scanned folder or a saved scan (.qmf)"));
        if (FLine.CommandLineParamCount() == 0) ReportParameterError(4);
        HelpPass();
        if (FLine.CommandLineParamCount() < 2) ReportParameterError(4);
        if (FLine.CommandLineParam(1).toUpper() == QLatin1String("/F"))
            LoadParameterFile(FLine.CommandLineParam(2));
        ReadParameters();
        // Reading past access checks is asked for before anything touches the disk.
        if (FParams.BackupPrivilege) raiseBackupPrivilege();
        CompleteReports();
        return RunOrNothing(run);
    } catch (const ProgramEnd& end) {
        return end.exitCode;
    }
}

} // namespace

// Walks the letters upper-cased, so case does not matter. The first conflict returns its error
// number and argument at once, with the letters before it already applied to option.
int ApplyOptionLetters(TReportOption& option, const QString& letters, QString* errorArgument) {
    auto fail = [&](int number, const QString& argument) {
        *errorArgument = argument;
        return number;
    };
    const QString and_ = QStringLiteral(" and ");
    for (const QChar letter : letters.toUpper()) {
        const QString l(letter);
        QString& format = option.FileFormat;
        // Only one file format letter is allowed: "XL" fails with "L and X".
        if (QStringLiteral("XLCTFDW").contains(letter)) {
            if (format != QLatin1String(" ")) return fail(9, l + and_ + format);
            format = l;
        } else if (letter == QLatin1Char('U')) {
            if (format != QLatin1String("X") && format != QLatin1String("T") && format != QLatin1String("F"))
                return fail(9, l + and_ + format);
            format += l;
        } else if (letter == QLatin1Char('8')) {
            if (format != QLatin1String("T") && format != QLatin1String("F"))
                return fail(9, l + and_ + format);
            format += l;
        } else if (QStringLiteral("BKMG").contains(letter)) {
            if (option.NumberFormat != QLatin1Char(' ')) return fail(9, l + and_ + option.NumberFormat);
            option.NumberFormat = letter;
        } else if (QStringLiteral("IEO").contains(letter)) {
            bool& include = letter == QLatin1Char('I')   ? option.IncludeTitles
                            : letter == QLatin1Char('E') ? option.IncludeHeaders
                                                         : option.IncludeTotals;
            if (!include) return fail(10, l);
            include = false;
        } else if (QStringLiteral("QYA").contains(letter)) {
            bool& flag = letter == QLatin1Char('Q')   ? option.QuoteAll
                         : letter == QLatin1Char('Y') ? option.EmptyAsQuotes
                                                      : option.Append;
            if (flag) return fail(10, l);
            flag = true;
        } else if (letter >= QLatin1Char('1') && letter <= QLatin1Char('7')) {
            if (option.Report != kDuplicatesReport) return fail(9, l);
            if (option.DuplicatesMode != 0) return fail(10, l);
            option.DuplicatesMode = letter.digitValue();
        } else {
            return fail(11, l);
        }
    }
    // Unset parts get their defaults, so after any success FileFormat is no longer a space, which
    // CheckSwitch and CompleteReports rely on.
    if (option.FileFormat == QLatin1String(" ")) option.FileFormat = QStringLiteral("X");
    if (option.NumberFormat == QLatin1Char(' ')) option.NumberFormat = QLatin1Char('B');
    if (option.Report == kDuplicatesReport && option.DuplicatesMode == 0) option.DuplicatesMode = 1;
    return 0;
}

// Fills in the default runner (RunReports on the same console) and the default privilege raise
// when the caller passes none, then runs the parser once.
int RunCommandLine(const QStringList& arguments, TConsole& console, const ReportRunner& run,
                   const PrivilegeRaiser& raiseBackupPrivilege) {
    TParameterParser parser(console, arguments);
    const ReportRunner runReports =
        run ? run : [&console](const TReportParams& params) { return RunReports(params, console); };
    // Without the capability in the permitted set the raise fails quietly: folders the
    // user cannot read are then skipped as any other unreadable folder.
    const PrivilegeRaiser raise = raiseBackupPrivilege ? raiseBackupPrivilege : [] {
        TShellUtil::SetPrivilege(QStringLiteral("SeBackupPrivilege"), TShellUtil::PrivilegeEnabled);
    };
    return parser.Run(runReports, raise);
}

} // namespace qm
