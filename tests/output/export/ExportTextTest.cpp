// Byte-exact layouts of the comma, tab and fixed-column exports, written from the file layouts
// (not from our output): titles, headers, quoting, units, encodings, append, analyzer rows.
#include "ExportTestSupport.h"

namespace qm::test {
namespace {

class TextExport : public ExportTest {};

// The sizes 1024, 512, 512 and 2048 add up to 4096, so a.txt is 1024/4096 = 25.00 percent. The
// title lines and the footer get three extra commas so that every line has the header's four
// fields. A name holding a comma or a quote is wrapped in quotes, with its inner quote doubled.
TEST_F(TextExport, CsvWithTitlesAndHeader) {
    const std::string expected = AnsiLines({
        "15/03/2023 12:00:00,,,",
        "Files of,,,",
        "/data/,,,",
        "",
        "Name,Size (B),Files,% of Parent",
        "a.txt,1024,,25.00",
        "\"b,c.txt\",512,,12.50",
        "\"q\"\"t.txt\",512,,12.50",
        "part **,2048,1,50.00",
        "",
        kFooter + ",,,",
    });
    // Comparing hex dumps makes a mismatch show the exact byte that differs, including line ends
    // and trailing commas.
    EXPECT_EQ(Hex(Export("C")), Hex(expected));
    // A finished export also fills the job's result code, message and caption.
    EXPECT_EQ(FJob.ResultCode, kExportDone);
    EXPECT_EQ(FJob.ResultMessage, "File generated successfully!");
    EXPECT_EQ(FJob.ResultCaption, "Success");
}

TEST_F(TextExport, CsvQuoteAllAndEmptyAsQuotesWithoutTitles) {
    // With titles off, the header is the first line. QuoteAll wraps every field, EmptyAsQuotes
    // turns the empty Files cells into "", and with MarkPartialFolders off the " **" after part is
    // dropped.
    FJob.IncludeTitles = false;
    FJob.QuoteAll = true;
    FJob.EmptyAsQuotes = true;
    FJob.MarkPartialFolders = false;
    const std::string expected = AnsiLines({
        "\"Name\",\"Size (B)\",\"Files\",\"% of Parent\"",
        "\"a.txt\",\"1024\",\"\",\"25.00\"",
        "\"b,c.txt\",\"512\",\"\",\"12.50\"",
        "\"q\"\"t.txt\",\"512\",\"\",\"12.50\"",
        "\"part\",\"2048\",\"1\",\"50.00\"",
        "",
        "\"" + kFooter + "\",\"\",\"\",\"\"",
    });
    EXPECT_EQ(Export("C"), expected);
}

TEST_F(TextExport, Utf8TabInKilobytesWithByteOrderMarkAndFinalNul) {
    FJob.IncludeTitles = false;
    // Unit K divides by 1024: 1024 becomes 1 and 2048 becomes 2 with no decimals, while 512
    // becomes 0.50, and the header unit changes to KB.
    FJob.NumberUnit = u'K';
    // T8 writes tab-separated UTF-8 that starts with the three-byte order mark and ends with one
    // NUL byte. Tab fields are never quoted, so b,c.txt and q"t.txt appear as they are.
    const std::string expected = "\xEF\xBB\xBF" +
                                 Utf8Lines({
                                     "Name\tSize (KB)\tFiles\t% of Parent",
                                     "a.txt\t1\t\t25.00",
                                     "b,c.txt\t0.50\t\t12.50",
                                     "q\"t.txt\t0.50\t\t12.50",
                                     "part **\t2\t1\t50.00",
                                     "",
                                     kFooter,
                                 }) +
                                 std::string(1, '\0');
    EXPECT_EQ(Hex(Export("T8")), Hex(expected));
}

TEST_F(TextExport, HeaderOnlyAndNothingButRows) {
    // An empty list still gets its header and footer; no header and no titles leave rows only.
    const std::vector<TColumnObject> none;
    // Rows points at an empty vector, so only the header, the blank line and the footer remain.
    FJob.Rows = &none;
    FJob.IncludeTitles = false;
    EXPECT_EQ(Export("T"), AnsiLines({"Name\tSize (B)\tFiles\t% of Parent", "", kFooter}));
    // Restoring the fixture's rows with headers off leaves just the four data lines before the
    // blank line and the footer.
    FJob.Rows = &FRows;
    FJob.IncludeHeaders = false;
    EXPECT_EQ(Export("T"), AnsiLines({"a.txt\t1024\t\t25.00", "b,c.txt\t512\t\t12.50",
                                      "q\"t.txt\t512\t\t12.50", "part **\t2048\t1\t50.00", "", kFooter}));
    // Nil entries change nothing.
    const std::vector<TColumnObject> dense = {FFileA, FFileB, FFileQ, FPart};
    // The output from the fixture's own list is kept so it can be compared with the same four rows
    // packed with no gaps.
    const std::string withNils = Export("T");
    FJob.Rows = &dense;
    EXPECT_EQ(Export("T"), withNils);
}

// Each column is as wide as its widest cell or header, with one space between columns. Names are 7
// wide from b,c.txt and sizes 5 from 1,024, right-aligned; Files is 5 from its header. Percentages
// are centred in the 11 characters of "% of Parent", so 25.00 gets 3 spaces on each side. Fixed
// sizes carry a thousands separator that the CSV sizes lack.
const QStringList kFixedBytes = {
    "15/03/2023 12:00:00",
    "Files of",
    "/data/",
    "",
    QStringLiteral("Name   ") + " " + " Size" + " " + "Files" + " " + "% of Parent",
    QStringLiteral("=======") + " " + "=====" + " " + "=====" + " " + "===========",
    QStringLiteral("a.txt  ") + " " + "1,024" + " " + "     " + " " + "   25.00   ",
    QStringLiteral("b,c.txt") + " " + "  512" + " " + "     " + " " + "   12.50   ",
    QStringLiteral("q\"t.txt") + " " + "  512" + " " + "     " + " " + "   12.50   ",
    QStringLiteral("part **") + " " + "2,048" + " " + "    1" + " " + "   50.00   ",
    "",
    kFooter,
};

TEST_F(TextExport, FixedColumnsInEveryEncoding) {
    // F is the fixed layout in the 8-bit encoding. FU adds the FF FE order mark, writes UTF-16
    // text and ends with two NUL bytes. F8 has the same UTF-8 mark and single NUL as T8.
    EXPECT_EQ(Export("F"), AnsiLines(kFixedBytes));
    EXPECT_EQ(Hex(Export("FU")), Hex("\xFF\xFE" + Utf16Lines(kFixedBytes) + std::string(2, '\0')));
    EXPECT_EQ(Export("F8"), "\xEF\xBB\xBF" + Utf8Lines(kFixedBytes) + std::string(1, '\0'));
}

TEST_F(TextExport, DecimalCommaInCsvAndFixedKilobytes) {
    // Swapping the separators makes the decimal mark a comma. In CSV every value with a decimal
    // part, such as 25,00 and 0,50, must then be quoted, while the whole sizes 1 and 2 stay bare.
    LocaleFormats formats = GetLocaleFormats();
    formats.thousandSeparator = QLatin1Char('.');
    formats.decimalSeparator = QLatin1Char(',');
    SetLocaleFormats(formats);
    FJob.IncludeTitles = false;
    FJob.NumberUnit = u'K';
    EXPECT_EQ(Export("C"), AnsiLines({
                               "Name,Size (KB),Files,% of Parent",
                               "a.txt,1,,\"25,00\"",
                               "\"b,c.txt\",\"0,50\",,\"12,50\"",
                               "\"q\"\"t.txt\",\"0,50\",,\"12,50\"",
                               "part **,2,1,\"50,00\"",
                               "",
                               kFooter + ",,,",
                           }));
    // Sizes with their unit: as wide as the longest number plus 3.
    EXPECT_EQ(Export("F"),
              AnsiLines({
                  QStringLiteral("Name   ") + " " + "   Size" + " " + "Files" + " " + "% of Parent",
                  QStringLiteral("=======") + " " + "=======" + " " + "=====" + " " + "===========",
                  QStringLiteral("a.txt  ") + " " + "   1 KB" + " " + "     " + " " + "   25,00   ",
                  QStringLiteral("b,c.txt") + " " + "0,50 KB" + " " + "     " + " " + "   12,50   ",
                  QStringLiteral("q\"t.txt") + " " + "0,50 KB" + " " + "     " + " " + "   12,50   ",
                  QStringLiteral("part **") + " " + "   2 KB" + " " + "    1" + " " + "   50,00   ",
                  "",
                  kFooter,
              }));
}

TEST_F(TextExport, AppendKeepsTheOldPartAndRepeatsByteOrderMarkAndNul) {
    FJob.IncludeTitles = false;
    FJob.IncludeHeaders = false;
    // With titles and headers off, one export is just the rows, the footer, the order mark and the
    // NUL, which keeps the doubled file easy to spell out.
    const std::string once = Export("TU", "appended.txt");
    const std::string part = "\xFF\xFE" +
                             Utf16Lines({"a.txt\t1024\t\t25.00", "b,c.txt\t512\t\t12.50",
                                         "q\"t.txt\t512\t\t12.50", "part **\t2048\t1\t50.00", "", kFooter}) +
                             std::string(2, '\0');
    EXPECT_EQ(Hex(once), Hex(part));
    // With Append set, the second export adds a whole second copy after the first, its own order
    // mark and final NUL included, instead of rewriting the file.
    FJob.Append = true;
    EXPECT_EQ(Hex(Export("TU", "appended.txt")), Hex(part + part));
    // Appending to a file that does not exist creates it.
    EXPECT_EQ(Export("TU", "fresh.txt"), part);
}

class AnalyzerExport : public ExportTest {
  protected:
    // Replaces the job's columns and rows with a four-column report over three rows (a data row, a
    // separator and a total), turns analyzer handling on and titles off.
    AnalyzerExport() {
        FAnalyzerColumns = std::make_unique<TColumnGroup>(
            nullptr, QStringLiteral("Report"),
            std::vector<int32_t>{kColSizeRange, kColFileCount, kColFileCountPercent, kColAnalyzerSpace}, -1);
        FAnalyzerRowList = {&FData, &FSeparator, &FTotal};
        FJob.Columns = FAnalyzerColumns.get();
        FJob.Rows = &FAnalyzerRowList;
        FJob.AnalyzerRows = true;
        FJob.IncludeTitles = false;
        // The byte unit gives the (B) in the tab header and leaves 1536 and 2560 unscaled;
        // ColumnList is shared state outside the job.
        ColumnList->AnalyzerUnit = kUnitBytes;
    }
    // Only the label, the count, the space and the first percentage reach the output checked here;
    // the separator and the total differ from the data row by their trailing flags.
    FakeAnalyzerRow FData{QStringLiteral("0 - 1 KB"), 3, 1536, 75.0, 60.0};
    FakeAnalyzerRow FSeparator{QString(), 0, 0, 0, 0, false, true};
    FakeAnalyzerRow FTotal{QStringLiteral("TOTAL"), 4, 2560, 100.0, 100.0, true};
    std::vector<TColumnObject> FAnalyzerRowList;
    std::unique_ptr<TColumnGroup> FAnalyzerColumns;
};

TEST_F(AnalyzerExport, TotalsAndSeparatorsByFormat) {
    const QString header = "Size Range\tNumber of files\t%\tSpace used (B)";
    // The tab layout drops the separator row entirely and writes the total as a plain line.
    EXPECT_EQ(Export("T"),
              AnsiLines({header, "0 - 1 KB\t3\t75.0\t1536", "TOTAL\t4\t100.0\t2560", "", kFooter}));
    // The fixed layout prints the last header without its unit, draws the separator row as dashes
    // across each column's full width, right-aligns counts and sizes, and adds a thousands
    // separator to 1,536.
    EXPECT_EQ(
        Export("F"),
        AnsiLines({
            QStringLiteral("Size Range") + " " + "Number of files" + " " + "   %   " + " " + "Space used",
            QStringLiteral("==========") + " " + "===============" + " " + "=======" + " " + "==========",
            QStringLiteral("0 - 1 KB  ") + " " + "              3" + " " + " 75.0  " + " " + "     1,536",
            QStringLiteral("----------") + " " + "---------------" + " " + "-------" + " " + "----------",
            QStringLiteral("TOTAL     ") + " " + "              4" + " " + " 100.0 " + " " + "     2,560",
            "",
            kFooter,
        }));
    // With totals off, both the separator and the total row disappear from the tab and fixed
    // output.
    FJob.IncludeTotals = false;
    EXPECT_EQ(Export("T"), AnsiLines({header, "0 - 1 KB\t3\t75.0\t1536", "", kFooter}));
    // The fixed layout still measures the total row it leaves out.
    EXPECT_EQ(
        Export("F"),
        AnsiLines({
            QStringLiteral("Size Range") + " " + "Number of files" + " " + "   %   " + " " + "Space used",
            QStringLiteral("==========") + " " + "===============" + " " + "=======" + " " + "==========",
            QStringLiteral("0 - 1 KB  ") + " " + "              3" + " " + " 75.0  " + " " + "     1,536",
            "",
            kFooter,
        }));
    // Not analyzer rows: a total row is a row like any other.
    FJob.AnalyzerRows = false;
    // The separator is left out of this list. IncludeTotals is still false, yet TOTAL is written,
    // because only analyzer rows are treated as totals.
    const std::vector<TColumnObject> rows = {&FData, &FTotal};
    FJob.Rows = &rows;
    EXPECT_EQ(Export("T"),
              AnsiLines({header, "0 - 1 KB\t3\t75.0\t1536", "TOTAL\t4\t100.0\t2560", "", kFooter}));
}

TEST(ExportHelpers, PaddingQuotingAndNumericChars) {
    // PadText(text, width, mode) pads on the right for mode 0 and on the left for mode 2. Mode 1
    // centres the text and puts the odd extra space on the right, so ab in 7 gets 2 spaces before
    // and 3 after. Text longer than the width comes back unchanged.
    EXPECT_EQ(TExportData::PadText("ab", 7, 1), "  ab   ");
    EXPECT_EQ(TExportData::PadText("ab", 5, 2), "   ab");
    EXPECT_EQ(TExportData::PadText("ab", 4, 0), "ab  ");
    EXPECT_EQ(TExportData::PadText("abcdef", 3, 2), "abcdef");
    // XmlElementName replaces each character not allowed in an XML name, and a leading digit, with
    // _x, four hex digits and _, while letters such as ö and ß stay.
    EXPECT_EQ(TExportData::XmlElementName("% of Parent"), "_x0025__x0020_of_x0020_Parent");
    EXPECT_EQ(TExportData::XmlElementName("Größe (KB)"), "Größe_x0020__x0028_KB_x0029_");
    EXPECT_EQ(TExportData::XmlElementName("1st"), "_x0031_st");
    // NumericChars keeps only digits, the point and the minus sign, dropping separators, spaces,
    // percent signs and other scripts.
    EXPECT_EQ(TExportData::NumericChars(QString::fromUtf8("1,234.5 % \u4E2D-")), "1234.5-");
    // QuoteValue depends on the job's format code. Tab output leaves commas and quotes alone, and
    // CSV leaves an empty value empty unless EmptyAsQuotes is set.
    TExportData job;
    job.FormatCode = "T";
    EXPECT_EQ(job.QuoteValue("a,\"b\""), "a,\"b\"");
    job.FormatCode = "C";
    EXPECT_EQ(job.QuoteValue(""), "");
    job.EmptyAsQuotes = true;
    EXPECT_EQ(job.QuoteValue(""), "\"\"");
}

} // namespace
} // namespace qm::test
