// Reports whose rows are made on demand by caption: the folders report, with one row for
// the files directly in the analysed folder and one per direct subfolder.
#pragma once

#include "engine/analyzer/AnalyzerData.h"

#include <map>
#include <string>
#include <string_view>

namespace qm {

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
    // Adds count files of size bytes to the row of a subfolder, found by its name bytes:
    // folders whose names differ only in bytes that do not decode (a\xff, a\xfe) show the
    // same caption but keep a row each. The caption is the name decoded for display.
    void AddFolder(std::string_view name, int64_t count, int64_t size);
    // Adds the files lying directly in the analysed folder. Their row, captioned
    // "Current Folder", is kept out of the caption index, so a subfolder that happens to
    // carry that name gets a row of its own.
    void AddCurrentFolder(int64_t count, int64_t size);
    // The id of the "Current Folder" row, -1 before it exists. Windows tell that row by its
    // id: its caption is translated and a subfolder may carry the same text.
    int32_t CurrentFolderId() const { return FCurrentFolderId; }
    // The name bytes of a subfolder's row; false for "Current Folder" and unknown ids.
    bool FolderName(int32_t id, std::string& name) const;

  private:
    int32_t FCurrentFolderId = -1;
    // Row ids by folder name bytes.
    std::map<std::string, int32_t, std::less<>> FFolderRows;
};

} // namespace qm
