/*
 * Keeps the folder exclusion entries as a sorted, duplicate-free list of upper-cased strings.
 * IsExcluded matches a path only while the list is active, testing each entry as a substring of
 * the upper-cased path.
 */
#include "core/scanning/ExcludeFolderList.h"

#include <QRegularExpression>

#include <algorithm>

namespace qm {

TExcludeFolderList* ExcludeFolderList = nullptr;

void TExcludeFolderList::SetText(const QString& text) {
    FEntries.clear();
    // CR LF, a lone CR and a lone LF each end a line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : text.split(lineBreak)) {
        const QString entry = line.toUpper();
        // Binary insertion keeps the list sorted and skips duplicates; "a\nB\na" gives A, B.
        const auto at = std::lower_bound(FEntries.begin(), FEntries.end(), entry);
        if (at == FEntries.end() || *at != entry) FEntries.insert(at, entry);
    }
    // A last line break leaves no empty entry behind; an empty entry never matches anyway.
    FEntries.removeAll(QString());
}

QString TExcludeFolderList::GetText() const {
    return FEntries.join(QStringLiteral("\r\n"));
}

bool TExcludeFolderList::IsExcluded(const QString& path) const {
    if (!FActive || FEntries.isEmpty()) return false;
    const QString upper = path.toUpper();
    // Substring match: the entry "TMP" also excludes "/home/tmp2".
    return std::any_of(FEntries.begin(), FEntries.end(),
                       [&](const QString& entry) { return !entry.isEmpty() && upper.contains(entry); });
}

} // namespace qm
