#include "report/Report.h"

namespace qm {

// The scan, the saved-scan reader and the report writers come with the next piece of the
// report generator; until then a run reads nothing, writes nothing and says so by its result.
TReportRunResult RunReports(const TReportParams& /*params*/) {
    return TReportRunResult::NoUsableInput;
}

} // namespace qm
