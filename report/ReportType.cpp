/*
 * Holds the fixed table of nineteen report definitions and answers lookups on it by 1-based report
 * number and 1-based column index. Out-of-range lookups return an empty string, 0 or -1.
 * TReportOption turns the command-line column and sort texts into column ids and sort codes
 * through these lookups, so Report must be set before SetColumns, SetDefaultColumns, SetSort or
 * SetDefaultSort. It also checks an output file name against the extensions of the chosen file
 * format, appending the default extension when the name has none.
 */
#include "report/ReportType.h"

#include "core/language/KZRWLang.h"

#include <QStringList>

#include <initializer_list>

namespace qm {

namespace {

// One report: its column ids in index order, how many of the first ones are shown by default, a
// sort code for each column at the same position, and the code used when no sort is given.
struct ReportDefinition {
    const char* name;
    std::vector<int32_t> columnIds;
    int defaultColumnCount;
    std::vector<int32_t> sortCodes;
    int32_t defaultSort;
};

// Item columns sort by 2 * (id + 10); analyzer rows by their own codes.
std::vector<int32_t> ItemSortCodes(const std::vector<int32_t>& ids) {
    // For example ids {0, 7} give codes {20, 34}; SetSort adds 1 to a code for descending order.
    std::vector<int32_t> codes;
    for (int32_t id : ids)
        codes.push_back(2 * (id + 10));
    return codes;
}

const std::vector<int32_t> kFileColumns = {0, 7, 1, 2, 3, 6, 22, 23, 24, 4, 5, 8, 16, 19, 20, 21};
const std::vector<int32_t> kListingColumns = {0, 1, 9, 10, 2, 3, 6, 24, 22, 23, 4, 5, 8, 7, 16, 19, 20, 21};
const std::vector<int32_t> kDuplicateColumns = {0, 32, 7, 1, 2, 3, 6, 22, 23, 24, 4, 5, 8, 16, 19, 20, 21};
const std::vector<int32_t> kDateKindColumns = {61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72};
// Thirteen codes, one for each of the thirteen columns DateColumns builds; kRowSorts and
// kNamedRowSorts likewise hold five, one per RowColumns entry. The lengths must match because
// ReportSortCodes reads sortCodes with the same index as columnIds.
const std::vector<int32_t> kDateSorts = {0, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14};
const std::vector<int32_t> kRowSorts = {0, 4, 4, 6, 6};
const std::vector<int32_t> kNamedRowSorts = {2, 4, 4, 6, 6};

// A grouping column followed by the four shared count and space columns; every row report shows
// all five by default.
std::vector<int32_t> RowColumns(int32_t keyColumn) {
    return {keyColumn, 57, 58, 59, 60};
}

std::vector<int32_t> DateColumns(int32_t keyColumn) {
    std::vector<int32_t> ids = {keyColumn};
    ids.insert(ids.end(), kDateKindColumns.begin(), kDateKindColumns.end());
    return ids;
}

// Every date report shows all thirteen of its columns by default and sorts on the first code, 0,
// unless told otherwise.
ReportDefinition DateReport(const char* name, int32_t keyColumn) {
    return {name, DateColumns(keyColumn), 13, kDateSorts, 0};
}

const std::vector<ReportDefinition>& Definitions() {
    // Built once on first call; its order fixes the report numbers, so the first entry is report 1
    // and the duplicates report is report 19. Default sort 23 is the Size code 2 * (1 + 10) = 22
    // plus 1, which is Size descending; 34 is In Folder ascending. The duplicates report gets -1
    // for every column.
    static const std::vector<ReportDefinition> definitions = {
        {"Folders report", RowColumns(56), 5, kNamedRowSorts, 2},
        {"Top 100 biggest files report", kFileColumns, 6, ItemSortCodes(kFileColumns), 23},
        {"File size report", RowColumns(50), 5, kRowSorts, 0},
        DateReport("File date report (days)", 51),
        DateReport("File date report (weeks)", 51),
        DateReport("File date report (months)", 51),
        DateReport("File date report (6 months)", 51),
        DateReport("File date report (years)", 51),
        DateReport("File date report (progressive)", 51),
        DateReport("File time report", 52),
        {"File attributes report", RowColumns(53), 5, kRowSorts, 0},
        {"File owner name report", RowColumns(73), 5, kRowSorts, 0},
        {"File owner domain report", RowColumns(73), 5, kRowSorts, 0},
        {"File owner report", RowColumns(73), 5, kRowSorts, 0},
        {"File extension report", RowColumns(54), 5, kNamedRowSorts, 2},
        {"File type report", RowColumns(55), 5, kNamedRowSorts, 2},
        {"All files listing report", kFileColumns, 6, ItemSortCodes(kFileColumns), 34},
        {"Listing report", kListingColumns, 8, ItemSortCodes(kListingColumns), 23},
        {"Duplicates report", kDuplicateColumns, 7, std::vector<int32_t>(kDuplicateColumns.size(), -1), 0},
    };
    return definitions;
}

// Maps report numbers 1 to kReportCount onto vector positions 0 to 18; any other number gives
// nullptr, which the public lookups turn into an empty string, 0 or -1.
const ReportDefinition* Definition(int report) {
    if (report < 1 || report > kReportCount) return nullptr;
    return &Definitions()[report - 1];
}

// Also false for an unknown report, whose column count is 0.
bool IsValidIndex(int report, int index) {
    return index >= 1 && index <= ReportColumnCount(report);
}

} // namespace

QString ReportNames(int report) {
    const ReportDefinition* d = Definition(report);
    return d ? QString::fromLatin1(d->name) : QString();
}

int32_t ReportColumnIds(int report, int index) {
    return IsValidIndex(report, index) ? Definition(report)->columnIds[index - 1] : -1;
}

int ReportColumnCount(int report) {
    const ReportDefinition* d = Definition(report);
    return d ? static_cast<int>(d->columnIds.size()) : 0;
}

int ReportDefaultColumnCount(int report) {
    const ReportDefinition* d = Definition(report);
    return d ? d->defaultColumnCount : 0;
}

int32_t ReportSortCodes(int report, int index) {
    return IsValidIndex(report, index) ? Definition(report)->sortCodes[index - 1] : -1;
}

int32_t ReportDefaultSort(int report) {
    const ReportDefinition* d = Definition(report);
    return d ? d->defaultSort : -1;
}

QString ReportColumnLongName(int32_t columnId) {
    static const std::vector<std::pair<int32_t, const char*>> names = {
        {0, "Name"},
        {1, "Size"},
        {2, "Type"},
        {3, "Modified (calculated)"},
        {4, "Created (calculated)"},
        {5, "Accessed (calculated)"},
        {6, "Attributes"},
        {7, "In Folder"},
        {8, "Complete Path"},
        {9, "Files"},
        {10, "Folders"},
        {16, "Extension"},
        {19, "Modified (real)"},
        {20, "Created (real)"},
        {21, "Accessed (real)"},
        {22, "Owner Name"},
        {23, "Owner Domain"},
        {24, "Owner Name + Domain"},
        {32, "Duplicates Group"},
        {50, "Size Range"},
        {51, "Date Range"},
        {52, "Time of day"},
        {53, "Attributes"},
        {54, "Extension"},
        {55, "Type"},
        {56, "Folder"},
        {57, "Number of files"},
        {58, "% Number of files"},
        {59, "Space Used"},
        {60, "% Space Used"},
        {61, "C Number of files"},
        {62, "C % Number of files"},
        {63, "C Space Used"},
        {64, "C % Space Used"},
        {65, "LW Number of files"},
        {66, "LW % Number of files"},
        {67, "LW Space Used"},
        {68, "LW % Space Used"},
        {69, "LA Number of files"},
        {70, "LA % Number of files"},
        {71, "LA Space Used"},
        {72, "LA % Space Used"},
        {73, "Owner"},
    };
    // Linear search of the listed ids; an id not in the table, such as 11, gives an empty string
    // rather than a translation.
    for (const auto& [id, name] : names)
        if (id == columnId) return Translate(QString::fromLatin1(name));
    return QString();
}

// The characters are checked first, so text with a letter or space returns false before Columns is
// touched. For report 4, whose columns are {51, 61, 62, 63, 64, ...}, "1-5-4" gives Columns {51,
// 64, 63}; a repeated index adds its id again.
bool TReportOption::SetColumns(const QString& text) {
    for (QChar c : text)
        if (c != QLatin1Char('-') && !c.isDigit()) return false;
    Columns.clear();
    // Split keeps empty tokens, so "1--2", "-1", "1-" and "" all fail on an empty token.
    for (const QString& token : text.split(QLatin1Char('-'))) {
        bool ok = false;
        const int index = token.toInt(&ok);
        // A failed token undoes the ids already added, so a partly valid list never survives.
        if (!ok || !IsValidIndex(Report, index)) {
            Columns.clear();
            return false;
        }
        AddColumn(ReportColumnIds(Report, index));
    }
    return true;
}

void TReportOption::SetDefaultColumns() {
    Columns.clear();
    for (int index = 1; index <= ReportDefaultColumnCount(Report); ++index)
        AddColumn(ReportColumnIds(Report, index));
}

// Position is 0-based, unlike the 1-based indexes SetColumns reads.
int32_t TReportOption::GetColumn(int position) const {
    if (position < 0 || position >= ColumnCount()) return -1;
    return Columns[static_cast<size_t>(position)];
}

bool TReportOption::SetSort(const QString& text) {
    bool descending = false;
    QString number = text;
    // An empty text has no first letter and then fails on toInt; a lowercase a or d counts as A or
    // D, and a bare number sorts ascending.
    const QChar first = text.isEmpty() ? QChar() : text.at(0).toUpper();
    if (first == QLatin1Char('A') || first == QLatin1Char('D')) {
        descending = first == QLatin1Char('D');
        number = text.mid(1);
    }
    bool ok = false;
    const int index = number.toInt(&ok);
    if (!ok || !IsValidIndex(Report, index)) return false;
    // Descending is the column's code plus 1: on report 2, "D2" picks In Folder, code 34, and
    // stores 35.
    SortCode = ReportSortCodes(Report, index) + (descending ? 1 : 0);
    return true;
}

QString TReportOption::GetExtension(bool listForm) const {
    struct Format {
        std::initializer_list<const char*> codes;
        const char* extension;
        const char* accepted;
    };
    // Each format lists its command-line codes, the extension appended by default and the
    // comma-separated extensions accepted; only the web page format accepts two.
    static const Format formats[] = {
        {{"X", "XU"}, ".XLS", ".XLS"}, {{"L"}, ".WK1", ".WK1"},
        {{"C"}, ".CSV", ".CSV"},       {{"T", "TU", "T8", "F", "FU", "F8"}, ".TXT", ".TXT"},
        {{"D"}, ".XML", ".XML"},       {{"W"}, ".HTM", ".HTM,.HTML"},
    };
    // FileFormat starts as " ", which matches no code, so until a format is set the result is
    // empty.
    for (const Format& format : formats)
        for (const char* code : format.codes)
            if (FileFormat == QLatin1String(code))
                return QString::fromLatin1(listForm ? format.accepted : format.extension);
    return QString();
}

// Changes FileName itself. With format "C", "out" becomes "out.CSV" and passes; "out.txt" fails
// because ".TXT" is not in ".CSV".
bool TReportOption::CheckFileName() {
    if (FileName.isEmpty()) return false;
    if (FileNameExtension(FileName).isEmpty()) FileName += GetExtension(false);
    const QString extension = FileNameExtension(FileName).toUpper();
    // An unknown format appends nothing, so a name without an extension still has none and fails
    // here.
    if (extension.isEmpty()) return false;
    // The comparison uses the uppercased extension, so "page.html" passes for format W.
    return GetExtensionList().split(QLatin1Char(',')).contains(extension);
}

QString FileNameExtension(const QString& fileName) {
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // The dot must follow the last '/': "dir.v2/file" gives an empty string, "a/b.tar.gz" gives
    // ".gz".
    return dot > slash ? fileName.mid(dot) : QString();
}

} // namespace qm
