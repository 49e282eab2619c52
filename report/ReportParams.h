// Everything the command line of qmreport asks for in one run: the input (a folder to scan
// or a saved scan to read), the optional saved-scan output and restriction folder, the scan
// switches and the options of the nineteen reports.
#pragma once

#include "report/ReportType.h"

#include <QString>

#include <array>

namespace qm {

struct TReportParams {
    // A folder to scan, ending with its separator ('/' for a Linux path), or a single drive
    // letter; empty when a saved scan is read.
    QString ScanPath;
    // The saved scan to read (.qmf), empty when a folder is scanned.
    QString InputFile;
    // The saved scan to write while scanning (.qmf), or empty.
    QString OutputFile;
    // Folder of the saved scan the reports are restricted to, ending with its separator.
    QString RestrictPath;
    // Read file owners while scanning (/w OFF clears it).
    bool OwnerInfo = true;
    // Raise the right to read past access checks while scanning (/b OFF clears it).
    bool BackupPrivilege = true;
    // Options of report n at index n - 1; a report is written when its FileName is set.
    std::array<TReportOption, kReportCount> ReportOptions;

    TReportParams() {
        for (int i = 0; i < kReportCount; ++i)
            ReportOptions[static_cast<size_t>(i)].Report = i + 1;
    }
};

} // namespace qm
