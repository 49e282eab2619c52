/*
 * Tests TMetaFileList, a store of page byte arrays that hands pages back by index. The store can
 * move its pages between memory and a temporary file in three ways: on request through
 * SetUseTempFile, on its own once the stored bytes pass a memory limit, or at once when PlanFor
 * sees that the whole document will not fit. Each page is built by PageBytes, so its content and
 * its length both follow from its index, and a plain byte comparison catches a page stored or
 * returned in the wrong place. The fixture's SpillFolder is asked for open files and for names
 * left on disk. This ties the file's lifetime to Clear, to going back to memory and to the store's
 * destruction.
 */
#include "output/preview/MetaFileList.h"
#include "output_preview/SpillFolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace qm {
namespace {

// The byte is chosen by the index modulo 26, so PageBytes(3, 103) is 103 bytes of 'd'. Two pages
// that differ in index or in size never compare equal.
QByteArray PageBytes(int index, int size) {
    return QByteArray(size, char('a' + index % 26));
}

// The temporary file goes to a folder of the test's own.
class MetaFileListTest : public ::testing::Test {
  protected:
    // As a fixture member, it is set up before each test and torn down after it, around every
    // store the test makes.
    test::SpillFolder FSpill;
};

TEST_F(MetaFileListTest, PagesComeBackAsStoredAndOutOfRangeIsEmpty) {
    TMetaFileList pages;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(pages.Add(PageBytes(i, 100 + i)));
    ASSERT_EQ(pages.Count(), 5);
    // The sizes run from 100 to 104, so a page returned under the wrong index would fail on its
    // length as well as on its letter.
    EXPECT_EQ(pages.GetPage(3), PageBytes(3, 103));
    EXPECT_EQ(pages.GetPage(0), PageBytes(0, 100));
    // An index equal to Count and a negative index both give an empty array instead of failing.
    EXPECT_TRUE(pages.GetPage(5).isEmpty());
    EXPECT_TRUE(pages.GetPage(-1).isEmpty());
    EXPECT_EQ(pages.GetPage(4), PageBytes(4, 104));
    // No limit and no temp-file choice were set, so five small pages stay in memory.
    EXPECT_FALSE(pages.InTempFile());
    pages.Clear();
    EXPECT_EQ(pages.Count(), 0);
    EXPECT_TRUE(pages.GetPage(0).isEmpty());
}

TEST_F(MetaFileListTest, SwitchingToTheTempFileKeepsPagesUntilClear) {
    TMetaFileList pages;
    for (int i = 0; i < 3; ++i)
        pages.Add(PageBytes(i, 1000));
    // The switch is made with pages already stored, so they move into the file. The three pages of
    // 1000 bytes plus the later page of 10 bytes make the 3010 spilled bytes checked below.
    ASSERT_TRUE(pages.SetUseTempFile(true));
    // Open in the cache folder, private, with no name there (nor in the runtime folder).
    EXPECT_EQ(FSpill.OpenFiles(true), 1);
    EXPECT_EQ(FSpill.Names(), QStringList());
    pages.Add(PageBytes(3, 10));
    EXPECT_EQ(pages.SpilledBytes(), 3010);
    EXPECT_EQ(pages.GetPage(1), PageBytes(1, 1000));
    EXPECT_EQ(pages.GetPage(3), PageBytes(3, 10));
    pages.Clear();
    EXPECT_EQ(FSpill.OpenFiles(), 0);
    // The choice outlives Clear: the next document goes to a new file.
    pages.Add(PageBytes(0, 10));
    EXPECT_EQ(FSpill.OpenFiles(), 1);
    EXPECT_EQ(FSpill.Names(), QStringList());
}

TEST_F(MetaFileListTest, GoingBackToMemoryRemovesTheFile) {
    TMetaFileList pages;
    pages.SetUseTempFile(true);
    pages.Add(PageBytes(0, 50));
    pages.Add(PageBytes(1, 60));
    ASSERT_EQ(FSpill.OpenFiles(), 1);
    // Going back reads every page into memory before the file goes, so both pages still compare
    // equal and no bytes stay spilled.
    ASSERT_TRUE(pages.SetUseTempFile(false));
    EXPECT_EQ(FSpill.OpenFiles(), 0);
    EXPECT_EQ(pages.SpilledBytes(), 0);
    EXPECT_EQ(pages.GetPage(1), PageBytes(1, 60));
    EXPECT_EQ(pages.GetPage(0), PageBytes(0, 50));
}

TEST_F(MetaFileListTest, PassingTheMemoryLimitMovesTheStoreToAFile) {
    {
        TMetaFileList pages;
        // Four pages of 1000 bytes (4000) fit under 4096. The fifth makes 5000 and moves the whole
        // store, all 5000 bytes, into the file.
        pages.SetMemoryLimit(4096);
        for (int i = 0; i < 4; ++i)
            pages.Add(PageBytes(i, 1000));
        EXPECT_FALSE(pages.InTempFile());
        EXPECT_EQ(pages.SpilledBytes(), 0);
        pages.Add(PageBytes(4, 1000));
        ASSERT_TRUE(pages.InTempFile());
        // InTempFile reports where the pages are now. UseTempFile reports only the explicit
        // choice, which the limit leaves false.
        EXPECT_FALSE(pages.UseTempFile());
        EXPECT_EQ(pages.SpilledBytes(), 5000);
        EXPECT_EQ(FSpill.OpenFiles(), 1);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(pages.GetPage(i), PageBytes(i, 1000)) << i;
    }
    // The inner block has ended, so the store is destroyed before this check.
    EXPECT_EQ(FSpill.OpenFiles(), 0) << "the destroyed store kept its file";
    EXPECT_EQ(FSpill.Names(), QStringList());
}

// Planned for the whole document after its first page: a document that will not fit the
// memory goes to the file at once; one that fits stays in memory.
TEST_F(MetaFileListTest, PlanningForTheWholeDocumentChoosesTheStoreAtOnce) {
    const struct {
        int Pages;
        bool InFile;
    } cases[] = {{1, false}, {4, false}, {5, true}, {1000, true}};
    for (const auto& c : cases) {
        TMetaFileList pages;
        pages.SetMemoryLimit(4096);
        pages.Add(PageBytes(0, 1000));
        ASSERT_TRUE(pages.PlanFor(c.Pages));
        EXPECT_EQ(pages.InTempFile(), c.InFile) << c.Pages;
        // At most four pages are added in all. The cases planned for 5 or 1000 pages therefore
        // check that the store chosen at planning holds even though fewer pages arrive.
        for (int i = 1; i < std::min(c.Pages, 4); ++i)
            pages.Add(PageBytes(i, 1000));
        EXPECT_EQ(pages.InTempFile(), c.InFile) << c.Pages;
        EXPECT_EQ(pages.GetPage(0), PageBytes(0, 1000)) << c.Pages;
        EXPECT_EQ(pages.GetPage(std::min(c.Pages, 4) - 1), PageBytes(std::min(c.Pages, 4) - 1, 1000)) << c.Pages;
    }
}

} // namespace
} // namespace qm
