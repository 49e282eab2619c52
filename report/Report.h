// The report run of qmreport: one pass over the scanned folder or the saved scan that feeds
// every requested report, then the report files.
#pragma once

#include "report/ReportParams.h"

namespace qm {

class TConsole;

enum class TReportRunResult {
    Done,          // the input was read and every requested report written
    NoUsableInput, // nothing was read: the saved scan could not be read
    WriteFailed,   // a report file or the saved scan could not be written
};

// Runs the reports of one command line; exactly one of ScanPath and InputFile is set.
// Progress and result lines go to the console.
TReportRunResult RunReports(const TReportParams& params, TConsole& console);

} // namespace qm
