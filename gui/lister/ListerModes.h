// What each lister mode lists and how: its column set, the stored value of that set, the
// default sort key and the texts of its caption. Window-free, so the walk, the layout and the
// status bar agree on one table.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace qm {

struct TListerModeFacts {
    const char* ColumnSetName; // English, translated where shown
    QString ColumnsValue;      // the stored value of the column set
    bool WritesColumns;        // the top 100 and the analyzer modes only read it
    int32_t DefaultSortKey;
    std::vector<int32_t> ColumnIds;
    int32_t VisibleCount;
};

namespace ListerModes {

bool IsAnalyzer(int32_t mode);   // 2 to 10
bool IsDuplicates(int32_t mode); // 601 to 615
bool IsFolderMode(int32_t mode); // 200 and 400: the rows are folders
bool IsSearchMode(int32_t mode); // 300 and 400: the rows are search results
// The duplicate criteria of a duplicates mode, 0 otherwise.
int32_t Criteria(int32_t mode);
// The "&Levels" menu and the level panel serve the walking modes only.
bool HasLevels(int32_t mode);

TListerModeFacts FactsOf(int32_t mode);
// "Content, Name, Size, Date" for the criteria held, in that order (translated).
QString CriteriaNames(int32_t criteria);
// The caption's text before the dash.
QString CaptionPrefix(int32_t mode);
// The export and print titles' text before the suffix.
QString ReportPrefix(int32_t mode);

} // namespace ListerModes

} // namespace qm
