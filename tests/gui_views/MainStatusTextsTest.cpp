// The status bar's two texts for every kind of thing it describes.
#include "ViewTestItems.h"
#include "core/ItemTestSupport.h"

#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/language/KZRWLang.h"
#include "core/scanning/ExcludeFolderList.h"
#include "core/topitems/ComputerRootItem.h"
#include "core/topitems/DriveItem.h"
#include "core/topitems/LoadedItems.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/NetworkItems.h"
#include "gui/main/MainStatusTexts.h"
#include "platform/LocaleFormats.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <string>

namespace qm {

// gtest finds this PrintTo through the type's namespace. Failed comparisons then print both texts
// instead of raw bytes.
void PrintTo(const TStatusTexts& texts, std::ostream* out) {
    *out << "{\"" << texts.Left.toStdString() << "\", \"" << texts.Right.toStdString() << "\"}";
}

namespace {

using test::AddChild;
using test::AddFile;

// The arguments are files, folders and bytes. The "** " marks of partial totals are part of the
// arguments where they appear.
const QString kTotal = QStringLiteral("Total:   %1 files    %2 folders    %3 bytes");

// One of each kind, explored, in part or not at all, under a root that is never explored.
class MainStatusTextsTest : public ::testing::Test {
  protected:
    // ',' is set as the thousands separator here, so 1234 prints as 1,234. TearDown restores the
    // saved formats.
    void SetUp() override {
        FSavedFormats = GetLocaleFormats();
        SetLocaleFormats({QLatin1Char(','), QLatin1Char('.'), {}, {}});
        FRoot = TItem::Create<TRootItem>(std::string_view("My Quarrymapper"));
        FComputer = AddChild<TComputerRootItem>(FRoot, "My Computer");
        FDrive = AddChild<TLoadedDriveItem>(FComputer, "/data");
        // The drive's first space value is the one its text prints as free space: 5,000,000.
        FDrive->SetSpace(5000000, 9000000);
        FDocs = AddChild<TFileFolderItem>(FDrive, "docs");
        FFile = AddFile(FDocs, "a.txt", 1234);
        AddFile(FDocs, "b.txt", 1000);
        // docs is complete with 2 files and 2,234 bytes (1,234 + 1,000).
        FDocs->SetComplete(true);
        FPart = AddChild<TFileFolderItem>(FDrive, "part");
        AddFile(FPart, "c.txt", 50);
        AddChild<TFileFolderItem>(FPart, "inner")->SetComplete(true);
        // part has data but is not complete. It holds c.txt (50 bytes) and a complete "inner", so
        // its totals carry "**".
        FPart->SetHasData(true);
        FNever = AddChild<TFileFolderItem>(FDrive, "never");
        FNever2 = AddChild<TFileFolderItem>(FDrive, "never2");
        // The unexplored drive, the network server, and the manual and loaded roots get no data,
        // for the unexplored cases.
        FUnexploredDrive = AddChild<TLocalDriveItem>(FComputer, "/mnt/usb", uint8_t{2});
        FNetwork = AddChild<TNetworkContainerItem>(FRoot, "server", std::string("server"));
        FManual = AddChild<TManualRootItem>(FRoot, "My Manual Explorations");
        FLoaded = AddChild<TLoadedRootItem>(FRoot, "My Loaded Explorations");
        FRoot->RecomputeTotals();
        // The exclusion text is upper case while the drive is "/data". The excluded-drive case
        // expects a match all the same, and the same text in the inactive list excludes nothing.
        FExcluded.SetText(QStringLiteral("/DATA/"));
        FExcluded.SetActive(true);
    }
    void TearDown() override {
        FreeItem(FRoot);
        SetLocaleFormats(FSavedFormats);
    }

    ItemTables FTables;
    LocaleFormats FSavedFormats;
    TRootItem* FRoot = nullptr;
    TComputerRootItem* FComputer = nullptr;
    TLoadedDriveItem* FDrive = nullptr;
    TFileFolderItem* FDocs = nullptr;
    TFileItem* FFile = nullptr;
    TFileFolderItem* FPart = nullptr;
    TFileFolderItem* FNever = nullptr;
    TFileFolderItem* FNever2 = nullptr;
    TLocalDriveItem* FUnexploredDrive = nullptr;
    TNetworkContainerItem* FNetwork = nullptr;
    TManualRootItem* FManual = nullptr;
    TLoadedRootItem* FLoaded = nullptr;
    TExcludeFolderList FExcluded;
};

TEST_F(MainStatusTextsTest, TextsOfEachSubject) {
    TExcludeFolderList inactive;
    // emptyRoot is a second, separate root. FreeItem releases it at the end of the test.
    const std::unique_ptr<TRootItem, void (*)(TItem*)> emptyRoot(
        TItem::Create<TRootItem>(std::string_view("Empty")), FreeItem);
    inactive.SetText(QStringLiteral("/DATA/"));
    struct Case {
        const char* what;
        TStatusSubject subject;
        const TExcludeFolderList* excluded;
        TStatusTexts expected;
    };
    const QString unexplored = QStringLiteral("Unexplored");
    const QString excludedText =
        QStringLiteral("EXCLUDED: This folder is in the excluded list so it was not explored!");
    const Case cases[] = {
        {"nothing", TStatusSubject::Nothing(), nullptr, {}},
        {"a file", TStatusSubject::One(FFile), nullptr, {"File a.txt", "Total:   1,234 bytes"}},
        {"an explored folder",
         TStatusSubject::One(FDocs),
         nullptr,
         {"Folder docs", kTotal.arg("2", "0", "2,234")}},
        {"a folder explored in part",
         TStatusSubject::One(FPart),
         nullptr,
         {"Folder part", kTotal.arg("1** ", "1** ", "50** ")}},
        {"an unexplored folder", TStatusSubject::One(FNever), nullptr, {"Folder never", unexplored}},
        {"an explored drive",
         TStatusSubject::One(FDrive),
         &inactive,
         {"Drive /data",
          QStringLiteral("Total:   3 files    3 folders    2,284 bytes    Free: 5,000,000 bytes")}},
        {"an excluded drive", TStatusSubject::One(FDrive), &FExcluded, {"Drive /data", excludedText}},
        {"a folder on an excluded drive",
         TStatusSubject::One(FDocs),
         &FExcluded,
         {"Folder docs", excludedText}},
        {"an unexplored drive",
         TStatusSubject::One(FUnexploredDrive),
         &FExcluded,
         {"Drive /mnt/usb", unexplored}},
        {"the computer",
         TStatusSubject::One(FComputer),
         nullptr,
         {"My Computer", kTotal.arg("3** ", "3** ", "2,284** ")}},
        {"an unexplored network server", TStatusSubject::One(FNetwork), nullptr, {"server", unexplored}},
        {"the root holding explorations",
         TStatusSubject::One(FRoot),
         nullptr,
         {"My Quarrymapper", kTotal.arg("3** ", "3** ", "2,284** ")}},
        {"the unexplored root", TStatusSubject::One(emptyRoot.get()), nullptr, {"Empty", ""}},
        {"the unexplored manual root", TStatusSubject::One(FManual), nullptr, {"My Manual Explorations", ""}},
        {"the unexplored loaded root", TStatusSubject::One(FLoaded), nullptr, {"My Loaded Explorations", ""}},
        {"two explored items",
         TStatusSubject::Selection({FDocs, FFile}),
         nullptr,
         {"2 objects", kTotal.arg("3", "0", "3,468")}},
        {"a selection with a folder explored in part",
         TStatusSubject::Selection({FDocs, FPart, FFile}),
         nullptr,
         {"3 objects", kTotal.arg("4** ", "1** ", "3,518** ")}},
        {"a selection with an unexplored folder",
         TStatusSubject::Selection({FFile, FNever}),
         nullptr,
         {"2 objects", kTotal.arg("1** ", "0** ", "1,234** ")}},
        {"unexplored folders",
         TStatusSubject::Selection({FNever, FNever2}),
         nullptr,
         {"2 objects", unexplored}},
    };
    // Each case is checked on its own, and `what` names the case that fails.
    for (const Case& c : cases)
        EXPECT_EQ(MainStatusTexts(c.subject, c.excluded), c.expected) << c.what;
}

// Totals that miss what unreadable folders hold say how many there are, in the folder that
// holds them and in every folder above it.
TEST_F(MainStatusTextsTest, TotalsSayHowManyFoldersCouldNotBeRead) {
    // locked is complete but unreadable; broken is unreadable and never marked complete. Totals
    // are recomputed after both are added.
    TFileFolderItem* locked = AddChild<TFileFolderItem>(FDocs, "locked");
    locked->SetComplete(true);
    locked->SetReadError(EACCES);
    TFileFolderItem* broken = AddChild<TFileFolderItem>(FPart, "broken");
    broken->SetReadError(EIO);
    FDocs->SortChildren();
    FPart->SortChildren();
    FRoot->RecomputeTotals();
    const struct {
        const TItem* subject;
        QString right;
    } cases[] = {
        {locked, kTotal.arg("0", "0", "0") + "    1 folder could not be read"},
        {FDocs, kTotal.arg("2", "1", "2,234") + "    1 folder could not be read"},
        {FDrive, "Total:   3 files    4 folders    2,284 bytes    Free: 5,000,000 bytes    2 folders could "
                 "not be read"},
        {FRoot, kTotal.arg("3** ", "4** ", "2,284** ") + "    2 folders could not be read"},
        {FFile, "Total:   1,234 bytes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainStatusTexts(TStatusSubject::One(c.subject), nullptr).Right, c.right)
            << c.subject->GetName().toStdString();
}

TEST_F(MainStatusTextsTest, ManualAndLoadedRootsSayWhenTheyAreExcluded) {
    AddChild<TManualItem>(FManual, "/data/x/")->SetComplete(true);
    // The exclusion text is set to "Manual", and the manual root then shows the excluded message
    // even though its child is complete.
    FExcluded.SetText(QStringLiteral("Manual"));
    EXPECT_EQ(MainStatusTexts(TStatusSubject::One(FManual), &FExcluded).Right,
              QStringLiteral("EXCLUDED: This folder is in the excluded list so it was not explored!"));
}

// Sparse files of 2^63 - 1 bytes: the sums stop at the largest value and print every digit.
TEST_F(MainStatusTextsTest, HugeSizesNeitherWrapNorLoseDigits) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    TFileItem* first = AddFile(FDocs, "sparse1", kMax);
    TFileItem* second = AddFile(FDocs, "sparse2", kMax);
    // A single file of the maximum int64 size prints all 19 digits, with separators.
    EXPECT_EQ(MainStatusTexts(TStatusSubject::One(first), nullptr).Right,
              QStringLiteral("Total:   9,223,372,036,854,775,807 bytes"));
    // kMax + kMax + 1,234 would overflow int64. The expected byte total is kMax itself, for 3
    // files.
    EXPECT_EQ(MainStatusTexts(TStatusSubject::Selection({first, second, FFile}), nullptr).Right,
              kTotal.arg("3", "0", "9,223,372,036,854,775,807"));
}

TEST_F(MainStatusTextsTest, ListSubjectFollowsTheSelectedRows) {
    // Two rows, one of them the placeholder: a selection of the one item.
    TStatusSubject subject = ListStatusSubject({nullptr, FFile}, FDocs);
    // A null row with FFile counts as a multiple selection holding only FFile. Its left text is
    // therefore "1 objects".
    EXPECT_TRUE(subject.Multiple);
    EXPECT_EQ(subject.Items, (std::vector<const TItem*>{FFile}));
    EXPECT_EQ(MainStatusTexts(subject, nullptr).Left, QStringLiteral("1 objects"));
    subject = ListStatusSubject({FFile}, FDocs);
    EXPECT_FALSE(subject.Multiple);
    EXPECT_EQ(subject.Items, (std::vector<const TItem*>{FFile}));
    // The placeholder row alone describes nothing; no row describes the node.
    EXPECT_TRUE(ListStatusSubject({nullptr}, FDocs).Items.empty());
    EXPECT_EQ(ListStatusSubject({}, FDocs).Items, (std::vector<const TItem*>{FDocs}));
    EXPECT_TRUE(ListStatusSubject({}, nullptr).Items.empty());
}

// The texts come from the language tables; a translation that does not fit its numbers falls
// back to the English text instead of printing garbage.
TEST_F(MainStatusTextsTest, TextsAreTranslated) {
    TKZRWMainLang lang;
    lang.AddTranslation(QStringLiteral("Folder %s"), QStringLiteral("Ordner %s"));
    // This translation has one %d where the English has three %s. It is not used, and the English
    // total is expected instead.
    lang.AddTranslation(QStringLiteral("Total:   %s files    %s folders    %s bytes"),
                        QStringLiteral("Summe: %d Dateien"));
    lang.AddTranslation(QStringLiteral("Unexplored"), QStringLiteral("Nicht erkundet"));
    // MainLang points at the local table only while the texts are computed. It is reset while
    // `lang` still exists.
    MainLang = &lang;
    const TStatusTexts docs = MainStatusTexts(TStatusSubject::One(FDocs), nullptr);
    const TStatusTexts never = MainStatusTexts(TStatusSubject::One(FNever), nullptr);
    MainLang = nullptr;
    EXPECT_EQ(docs, (TStatusTexts{"Ordner docs", kTotal.arg("2", "0", "2,234")}));
    EXPECT_EQ(never, (TStatusTexts{"Ordner never", "Nicht erkundet"}));
}

} // namespace
} // namespace qm
