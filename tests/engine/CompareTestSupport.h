// Shared set-up for compare tests: the compare column catalogue and the settings object (for
// the compare options) over a private settings folder, saved scans written by the scanner
// and the saved-scan writer, and a writer of crafted records for the loader's edge cases.
#pragma once

#include "EngineTestSupport.h"
#include "TempConfigDir.h"
#include "core/ItemTestSupport.h"
#include "core/SavedScanTestSupport.h"

#include "core/savedscans/SaveScanOf.h"
#include "core/settings/Options.h"
#include "core/topitems/TopItem.h"
#include "engine/compare/CompareColumn.h"
#include "engine/compare/CompareItem2.h"

#include <map>
#include <memory>
#include <string>

namespace qm {

// Record bytes of a saved scan (format 8; owner index width one byte).
struct Records {
    // The record bytes accumulate in call order: each builder appends one record and returns
    // *this, so a tree reads as one chain, such as Records().Root().Folder("a").File("x",
    // 5).End().
    Bytes b;
    // Every record ends with this shared tail: the created date, a second date one less than
    // modified, the modified date, the attribute word and a zero byte.
    Records& ItemPart(double modified = 45000.5, uint32_t attributes = kAttrNormal,
                      double created = 44000.25) {
        b.F64(created).F64(modified - 1).F64(modified).U32(attributes).U8(0);
        return *this;
    }
    Records& Root(std::string name = "root") {
        // The root record holds the owner flag, the name, a 64-bit zero and a byte of 1, then the
        // shared tail with its default dates.
        b.U8(qmf::kRecRoot | qmf::kOwner1).Str(name).U64(0).U8(1);
        return ItemPart();
    }
    Records& Drive(const std::string& name, char letter, int64_t freeSpace = 100, int64_t total = 1000,
                   uint32_t cluster = 4096) {
        b.U8(qmf::kRecDrive | qmf::kOwner1).Str(name).U8(static_cast<uint8_t>(letter));
        // The free and total figures are cast to unsigned 64-bit, so a negative argument is
        // written as its two's-complement bytes.
        b.U64(static_cast<uint64_t>(freeSpace)).U64(static_cast<uint64_t>(total)).U32(cluster).U8(1);
        return ItemPart();
    }
    Records& FolderRoot(const std::string& path, uint32_t cluster = 4096) {
        // The literal "ignored" fills the name field, and only the path that follows carries the
        // test's value.
        b.U8(qmf::kRecFolderRoot | qmf::kOwner1).Str("ignored").Str(path).U32(cluster).U8(1);
        return ItemPart();
    }
    Records& Folder(const std::string& name, double modified = 45000.5) {
        b.U8(qmf::kRecFolder | qmf::kOwner1).Str(name).U8(1);
        return ItemPart(modified);
    }
    Records& File(const std::string& name, int64_t size, double modified = 45000.5,
                  uint32_t attributes = kAttrNormal) {
        // The width flag chosen from the size is ORed into the type byte, and the size is then
        // written little-endian in exactly that many bytes, so the flag and the field always
        // agree.
        const uint8_t width = qmf::SizeWidthFlag(size);
        b.U8(qmf::kRecFile | qmf::kOwner1 | width)
            .Str(name)
            .LE(static_cast<uint64_t>(size), qmf::SizeWidthBytes(width));
        return ItemPart(modified, attributes);
    }
    Records& Compressed(const std::string& name, int64_t compressed, int64_t size) {
        // Both figures share one width, taken from the larger of the two, so each one fits the
        // same byte count.
        const uint8_t width = qmf::SizeWidthFlag(std::max(compressed, size));
        const int bytes = qmf::SizeWidthBytes(width);
        b.U8(qmf::kRecCompressedFile | qmf::kOwner1 | width).Str(name);
        b.LE(static_cast<uint64_t>(compressed), bytes).LE(static_cast<uint64_t>(size), bytes);
        return ItemPart();
    }
    Records& End() {
        // Saved does not add this marker, so each chain must end with End() itself.
        b.U8(qmf::kEndOfList);
        return *this;
    }
    // The whole file: these records and an empty owner table.
    QByteArray Saved() const {
        // Wraps the tree bytes with an owner table whose count is zero; because it is const, the
        // same records can be built more than once.
        QmfFile file;
        file.tree = b.data;
        file.owners = Bytes().U32(0).data;
        return file.Build();
    }
};

class CompareTest : public EngineTest {
  protected:
    CompareTest() {
        // The options object is installed in the global Options before the compare columns are
        // created; the destructor body clears that pointer before FOptions is destroyed, so it
        // never dangles.
        FOptions = std::make_unique<TOptions>();
        Options = FOptions.get();
        CreateCompareColumnList({});
    }
    ~CompareTest() override { Options = nullptr; }

    std::string PathOf(const std::string& name) const { return scratch.Path() + "/" + name; }
    QString QPathOf(const std::string& name) const { return QString::fromStdString(PathOf(name)); }

    int LoadBytes(TCompareRootItem& root, const QByteArray& bytes, int side) {
        // Side 0 and side 1 use separate files, so loading a second side does not overwrite the
        // first side's file. The loader's result code is returned unchanged.
        const std::string path = PathOf("side" + std::to_string(side) + ".qmf");
        WriteBytes(path, bytes);
        return root.LoadFromFile(QString::fromStdString(path), side);
    }

    // Both sides from crafted records; the loads must succeed.
    std::unique_ptr<TCompareRootItem> CompareRecords(const Records& first, const Records& second) {
        auto root = std::make_unique<TCompareRootItem>(QStringLiteral("My Compare"));
        // EXPECT rather than ASSERT: a failed load is reported, but the root is still returned.
        EXPECT_EQ(LoadBytes(*root, first.Saved(), 0), kLoadOK);
        EXPECT_EQ(LoadBytes(*root, second.Saved(), 1), kLoadOK);
        return root;
    }

    void SetMode(int32_t mode) { FOptions->SetCompareMode(mode); }

    // Every node below the top nodes by its path under its top node.
    static std::map<std::string, TCompareItem*> NodesByPath(TCompareFolderItem& root) {
        // Only top nodes that are folders are walked, and the top nodes themselves are not keys. A
        // folder "a" holding "x" gives the keys "a" and "a/x". When two top nodes share a path,
        // the later one replaces the earlier in the map.
        std::map<std::string, TCompareItem*> nodes;
        for (TCompareItem* top : root.Children().Items())
            if (top->IsFolder()) Collect(*static_cast<TCompareFolderItem*>(top), "", nodes);
        return nodes;
    }

    test::TempConfigDir config;
    ScratchFolder scratch;

  private:
    static void Collect(TCompareFolderItem& folder, const std::string& prefix,
                        std::map<std::string, TCompareItem*>& nodes) {
        // Children are recorded before recursion, so a folder's key always exists before its
        // contents' keys.
        for (TCompareItem* child : folder.Children().Items()) {
            const std::string path = prefix + std::string(child->GetNameUTF8());
            nodes[path] = child;
            if (child->IsFolder()) Collect(*static_cast<TCompareFolderItem*>(child), path + "/", nodes);
        }
    }

    std::unique_ptr<TOptions> FOptions;
};

} // namespace qm
