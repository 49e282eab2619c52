// Reports whose rows are made on demand by caption: the folders report, with one row for
// the files directly in the analysed folder and one per direct subfolder.
#pragma once

#include "engine/analyzer/AnalyzerData.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm {

class TFolderItem;

class TAnalyzerSortedGroup : public TAnalyzerDataGroup {
  public:
    using TAnalyzerDataGroup::TAnalyzerDataGroup;

    // Frees every row, empties the caption index and zeroes TOTAL.
    void Reset() override;
    // The id of the row indexed under the caption; a new row (id = Count) when none.
    int32_t RowIdForCaption(const QString& caption);
};

class TAnalyzerFoldGroup final : public TAnalyzerSortedGroup {
  public:
    TAnalyzerFoldGroup();

    void Reset() override;
    // Adds count files of size bytes to the row of a subfolder: each folder has a row of its
    // own, whatever its name (two loaded copies of one scan, names that differ only in bytes
    // that do not decode). The caption is its name decoded for display.
    void AddFolder(TFolderItem* folder, int64_t count, int64_t size);
    // The same for a walk that keeps no folder items (the report generator): the row is the
    // one of those name bytes.
    void AddFolder(std::string_view name, int64_t count, int64_t size);
    // Adds the files lying directly in the analysed folder. Their row, captioned
    // "Current Folder", is kept out of the caption index, so a subfolder that happens to
    // carry that name gets a row of its own.
    void AddCurrentFolder(int64_t count, int64_t size);
    // The id of the "Current Folder" row, -1 before it exists. Windows tell that row by its
    // id: its caption is translated and a subfolder may carry the same text.
    int32_t CurrentFolderId() const { return FCurrentFolderId; }
    // The subfolder of a row; null for "Current Folder" and unknown ids. The row only borrows
    // it: whoever follows it checks that it is still a child of the analysed folder.
    TFolderItem* Folder(int32_t id) const;

  private:
    int32_t FCurrentFolderId = -1;
    int32_t NewFolderRow(std::string_view name, TFolderItem* folder);

    std::unordered_map<const TFolderItem*, int32_t> FFolderRows;
    std::map<std::string, int32_t, std::less<>> FNamedRows;
    std::vector<TFolderItem*> FRowFolders; // by row id

};

} // namespace qm
