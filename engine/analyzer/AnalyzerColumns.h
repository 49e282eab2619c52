// The column values of analyzer report rows (ids 50 to 73), as the catalogue hands them out.
#pragma once

#include <QString>

#include <cstdint>

namespace qm {

class TAnalyzerRowView;
class TColumnList;

QString AnalyzerColumnText(const TColumnList& list, int id, TAnalyzerRowView& row);
int64_t AnalyzerColumnNumber(int id, TAnalyzerRowView& row);
double AnalyzerColumnPercent(int id, TAnalyzerRowView& row);
bool AnalyzerHasNumber(int id, const TAnalyzerRowView& row);
bool AnalyzerHasPercent(int id, const TAnalyzerRowView& row);

} // namespace qm
