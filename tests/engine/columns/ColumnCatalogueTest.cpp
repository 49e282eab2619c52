/*
 * Tests the global column catalogue ColumnList: its table of sixty column definitions and their
 * reset, and whether it exists for a given command line. It also covers the text, number, date and
 * percent it gives per column for files, folders, drives, roots and analyzer report rows. Text is
 * what a listing shows, including "Unexplored" and a trailing " **" for partial data. GetNumber,
 * GetDate and GetPercent give raw values, and the Has methods say whether a value exists, mostly
 * answering -1 or -1.0 when none does. Report rows arrive through TAnalyzerRowView, faked here by
 * FakeRow and real in the last test.
 */
#include "EngineTestSupport.h"

#include "core/items/ItemExtension.h"
#include "engine/analyzer/AnalyzerData.h"
#include "engine/analyzer/AnalyzerRowView.h"

namespace qm {
namespace {

class ColumnCatalogue : public EngineTest {
  protected:
    // The context only matters to the level column, which counts folders from it.
    QString Text(int id, TItem* item, TItem* context = nullptr) {
        return ColumnList->GetText(id, item, context);
    }
};

// Ids run 0 to 35 in the first 36 positions and then jump to 50, so id 36 is undefined.
TEST_F(ColumnCatalogue, DefinesSixtyColumnsInTableOrder) {
    ASSERT_EQ(ColumnList->Count(), 60);
    EXPECT_EQ(ColumnList->Column(0).Id, 0);
    EXPECT_EQ(ColumnList->Column(35).Id, 35);
    EXPECT_EQ(ColumnList->Column(36).Id, 50);
    const TColumnItem* md5 = ColumnList->FindColumn(34);
    ASSERT_NE(md5, nullptr);
    EXPECT_EQ(md5->Caption, "MD5");
    EXPECT_EQ(md5->LongName, "MD5 Hash");
    EXPECT_EQ(md5->Width, 220);
    const TColumnItem* percent = ColumnList->FindColumn(68);
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->Caption, "%");
    EXPECT_EQ(percent->Kind, kKindPercent);
    EXPECT_EQ(percent->Alignment, kAlignCenter);
    EXPECT_EQ(ColumnList->FindColumn(36), nullptr);
    EXPECT_EQ(ColumnList->FindColumn(-1), nullptr);

    // Redefining an id replaces only its texts.
    ColumnList->DefineColumn(1, "Grösse", "Gr.", kAlignLeft, kKindText, 5);
    // The new caption applies, but width 85 and the size kind stay; the passed 5 and kKindText are
    // not taken.
    const TColumnItem* size = ColumnList->FindColumn(1);
    EXPECT_EQ(size->Caption, "Gr.");
    EXPECT_EQ(size->Width, 85);
    EXPECT_EQ(size->Kind, kKindSize);
    // Reset restores the built-in texts and keeps all 60 columns.
    ColumnList->Reset();
    EXPECT_EQ(ColumnList->FindColumn(1)->Caption, "Size");
    EXPECT_EQ(ColumnList->Count(), 60);
}

TEST_F(ColumnCatalogue, InstallRunHasNoCatalogue) {
    // The fixture has already built a catalogue, so it is freed before each creation is tried.
    FreeColumnList();
    CreateColumnList({"/INSTALL"});
    EXPECT_EQ(ColumnList, nullptr);
    CreateColumnList({"/E"});
    EXPECT_NE(ColumnList, nullptr);
}

// One expected column text: a label, the column id, the item and the text.
struct ColumnTextCase {
    const char* what;
    int id;
    TItem* item;
    QString text;
};

// TestRoot is given 4096 here, and the 1536-byte file below shows 4 KB on disk.
TEST_F(ColumnCatalogue, TextsPerItemKind) {
    Owned<TRootItem> top(TItem::Create<TRootItem>("Root"));
    auto* manualRoot = AddFolder<TManualRootItem>(top.get(), "Manual");
    auto* loadedRoot = AddFolder<TLoadedRootItem>(top.get(), "Loaded");
    Owned<TestRoot> root(TItem::Create<TestRoot>("/data/", 4096));
    // A folder with neither data nor completion reads as Unexplored.
    auto* unexplored = AddFolder(root.get(), "listed");
    auto* partial = AddFolder(root.get(), "partial");
    AddFile(partial, "inside.txt", 3000);
    // HasData without SetComplete makes the folder partial, so its figures get a trailing **.
    partial->SetHasData(true);
    auto* complete = AddFolder(root.get(), "complete");
    AddFile(complete, "a.bin", 1);
    AddFile(complete, "b.bin", 2 * 1024 * 1024 + 1);
    complete->SetComplete(true);
    TFileItem* file = AddFile(root.get(), "report.TXT", 1536);
    file->SetAttributes(kAttrReadOnly | kAttrHidden | kAttrArchive | kAttrSparse | kAttrEncrypted);
    file->SetCreated(29221.0);
    // Totals are recomputed and the root marked complete before big is added, so big stays out of
    // the 99.78 % below.
    root->RecomputeTotals();
    root->SetComplete(true);
    TFileItem* big = AddFile(root.get(), "big.iso", 5LL * 1024 * 1024 * 1024 + 1);

    // 1536 bytes round up to 2 KB, and slack is 4096 - 1536 = 2560 bytes, shown as 3 KB and 62.50
    // %. complete holds 1 + 2097153 of the root's 2101690 bytes, which is 99.78 %. 3000 bytes show
    // as 3 KB and 0.01 GB, so GB rounds up to hundredths, and 5 GiB + 1 gives 5,242,881 KB. A
    // created value of 29221.0 gives no Created text, yet the exploration date column shows
    // 01/01/1980.
    const std::vector<ColumnTextCase> cases = {
        {"unexplored size", kColSize, unexplored, "Unexplored"},
        {"unexplored files", kColFiles, unexplored, "Unexplored"},
        {"unexplored folders", kColFolders, unexplored, "Unexplored"},
        {"unexplored slack", kColSlack, unexplored, "Unexplored"},
        {"manual root size", kColSize, manualRoot, ""},
        {"loaded root files", kColFiles, loadedRoot, ""},
        {"roots in space used", kColSpaceUsed, manualRoot, "Unexplored"},
        {"partial size", kColSize, partial, "3 KB **"},
        {"partial files", kColFiles, partial, "1 **"},
        {"partial space used", kColSpaceUsed, partial, "0.01 GB **"},
        {"complete files", kColFiles, complete, "2"},
        {"file has no count", kColFiles, file, ""},
        {"KB rounded up", kColSize, file, "2 KB"},
        {"size on disk", kColAllocatedSize, file, "4 KB"},
        {"wasted space", kColSlack, file, "3 KB"},
        {"wasted percent", kColSlackPercent, file, "62.50 %"},
        {"percent of parent of a complete parent", kColPercentOfParent, complete, "99.78 %"},
        {"percent of parent of a partial parent", kColPercentOfParent, AddFile(partial, "x", 0), "0.00 % **"},
        {"no creation date", kColCreated, file, ""},
        {"no creation date, real", kColCreatedReal, file, ""},
        {"exploration date shows it", kColExplorationDate, file, "01/01/1980"},
        {"attributes", kColAttributes, file, "RHAPE"},
        {"extension as spelt", kColExtension, file, ".TXT"},
        {"folder has no extension", kColExtension, complete, ""},
        {"path", kColPath, file, "/data/report.TXT"},
        {"in folder", kColInFolder, file, "/data/"},
        {"no group", kColDupGroup, file, ""},
        {"not a drive", kColTotalSpace, file, ""},
        {"no level without context", kColLevel, file, ""},
        {"unknown id", 36, file, ""},
        {"size past 32 bits", kColSize, big, "5,242,881 KB"},
        {"space used past 32 bits", kColSpaceUsed, big, "5.01 GB"},
    };
    for (const ColumnTextCase& c : cases)
        EXPECT_EQ(Text(c.id, c.item), c.text) << c.what;
    // The raw number keeps every byte of a size past 32 bits.
    EXPECT_EQ(ColumnList->GetNumber(kColSize, big), 5LL * 1024 * 1024 * 1024 + 1);
}

// 3 MiB + 1 = 3145729 bytes. KB and MB round up (3,073 KB, 4 MB), while the raw number stays exact
// whatever the unit.
TEST_F(ColumnCatalogue, SizeTextsFollowTheDisplayUnit) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/data/"));
    TFileItem* file = AddFile(root.get(), "f", 3 * 1024 * 1024 + 1);
    const struct {
        int unit;
        const char* text;
    } units[] = {{kUnitBytes, "3,145,729"}, {kUnitKB, "3,073 KB"}, {kUnitMB, "4 MB"}, {kUnitGB, "0.01 GB"}};
    for (const auto& u : units) {
        ColumnList->ListUnit = u.unit;
        EXPECT_EQ(Text(kColSize, file), u.text);
        EXPECT_EQ(ColumnList->GetNumber(kColSize, file), 3 * 1024 * 1024 + 1);
    }
    // Space Used always counts in the drive unit.
    ColumnList->DriveUnit = kUnitMB;
    EXPECT_EQ(Text(kColSpaceUsed, file), "4 MB");
}

TEST_F(ColumnCatalogue, PartialFolderGivesPlainNumbers) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/data/"));
    auto* partial = AddFolder(root.get(), "partial");
    AddFile(partial, "inside", 100);
    partial->SetHasData(true);
    root->RecomputeTotals();
    auto* unexplored = AddFolder(root.get(), "listed");
    // A partial folder gives its figures as plain numbers, without the ** marker.
    EXPECT_EQ(ColumnList->GetNumber(kColSize, partial), 100);
    EXPECT_EQ(ColumnList->GetNumber(kColFiles, partial), 1);
    EXPECT_TRUE(ColumnList->HasNumber(kColFiles, partial));
    // An unexplored folder has no size: -1, and HasNumber is false.
    EXPECT_EQ(ColumnList->GetNumber(kColSize, unexplored), -1);
    EXPECT_FALSE(ColumnList->HasNumber(kColSize, unexplored));
    EXPECT_FALSE(ColumnList->HasPercent(kColPercentOfParent, unexplored));
    EXPECT_TRUE(ColumnList->HasPercent(kColPercentOfParent, partial));
    // A file has no file count.
    EXPECT_FALSE(ColumnList->HasNumber(kColFiles, partial->GetChild(0)));
}

// An unset created date and kNoCreationDate both count as absent, while the exploration date
// column still has a value.
TEST_F(ColumnCatalogue, CreationDatesOfNoneAnd1980AreAbsent) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/data/"));
    TFileItem* none = AddFile(root.get(), "none", 1);
    TFileItem* dos = AddFile(root.get(), "dos", 1);
    dos->SetCreated(kNoCreationDate);
    TFileItem* real = AddFile(root.get(), "real", 1);
    real->SetCreated(45000.5);
    for (TItem* item : {static_cast<TItem*>(none), static_cast<TItem*>(dos)}) {
        EXPECT_FALSE(ColumnList->HasDate(kColCreated, item));
        EXPECT_EQ(ColumnList->GetDate(kColCreated, item), -1.0);
        EXPECT_TRUE(ColumnList->HasDate(kColExplorationDate, item));
    }
    EXPECT_TRUE(ColumnList->HasDate(kColCreated, real));
    // 45000.5 shows as 15/03/2023 12:00:00; the half day is noon.
    EXPECT_EQ(Text(kColCreated, real), "15/03/2023 12:00:00");
    EXPECT_EQ(ColumnList->GetDate(kColCreatedReal, real), 45000.5);
}

TEST_F(ColumnCatalogue, ChildrenOfALoadedFileShowNoDatesAttributesOrFolder) {
    Owned<TRootItem> top(TItem::Create<TRootItem>("Root"));
    auto* loaded = AddFolder<TLoadedRootItem>(top.get(), "Loaded");
    auto* fileRoot = TItem::Create<TFileRootItem>("scan.qmf", loaded, QStringLiteral("/tmp/scan.qmf"));
    loaded->AddChild(fileRoot);
    // The drive sits inside a scan file loaded under a loaded root.
    TLoadedDriveItem* drive = AddDrive(fileRoot, u'C', true, 1000, 400);
    drive->SetModified(45000);
    drive->SetCreated(45000);
    drive->SetAttributes(kAttrDirectory | kAttrHidden);
    // These columns stay blank even though the drive has dates and attributes set.
    for (int id : {3, 4, 5, 6, 7, 19, 20, 21})
        EXPECT_EQ(Text(id, drive), "") << id;
    for (int id : {3, 4, 5, 19, 20, 21}) {
        // Here the dates read 0.0 rather than -1.0, with HasDate still false.
        EXPECT_EQ(ColumnList->GetDate(id, drive), 0.0) << id;
        EXPECT_FALSE(ColumnList->HasDate(id, drive)) << id;
    }
    EXPECT_EQ(Text(kColExplorationDate, drive), "15/03/2023");
    EXPECT_EQ(Text(kColName, drive), "C:");
}

TEST_F(ColumnCatalogue, DriveColumns) {
    Owned<TRootItem> top(TItem::Create<TRootItem>("Root"));
    // C: has 4 GiB total and 1 GiB free, so used is 4 - 1 = 3 GB, which is 75.0 %.
    TLoadedDriveItem* listed = AddDrive(top.get(), u'C', true, 4LL << 30, 1LL << 30, 4096);
    TLoadedDriveItem* empty = AddDrive(top.get(), u'D', true, 0, 0);
    TLoadedDriveItem* unlisted = AddDrive(top.get(), u'E', false, 100, 50);
    ColumnList->DriveUnit = kUnitGB;
    EXPECT_EQ(Text(kColSpaceUsedOnDisk, listed), "3.00 GB");
    EXPECT_EQ(Text(kColTotalSpace, listed), "4.00 GB");
    EXPECT_EQ(Text(kColFreeSpace, listed), "1.00 GB");
    EXPECT_EQ(Text(kColPercentUsed, listed), "75.0 %");
    EXPECT_EQ(Text(kColPercentFree, listed), "25.0 %");
    EXPECT_EQ(Text(kColClusterSize, listed), "4,096");
    EXPECT_DOUBLE_EQ(ColumnList->GetPercent(kColPercentUsed, listed), 75.0);
    EXPECT_EQ(ColumnList->GetNumber(kColClusterSize, listed), 4096);
    // A zero-size drive shows 0.0 % in text yet reports no percent value.
    EXPECT_EQ(Text(kColPercentFree, empty), "0.0 %");
    EXPECT_FALSE(ColumnList->HasPercent(kColPercentFree, empty));
    // A drive added with false reads Unexplored in each of these space columns and has no number.
    for (int id : {12, 13, 14, 17, 18, 29}) {
        EXPECT_EQ(Text(id, unlisted), "Unexplored") << id;
        EXPECT_FALSE(ColumnList->HasNumber(id, unlisted)) << id;
    }
    EXPECT_EQ(ColumnList->GetNumber(kColFreeSpace, unlisted), -1);

    // A loaded folder root shows its cluster size as text but gives no number for it.
    auto* folderRoot = AddFolder<TLoadedFolderRootItem>(top.get(), "/srv/");
    folderRoot->SetClusterSize(512);
    EXPECT_EQ(Text(kColClusterSize, folderRoot), "512");
    EXPECT_EQ(ColumnList->GetNumber(kColClusterSize, folderRoot), -1);
}

TEST_F(ColumnCatalogue, HashAndGroupColumns) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/data/"));
    TFileItem* dup = AddFile(root.get(), "dup", 1);
    // Group 7, CRC 0xBEEF and an MD5 whose last byte is 1.
    auto* dupExt = new TDupMD5CRCItemExtension;
    dupExt->DupGroup = 7;
    dupExt->CRC = 0xBEEF;
    dupExt->MD5[15] = 1;
    dup->AttachExtension(dupExt);
    EXPECT_EQ(Text(kColDupGroup, dup), "7");
    // CRC prints as eight zero-padded hex digits, and MD5 as 32 hex digits with byte 15 last.
    EXPECT_EQ(Text(kColCRC32, dup), "0000BEEF");
    EXPECT_EQ(Text(kColMD5, dup), "00000000000000000000000000000001");
    // Negative groups, -1 or any other, show blank.
    dupExt->DupGroup = -1;
    EXPECT_EQ(Text(kColDupGroup, dup), "");
    dupExt->DupGroup = -42;
    EXPECT_EQ(Text(kColDupGroup, dup), "");

    TFileItem* hashed = AddFile(root.get(), "hashed", 1);
    auto* crcOnly = new TCRCItemExtension;
    hashed->AttachExtension(crcOnly);
    EXPECT_EQ(Text(kColCRC32, hashed), ""); // not computed
    crcOnly->CRC = 0; // an empty file's
    EXPECT_EQ(Text(kColCRC32, hashed), "00000000");
    // A CRC-only extension has no MD5 or group to show.
    EXPECT_EQ(Text(kColMD5, hashed), "");
    EXPECT_EQ(Text(kColDupGroup, hashed), "");
}

// deep sits in b, in a, below root, so two folders lie between it and the context; a, directly
// below root, gets 0.
TEST_F(ColumnCatalogue, LevelCountsFoldersBetweenItemAndContext) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/data/"));
    auto* a = AddFolder(root.get(), "a");
    auto* b = AddFolder(a, "b");
    TFileItem* deep = AddFile(b, "deep", 1);
    EXPECT_EQ(Text(kColLevel, deep, root.get()), "2");
    EXPECT_EQ(Text(kColLevel, a, root.get()), "0");
    EXPECT_EQ(ColumnList->GetNumber(kColLevel, deep, root.get()), 2);
    // Without a context the number is 0 while the text is blank; an item that is its own context
    // gives -1.
    EXPECT_EQ(ColumnList->GetNumber(kColLevel, deep), 0);
    EXPECT_EQ(ColumnList->GetNumber(kColLevel, deep, deep), -1);
    EXPECT_TRUE(ColumnList->HasNumber(kColLevel, deep));
}

// A null item reads Unexplored as its name, and a TColumnRow that is not an item gives blanks, -1
// and -1.0.
TEST_F(ColumnCatalogue, AbsentAndForeignObjects) {
    EXPECT_EQ(ColumnList->GetText(kColName, nullptr), "Unexplored");
    EXPECT_EQ(ColumnList->GetText(kColSize, nullptr), "");
    TColumnRow foreign;
    EXPECT_EQ(ColumnList->GetText(kColName, &foreign), "");
    EXPECT_EQ(ColumnList->GetNumber(kColFileCount, &foreign), -1);
    EXPECT_EQ(ColumnList->GetDate(kColModified, &foreign), -1.0);
    EXPECT_FALSE(ColumnList->HasPercent(kColFileCountPercent, &foreign));
}

// A report row with fixed figures: kind k has count 10 * k and size 1024 * k.
class FakeRow : public TAnalyzerRowView {
  public:
    FakeRow(QString caption, bool total, bool separator, int groupRows)
        : FCaption(std::move(caption)), FTotal(total), FSeparator(separator), FRows(groupRows) {}
    bool IsSeparatorRow() const override { return FSeparator; }
    bool IsTotalRow() const override { return FTotal; }
    QString RowCaption() const override { return FCaption; }
    int GroupRowCount() override { return FRows; }
    int64_t RowCount(int kind) override { return 10 * kind; }
    int64_t RowSize(int kind) override { return 1024 * kind; }
    // 10.26 per kind makes rounding visible: 10.26, 20.52 and 30.78 show as 10.3, 20.5 and 30.8 %.
    double RowCountPercent(int kind) override { return 10.26 * kind; }
    double RowSizePercent(int kind) override { return 20.0 * kind; }

  private:
    QString FCaption;
    bool FTotal, FSeparator;
    int FRows;
};

// Ids 57 to 60 and 61 to 64 read kind 1, 65 to 68 read kind 2, and 69 to 72 read kind 3. Ids 50,
// 56 and 73 give the caption, and id 0 gives nothing for a report row.
TEST_F(ColumnCatalogue, AnalyzerRowTexts) {
    FakeRow row("Documents", false, false, 3);
    const std::vector<std::pair<int, QString>> cases = {
        {50, "Documents"}, {56, "Documents"}, {73, "Documents"}, {57, "10"},   {58, "10.3 %"}, {59, "1 KB"},
        {60, "20.0 %"},    {61, "10"},        {63, "1 KB"},      {65, "20"},   {66, "20.5 %"}, {67, "2 KB"},
        {68, "40.0  %"},   {69, "30"},        {70, "30.8 %"},    {71, "3 KB"}, {72, "60.0 %"}, {0, ""},
    };
    for (const auto& [id, text] : cases)
        EXPECT_EQ(ColumnList->GetText(id, &row), text) << id;
    // Numbers are raw, so the kind 3 size is 3072 bytes.
    EXPECT_EQ(ColumnList->GetNumber(69, &row), 30);
    EXPECT_EQ(ColumnList->GetNumber(71, &row), 3072);
    EXPECT_TRUE(ColumnList->HasNumber(59, &row));
    // Percent columns give no number, and count or size columns give no percent; GetPercent keeps
    // 30.78 unrounded.
    EXPECT_FALSE(ColumnList->HasNumber(58, &row));
    EXPECT_DOUBLE_EQ(ColumnList->GetPercent(70, &row), 30.78);
    EXPECT_TRUE(ColumnList->HasPercent(64, &row));
    EXPECT_FALSE(ColumnList->HasPercent(63, &row));
}

TEST_F(ColumnCatalogue, AnalyzerTotalAndSeparatorRows) {
    // TOTAL captions with a row count use the singular for 0 and 1 and the plural from 2.
    for (int rows : {0, 1, 2}) {
        FakeRow total("TOTAL", true, false, rows);
        const char* ext = rows < 2 ? "TOTAL (%1 extension)" : "TOTAL (%1 extensions)";
        const char* type = rows < 2 ? "TOTAL (%1 type)" : "TOTAL (%1 types)";
        EXPECT_EQ(ColumnList->GetText(54, &total), QString::fromUtf8(ext).arg(rows));
        EXPECT_EQ(ColumnList->GetText(55, &total), QString::fromUtf8(type).arg(rows));
        EXPECT_EQ(ColumnList->GetText(50, &total), "TOTAL");
    }
    FakeRow separator("-----", false, true, 0);
    // A separator row draws 20 dashes in most columns and 15 in ids 58, 60, 62 and 72.
    const QString wide(20, '-'), narrow(15, '-');
    for (int id : {50, 52, 54, 56, 57, 59, 61, 73})
        EXPECT_EQ(ColumnList->GetText(id, &separator), wide) << id;
    for (int id : {58, 60, 62, 72})
        EXPECT_EQ(ColumnList->GetText(id, &separator), narrow) << id;
    EXPECT_FALSE(ColumnList->HasNumber(57, &separator));
    EXPECT_EQ(ColumnList->GetNumber(57, &separator), -1);
}

} // namespace
// The analyzer's own rows reach the catalogue as they are, TOTAL and separator included.
TEST_F(ColumnCatalogue, AnalyzerGroupRowsReadThroughTheCatalogue) {
    // Rows are Documents (3 files, 3072 bytes) and Music (1 file, 1024 bytes).
    TAnalyzerDataGroup group(QStringLiteral("Extensions"), QStringLiteral("Extensions"));
    TAnalyzerData* docs = group.AddRow(1, QStringLiteral("Documents"));
    TAnalyzerData* music = group.AddRow(2, QStringLiteral("Music"));
    docs->AddCount(kKindCreated, 3, 3072);
    music->AddCount(kKindCreated, 1, 1024);
    // Recalculate comes before any read, after which TOTAL is expected to hold 3 + 1 = 4 files.
    group.Recalculate();
    EXPECT_EQ(ColumnList->GetText(50, docs), "Documents");
    EXPECT_EQ(ColumnList->GetText(61, docs), "3");
    EXPECT_EQ(ColumnList->GetText(63, docs), "3 KB");
    EXPECT_EQ(ColumnList->GetNumber(61, group.Total()), 4);
    // Two rows give the plural "extensions".
    EXPECT_EQ(ColumnList->GetText(54, group.Total()), "TOTAL (2 extensions)");
    EXPECT_EQ(ColumnList->GetText(57, group.Separator()), QString(20, '-'));
}

} // namespace qm
