/*
 * Tests the saved-scan file in four areas: how items write their own records, how a tree saves to
 * a file and loads back into a TFileRootItem, how older formats decode, and which load result
 * codes damaged or crafted files give. Trees are built in memory with Add and AddSavedFile,
 * written with SaveToFile, and read through the fixture's Load, which recomputes totals only after
 * a successful load. Crafted files are put together with Bytes and QmfFile, then patched in the
 * header or resealed, so that each one reaches a single check. The last group checks a full disk,
 * a cancel and a refused rename: each leaves the previous file and no temporary file behind, and a
 * replaced file keeps its mode.
 */
#include "ItemTestSupport.h"
#include "OwnedItems.h"
#include "SavedScanTestSupport.h"
#include "WaitingFifoWriter.h"

#include "core/items/FileItem.h"
#include "core/items/ItemFreeNotifier.h"
#include "core/items/OwnerList.h"
#include "core/savedscans/SavedScanFile.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/streams/CRCFileStream.h"
#include "core/streams/MemoryStream.h"
#include "core/topitems/ComputerRootItem.h"
#include "core/topitems/DriveItem.h"
#include "core/topitems/LoadedItems.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/TopItem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

namespace qm {
namespace {

using namespace qmf;

// Creates an item of type T named name under parent, passing any extra arguments to T's
// constructor, and links it as the parent's child.
template <class T, class... Args> T* Add(TFolderItem* parent, std::string_view name, Args&&... args) {
    T* item = TItem::Create<T>(name, parent, std::forward<Args>(args)...);
    parent->AddChild(item);
    return item;
}

// The file counterpart of Add: an uncompressed file unless compressed is set, in which case
// compressedSize is the stored compressed size.
TFileItem* AddSavedFile(TFolderItem* folder, std::string_view name, int64_t size, bool compressed = false,
                        int64_t compressedSize = 0) {
    TFileItem* file = NewFileItem(folder, name, size, compressed, compressedSize);
    folder->AddChild(file);
    return file;
}

// The bytes of this one item's record, written to a memory stream, for comparison with records
// built by hand.
QByteArray Saved(TItem& item) {
    TMemoryStream stream;
    item.SaveToStream(stream);
    return stream.Data();
}

class SavedScan : public ::testing::Test {
  protected:
    std::string PathOf(const char* name) const { return scratch.Path() + "/" + name; }
    QString QPathOf(const char* name) const { return QString::fromStdString(PathOf(name)); }
    // Loads a file into a fresh file node; the node is kept in `loaded`.
    int Load(const std::string& path, mode_t* foundKind = nullptr) {
        // reset frees the node from any earlier Load first, so one test can load many times.
        loaded.reset(
            TItem::Create<TFileRootItem>(std::string_view("file"), nullptr, QString::fromStdString(path)));
        const int result = loaded->LoadFromFile(QString::fromStdString(path), foundKind);
        // Totals are summed only on success, so size and count checks see loaded figures; a failed
        // load leaves the node as the loader left it.
        if (result == kLoadOK) loaded->RecomputeTotals();
        return result;
    }
    int LoadBytes(const QByteArray& bytes) {
        // Always the same file name, so each LoadBytes call replaces the previous crafted file.
        WriteBytes(PathOf("crafted.qmf"), bytes);
        return Load(PathOf("crafted.qmf"));
    }
    std::vector<std::string> FolderListing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
            names.push_back(entry.path().filename().string());
        // Sorted, so the listing compares equal whatever order the directory yields.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are destroyed in reverse order: loaded is freed first, then the scratch folder, then
    // tables.
    ItemTables tables;
    ScratchFolder scratch;
    Owned<TFileRootItem> loaded;
};

// ---- record bytes ----

TEST_F(SavedScan, RecordsTakeTheFewestBytesThatHoldTheirValues) {
    Owned<TRootItem> root(TItem::Create<TRootItem>(std::string_view("root")));
    auto* top = Add<TFileFolderItem>(root.get(), "top");
    // With the top folder marked, its children are written as records inside it.
    top->SetMarkedForSave(true);
    TFileItem* file = AddSavedFile(top, "a.txt", 200);
    file->SetOwnerIndex(5);
    file->SetAttributes(kAttrArchive);
    Bytes expected;
    // The record expected for a.txt: a flag byte, the name, the size 200 in one byte (0xC8), three
    // zero dates, the attributes, and owner 5 in one byte.
    expected.U8(0x2C).Str("a.txt").U8(0xC8).F64(0).F64(0).F64(0).U32(kAttrArchive).U8(5);
    EXPECT_EQ(Saved(*file), expected.data);

    TFileItem* packed = AddSavedFile(top, "c", 70000, true, 300);
    const QByteArray bytes = Saved(*packed);
    // A size of 70000 needs three bytes and the unset owner index needs one, so the flag byte
    // combines kSize3 and kOwner1.
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), kRecCompressedFile | kSize3 | kOwner1);
    EXPECT_EQ(bytes.mid(3, 6), QByteArray::fromHex("2c0100701101"));

    auto* sub = Add<TFileFolderItem>(top, "sub");
    sub->SetOwnerIndex(300);
    // An owner index of 300 no longer fits in one byte, so the flag byte changes width.
    EXPECT_EQ(static_cast<uint8_t>(Saved(*sub)[0]), 0x13);
    // Its parent unmarked, the same folder is a folder root with its full path.
    top->SetMarkedForSave(false);
    sub->SetMarkedForSave(true);
    // With top unmarked, sub is written as a folder root; its owner index of 300 still takes
    // kOwner2.
    EXPECT_EQ(static_cast<uint8_t>(Saved(*sub)[0]), kRecFolderRoot | kOwner2);
}

TEST_F(SavedScan, WidthFlagsFollowTheValue) {
    const struct {
        int64_t value;
        uint8_t size, owner;
    } cases[] = {{0, kSize1, kOwner1},        {255, kSize1, kOwner1},   {256, kSize2, kOwner2},
                 {65535, kSize2, kOwner2},    {65536, kSize3, kOwner3}, {16777215, kSize3, kOwner3},
                 {16777216, kSize8, kOwner8}, {-1, kSize8, kOwner8}};
    for (const auto& c : cases) {
        EXPECT_EQ(SizeWidthFlag(c.value), c.size) << c.value;
        EXPECT_EQ(OwnerWidthFlag(c.value), c.owner) << c.value;
    }
}

// ---- save and load ----

struct Sample {
    std::string name;
    int64_t size;
    bool compressed;
    int64_t compressedSize;
    uint32_t attributes;
};

TEST_F(SavedScan, SaveThenLoadKeepsEveryStoredValue) {
    // Loading adds the file's owners to the owner list again, which the count check after Load
    // expects as two more entries.
    const int alice = OwnerList->AddOwner("alice", "host");
    const int bob = OwnerList->AddOwner("bob", "other");
    Owned<TRootItem> root(TItem::Create<TRootItem>(std::string_view("root")));
    auto* computer = Add<TComputerRootItem>(root.get(), "Computer");
    auto* drive = Add<TLocalDriveItem>(computer, "/mnt/data", uint8_t{1});
    drive->SetListed(true);
    drive->SetMarkedForSave(true);
    drive->SetComplete(true);
    // The samples cover a name with bytes outside ASCII, a 300-byte name, sizes needing one, three
    // and eight bytes, and compressed files with three- and eight-byte sizes.
    const Sample samples[] = {
        {"plain.txt", 200, false, 0, kAttrArchive},
        {std::string("caf\xC3\xA9 \xFF\xFE.bin"), 70000, false, 0, kAttrHidden | kAttrReadOnly},
        {std::string(300, 'n'), 0, false, 0, kAttrNormal},
        {"huge.iso", 5000000000LL, false, 0, kAttrArchive},
        {"sparse.img", 70000, true, 300, kAttrSparse},
        {"sparse8.img", 6000000000LL, true, 4096, kAttrCompressed},
    };
    auto* folder = Add<TFileFolderItem>(drive, "folder");
    folder->SetComplete(true);
    folder->SetOwnerIndex(bob);
    int step = 0;
    for (const Sample& s : samples) {
        TFileItem* file = AddSavedFile(folder, s.name, s.size, s.compressed, s.compressedSize);
        file->SetAttributes(s.attributes);
        // Even steps keep owner index 0 and odd steps get alice, so both an unset and a set owner
        // go through the file.
        file->SetOwnerIndex(step % 2 ? alice : 0);
        // Dates with milliseconds; double values are kept bit for bit.
        file->SetCreated(45000.123456789 + step);
        file->SetAccessed(45001.5 + step);
        file->SetModified(45002.000011574 + step);
        ++step;
    }
    auto* listedOnly = Add<TFileFolderItem>(drive, "listed-only"); // no data: not written
    listedOnly->SetListed(true);
    auto* empty = Add<TFileFolderItem>(folder, "empty-complete");
    empty->SetComplete(true);
    empty->SetReadError(EACCES); // a mark of the live scan only: the file does not carry it
    root->RecomputeTotals();
    // After the totals, which ask the (missing) mount for its figures.
    drive->SetClusterSize(4096);
    drive->SetSpace(1000, 5000);
    // Recomputed after the cluster size is set, because the allocated sizes compared below depend
    // on it.
    folder->RecomputeTotals();

    ASSERT_TRUE(root->SaveToFile(QPathOf("scan.qmf")));
    const int ownersBefore = OwnerList->GetCount();
    ASSERT_EQ(Load(PathOf("scan.qmf")), kLoadOK);
    EXPECT_EQ(OwnerList->GetCount(), ownersBefore + 2);
    EXPECT_EQ(loaded->GetCreated(), root->GetCreated());

    ASSERT_EQ(loaded->GetChildCount(), 1);
    auto* loadedDrive = dynamic_cast<TLoadedDriveItem*>(loaded->GetChild(0));
    ASSERT_NE(loadedDrive, nullptr);
    EXPECT_EQ(loadedDrive->GetNameUTF8(), "/mnt/data");
    // A drive's full path ends with a slash.
    EXPECT_EQ(loadedDrive->GetFullPathUTF8(), "/mnt/data/");
    EXPECT_EQ(loadedDrive->GetLetter(), u' ');
    EXPECT_EQ(loadedDrive->GetClusterSize(), 4096);
    EXPECT_EQ(loadedDrive->GetFreeSpace(), 1000);
    EXPECT_EQ(loadedDrive->GetTotalSpace(), 5000);
    EXPECT_EQ(loadedDrive->GetCreated(), root->GetCreated()); // stamped with the save time
    ASSERT_EQ(loadedDrive->GetChildCount(), 1);
    auto* loadedFolder = dynamic_cast<TFileFolderItem*>(loadedDrive->GetChild(0));
    ASSERT_NE(loadedFolder, nullptr);
    EXPECT_TRUE(loadedFolder->IsComplete());
    // A folder saved as complete loads as both listed and sub-level listed.
    EXPECT_TRUE(loadedFolder->IsListed() && loadedFolder->IsSubLevelListed());
    EXPECT_EQ(loadedFolder->GetOwnerName(), "bob");
    // All six sample files load; listed-only held no data and was not written.
    EXPECT_EQ(loadedFolder->GetFileCount(), std::size(samples));
    EXPECT_EQ(loadedFolder->GetSize(), folder->GetSize());
    EXPECT_EQ(loadedFolder->GetAllocatedSize(), folder->GetAllocatedSize());
    EXPECT_EQ(loadedFolder->GetCompressedSize(), folder->GetCompressedSize());
    EXPECT_EQ(loadedFolder->GetFolderCount(), 1);

    for (const TItem* original : folder->GetChildren()) {
        const TItem* copy = loadedFolder->FindChild(original->GetNameUTF8());
        ASSERT_NE(copy, nullptr) << original->GetNameUTF8();
        // Comparing dynamic type names checks that files load as files and folders as folders.
        EXPECT_EQ(typeid(*copy).name(), typeid(*original).name()) << original->GetNameUTF8();
        EXPECT_EQ(copy->GetSize(), original->GetSize());
        EXPECT_EQ(copy->GetCompressedSize(), original->GetCompressedSize());
        EXPECT_EQ(copy->GetAllocatedSize(), original->GetAllocatedSize());
        EXPECT_EQ(copy->GetCreated(), original->GetCreated());
        EXPECT_EQ(copy->GetOwnAccessed(), original->GetOwnAccessed());
        EXPECT_EQ(copy->GetOwnModified(), original->GetOwnModified());
        EXPECT_EQ(copy->GetAttributes(), original->GetAttributes());
        EXPECT_EQ(copy->GetOwnerName(), original->GetOwnerName());
        if (original->IsFolder()) {
            EXPECT_TRUE(static_cast<const TFolderItem*>(copy)->IsComplete());
            // The read error set on empty-complete was not written, so it loads as 0.
            EXPECT_EQ(static_cast<const TFolderItem*>(copy)->GetReadError(), 0);
        }
    }
    // Loaded files are typed by their upper-cased extension.
    const TItem* plain = loadedFolder->FindChild(std::string_view("plain.txt"));
    // TypeList maps the loaded file's type index back to its extension.
    EXPECT_EQ(TypeList->GetExtension(const_cast<TItem*>(plain)->GetTypeIndex()), ".TXT");
}

TEST_F(SavedScan, SelectionsFromSeveralPlacesSaveAsFolderRoots) {
    Owned<TRootItem> root(TItem::Create<TRootItem>(std::string_view("root")));
    auto* computer = Add<TComputerRootItem>(root.get(), "Computer");
    TFolderItem* picked[2];
    const char* drives[] = {"/mnt/one", "/mnt/two"};
    for (int i = 0; i < 2; ++i) {
        auto* drive = Add<TLocalDriveItem>(computer, drives[i], uint8_t{1});
        drive->SetListed(true);
        auto* a = Add<TFileFolderItem>(drive, "a");
        picked[i] = Add<TFileFolderItem>(a, "b");
        AddSavedFile(picked[i], "f", 10);
        // not-saved sits beside the picked folder, outside any marked folder, so it is not
        // written.
        AddSavedFile(a, "not-saved", 10);
        picked[i]->SetComplete(true);
        picked[i]->SetMarkedForSave(true);
    }
    root->RecomputeTotals();
    for (int i = 0; i < 2; ++i)
        static_cast<TDriveItem*>(computer->GetChild(i))->SetClusterSize(512 * (i + 1));
    ASSERT_TRUE(root->SaveToFile(QPathOf("two.qmf")));
    ASSERT_EQ(Load(PathOf("two.qmf")), kLoadOK);
    ASSERT_EQ(loaded->GetChildCount(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* folderRoot = dynamic_cast<TLoadedFolderRootItem*>(loaded->GetChild(i));
        ASSERT_NE(folderRoot, nullptr);
        // A folder root is named by its full path with a trailing slash.
        EXPECT_EQ(folderRoot->GetNameUTF8(), std::string(drives[i]) + "/a/b/");
        EXPECT_EQ(folderRoot->GetClusterSize(), 512 * (i + 1));
        EXPECT_EQ(folderRoot->GetFileCount(), 1);
        EXPECT_EQ(folderRoot->GetCreated(), root->GetCreated());
    }
    // Two files in all, one under each picked folder; neither not-saved file is present.
    EXPECT_EQ(loaded->GetFileCount(), 2);
}

TEST_F(SavedScan, WrittenHeaderIsSealedAndCountsTheFiles) {
    Owned<TRootItem> root(TItem::Create<TRootItem>(std::string_view("root")));
    auto* manualRoot = Add<TManualRootItem>(root.get(), "Manual");
    auto* manual = Add<TManualItem>(manualRoot, "/home/user/");
    manual->SetClusterSize(2048);
    manual->SetCreated(44000.25);
    manual->SetComplete(true);
    manual->SetMarkedForSave(true);
    for (int i = 0; i < 3; ++i)
        AddSavedFile(manual, "f" + std::to_string(i), i);
    root->RecomputeTotals();
    ASSERT_TRUE(root->SaveToFile(QPathOf("h.qmf")));
    const QByteArray file = ReadBytes(PathOf("h.qmf"));
    // Reads a little-endian 32-bit word: bytes are shifted in from at + 3 down to at, so the byte
    // at at ends up lowest.
    auto u32 = [&](int at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<uint8_t>(file[at + i]);
        return v;
    };
    EXPECT_EQ(u32(kOffMagic1), kMagic1);
    EXPECT_EQ(u32(kOffMagic2), kMagic2);
    EXPECT_EQ(u32(kOffVersionCode), kVersionCode);
    EXPECT_EQ(u32(kOffCompression), kCompressionMarker);
    EXPECT_EQ(u32(kOffHeaderKind), 3u);
    EXPECT_EQ(u32(kOffFormat), 8u);
    // The header's file count is the three saved files.
    EXPECT_EQ(u32(kOffFileCount), 3u);
    // The CRC covers every byte after the header.
    EXPECT_EQ(u32(kOffCRC),
              CRC32Of(file.constData() + kHeaderSize, static_cast<size_t>(file.size() - kHeaderSize)));
    // The owner table starts after the header and before the end of the file.
    EXPECT_GT(u32(kOffOwnerTable), static_cast<uint32_t>(kHeaderSize));
    EXPECT_LT(u32(kOffOwnerTable), static_cast<uint32_t>(file.size()));
    ASSERT_EQ(Load(PathOf("h.qmf")), kLoadOK);
    auto* folderRoot = dynamic_cast<TLoadedFolderRootItem*>(loaded->GetChild(0));
    ASSERT_NE(folderRoot, nullptr);
    EXPECT_EQ(folderRoot->GetNameUTF8(), "/home/user/");
    EXPECT_EQ(folderRoot->GetClusterSize(), 2048);
    EXPECT_EQ(folderRoot->GetCreated(), 44000.25); // explorations keep their own date
    // Sizes 0, 1 and 2 with 2048-byte clusters: the empty file takes no cluster and the other two
    // take one each, giving 4096.
    EXPECT_EQ(folderRoot->GetAllocatedSize(), 2048 * 2);
}

// ---- older formats ----

// A root holding one Windows drive C with one file, as the given format lays it out.
QByteArray OldTree(int version, uint32_t packed, uint8_t codedAttributes) {
    // The tree for one format version: a root record, drive C, one file, then two end-of-list
    // marks.
    Bytes t;
    // From version 6 on, each record carries an owner index, flagged as one byte; earlier versions
    // carry none.
    const uint8_t owner = version >= 6 ? kOwner1 : 0;
    t.U8(kRecRoot | owner).Str("My Computer").U64(1).U8(1);
    auto itemPart = [&](uint8_t flags, bool withAttributes) {
        // In version 3 and earlier, a date whose bit is set in the record's flags is written as a
        // packed 32-bit value; every other date is written as a double.
        for (uint8_t bit : {kPackedCreated, kPackedAccessed, kPackedModified}) {
            if (version <= 3 && (flags & bit))
                t.U32(packed);
            else
                t.F64(40000.5);
        }
        // Versions 1 and 8 on store attributes in 32 bits; the versions in between store one coded
        // byte.
        if (version == 1 || version >= 8)
            t.U32(withAttributes ? uint32_t{kAttrArchive} : 0u);
        else
            t.U8(withAttributes ? codedAttributes : 0);
        if (version >= 6) t.U8(0);
    };
    itemPart(kRecRoot, false);
    t.U8(kRecDrive | owner).Str("System").U8('C').U64(10).U64(100);
    // The cluster size is stored only from version 7 on.
    if (version >= 7) t.U32(4096);
    t.U8(1);
    itemPart(kRecDrive, false);
    const uint8_t fileFlags =
        kRecFile | kSize1 | owner | (version <= 3 ? (kPackedModified | kPackedCreated) : 0);
    t.U8(fileFlags).Str("readme.txt").U8(100);
    itemPart(fileFlags, true);
    // The first mark ends the drive's children and the second ends the root's.
    t.U8(kEndOfList).U8(kEndOfList);
    return t.data;
}

TEST_F(SavedScan, OlderFormatsLoadWithTheirOwnDecoding) {
    // Day 29000 + 1000, 43200 seconds: noon.
    const uint32_t packed = (1000u << 17) | 43200u;
    const struct {
        int version;
        bool compressed;
        uint32_t versionCode;
        int32_t cluster;
    } cases[] = {{1, true, 0, 1},    {3, true, 1234, 1},     {4, true, 9999, 1},
                 {6, true, 3150, 1}, {7, false, 3160, 4096}, {8, false, 3120, 4096}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        QmfFile file;
        file.version = c.version;
        file.compressed = c.compressed;
        file.versionCode = c.versionCode;
        file.fileCount = 1;
        file.tree = OldTree(c.version, packed, 0x01 | 0x04);
        // An owner table whose count is 0.
        file.owners = Bytes().U32(0).data;
        ASSERT_EQ(LoadBytes(file.Build()), kLoadOK);
        auto* drive = dynamic_cast<TLoadedDriveItem*>(loaded->GetChild(0));
        ASSERT_NE(drive, nullptr);
        EXPECT_EQ(drive->GetFullPath(), "C:\\");
        EXPECT_EQ(drive->GetClusterSize(), c.cluster);
        const TItem* file1 = drive->GetChild(0);
        ASSERT_NE(file1, nullptr);
        EXPECT_EQ(file1->GetFullPath(), "C:\\readme.txt");
        EXPECT_EQ(file1->GetSize(), 100);
        // With a cluster of 1 the 100-byte file takes 100 bytes; with 4096 it takes one whole
        // cluster.
        EXPECT_EQ(file1->GetAllocatedSize(), c.cluster == 1 ? 100 : 4096);
        if (c.version <= 3) {
            // Packed day 1000 plus 29000, with 43200 of 86400 seconds, gives 30000.5.
            EXPECT_EQ(file1->GetOwnModified(), 30000.5);
            EXPECT_EQ(file1->GetCreated(), 30000.5);
            EXPECT_EQ(file1->GetOwnAccessed(), 40000.5); // its flag bit was clear
        } else {
            EXPECT_EQ(file1->GetOwnModified(), 40000.5);
        }
        // Coded bits 0 and 2: archive and hidden.
        const uint32_t attributes =
            c.version == 1 || c.version >= 8 ? kAttrArchive : kAttrArchive | kAttrHidden;
        EXPECT_EQ(file1->GetAttributes(), attributes);
    }
}

// ---- damaged and crafted files ----

QByteArray GoodFile(int64_t ownerIndex = 1) {
    // A file that loads: a root, a folder root "/data" with a 512-byte cluster, and a 7-byte file
    // "f" whose owner index is written in eight bytes.
    QmfFile file;
    Bytes t;
    t.U8(kRecRoot | kOwner1).Str("root").U64(1).U8(1).F64(1).F64(1).F64(1).U32(0).U8(0);
    t.U8(kRecFolderRoot | kOwner1).Str("x").Str("/data").U32(512).U8(1).F64(1).F64(1).F64(1).U32(0).U8(0);
    t.U8(kRecFile | kSize1 | kOwner8)
        .Str("f")
        .U8(7)
        .F64(1)
        .F64(1)
        .F64(1)
        .U32(0)
        .U64(static_cast<uint64_t>(ownerIndex));
    t.U8(kEndOfList).U8(kEndOfList);
    file.tree = t.data;
    // An owner table with a count of 1, followed by that owner's two strings.
    file.owners = Bytes().U32(1).Str("carol").Str("dom").data;
    file.fileCount = 1;
    return file.Build();
}

QByteArray Patched(QByteArray file, int at, uint32_t value) {
    // Writes value little-endian over the four bytes at at and does not reseal, so a patch inside
    // the header leaves the body's CRC valid.
    for (int i = 0; i < 4; ++i)
        file[at + i] = static_cast<char>(value >> (8 * i));
    return file;
}

QByteArray Resealed(QByteArray file) {
    // Sealed again after the bytes change, so the CRC matches and a later check is the one that
    // fails.
    QmfFile::Seal(file, kFormatVersion);
    return file;
}

QByteArray WithTree(const QByteArray& tree) {
    QmfFile file;
    file.tree = tree;
    file.owners = Bytes().U32(0).data;
    return file.Build();
}

// depth folders, each the only child of the one before, then depth + 1 end marks closing them and
// the root.
QByteArray DeeplyNested(int depth) {
    Bytes t;
    t.U8(kRecRoot | kOwner1).Str("root").U64(0).U8(1).F64(0).F64(0).F64(0).U32(0).U8(0);
    for (int i = 0; i < depth; ++i)
        t.U8(kRecFolder | kOwner1).Str("d").U8(1).F64(0).F64(0).F64(0).U32(0).U8(0);
    for (int i = 0; i <= depth; ++i)
        t.U8(kEndOfList);
    return t.data;
}

TEST_F(SavedScan, DamagedAndCraftedFilesGiveTheirResultCodes) {
    const QByteArray good = GoodFile();
    ASSERT_EQ(LoadBytes(good), kLoadOK);
    QByteArray flipped = good;
    // Flips one bit in a byte near the end of the body; no reseal, so the CRC check catches it.
    flipped[good.size() - 5] = static_cast<char>(flipped[good.size() - 5] ^ 0x40);
    QByteArray brokenZlib = good;
    // Two bytes just past the header are inverted; after resealing the CRC matches, so the failure
    // comes from decompressing the body.
    brokenZlib[kHeaderSize + 4] = static_cast<char>(brokenZlib[kHeaderSize + 4] ^ 0xFF);
    brokenZlib[kHeaderSize + 5] = static_cast<char>(brokenZlib[kHeaderSize + 5] ^ 0xFF);
    QmfFile oldCode;
    oldCode.version = 5;
    oldCode.versionCode = 3130;
    // A version 5 file whose version code the loader rejects.
    oldCode.tree = OldTree(5, 0, 0);
    const struct {
        const char* what;
        QByteArray bytes;
        int result;
    } cases[] = {
        {"second magic number", Patched(good, kOffMagic2, kMagic2 + 1), kLoadBadMagic},
        {"format 9", Patched(good, kOffFormat, 9), kLoadBadFormat},
        {"format 0", Patched(good, kOffFormat, 0), kLoadBadFormat},
        {"header kind", Patched(good, kOffHeaderKind, 2), kLoadBadFormat},
        {"unknown version code", oldCode.Build(), kLoadBadVersionCode},
        {"flipped body byte", flipped, kLoadCorrupted},
        {"truncated", good.left(good.size() - 3), kLoadCorrupted},
        {"truncated and resealed", Resealed(good.left(kHeaderSize + 20)), kLoadCorrupted},
        {"first magic number", Patched(good, kOffMagic1, kMagic1 ^ 1), kLoadBadMagic},
        {"shorter than a header", good.left(100), kLoadBadMagic},
        {"empty", QByteArray(), kLoadBadMagic},
        {"broken zlib", Resealed(brokenZlib), kLoadCannotOpen},
        {"owner table offset outside", Patched(good, kOffOwnerTable, 1u << 30), kLoadCorrupted},
        {"too deep", WithTree(DeeplyNested(kMaxRecordDepth + 1)), kLoadCorrupted},
        {"first record not a root",
         WithTree(Bytes()
                      .U8(kRecFolder | kOwner1)
                      .Str("x")
                      .U8(1)
                      .F64(0)
                      .F64(0)
                      .F64(0)
                      .U32(0)
                      .U8(0)
                      .U8(kEndOfList)
                      .data),
         kLoadCorrupted},
        {"negative size",
         WithTree(Bytes()
                      .U8(kRecRoot | kOwner1)
                      .Str("r")
                      .U64(1)
                      .U8(1)
                      .F64(0)
                      .F64(0)
                      .F64(0)
                      .U32(0)
                      .U8(0)
                      .U8(kRecFile | kSize8 | kOwner1)
                      .Str("f")
                      .U64(~uint64_t{0})
                      .F64(0)
                      .F64(0)
                      .F64(0)
                      .U32(0)
                      .U8(0)
                      .U8(kEndOfList)
                      .data),
         kLoadCorrupted},
        {"size past any volume",
         WithTree(Bytes()
                      .U8(kRecRoot | kOwner1)
                      .Str("r")
                      .U64(1)
                      .U8(1)
                      .F64(0)
                      .F64(0)
                      .F64(0)
                      .U32(0)
                      .U8(0)
                      .U8(kRecFile | kSize8 | kOwner1)
                      .Str("f")
                      .U64(uint64_t{kMaxSavedSize} + 1)
                      .F64(0)
                      .F64(0)
                      .F64(0)
                      .U32(0)
                      .U8(0)
                      .U8(kEndOfList)
                      .data),
         kLoadCorrupted},
        // The header was read and checked: a body that ends early is a damaged file.
        {"records end early", WithTree(Bytes().U8(kRecRoot | kOwner1).Str("r").U64(1).U8(1).data),
         kLoadCorrupted},
        {"owner table offset inside the header", Patched(good, kOffOwnerTable, 40), kLoadCorrupted},
    };
    // The owner-table offset is not under the CRC: it lies in the header.
    for (const auto& c : cases) {
        // Every code must also have a message that is not empty, so each failure can be shown to
        // the user.
        EXPECT_EQ(LoadBytes(c.bytes), c.result) << c.what;
        EXPECT_FALSE(LoadResultMessage(c.result).isEmpty()) << c.what;
    }
    // A path with nothing at it cannot be opened.
    EXPECT_EQ(Load(PathOf("missing.qmf")), kLoadCannotOpen);
}

// A name that holds no file to read says what it holds, in the words a save over it would use,
// and is never opened: a program waiting to write into a FIFO keeps waiting. A name that holds
// nothing keeps the plain message.
TEST_F(SavedScan, ANameThatHoldsNoRegularFileSaysWhatItHolds) {
    using Maker = std::function<std::string(const std::string&)>; // why the case is skipped, or ""
    // Turns the failed call and errno into the reason a case is skipped.
    const auto failed = [](const char* call) { return std::string(call) + ": " + std::strerror(errno); };
    // For paths that already exist or must stay missing.
    const Maker nothing = [](const std::string&) { return std::string(); };
    const Maker fifo = [&](const std::string& path) {
        return ::mkfifo(path.c_str(), 0600) == 0 ? "" : failed("mkfifo");
    };
    const Maker folder = [&](const std::string& path) {
        return ::mkdir(path.c_str(), 0700) == 0 ? "" : failed("mkdir");
    };
    const Maker socket = [&](const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path needs room for the path plus its terminating zero, so a path of that size or
        // longer cannot be bound.
        if (path.size() >= sizeof address.sun_path)
            return std::string("the scratch path is too long for a socket");
        std::strcpy(address.sun_path, path.c_str());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        const std::string why = bound ? std::string() : failed("bind");
        // Closing releases only the descriptor; the bound socket file stays at the path for the
        // load to find.
        if (fd >= 0) ::close(fd);
        return why;
    };
    struct Case {
        const char* what;
        std::string path;
        Maker make;
        bool writerWaits;
        QString message;
    };
    const Case cases[] = {
        {"FIFO with a writer waiting", PathOf("pipe.qmf"), fifo, true,
         "Unable to open the file: it is a FIFO, not a regular file"},
        {"folder", PathOf("folder.qmf"), folder, false,
         "Unable to open the file: it is a folder, not a regular file"},
        {"character device", "/dev/null", nothing, false,
         "Unable to open the file: it is a character device, not a regular file"},
        {"socket", PathOf("socket.qmf"), socket, false,
         "Unable to open the file: it is a socket, not a regular file"},
        {"missing", PathOf("missing.qmf"), nothing, false, "Unable to open the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // When the node cannot be made, the case is skipped and its reason is printed.
        if (const std::string skip = c.make(c.path); !skip.empty()) {
            std::cout << "skipped: " << c.what << ": " << skip << "\n";
            continue;
        }
        std::optional<test::WaitingFifoWriter> writer;
        if (c.writerWaits) {
            writer.emplace(c.path);
            // Without a writer blocked on the FIFO, the case would not show that loading leaves
            // the FIFO unopened, so it is skipped.
            if (!writer->Waiting()) {
                std::cout << "skipped: " << c.what << ": " << writer->Why() << "\n";
                continue;
            }
        }
        mode_t foundKind = 0;
        // foundKind receives the mode of whatever is at the path, and LoadResultMessage names that
        // kind in the message.
        const int result = Load(c.path, &foundKind);
        EXPECT_EQ(result, kLoadCannotOpen);
        EXPECT_EQ(LoadResultMessage(result, foundKind), c.message);
        if (writer) {
            // Finish returning false means the writer was still waiting, so the load never opened
            // the FIFO.
            EXPECT_FALSE(writer->Finish()) << "loading let the writer waiting on the FIFO go on";
        }
    }
}

TEST_F(SavedScan, NestingUpToTheCapLoadsAndDeeperDoesNot) {
    // The root record counts as one level.
    EXPECT_EQ(LoadBytes(WithTree(DeeplyNested(kMaxRecordDepth - 1))), kLoadOK);
    // kMaxRecordDepth folders plus the root make one level too many.
    EXPECT_EQ(LoadBytes(WithTree(DeeplyNested(kMaxRecordDepth))), kLoadCorrupted);
}

TEST_F(SavedScan, OwnerIndicesOutsideTheTableReadAsUnknown) {
    // Index 2 is past the one-entry table, and -1 and 2^40 are out of range; each reads as owner
    // 0.
    for (int64_t index : {int64_t{2}, int64_t{-1}, int64_t{1} << 40}) {
        ASSERT_EQ(LoadBytes(GoodFile(index)), kLoadOK) << index;
        const TItem* file = static_cast<TFolderItem*>(loaded->GetChild(0))->GetChild(0);
        EXPECT_EQ(file->GetOwnerIndex(), 0) << index;
    }
    const int before = OwnerList->GetCount();
    ASSERT_EQ(LoadBytes(GoodFile(1)), kLoadOK);
    const TItem* file = static_cast<TFolderItem*>(loaded->GetChild(0))->GetChild(0);
    // Index 1 maps to the entry this load added, at the count from before the load.
    EXPECT_EQ(file->GetOwnerIndex(), before);
    EXPECT_EQ(file->GetOwnerName(), "carol");
}

TEST_F(SavedScan, NonFiniteDatesReadAsUnknown) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    ASSERT_EQ(LoadBytes(WithTree(Bytes()
                                     .U8(kRecRoot | kOwner1)
                                     .Str("r")
                                     .U64(0)
                                     .U8(1)
                                     .F64(nan)
                                     .F64(inf)
                                     .F64(-inf)
                                     .U32(0)
                                     .U8(0)
                                     .U8(kEndOfList)
                                     .data)),
              kLoadOK);
    // NaN and both infinities all read as 0.
    EXPECT_EQ(loaded->GetCreated(), 0);
    EXPECT_EQ(loaded->GetOwnAccessed(), 0);
    EXPECT_EQ(loaded->GetOwnModified(), 0);
}

TEST_F(SavedScan, DatesOutsideTheYearsKeptReadAsUnknown) {
    const struct {
        double stored, read;
    } cases[] = {{1e12, 0},
                 {-1e12, 0},
                 {1e300, 0},
                 {-1e300, 0},
                 {-109206.0, 0}, // 1600-12-31 00:00
                 {-109205.5, -109205.5},
                 {2958465.5, 2958465.5},
                 {2958466.0, 0}}; // 10000-01-01
    // Each stored value is written to all three dates, and each date must read back as the
    // expected value.
    for (const auto& c : cases) {
        ASSERT_EQ(LoadBytes(WithTree(Bytes()
                                         .U8(kRecRoot | kOwner1)
                                         .Str("r")
                                         .U64(0)
                                         .U8(1)
                                         .F64(c.stored)
                                         .F64(c.stored)
                                         .F64(c.stored)
                                         .U32(0)
                                         .U8(0)
                                         .U8(kEndOfList)
                                         .data)),
                  kLoadOK)
            << c.stored;
        EXPECT_EQ(loaded->GetCreated(), c.read) << c.stored;
        EXPECT_EQ(loaded->GetOwnAccessed(), c.read) << c.stored;
        EXPECT_EQ(loaded->GetOwnModified(), c.read) << c.stored;
    }
}

TEST_F(SavedScan, NegativeDriveSpaceReadsAsNoneSoUsedSpaceCannotWrap) {
    ASSERT_EQ(LoadBytes(WithTree(Bytes()
                                     .U8(kRecRoot | kOwner1)
                                     .Str("r")
                                     .U64(0)
                                     .U8(1)
                                     .F64(0)
                                     .F64(0)
                                     .F64(0)
                                     .U32(0)
                                     .U8(0)
                                     .U8(kRecDrive | kOwner1)
                                     .Str("/mnt/odd")
                                     .U8(' ')
                                     .U64(~uint64_t{0}) // free: -1
                                     .U64(uint64_t{INT64_MAX})
                                     .U32(4096)
                                     .U8(1)
                                     .F64(0)
                                     .F64(0)
                                     .F64(0)
                                     .U32(0)
                                     .U8(0)
                                     .U8(kEndOfList)
                                     .U8(kEndOfList)
                                     .data)),
              kLoadOK);
    const auto* drive = dynamic_cast<const TDriveItem*>(loaded->GetChild(0));
    ASSERT_NE(drive, nullptr);
    // Free space of -1 reads as none, so used space is INT64_MAX - 0 instead of a subtraction that
    // would overflow.
    EXPECT_EQ(drive->GetUsedSpace(), INT64_MAX);
}

TEST_F(SavedScan, SizesBeyondTheFormatAreSavedAtItsBoundAndReadBack) {
    // Sparse files may claim 2^63-1 bytes; the file stores them at the bound its reader
    // accepts, and the loaded totals stop at the largest size.
    Owned<TRootItem> root(TItem::Create<TRootItem>(std::string_view("root")));
    auto* folder = Add<TFileFolderItem>(root.get(), "giants");
    folder->SetComplete(true);
    folder->SetMarkedForSave(true);
    AddSavedFile(folder, "a", INT64_MAX);
    // Both the size and the compressed size claim INT64_MAX.
    AddSavedFile(folder, "b", INT64_MAX, true, INT64_MAX);
    AddSavedFile(folder, "c", kMaxSavedSize);
    root->RecomputeTotals();
    ASSERT_TRUE(root->SaveToFile(QPathOf("giants.qmf")));
    ASSERT_EQ(Load(PathOf("giants.qmf")), kLoadOK);
    const auto* read = static_cast<TFolderItem*>(loaded->GetChild(0));
    ASSERT_EQ(read->GetChildCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read->GetChild(i)->GetSize(), kMaxSavedSize) << i;
    EXPECT_EQ(read->GetChild(1)->GetCompressedSize(), kMaxSavedSize);
    EXPECT_EQ(loaded->GetSize(), INT64_MAX);
}

TEST_F(SavedScan, OwnerTableBeyondFourGigabytesFailsInsteadOfWrapping) {
    // The tree stream's end stands at the owner table's offset; a sparse seek puts it there
    // without writing gigabytes.
    const struct {
        qint64 treeEnd;
        bool fits;
    } cases[] = {{qint64{UINT32_MAX}, true}, {qint64{UINT32_MAX} + 1, false}, {qint64{5} << 30, false}};
    for (const auto& c : cases) {
        TCRCFileStream file(PathOf("big.qmf"), FileMode::Create);
        // The header is written first and the CRC starts after it, as in a real save.
        WriteSavedScanHeader(file, kVersionCode);
        file.StartCRC();
        // Seeking past the written data leaves a sparse hole and puts the stream at treeEnd.
        file.Seek(c.treeEnd, SeekOrigin::Begin);
        if (c.fits) {
            FinishSavedScan(file, 0);
            std::ifstream written(PathOf("big.qmf"), std::ios::binary);
            char offset[4] = {};
            written.seekg(kOffOwnerTable).read(offset, 4);
            // All four bytes are 0xFF: the field holds UINT32_MAX.
            EXPECT_EQ(QByteArray(offset, 4), QByteArray(4, '\xFF'));
        } else {
            EXPECT_THROW(FinishSavedScan(file, 0), EStreamError) << c.treeEnd;
        }
    }
}

// ---- the previous file survives ----

Owned<TRootItem> TreeOfFiles(int count) {
    Owned<TRootItem> root(TItem::Create<TRootItem>(std::string_view("root")));
    auto* folder = Add<TFileFolderItem>(root.get(), "many");
    folder->SetComplete(true);
    folder->SetMarkedForSave(true);
    // Names that compress badly, so the file really grows.
    uint32_t seed = 12345;
    for (int i = 0; i < count; ++i) {
        // A linear congruential step that wraps modulo 2^32, giving each file a different name and
        // size.
        seed = seed * 1103515245u + 12345u;
        AddSavedFile(folder, std::to_string(seed) + "-" + std::to_string(i), seed);
    }
    root->RecomputeTotals();
    return root;
}

TEST_F(SavedScan, FullDiskLeavesThePreviousFileAsItWas) {
    const QByteArray previous = GoodFile();
    WriteBytes(PathOf("scan.qmf"), previous);
    const Owned<TRootItem> root = TreeOfFiles(20000);
    // Forked, so the file size limit applies only to the child and not to the test process.
    const pid_t child = fork();
    if (child == 0) {
        // The file size limit stands in for a full disk: writes past it fail with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        // 16384 bytes, far less than a tree of 20000 files needs.
        const rlimit limit{16384, 16384};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Exit code 0 means the save reported failure, which is the result expected.
        _exit(root->SaveToFile(QPathOf("scan.qmf")) ? 1 : 0);
    }
    const int status = qm::test::WaitForChildOrKill(child);
    ASSERT_GE(status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success";
    EXPECT_EQ(ReadBytes(PathOf("scan.qmf")), previous);
    // Only scan.qmf remains, so the failed save left no temporary file.
    EXPECT_EQ(FolderListing(), std::vector<std::string>{"scan.qmf"});
    // Without the limit the same save replaces the file.
    ASSERT_TRUE(root->SaveToFile(QPathOf("scan.qmf")));
    EXPECT_NE(ReadBytes(PathOf("scan.qmf")), previous);
    EXPECT_EQ(FolderListing(), std::vector<std::string>{"scan.qmf"});
}

TEST_F(SavedScan, CancelLeavesThePreviousFileAndLoadsStopWithMinusFive) {
    const Owned<TRootItem> root = TreeOfFiles(100);
    ASSERT_TRUE(root->SaveToFile(QPathOf("scan.qmf")));
    const QByteArray previous = ReadBytes(PathOf("scan.qmf"));
    {
        ProgressScope progress(10);
        progress.manager.SetMax(root->GetMarkedFileCount());
        const Owned<TRootItem> other = TreeOfFiles(50);
        EXPECT_FALSE(other->SaveToFile(QPathOf("scan.qmf")));
        // The save stopped with the progress at the scope's 10 and returned false.
        EXPECT_EQ(progress.manager.Position(), 10);
    }
    EXPECT_EQ(ReadBytes(PathOf("scan.qmf")), previous);
    EXPECT_EQ(FolderListing(), std::vector<std::string>{"scan.qmf"});
    {
        ProgressScope progress(30);
        EXPECT_EQ(Load(PathOf("scan.qmf")), kLoadCancelled);
        // Max is set to the 100 files counted before loading stopped.
        EXPECT_EQ(progress.manager.Max(), 100);
    }
    ProgressScope progress;
    // With no stop set, the load runs to the end and the progress reaches all 100 files.
    EXPECT_EQ(Load(PathOf("scan.qmf")), kLoadOK);
    EXPECT_EQ(progress.manager.Position(), 100);
    EXPECT_EQ(loaded->GetFileCount(), 100);
}

TEST_F(SavedScan, FailedRenameReportsFailureAndLeavesNoTemporaryFile) {
    // A folder of the target's name cannot be replaced by a file.
    std::filesystem::create_directory(PathOf("scan.qmf"));
    const Owned<TRootItem> root = TreeOfFiles(10);
    EXPECT_FALSE(root->SaveToFile(QPathOf("scan.qmf")));
    // The folder is still the only entry: the rename failed and no temporary file was left.
    EXPECT_EQ(FolderListing(), std::vector<std::string>{"scan.qmf"});
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("scan.qmf")));
}

TEST_F(SavedScan, ReplacedFileKeepsItsMode) {
    const Owned<TRootItem> root = TreeOfFiles(10);
    for (const mode_t mode : {0600, 0640, 0664}) {
        WriteBytes(PathOf("scan.qmf"), GoodFile());
        ASSERT_EQ(::chmod(PathOf("scan.qmf").c_str(), mode), 0);
        ASSERT_TRUE(root->SaveToFile(QPathOf("scan.qmf")));
        struct stat info {};
        ASSERT_EQ(::stat(PathOf("scan.qmf").c_str(), &info), 0);
        // The mask keeps the permission bits, setuid, setgid and sticky included, and drops the
        // file-type bits.
        EXPECT_EQ(info.st_mode & 07777, mode);
        EXPECT_EQ(Load(PathOf("scan.qmf")), kLoadOK);
    }
}

TEST(SavedScanMessages, ResultCodesHaveTheirMessages) {
    // Success and cancellation have empty messages; each failure code has its own text.
    EXPECT_EQ(LoadResultMessage(kLoadOK), "");
    EXPECT_EQ(LoadResultMessage(kLoadCannotOpen), "Unable to open the file");
    EXPECT_EQ(LoadResultMessage(kLoadBadMagic), "Invalid Quarrymapper file");
    EXPECT_EQ(LoadResultMessage(kLoadBadFormat), "Unsupported file version");
    EXPECT_EQ(LoadResultMessage(kLoadCorrupted), "This file is corrupted");
    EXPECT_EQ(LoadResultMessage(kLoadCancelled), "");
    EXPECT_EQ(LoadResultMessage(kLoadBadVersionCode), "Unsupported version");
}

} // namespace
} // namespace qm
