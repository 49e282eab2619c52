// Exit codes of qmreport, so scripts can tell a run that did its work from one that did not.
#pragma once

namespace qm {

enum ReportExitCode : int {
    kExitDone = 0,                // the reports were run, or a help page was shown
    kExitParamFileMissing = 1,    // the parameter file of /f does not exist
    kExitParamFileUnreadable = 2, // the parameter file of /f cannot be read
    kExitParameterError = 3,      // a switch or value was refused
    kExitNoInput = 4,             // no usable input: nothing to scan, or a saved scan unreadable
    kExitWriteFailed = 5,         // a report or the saved scan could not be written
};

} // namespace qm
