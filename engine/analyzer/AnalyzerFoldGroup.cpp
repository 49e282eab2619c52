#include "engine/analyzer/AnalyzerFoldGroup.h"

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
}

void TAnalyzerFoldGroup::AddFolder(std::string_view name, int64_t count, int64_t size) {
    auto it = FFolderRows.find(name);
    if (it == FFolderRows.end()) {
        const int32_t id = Count();
        // Not in the caption index: a caption may stand for several folders.
        AppendRow(id, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), false);
        it = FFolderRows.emplace(std::string(name), id).first;
    }
    AddCountToRow(kKindCreated, it->second, count, size);
}

void TAnalyzerFoldGroup::AddCurrentFolder(int64_t count, int64_t size) {
    if (FCurrentFolderId < 0) {
        FCurrentFolderId = Count();
        AppendRow(FCurrentFolderId, Translate(QStringLiteral("Current Folder")), false);
    }
    AddCountToRow(kKindCreated, FCurrentFolderId, count, size);
}

bool TAnalyzerFoldGroup::FolderName(int32_t id, std::string& name) const {
    for (const auto& [bytes, rowId] : FFolderRows) {
        if (rowId != id) continue;
        name = bytes;
        return true;
    }
    return false;
}

} // namespace qm
