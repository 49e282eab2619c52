// Orders of the analyzer's report lists. Whatever the key and direction, regular rows come
// first, then the separator, then TOTAL. Each comparator returns < 0 when A goes first,
// 0 when equal, > 0 when B goes first; count and size keys break ties by id ascending.
#pragma once

#include "engine/analyzer/AnalyzerData.h"

namespace qm {

using TAnalyzerRowCompare = int (*)(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);

// The order of the special rows (absent rows first); -2 when both are regular rows.
int CompareSpecialRows(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);

int CompareRowsById(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);
int CompareRowsByIdDesc(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);
// Captions ignoring case in the user's locale; equal captions give 0.
int CompareRowsByCaption(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);
int CompareRowsByCaptionDesc(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);
int CompareRowsByCount(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);
int CompareRowsByCountDesc(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);
int CompareRowsBySize(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);
int CompareRowsBySizeDesc(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);
int CompareRowsByLastWriteCount(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);
int CompareRowsByLastWriteCountDesc(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);
int CompareRowsByLastWriteSize(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);
int CompareRowsByLastWriteSizeDesc(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);
int CompareRowsByLastAccessCount(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);
int CompareRowsByLastAccessCountDesc(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);
int CompareRowsByLastAccessSize(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);
int CompareRowsByLastAccessSizeDesc(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b);

// The comparator of a report list's sort code (column id × 2, plus 1 for descending);
// CompareRowsById for any code it does not know.
TAnalyzerRowCompare AnalyzerRowComparator(int sortCode);

} // namespace qm
