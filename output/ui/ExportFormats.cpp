/*
 * Describes the twelve export formats in one table and answers the dialog's questions about them
 * by combo index. At maps any index to an entry and falls back to the first, and ComboText,
 * FileFilter and CanAppendTo all go through At, so none of them reads past the table. CanAppendTo
 * compares the first bytes of an existing file with byte marks to decide whether the chosen writer
 * may add to it.
 */
#include "output/ui/ExportFormats.h"

#include "core/language/KZRWLang.h"

#include <iterator>

namespace qm {

namespace {

// In the order of the combo box: its index is the stored "Type" setting.
constexpr TExportFormat Formats[] = {
    {"Microsoft Excel File", " (.xls)", "X", "xls", "Microsoft Excel files", "*.xls", true},
    {"Microsoft Excel97 File (Unicode)", " (.xls)", "XU", "xls", "Microsoft Excel97 files (Unicode)", "*.xls",
     false},
    {"XML Data", " (.xml)", "D", "xml", "XML", "*.xml", true},
    {"Web Page", " (.htm)", "W", "htm", "Web Page", "*.htm", true},
    {"Comma separated value", " (.csv)", "C", "csv", "Comma separated value", "*.csv", false},
    {"Lotus 123 File", " (.wk1)", "L", "wk1", "Lotus 123 files", "*.wk*", true},
    {"Tab separated value", " (.txt)", "T", "txt", "Tab separated value", "*.txt", false},
    {"Tab separated value (Unicode)", " (.txt)", "TU", "txt", "Tab separated value (Unicode)", "*.txt",
     false},
    {"Tab separated value (UTF-8)", " (.txt)", "T8", "txt", "Tab separated value (UTF-8)", "*.txt", false},
    {"Fixed column size", "  (.txt)", "F", "txt", "Fixed column size", "*.txt", false},
    {"Fixed column size (Unicode)", "  (.txt)", "FU", "txt", "Fixed column size (Unicode)", "*.txt", false},
    {"Fixed column size (UTF-8)", "  (.txt)", "F8", "txt", "Fixed column size (UTF-8)", "*.txt", false},
};

const QByteArray Utf16Mark("\xFF\xFE", 2);
const QByteArray Utf8Mark("\xEF\xBB\xBF", 3);
const QByteArray WorkbookMark("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// A plain text file holds no NUL byte and starts with neither mark.
bool IsPlainText(const QByteArray& head) {
    return !head.startsWith(Utf16Mark) && !head.startsWith(Utf8Mark) && !head.contains('\0');
}

} // namespace

namespace ExportFormats {

int Count() {
    // std::size counts the table's entries at compile time, so adding a row to Formats widens the
    // valid index range with no other change.
    return int(std::size(Formats));
}

const TExportFormat& At(int index) {
    return index >= 0 && index < Count() ? Formats[index] : Formats[0];
}

QString ComboText(int index) {
    const TExportFormat& format = At(index);
    return Translate(QString::fromLatin1(format.Name)) + QLatin1String(format.Suffix);
}

QString FileFilter(int index) {
    const TExportFormat& format = At(index);
    const QString pattern = QString::fromLatin1(format.Pattern);
    // For index 4 this gives the translated "Comma separated value" followed by " (*.csv *.CSV)".
    return Translate(QString::fromLatin1(format.FilterName)) + QStringLiteral(" (") + pattern + u' ' +
           pattern.toUpper() + u')';
}

bool CanAppendTo(int index, const QByteArray& head) {
    const QByteArray code(At(index).Code);
    // The "XU" test comes before the empty-file test, so an empty file never takes "XU". After it,
    // "TU" and "FU" match endsWith('U'), and a head that begins with the UTF-8 mark is accepted
    // only by the codes ending in '8'.
    if (code == "XU") return head.startsWith(WorkbookMark);
    if (head.isEmpty()) return true;
    if (code.endsWith('U')) return head.startsWith(Utf16Mark);
    if (code.endsWith('8')) return head.startsWith(Utf8Mark);
    return IsPlainText(head);
}

} // namespace ExportFormats

} // namespace qm
