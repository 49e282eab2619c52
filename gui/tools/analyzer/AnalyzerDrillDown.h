// Which files a report row lists in the file lister: the lister mode follows the date kinds
// whose columns the report list shows, and the folders report maps rows back to folders.
#pragma once

#include <cstdint>
#include <vector>

namespace qm {

class TAnalyzerDataGroup;
class TFolderItem;
class TItem;

// The lister mode (2..8) for the columns shown after the first: C for ids 57..64, W for
// 65..68, A for 69..72. With no count or size column shown the row would list nothing on
// reports that count only one kind, so it lists the files of the row by any kind (8).
int32_t DrillDownMode(const std::vector<int32_t>& shownIds);

// The folder a row of the folders report stands for: the analysed folder for the row of its
// own files, the row's own subfolder otherwise; null when there is none (any more) or when
// it holds no data to list.
TFolderItem* FolderOfRow(TAnalyzerDataGroup* folders, int32_t rowId, TItem* analysed);

} // namespace qm
