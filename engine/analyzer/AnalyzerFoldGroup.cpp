/*
 * Builds rows on demand: by caption for sorted reports, and for the folders report by folder
 * pointer, by raw name bytes, or as a single current-folder row. Each new row's id is the row
 * count at creation. A vector maps row ids back to subfolders, and Reset clears it together with
 * the maps so no id or pointer carries over.
 */
#include "engine/analyzer/AnalyzerFoldGroup.h"

#include "core/items/FolderItem.h"
#include "core/language/KZRWLang.h"

namespace qm {

void TAnalyzerSortedGroup::Reset() {
    ClearRows();
    Total()->Reset();
}

int32_t TAnalyzerSortedGroup::RowIdForCaption(const QString& caption) {
    if (const TAnalyzerData* row = FindCaption(caption)) return row->GetId();
    const int32_t id = Count();
    AddRow(id, caption);
    return id;
}

TAnalyzerFoldGroup::TAnalyzerFoldGroup()
    : TAnalyzerSortedGroup(Translate(QStringLiteral("Folder")), Translate(QStringLiteral("Folders"))) {}

void TAnalyzerFoldGroup::Reset() {
    TAnalyzerSortedGroup::Reset();
    FCurrentFolderId = -1;
    FFolderRows.clear();
    FNamedRows.clear();
    FRowFolders.clear();
}

int32_t TAnalyzerFoldGroup::NewFolderRow(std::string_view name, TFolderItem* folder) {
    const int32_t id = Count();
    // Not in the caption index: a caption may stand for several folders.
    AppendRow(id, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), false);
    // Resizing fills any gap with null, which covers a current-folder row created between two
    // subfolder rows.
    FRowFolders.resize(static_cast<size_t>(id) + 1, nullptr);
    FRowFolders[static_cast<size_t>(id)] = folder;
    return id;
}

void TAnalyzerFoldGroup::AddFolder(TFolderItem* folder, int64_t count, int64_t size) {
    auto it = FFolderRows.find(folder);
    if (it == FFolderRows.end()) it = FFolderRows.emplace(folder, NewFolderRow(folder->GetNameUTF8(), folder)).first;
    AddCountToRow(kKindCreated, it->second, count, size);
}

void TAnalyzerFoldGroup::AddFolder(std::string_view name, int64_t count, int64_t size) {
    // The transparent std::less<> comparator lets the string_view be looked up as is; a
    // std::string is built only to store a new entry.
    auto it = FNamedRows.find(name);
    if (it == FNamedRows.end()) it = FNamedRows.emplace(std::string(name), NewFolderRow(name, nullptr)).first;
    AddCountToRow(kKindCreated, it->second, count, size);
}

void TAnalyzerFoldGroup::AddCurrentFolder(int64_t count, int64_t size) {
    if (FCurrentFolderId < 0) {
        FCurrentFolderId = Count();
        AppendRow(FCurrentFolderId, Translate(QStringLiteral("Current Folder")), false);
    }
    AddCountToRow(kKindCreated, FCurrentFolderId, count, size);
}

TFolderItem* TAnalyzerFoldGroup::Folder(int32_t id) const {
    // The current-folder id can lie past the vector's end when no subfolder row followed it, and
    // then the bound check yields null.
    return id >= 0 && static_cast<size_t>(id) < FRowFolders.size() ? FRowFolders[static_cast<size_t>(id)] : nullptr;
}

} // namespace qm
