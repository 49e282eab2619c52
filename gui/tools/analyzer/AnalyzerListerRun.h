// How an analyzer page opens a file lister on its rows (chart clicks, list drill-downs): the
// page holds the function, the analyzer window sets it, tests replace it.
#pragma once

#include "gui/search/SharedSearchForm.h"

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace qm {

class TAnalyzerDataGroup;
class TItem;

struct TAnalyzerListerRun {
    TItem* Item = nullptr;
    TItem* Root = nullptr;
    int32_t Mode = 0; // lister mode: 0 a folder's files, 2..10 rows of Group
    TAnalyzerDataGroup* Group = nullptr;
    std::vector<int32_t> Ids;
    bool Modeless = false;
    SharedSearchForm SearchForm = nullptr;
};

// Runs the lister; -1 when the lister reported changed files (the analysis is run again).
using TRunAnalyzerLister = std::function<int(QWidget* owner, const TAnalyzerListerRun& run)>;

} // namespace qm
