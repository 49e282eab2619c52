// The XML data file and the HTML page.
#include "output/export/ExportData.h"

#include "core/scanning/ProgressManager.h"
#include "engine/columns/Column.h"
#include "output/export/ExportFile.h"
#include "platform/CodePage.h"

#include <QDateTime>

#include <cmath>

namespace qm {
namespace {

// A date-time value as 2026-12-12T04:47:43.
QString XmlTimeStamp(TDateTime value) {
    // Reads the value as days since 1899-12-30 with the fraction as time of day, e.g. 1.25 gives
    // 1899-12-31T06:00:00; the fraction's size is used whatever the sign.
    const double days = std::trunc(value);
    const qint64 msecs = std::llround(std::fabs(value - days) * 86400000.0);
    const QDateTime moment(QDate(1899, 12, 30).addDays(static_cast<qint64>(days)),
                           QTime(0, 0).addMSecs(static_cast<int>(std::min<qint64>(msecs, 86399999))),
                           Qt::UTC);
    return moment.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

// The value keeps its double quotes, ready to follow align= in a tag.
QString HtmlAlignment(uint8_t alignment) {
    switch (alignment) {
    case kAlignRight:
        return QStringLiteral("\"right\"");
    case kAlignCenter:
        return QStringLiteral("\"center\"");
    default:
        return QStringLiteral("\"left\"");
    }
}

} // namespace

void TExportData::ExportXml() {
    // WriteXmlLine sets the same UTF-8 encoding on every line as well.
    TextEncoding = 2;
    if (ProgressManager) ProgressManager->SetModalResult(2);
    TExportFile file;
    // If the file cannot be made, the failure is recorded and nothing is written.
    if (!file.Create(FileName)) {
        SetCreateFailed(file.ErrorMessage);
        return;
    }
    WriteAndFinish(file, [&] {
        WriteXmlLine(file, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        WriteXmlLine(file,
                     QLatin1String("<dataroot generated=\"") + XmlTimeStamp(Now()) + QLatin1String("\">"));
        if (IncludeTitles) {
            WriteXmlLine(file, QStringLiteral("<Title>"));
            WriteXmlLine(file, QLatin1String("<Date>") + XmlText(DateText()) + QLatin1String("</Date>"));
            WriteXmlLine(file, QLatin1String("<Title1>") + XmlText(TitleLine()) + QLatin1String("</Title1>"));
            WriteXmlLine(file, QLatin1String("<Title2>") + XmlText(Subtitle) + QLatin1String("</Title2>"));
            WriteXmlLine(file, QLatin1String("<Program>") + XmlText(Footer()) + QLatin1String("</Program>"));
            WriteXmlLine(file, QStringLiteral("</Title>"));
        }
        // Element names are built once per column, so every record uses the same tags.
        const std::vector<ExportColumn> columns = VisibleColumns();
        std::vector<QString> names;
        names.reserve(columns.size());
        for (const ExportColumn& column : columns)
            names.push_back(XmlElementName(column.Caption));

        // The progress range is one less than the row count, never below zero.
        if (ProgressManager) ProgressManager->SetMax(std::max(0, RowCount() - 1));
        const bool walked = WalkRows(nullptr, [&](TColumnObject row, RowKind kind) {
            // Separator rows produce no record.
            if (kind == RowKind::Separator) return;
            QString lines = QStringLiteral("<Data>\r\n");
            for (size_t c = 0; c < columns.size(); ++c) {
                // Each row becomes one Data record written in a single call, with fields on their
                // own CR LF lines; an empty value gives a self-closing element.
                const QString value = Value(columns[c], int(c), row, ValueStyle::Xml);
                const QString& name = names[c];
                if (value.isEmpty())
                    lines += QLatin1Char('<') + name + QLatin1String("/>\r\n");
                else
                    lines += QLatin1Char('<') + name + QLatin1Char('>') + XmlText(value) +
                             QLatin1String("</") + name + QLatin1String(">\r\n");
            }
            lines += QLatin1String("</Data>");
            WriteXmlLine(file, lines);
        });
        // A walk that did not finish returns false before the closing root tag is written.
        if (!walked) return false;
        WriteXmlLine(file, QStringLiteral("</dataroot>"));
        return true;
    });
}

void TExportData::ExportHtml() {
    // The page always gets a fresh default CodePage, so a code page chosen by an earlier text
    // export is not reused.
    TextEncoding = 0;
    // The page is Windows-1252 with references above 255, whatever the text files use.
    FAnsi = std::make_unique<CodePage>();
    if (ProgressManager) ProgressManager->SetModalResult(2);
    TExportFile file;
    if (!file.Create(FileName)) {
        SetCreateFailed(file.ErrorMessage);
        return;
    }
    WriteAndFinish(file, [&] {
        // The title is escaped like any text, so markup in it shows as characters.
        for (const QString& line : {QStringLiteral("<html>"), QStringLiteral("<head>"),
                                    QLatin1String("<title>") + HtmlText(Title) + QLatin1String("</title>"),
                                    QStringLiteral("</head>"), QStringLiteral("<body>")})
            WriteHtmlLine(file, line);
        if (IncludeTitles) {
            WriteHtmlLine(file, QLatin1String("<h2>") + HtmlText(TitleLine()) + QLatin1String("<br>"));
            // Title line and subtitle share one h2, split by a line break.
            WriteHtmlLine(file, HtmlText(Subtitle) + QLatin1String("</h2>"));
            WriteHtmlLine(file, QLatin1String("<h3>") + HtmlText(DateText()) + QLatin1String("</h3>"));
        }
        WriteHtmlLine(file, QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\">"));

        const std::vector<ExportColumn> columns = VisibleColumns();
        // Alignment attributes are computed once per column and reused by the header and every
        // row.
        std::vector<QString> alignments;
        alignments.reserve(columns.size());
        for (const ExportColumn& column : columns)
            alignments.push_back(HtmlAlignment(column.Alignment));
        if (IncludeHeaders) {
            WriteHtmlLine(file, QStringLiteral("<tr>"));
            for (size_t c = 0; c < columns.size(); ++c)
                WriteHtmlLine(file, QLatin1String("<th align=") + alignments[c] + QLatin1Char('>') +
                                        HtmlText(columns[c].Caption) + QLatin1String("</th>"));
            WriteHtmlLine(file, QStringLiteral("</tr>"));
        }

        if (ProgressManager) ProgressManager->SetMax(std::max(0, RowCount() - 1));
        const bool walked = WalkRows(nullptr, [&](TColumnObject row, RowKind kind) {
            if (kind == RowKind::Separator) return;
            // Total rows are written in bold.
            const bool bold = kind == RowKind::Total;
            QString lines = QStringLiteral("<tr>\r\n");
            for (size_t c = 0; c < columns.size(); ++c) {
                const QString value = Value(columns[c], int(c), row, ValueStyle::Html);
                // An empty value becomes a non-breaking space so the cell has content in the
                // table.
                const QString cell = value.isEmpty() ? QStringLiteral("&nbsp;") : HtmlText(value);
                lines += QLatin1String("<td align=") + alignments[c] +
                         (bold ? QLatin1String("><b>") + cell + QLatin1String("</b></td>\r\n")
                               : QLatin1Char('>') + cell + QLatin1String("</td>\r\n"));
            }
            lines += QLatin1String("</tr>");
            WriteHtmlLine(file, lines);
        });
        // A walk that did not finish leaves the closing tags and the footer unwritten.
        if (!walked) return false;
        WriteHtmlLine(file, QStringLiteral("</table>"));
        WriteHtmlLine(file, QLatin1String("<br><h4>") + HtmlText(Footer()) + QLatin1String("</h4>"));
        WriteHtmlLine(file, QStringLiteral("</body>"));
        WriteHtmlLine(file, QStringLiteral("</html>"));
        return true;
    });
}

} // namespace qm
