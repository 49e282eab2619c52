/*
 * Counts every unreadable folder but keeps only the first kNamedFolders paths, then prints a
 * stamped count line and those paths indented.
 */
#include "report/UnreadableFolderList.h"

#include "core/scanning/UnreadableFolders.h"
#include "report/Console.h"
#include "report/ReportText.h"

namespace qm {

void TUnreadableFolderList::Add(std::string path) {
    ++FCount;
    // Paths after the tenth are counted but not kept.
    if (FNamed.size() < kNamedFolders) FNamed.push_back(std::move(path));
}

void TUnreadableFolderList::Print(TConsole& console) const {
    if (FCount == 0) return;
    console.WriteConsoleLine(StampedLine(UnreadableFoldersText(FCount)));
    for (const std::string& path : FNamed)
        console.WriteConsoleLine(QStringLiteral("    ") + QString::fromUtf8(path));
}

} // namespace qm
