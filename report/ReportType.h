// The nineteen fixed reports of qmreport (names, the columns each may show, the sort codes
// each column selects, the defaults) and TReportOption, which carries what the command line
// chose for one report of one run. The parser owns the options; the report run reads them.
#pragma once

#include <QChar>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace qm {

inline constexpr int kReportCount = 19;
inline constexpr int kMaxReportColumns = 18;
// Report 19 lists duplicate files and alone takes the duplicate criteria.
inline constexpr int kDuplicatesReport = 19;

// Per report number 1 to 19 (index 0 unused): the name, printed untranslated.
QString ReportNames(int report);
// Column id of a 1-based column index of a report (indexes 1 to ReportColumnCount).
int32_t ReportColumnIds(int report, int index);
int ReportColumnCount(int report);
int ReportDefaultColumnCount(int report);
// Sort code selected by a 1-based column index of a report, parallel to ReportColumnIds.
int32_t ReportSortCodes(int report, int index);
int32_t ReportDefaultSort(int report);

// The translated long name of a column that a report can show (empty for other ids).
QString ReportColumnLongName(int32_t columnId);

class TReportOption {
  public:
    int32_t Report = 0;
    QString FileName;
    QString FileFormat = QStringLiteral(" ");
    QChar NumberFormat = QLatin1Char(' ');
    bool IncludeTitles = true;
    bool IncludeHeaders = true;
    bool IncludeTotals = true;
    bool QuoteAll = false;
    bool EmptyAsQuotes = false;
    std::vector<int32_t> Columns;
    int32_t SortCode = -1;
    bool Append = false;
    int32_t DuplicatesMode = 0;

    // A list of 1-based column indexes separated by '-'; false leaves Columns empty, or
    // unchanged when the text holds anything but digits and '-'.
    bool SetColumns(const QString& text);
    void SetDefaultColumns();
    // The column id at a 0-based position, -1 outside Columns.
    int32_t GetColumn(int position) const;
    void AddColumn(int32_t columnId) { Columns.push_back(columnId); }
    int ColumnCount() const { return static_cast<int>(Columns.size()); }

    // An optional A (ascending) or D (descending) and a 1-based column index.
    bool SetSort(const QString& text);
    void SetDefaultSort() { SortCode = ReportDefaultSort(Report); }

    // The default extension of FileFormat (".XLS"...), or with listForm its accepted
    // extensions (".HTM,.HTML"); empty for an unknown format.
    QString GetExtension(bool listForm) const;
    QString GetExtensionList() const { return GetExtension(true); }

    // Appends the default extension to a FileName without one, then tells whether its
    // extension is accepted for FileFormat.
    bool CheckFileName();
};

// The extension of a file name with its dot: from the last '.' of its last path element,
// empty when that element holds no '.'.
QString FileNameExtension(const QString& fileName);

} // namespace qm
