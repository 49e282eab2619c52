// Writing the reports: one export job per report, fed with the collector's rows in the order
// the report's sort code asks for, and one result line per report on the console.
#include "core/language/KZRWLang.h"
#include "engine/analyzer/AnalyzerAttrGroup.h"
#include "engine/analyzer/AnalyzerData.h"
#include "engine/analyzer/AnalyzerRowCompare.h"
#include "engine/columns/ColumnGroup.h"
#include "engine/duplicates/DuplicatesList.h"
#include "engine/sorting/ItemCompare.h"
#include "engine/sorting/ItemSort.h"
#include "engine/search/Top100List.h"
#include "output/export/ExportData.h"
#include "report/Console.h"
#include "report/ReportRun.h"
#include "report/ReportText.h"

#include <algorithm>

namespace qm {

namespace {

// The row comparator of a report sort code (by row id, caption, then count and size of the
// creation, last-write and last-access kinds; each ascending then descending).
TAnalyzerRowCompare GroupRowComparator(int32_t code) {
    // Indexed by sort code, so the order of this table is the numbering of the codes: code 5 picks
    // CompareRowsByCountDesc, code 14 picks CompareRowsByLastAccessSize.
    static const TAnalyzerRowCompare kByCode[] = {
        CompareRowsById,
        CompareRowsByIdDesc,
        CompareRowsByCaption,
        CompareRowsByCaptionDesc,
        CompareRowsByCount,
        CompareRowsByCountDesc,
        CompareRowsBySize,
        CompareRowsBySizeDesc,
        CompareRowsByLastWriteCount,
        CompareRowsByLastWriteCountDesc,
        CompareRowsByLastWriteSize,
        CompareRowsByLastWriteSizeDesc,
        CompareRowsByLastAccessCount,
        CompareRowsByLastAccessCountDesc,
        CompareRowsByLastAccessSize,
        CompareRowsByLastAccessSizeDesc,
    };
    // Codes outside 0 to 15, negative ones included, fall back to ascending caption order instead
    // of failing, so code 16 gives CompareRowsByCaption.
    if (code >= 0 && code < static_cast<int32_t>(std::size(kByCode))) return kByCode[code];
    return CompareRowsByCaption;
}

// Gathers a group's rows into the order the export writes them, converting each row pointer into a
// column object.
std::vector<TColumnObject> GroupRows(TAnalyzerDataGroup& group, int32_t sortCode) {
    std::vector<TAnalyzerBaseData*> rows;
    for (int i = 0; i < group.Count(); ++i)
        rows.push_back(group.Row(i));
    // Every group except the attribute group also gets its total and separator rows; they are
    // sorted along with the data rows, so where they end up depends on how the chosen comparator
    // ranks them.
    if (!dynamic_cast<TAnalyzerAttrGroup*>(&group)) {
        rows.push_back(group.Total());
        rows.push_back(group.Separator());
    }
    const TAnalyzerRowCompare compare = GroupRowComparator(sortCode);
    // The comparator returns a three-way result, turned here into the strict less-than the
    // algorithm needs; stable_sort keeps rows that rank equal in the group's own order.
    std::stable_sort(
        rows.begin(), rows.end(),
        [compare](const TAnalyzerBaseData* a, const TAnalyzerBaseData* b) { return compare(a, b) < 0; });
    return {rows.begin(), rows.end()};
}

// Item sort codes are catalogue column ids offset by 10, times two, plus one for descending.
void SortItemList(std::vector<TItem*>& list, int32_t code) {
    // Only these codes sort the list; any other code, such as 0 or 42, leaves it in the order it
    // was collected. Code 20 asks for comparator 0 and code 53 for comparator 33.
    const bool known = (code >= 20 && code <= 41) || code == 52 || code == 53 || (code >= 58 && code <= 69);
    if (!known) return;
    // A null comparator for a listed code also leaves the order untouched.
    if (const TItemCompare compare = ItemComparatorFor(code - 20)) SortItems(list, compare);
}

QString ResultName(int report) {
    // For report 3 this gives the translated word followed by " 3", the name every result line of
    // that report starts with.
    return Translate(QStringLiteral("Report")) + QLatin1Char(' ') + QString::number(report);
}

// Lists the translated criteria in a fixed name, size, date order: a mode with the size and date
// bits set yields "Size, Date".
QString DuplicatesCriteria(int32_t mode) {
    QStringList words;
    if (mode & kDupName) words << Translate(QStringLiteral("Name"));
    if (mode & kDupSize) words << Translate(QStringLiteral("Size"));
    if (mode & kDupDate) words << Translate(QStringLiteral("Date"));
    return words.join(QStringLiteral(", "));
}

// Prints the result line(s) of a job; false when the report was not written.
bool ReportExportResult(TConsole& console, const QString& name, const TExportData& job) {
    // Every line is stamped by StampedLine before it reaches the console.
    const auto line = [&console](const QString& text) { console.WriteConsoleLine(StampedLine(text)); };
    // Each failure prints its cause and then an error line; only a complete save returns true.
    switch (job.ResultCode) {
    case kExportDone:
        // A sheet cut at its last row holds only part of the report: the run must not pass
        // for a complete one.
        if (job.LeftOutRows() > 0) {
            line(TranslateFormat(QStringLiteral("%s saved incomplete in file \"%s\"."), {name, job.FileName}));
            line(TranslateFormat(QStringLiteral("Error: %s"), {job.SheetFullMessage()}));
            return false;
        }
        line(TranslateFormat(QStringLiteral("%s successfully saved in file \"%s\"."), {name, job.FileName}));
        return true;
    // The file could not be made, so the error line takes ResultReason rather than ResultMessage.
    case kExportCreateFailed:
        line(TranslateFormat(QStringLiteral("%s cancelled: Unable to create file \"%s\"."),
                             {name, job.FileName}));
        line(TranslateFormat(QStringLiteral("Error: %s"), {job.ResultReason}));
        return false;
    case kExportWriteFailed:
        line(TranslateFormat(QStringLiteral("%s cancelled: A file error has occurred."), {name}));
        line(TranslateFormat(QStringLiteral("Error: %s"), {job.ResultMessage}));
        return false;
    // Any other result code counts as a failure and prints the job's message.
    default:
        line(TranslateFormat(QStringLiteral("An error has occurred and %s was not saved in file \"%s\"."),
                             {name, job.FileName}));
        line(TranslateFormat(QStringLiteral("Error: %s"), {job.ResultMessage}));
        return false;
    }
}

} // namespace

// Writes each requested report in report-number order and carries on after a failure, so one bad
// report does not stop the others.
bool TReportRun::WriteReports() {
    bool allWritten = true;
    for (const TReportOption& option : FParams.ReportOptions) {
        // A report with no file name was not asked for.
        if (option.FileName.isEmpty()) continue;
        const int report = option.Report;
        // Reports 1 and 3 to 16 come from analyzer groups; reports 2, 17, 18 and the duplicates
        // report are item lists.
        const bool analyzerRows = report == 1 || (report >= 3 && report <= 16);
        std::vector<TColumnObject> rows;
        QString title;
        if (analyzerRows) {
            TAnalyzerDataGroup* group = Group(report);
            // A requested analyzer report without a group is skipped with no result line and does
            // not count as a failure.
            if (!group) continue;
            title = group->GetTitle();
            rows = GroupRows(*group, option.SortCode);
        } else if (report == 2) {
            title = Translate(QStringLiteral("Top 100 biggest files"));
            std::vector<TItem*> entries;
            for (int i = 0; i < FTop100->Count(); ++i)
                entries.push_back(FTop100->Item(i));
            // The top-100 entries are copied first, so sorting reorders the copy and not the list
            // itself.
            SortItemList(entries, option.SortCode);
            rows.assign(entries.begin(), entries.end());
        } else if (report == 17 || report == 18) {
            std::vector<TItem*>& list = report == 17 ? FAllFiles : FListing;
            title = Translate(report == 17 ? QStringLiteral("All files listing") : QStringLiteral("Listing"));
            // The all-files list and the listing are sorted in place, not copied.
            SortItemList(list, option.SortCode);
            rows.assign(list.begin(), list.end());
        } else if (report == kDuplicatesReport) {
            // The duplicate search runs only now, after every file has been added and before its
            // items are read.
            FDuplicates->Find();
            title = TranslateFormat(QStringLiteral("Duplicates Report (Same %s)"),
                                    {DuplicatesCriteria(FDuplicates->GetCriteria())});
            rows.assign(FDuplicates->Items().begin(), FDuplicates->Items().end());
        }
        // The column set follows the report's column choice; analyzer reports and item lists get
        // different captions.
        TColumnGroup columns(nullptr,
                             Translate(analyzerRows ? QStringLiteral("Columns") : QStringLiteral("List")),
                             option.Columns, -1);
        TExportData job;
        job.FormatCode = option.FileFormat;
        job.NumberUnit = option.NumberFormat.unicode();
        job.IncludeTitles = option.IncludeTitles;
        job.IncludeHeaders = option.IncludeHeaders;
        job.IncludeTotals = option.IncludeTotals;
        job.QuoteAll = option.QuoteAll;
        job.EmptyAsQuotes = option.EmptyAsQuotes;
        job.Append = option.Append;
        job.MarkPartialFolders = false;
        job.AnalyzerRows = analyzerRows;
        job.Title = title;
        job.Subtitle = FSubtitle;
        job.FileName = option.FileName;
        // The job keeps pointers to rows and columns, which live only for this iteration, so Run
        // must finish before the loop moves on.
        job.Rows = &rows;
        job.Columns = &columns;
        job.Run();
        // One failed report clears allWritten for good; later successes do not restore it.
        if (!ReportExportResult(FConsole, ResultName(report), job)) allWritten = false;
    }
    return allWritten;
}

} // namespace qm
