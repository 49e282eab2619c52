// A hook for the program checks: when the environment names a file in QM_TEST_ANALYZER_ROWS, an
// analyzer window that closes appends what its pages list, so a script can compare the reports
// with an independent walk of the same folder. Without the variable it does nothing.
//
// One record of NUL-terminated fields: "ANALYZER", the analysed folder's path (raw bytes),
// the number of pages; per page: "PAGE", its kind, the id of its list's current row (empty
// for none), the number of reports; per report (each shown on the page in turn): "GROUP", its
// name, the number of rows, then per row in the list's order: the id, the caption, the count
// and size of each date kind (six numbers), and a detail: a folders row's folder name bytes
// ("." for the analysed folder's own files), a size row's lower and upper bound in bytes
// ("lo-hi", "lo-" for the last), an attributes row's bit in decimal, else empty. Then the
// number of sort codes and, per code, the code and the row ids in that order joined by ','.
#pragma once

namespace qm {

class TAnalyzerForm;

void WriteAnalyzerRowsIfAsked(TAnalyzerForm& form);

} // namespace qm
