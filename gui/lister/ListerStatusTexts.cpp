/*
 * Builds the two status panel texts from plain values, translating each fixed phrase and filling
 * its placeholders.
 */
#include "gui/lister/ListerStatusTexts.h"

#include "core/formatting/ConvertHelp.h"
#include "core/language/KZRWLang.h"
#include "gui/lister/ListerModes.h"

namespace qm {

// There are three shapes. With several rows selected it shows their size, their count and the row
// word. With one row selected it shows its size and its path. With none selected it shows the row
// count and the listed size, adding "(stopped)" only in this case when the build was cancelled.
QString ListerTotalsText(const TListerTotals& totals) {
    const QString files = Translate(totals.Folders ? QStringLiteral("folders") : QStringLiteral("files"));
    if (totals.SelectedCount > 1)
        return TranslateFormat(QStringLiteral("Total:   %s bytes    %s %s selected"),
                               {FormatBytes(totals.SelectedSize), FormatBytes(totals.SelectedCount), files});
    if (totals.SelectedCount == 1)
        return TranslateFormat(QStringLiteral("Total:   %s bytes    %s"),
                               {FormatBytes(totals.SelectedSize), totals.FirstSelectedPath});
    QString text = TranslateFormat(QStringLiteral("Total:   %s %s    %s bytes"),
                                   {FormatBytes(totals.RowCount), files, FormatBytes(totals.ListedSize)});
    if (totals.Cancelled) text += QLatin1Char(' ') + Translate(QStringLiteral("(stopped)"));
    return text;
}

// INT32_MAX means all levels are shown, so no level text. Example: a limit of 2 with the filter on
// gives "FILTER ON - Show 2 levels of subfolders data", and a limit of 0 gives the current folder
// text.
QString ListerLevelText(int32_t mode, int32_t levelLimit, bool filterOn) {
    QString level;
    if (ListerModes::HasLevels(mode) && levelLimit != INT32_MAX) {
        if (levelLimit == 0)
            level = Translate(QStringLiteral("Show current folder data only"));
        else
            level = TranslateFormat(levelLimit == 1 ? QStringLiteral("Show %d level of subfolders data")
                                                    : QStringLiteral("Show %d levels of subfolders data"),
                                    {static_cast<int>(levelLimit)});
    }
    if (!filterOn) return level;
    const QString filter = Translate(QStringLiteral("FILTER ON"));
    return level.isEmpty() ? filter : filter + QStringLiteral(" - ") + level;
}

} // namespace qm
