// The items of qmreport's one-pass reports: files that know their folder's path and the
// scan's cluster size, and first-level folders that carry the totals the scan computed for
// their subtree. They derive from the shared item classes, so the column catalogue, the
// comparators and the export engine read them as they read the main program's items.
#pragma once

#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "engine/analyzer/SubtreeTotals.h"

#include <string>

namespace qm {

// A file; its folder's path (ending with '/') is shared by every file of that folder and
// outlives the file (the run keeps the folder paths).
class TConsoleFileItem : public TFileItem {
  public:
    TConsoleFileItem(const std::string* folderPath, int32_t clusterSize)
        : TFileItem(nullptr), FFolderPath(folderPath), FClusterSize(clusterSize) {}
    void SetSize(int64_t value) override { FSize = value; }
    int64_t GetSize() const override { return FSize; }
    int32_t GetClusterSize() const override { return FClusterSize; }
    QString GetFullPath() const override { return QString::fromStdString(GetFullPathUTF8()); }
    std::string GetFullPathUTF8() const override;
    QString GetParentPath() const override { return QString::fromStdString(*FFolderPath); }
    double GetPercentOfParent() const override { return 0; }
    // Every file the report generator meets is written when a saved scan is written.
    bool IsMarkedForSave() const override { return true; }
    // Held to the end of the run by the all-files list, the duplicate finder or the listing.
    bool IsHeld() const { return FHeld; }
    void SetHeld() { FHeld = true; }

  private:
    const std::string* FFolderPath;
    int64_t FSize = 0;
    int32_t FClusterSize;
    bool FHeld = false;
};

// A compressed or sparse file: its allocated size is the space it really takes.
class TConsoleCompressedFileItem final : public TConsoleFileItem {
  public:
    using TConsoleFileItem::TConsoleFileItem;
    int64_t AllocatedSizeFor(int32_t) const override { return FCompressedSize; }
    int64_t GetCompressedSize() const override { return FCompressedSize; }
    void SetCompressedSize(int64_t value) override { FCompressedSize = value; }
    void SaveToStream(TStream& stream) override { SaveFileRecord(stream, true); }

  private:
    int64_t FCompressedSize = 0;
};

// A first-level folder of the listing report: complete, holding data, with stored totals and
// the newest dates of the files below it.
class TConsoleFolderItem final : public TFolderItem {
  public:
    explicit TConsoleFolderItem(std::string fullPath)
        : TFolderItem(nullptr), FFullPath(std::move(fullPath)) {}
    void SetTotals(const TSubtreeTotals& totals) { FTotals = totals; }
    TDateTime GetModified() const override { return FTotals.NewestModified; }
    TDateTime GetAccessed() const override { return FTotals.NewestAccessed; }
    int64_t GetSize() const override { return FTotals.Size; }
    int64_t GetCompressedSize() const override { return FTotals.Compressed; }
    int64_t GetAllocatedSize() const override { return FTotals.Allocated; }
    int64_t GetFileCount() const override { return FTotals.Files; }
    int64_t GetFolderCount() const override { return FTotals.Folders; }
    bool IsComplete() const override { return true; }
    bool HasData() const override { return true; }
    double GetPercentOfParent() const override { return 0; }
    QString GetFullPath() const override { return QString::fromStdString(FFullPath); }
    std::string GetFullPathUTF8() const override { return FFullPath; }
    QString GetParentPath() const override;
    void UpdateIcon() override {}
    // The type "Folder", or the given type name for the reader's drives.
    void UpdateType() override;
    void SetTypeName(const QString& name) { FTypeName = name; }

  private:
    std::string FFullPath;
    TSubtreeTotals FTotals;
    QString FTypeName;
};

} // namespace qm
