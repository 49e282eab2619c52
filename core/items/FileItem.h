// File items. Sizes below 4 GB use 32-bit fields; compressed and sparse files also keep
// the space they really take. The scanner and the saved-scan reader pick the class.
#pragma once

#include "core/items/Item.h"

namespace qm {

class TFileItem : public TItem {
  public:
    QString GetFullPath() const override;
    std::string GetFullPathUTF8() const override;
    int64_t GetAllocatedSize() const override { return AllocatedSizeFor(GetClusterSize()); }
    // The allocated size on a volume with the given cluster size (lets a folder total its
    // files without asking the cluster size once per file).
    virtual int64_t AllocatedSizeFor(int32_t clusterSize) const;
    int64_t GetFileCount() const override { return 1; }
    int64_t GetFolderCount() const override { return 0; }
    bool IsMarkedForSave() const override;
    void SetMarkedForSave(bool) override {}
    int64_t GetMarkedFileCount() const override { return IsMarkedForSave() ? 1 : 0; }
    bool CanDo(int action, bool multiple, bool fromList) const override;
    void UpdateIcon() override;
    void UpdateType() override;
    void SaveToStream(TStream& stream) override;
    void LoadFromStream(TSavedScanInput& input, uint8_t flags, int version) override;

    // After a rename on disk: new name (its bytes as on disk), icon and type computed afresh.
    void Rename(std::string_view nameBytes);
    void Rename(const QString& newName) { Rename(std::string_view(newName.toUtf8())); }

  protected:
    explicit TFileItem(TFolderItem* parent) : TItem(parent) { AddFlags(kFlagFile); }
    // Kind 4 or, with `compressed`, kind 6 with the compressed size before the size.
    void SaveFileRecord(TStream& stream, bool compressed);
};

class TFileItem4 : public TFileItem {
  public:
    explicit TFileItem4(TFolderItem* parent) : TFileItem(parent) {}
    void SetSize(int64_t value) override { FSize = static_cast<uint32_t>(value); }
    int64_t GetSize() const override { return FSize; }

  private:
    uint32_t FSize = 0;
};

class TFileItem8 : public TFileItem {
  public:
    explicit TFileItem8(TFolderItem* parent) : TFileItem(parent) {}
    void SetSize(int64_t value) override { FSize = value; }
    int64_t GetSize() const override { return FSize; }

  private:
    int64_t FSize = 0;
};

class TCompressedFileItem : public TFileItem {
  public:
    int64_t AllocatedSizeFor(int32_t) const override { return GetCompressedSize(); }
    void SaveToStream(TStream& stream) override { SaveFileRecord(stream, true); }

  protected:
    explicit TCompressedFileItem(TFolderItem* parent) : TFileItem(parent) {}
};

class TCompressedFileItem4 : public TCompressedFileItem {
  public:
    explicit TCompressedFileItem4(TFolderItem* parent) : TCompressedFileItem(parent) {}
    void SetSize(int64_t value) override { FSize = static_cast<uint32_t>(value); }
    int64_t GetSize() const override { return FSize; }
    void SetCompressedSize(int64_t value) override { FCompressedSize = static_cast<uint32_t>(value); }
    int64_t GetCompressedSize() const override { return FCompressedSize; }

  private:
    uint32_t FSize = 0;
    uint32_t FCompressedSize = 0;
};

class TCompressedFileItem8 : public TCompressedFileItem {
  public:
    explicit TCompressedFileItem8(TFolderItem* parent) : TCompressedFileItem(parent) {}
    void SetSize(int64_t value) override { FSize = value; }
    int64_t GetSize() const override { return FSize; }
    void SetCompressedSize(int64_t value) override { FCompressedSize = value; }
    int64_t GetCompressedSize() const override { return FCompressedSize; }

  private:
    int64_t FSize = 0;
    int64_t FCompressedSize = 0;
};

// The file classes as the scanner chooses them: compressed kinds only when `compressed`
// (the attributes say compressed or sparse), 64-bit fields only when a value needs them.
// The item is not appended to the parent.
TFileItem* NewFileItem(TFolderItem* parent, std::string_view name, int64_t size, bool compressed,
                       int64_t compressedSize);

// The extension of a file name: from the last '.' that follows every '/', '\' and ':',
// dot included; empty when there is none.
std::string_view FileNameExtension(std::string_view name);

static_assert(sizeof(TFileItem4) <= 72 && sizeof(TFileItem8) <= 72 && sizeof(TCompressedFileItem4) <= 72 &&
                  sizeof(TCompressedFileItem8) <= 80,
              "file items grew; check docs/items-and-scanner.md");

} // namespace qm
