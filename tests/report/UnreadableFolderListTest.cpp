#include "report/UnreadableFolderList.h"
#include "CapturingConsole.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// The lines after a scan: none when every folder was read; else the count in the window
// program's words, then the first paths, so a long list never floods the console.
TEST(UnreadableFolderList, CountsEveryFolderAndNamesTheFirstFew) {
    const struct {
        int folders;
        QString countLine;
        int namedLines;
    } cases[] = {
        {0, QString(), 0}, {1, "1 folder could not be read", 1}, {12, "12 folders could not be read", 10}};
    for (const auto& c : cases) {
        TUnreadableFolderList list;
        for (int i = 0; i < c.folders; ++i)
            list.Add("/data/locked" + std::to_string(i));
        TCapturingConsole console;
        list.Print(console);
        if (c.folders == 0) {
            EXPECT_TRUE(console.Lines.isEmpty());
            continue;
        }
        ASSERT_EQ(console.Lines.size(), 1 + c.namedLines) << c.folders;
        EXPECT_TRUE(console.Lines[0].endsWith(QStringLiteral(" - ") + c.countLine))
            << console.Lines[0].toStdString();
        for (int i = 0; i < c.namedLines; ++i)
            EXPECT_EQ(console.Lines[1 + i], QStringLiteral("    /data/locked%1").arg(i));
    }
}

} // namespace
} // namespace qm
