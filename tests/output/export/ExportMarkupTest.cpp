// The XML data file and the HTML page: byte-exact layouts, and files that xmllint accepts even
// when names hold markup characters, controls, emoji and non-Latin scripts.
#include "ExportTestSupport.h"
#include "Patience.h"

#include <QProcess>

namespace qm::test {
namespace {

// xmllint's verdict: empty when it accepts the file, else its complaints.
QString Xmllint(const QString& file, bool html) {
    QProcess process;
    QStringList args = {QStringLiteral("--noout")};
    if (html) args << QStringLiteral("--html");
    process.start(QStringLiteral("xmllint"), args << file);
    // If xmllint is missing or hangs, this gives a non-empty verdict, so a caller expecting ""
    // fails instead of passing.
    if (!process.waitForFinished(WaitLimitMs())) return QStringLiteral("xmllint did not run");
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    if (process.exitCode() != 0) return QStringLiteral("exit %1: ").arg(process.exitCode()) + errors;
    // Warnings are returned even with exit code 0, so any message xmllint prints fails a test that
    // expects "".
    return errors;
}

class MarkupExport : public ExportTest {};

TEST_F(MarkupExport, XmlLayout) {
    // "% of Parent" is not a valid XML element name. Each character that cannot appear in a name
    // is written as _xHHHH_ with its hex code: '%' becomes _x0025_ and each blank becomes _x0020_.
    const QString percent = QStringLiteral("_x0025__x0020_of_x0020_Parent");
    // Builds one record's six lines, with the elements in column order: Name, Size, Files and the
    // share.
    auto data = [&](const QString& name, const QString& size, const QString& files, const QString& share) {
        return QStringList{"<Data>",
                           "<Name>" + name + "</Name>",
                           "<Size>" + size + "</Size>",
                           "<Files>" + files + "</Files>",
                           "<" + percent + ">" + share + "</" + percent + ">",
                           "</Data>"};
    };
    // The fixture's fixed clock appears twice, in two formats: in the generated attribute and in
    // the Date element.
    QStringList lines = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                         "<dataroot generated=\"2023-03-15T12:00:00\">",
                         "<Title>",
                         "<Date>15/03/2023 12:00:00</Date>",
                         "<Title1>Files of</Title1>",
                         "<Title2>/data/</Title2>",
                         "<Program>" + kFooter + "</Program>",
                         "</Title>"};
    // Rows are in the fixture's order. The name holding a double quote appears as &quot;, and only
    // the last row has a non-zero file count.
    lines << data("a.txt", "1024", "0", "25.00") << data("b,c.txt", "512", "0", "12.50")
          << data("q&quot;t.txt", "512", "0", "12.50") << data("part **", "2048", "1", "50.00")
          << "</dataroot>";
    EXPECT_EQ(Export("D"), Utf8Lines(lines));
    // Append has no effect: the file is made anew.
    FJob.Append = true;
    EXPECT_EQ(Export("D"), Utf8Lines(lines));
}

TEST_F(MarkupExport, HtmlLayoutInKilobytes) {
    // With the K unit, sizes are divided by 1024. So 1024 bytes shows as "1 KB", 512 as "0.50 KB"
    // and 2048 as "2 KB"; whole values lose their decimals.
    FJob.NumberUnit = u'K';
    auto row = [](const QString& name, const QString& size, const QString& files, const QString& share) {
        return QStringList{"<tr>",
                           "<td align=\"left\">" + name + "</td>",
                           "<td align=\"right\">" + size + "</td>",
                           "<td align=\"right\">" + files + "</td>",
                           "<td align=\"center\">" + share + "</td>",
                           "</tr>"};
    };
    QStringList lines = {"<html>",
                         "<head>",
                         "<title>Files</title>",
                         "</head>",
                         "<body>",
                         "<h2>Files of<br>",
                         "/data/</h2>",
                         "<h3>15/03/2023 12:00:00</h3>",
                         "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\">",
                         "<tr>",
                         "<th align=\"left\">Name</th>",
                         "<th align=\"right\">Size</th>",
                         "<th align=\"right\">Files</th>",
                         "<th align=\"center\">% of Parent</th>",
                         "</tr>"};
    // A zero file count is written as &nbsp; rather than 0, while the last row's count of 1 is
    // written as is.
    lines << row("a.txt", "1 KB", "&nbsp;", "25.00") << row("b,c.txt", "0.50 KB", "&nbsp;", "12.50")
          << row("q&quot;t.txt", "0.50 KB", "&nbsp;", "12.50") << row("part **", "2 KB", "1", "50.00")
          << "</table>"
          << "<br><h4>" + kFooter + "</h4>"
          << "</body>"
          << "</html>";
    // The page is compared through AnsiLines, the HTML writer's single-byte encoding, not as UTF-8
    // like the XML file.
    EXPECT_EQ(Export("W"), AnsiLines(lines));
}

TEST_F(MarkupExport, HtmlTotalRowsAreBold) {
    FakeAnalyzerRow total(QStringLiteral("TOTAL"), 4, 2560, 100.0, 100.0, true);
    const std::vector<TColumnObject> rows = {&total};
    // Only two columns are set, so the expected total row has exactly two cells, both in bold.
    TColumnGroup columns(nullptr, QStringLiteral("Report"), {kColSizeRange, kColFileCount}, -1);
    FJob.Rows = &rows;
    FJob.Columns = &columns;
    FJob.AnalyzerRows = true;
    FJob.IncludeTitles = false;
    FJob.IncludeHeaders = false;
    // The searched text includes the CRLF line ends, so it also checks that each cell sits on its
    // own line.
    const std::string page = Export("W");
    EXPECT_NE(
        page.find(
            "<tr>\r\n<td align=\"left\"><b>TOTAL</b></td>\r\n<td align=\"right\"><b>4</b></td>\r\n</tr>"),
        std::string::npos)
        << page;
}

TEST_F(MarkupExport, HostileNamesGiveWellFormedFiles) {
    // The name already holds the text "&amp;". Escaping must still turn its & into &amp;, which
    // gives &amp;amp;.
    TFileItem* markup = AddFile(FRoot.get(), "<b>&amp;\"x'</b>.txt", 1);
    TFileItem* emoji = AddFile(FRoot.get(), "\xF0\x9F\x98\x80 smile.txt", 2);
    TFileItem* chinese = AddFile(FRoot.get(), "\xE4\xB8\xAD\xE6\x96\x87.txt", 3);
    // BEL and ESC are not allowed in XML 1.0. Each becomes a replacement character in both files.
    TFileItem* control = AddFile(FRoot.get(), "bell\x07\x1b.txt", 4);
    TFileItem* latin = AddFile(FRoot.get(), "caf\xC3\xA9 \xE2\x82\xAC.txt", 5);
    const std::vector<TColumnObject> rows = {markup, emoji, chinese, control, latin};
    FJob.Rows = &rows;
    FJob.Title = QStringLiteral("<Files> & \"more\"");
    FJob.Subtitle = QString::fromUtf8("/d\xC3\xA4ta/<x>");

    // Each file gets its own name in the fixture folder, so xmllint can read it back by path.
    const std::string xml = Export("D", "hostile.xml");
    EXPECT_EQ(Xmllint(Path("hostile.xml"), false), "");
    EXPECT_NE(xml.find("<Name>&lt;b&gt;&amp;amp;&quot;x'&lt;/b&gt;.txt</Name>"), std::string::npos);
    EXPECT_NE(xml.find("<Name>\xF0\x9F\x98\x80 smile.txt</Name>"), std::string::npos);
    // Controls XML cannot carry become U+FFFD.
    EXPECT_NE(xml.find("<Name>bell\xEF\xBF\xBD\xEF\xBF\xBD.txt</Name>"), std::string::npos);

    const std::string html = Export("W", "hostile.htm");
    EXPECT_EQ(Xmllint(Path("hostile.htm"), true), "");
    EXPECT_NE(html.find(">&lt;b&gt;&amp;amp;&quot;x'&lt;/b&gt;.txt<"), std::string::npos);
    // References carry code points, never the halves of a surrogate pair.
    EXPECT_NE(html.find(">&#128512; smile.txt<"), std::string::npos);
    // A reference to a lone high surrogate here would mean the emoji was written one UTF-16 unit
    // at a time.
    EXPECT_EQ(html.find("&#55357;"), std::string::npos);
    EXPECT_NE(html.find(">&#20013;&#25991;.txt<"), std::string::npos);
    EXPECT_NE(html.find(">bell&#65533;&#65533;.txt<"), std::string::npos);
    // Below U+0100 the ANSI code page holds the character itself.
    EXPECT_NE(html.find(">caf\xE9 &#8364;.txt<"), std::string::npos);
    // The title goes through the same escaping as names, double quotes included.
    EXPECT_NE(html.find("<title>&lt;Files&gt; &amp; &quot;more&quot;</title>"), std::string::npos);
}

TEST_F(MarkupExport, ManyColumnsAreNotALimit) {
    // A column set wider than any fixed table: every item column twice over and more.
    std::vector<int32_t> ids;
    // Every item column id from 0 to kLastItemColumn is added twice, duplicates included.
    for (int round = 0; round < 2; ++round)
        for (int id = 0; id <= kLastItemColumn; ++id)
            ids.push_back(id);
    TColumnGroup wide(nullptr, QStringLiteral("Wide"), ids, -1);
    FJob.Columns = &wide;
    FJob.IncludeTitles = false;
    // The fixed-column, XML, HTML and comma formats must each finish and write some bytes.
    for (const char* format : {"F", "D", "W", "C"}) {
        const std::string bytes = Export(format, QStringLiteral("wide"));
        EXPECT_EQ(FJob.ResultCode, kExportDone) << format;
        EXPECT_FALSE(bytes.empty()) << format;
    }
    const std::string csv = Export("C", QStringLiteral("wide"));
    const std::string header = csv.substr(0, csv.find("\r\n"));
    // 71 commas mean 72 header cells, one for each id in both rounds. That holds when
    // kLastItemColumn is 35.
    EXPECT_EQ(std::count(header.begin(), header.end(), ','), 71);
    Export("D", QStringLiteral("wide.xml"));
    // Duplicate columns give repeated element names within a record, and the file must still be
    // well-formed.
    EXPECT_EQ(Xmllint(Path("wide.xml"), false), "");
}

} // namespace
} // namespace qm::test
