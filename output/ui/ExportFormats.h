// The export dialog's format list: what each entry is called, the engine's code for it, what
// the save dialog offers for it, and whether its writer can add to an existing file.
#pragma once

#include <QByteArray>
#include <QString>

namespace qm {

struct TExportFormat {
    const char* Name;   // untranslated
    const char* Suffix; // shown after the translated name in the combo box
    const char* Code;   // the engine's format code
    const char* Extension;
    const char* FilterName; // untranslated name of the file kind in the save dialog
    const char* Pattern;    // lower-case wildcard of the filter
    // The writer replaces the file whole, so the save dialog asks before overwriting.
    bool AlwaysReplaces;
};

namespace ExportFormats {

int Count();
// The entry at the combo index; an index outside the list gives the first entry.
const TExportFormat& At(int index);
// The combo box text: the translated name and the suffix.
QString ComboText(int index);
// The save dialog's filter. File names on Linux are case-sensitive, so the pattern is offered
// in both letter cases: "*.csv *.CSV" shows "A.CSV" as well as "a.csv".
QString FileFilter(int index);
// Whether the existing file's first bytes are those of a file the format's writer appends
// to: an Excel 97 workbook for "XU"; for the text formats the same text encoding (no mark,
// the UTF-16 mark, the UTF-8 mark) and no binary file. An empty file takes any text format.
bool CanAppendTo(int index, const QByteArray& head);
// How many first bytes CanAppendTo needs to see.
inline constexpr int AppendHeadSize = 512;

} // namespace ExportFormats

} // namespace qm
