// The main routine of qmreport: banner, help switches, the parameters of the command line or
// of a parameter file, their checks and defaults, then the report run. Every refused
// parameter is reported on the console and ends the routine with its exit code.
#pragma once

#include "report/CommandLine.h"
#include "report/Console.h"
#include "report/Report.h"

#include <functional>

namespace qm {

using ReportRunner = std::function<TReportRunResult(const TReportParams&)>;
using PrivilegeRaiser = std::function<void()>;

// Runs the command line of an argument vector (program path first) and returns the exit
// code (report/ExitCode.h). The runner receives the checked parameters. Unless /b OFF was
// given, raiseBackupPrivilege runs once the switches are read (by default it raises the
// backup capability when the process is permitted to; tests watch it instead).
int RunCommandLine(const QStringList& arguments, TConsole& console, const ReportRunner& run = nullptr,
                   const PrivilegeRaiser& raiseBackupPrivilege = nullptr);

// Applies the option letters of /o to a report's options, then fills in the unset format,
// unit and duplicate criteria. Returns 0, or the parameter error number (9, 10, 11) with
// its argument.
int ApplyOptionLetters(TReportOption& option, const QString& letters, QString* errorArgument);

} // namespace qm
