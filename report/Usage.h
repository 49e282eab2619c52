// The help pages of qmreport: the usage pages and the list of columns each report can show,
// with a pause for the user between pages.
#pragma once

#include "report/Console.h"

namespace qm {

// Prints "Press ENTER for next page..." and waits for one line of input.
void PauseForNextPage(TConsole& console);

// The five usage pages, a pause after each of the first four.
void ShowUsage(TConsole& console);

// The columns of one report (1 to 19), or of every report for any other number, a pause
// between two reports.
void ShowColumnHelp(TConsole& console, int report);

} // namespace qm
