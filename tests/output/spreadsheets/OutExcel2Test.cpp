// The Excel 97 writer and its workbook, read back by readers we did not write.
#include "output/spreadsheets/OutExcel2.h"
#include "output/spreadsheets/Ole2Storage.h"
#include "output/OutputTestUtil.h"
#include "output/export/WriteError.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qm;
using namespace qm::test;

namespace {

// Everything a reader sees of a workbook, as JSON: per sheet its name, cells (type, value,
// number format, horizontal alignment) and column widths.
const QString DumpScript = QStringLiteral(R"(
import sys, json, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
out = []
for sh in book.sheets():
    rows = []
    for r in range(sh.nrows):
        row = []
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            xf = book.xf_list[cell.xf_index]
            row.append([cell.ctype, cell.value, book.format_map[xf.format_key].format_str, xf.alignment.hor_align])
        rows.append(row)
    widths = {str(k): v.width for k, v in sh.colinfo_map.items()}
    out.append({'name': sh.name, 'rows': rows, 'nrows': sh.nrows, 'widths': widths})
print(json.dumps(out))
)");

// Runs the reader script on the file. A FAILED prefix is reported without stopping the test;
// output that is not a JSON array then yields an empty array, so later size checks fail instead of
// the test crashing.
QJsonArray Dump(const QString& path) {
    const QString out = RunPython(DumpScript, {path});
    EXPECT_FALSE(out.startsWith(QStringLiteral("FAILED"))) << out.toStdString();
    return QJsonDocument::fromJson(out.toUtf8()).array();
}

// Returns one cell as [type, value, format, alignment]. For a row or column beyond the sheet it
// returns an empty array, so indexing a missing cell gives an undefined value rather than reading
// out of range.
QJsonArray Cell(const QJsonArray& sheets, int sheet, int row, int column) {
    const QJsonArray rows = sheets.at(sheet).toObject().value("rows").toArray();
    if (row >= rows.size() || column >= rows.at(row).toArray().size()) return {};
    return rows.at(row).toArray().at(column).toArray();
}

class Excel97 : public ::testing::Test {
  protected:
    void SetUp() override {
        // The readers are outside programs; without the Python module the test is skipped rather
        // than failed.
        if (!HasXlrd()) GTEST_SKIP() << "python3-xlrd is not installed";
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Each test gets a fresh temporary directory, which is removed with the fixture.
    QTemporaryDir dir;
};

const QString Chinese = QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87");
const QString Emoji = QString::fromUtf8("\xF0\x9F\x98\x80");

// A sheet laid out as the export lays it out: column set-up, header, rows.
void WriteExportLikeSheet(TOutExcel2& excel) {
    // Arguments are 1-based with the column first: WriteTextPlain(2, 1, ...) lands at reader row
    // 0, column 1. Alignment code 0 reads back as left, 1 as centre and 2 as right.
    excel.SetColumnAlignment(1, 0);
    // Integer division makes the width 18 characters, which the reader sees as 18 * 256 units.
    excel.SetColumnWidth(1, 150 / 8);
    excel.SetColumnAlignment(2, 2);
    excel.SetColumnFormat(2, QStringLiteral("#,##0.00"));
    excel.SetColumnFormat(3, QStringLiteral("#,##0.0000"));
    excel.SetColumnAlignment(4, 1);
    excel.WriteTextPlain(1, 1, QStringLiteral("Name"));
    excel.WriteTextPlain(2, 1, QStringLiteral("Size (KB)"));
    excel.WriteTextPlain(3, 1, QStringLiteral("Percent"));
    excel.WriteTextPlain(4, 1, QStringLiteral("Modified"));
    // Row 2 is skipped, so readers see an empty second row and find this data at row index 2.
    excel.WriteTextPlain(1, 3, Chinese + Emoji);
    excel.WriteNumber(2, 3, 1.5);
    excel.WriteNumber(3, 3, 12.3456);
    // The fraction .2 of a day is 4:48, which the office CSV shows later.
    excel.WriteDate(4, 3, 46368.2);
    excel.WriteText(1, 4, QStringLiteral("centred"), 1);
    // An integer in column 2 comes back as the text "42", yet it still takes the column's number
    // format and right alignment.
    excel.WriteInteger(2, 4, 42);
}

} // namespace

TEST_F(Excel97, ReadersSeeNamesValuesWidthsFormatsAndDates) {
    TOutExcel2 excel;
    ASSERT_TRUE(excel.Open(Path("a.xls")));
    WriteExportLikeSheet(excel);
    const QString longText = QString(20000, QChar(0x4E2D)) + QStringLiteral("end"); // spans CONTINUE records
    // This long text goes into row 5, reader row 4.
    excel.WriteTextPlain(1, 5, longText);
    excel.WriteTextPlain(1, 6, QString(TOutExcel2::TextLimit + 1, QLatin1Char('x'))); // beyond a cell's limit
    // NewSheet starts the next numbered sheet, Data2, and all later writes go there.
    ASSERT_TRUE(excel.NewSheet());
    excel.WriteTextPlain(1, 1, QStringLiteral("second"));
    // Being 1-based, row 65535 is reader row 65534, so this sheet reports 65535 rows.
    excel.WriteNumber(1, 65535, 7);
    excel.Close();

    const QJsonArray sheets = Dump(Path("a.xls"));
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].toObject()["name"].toString(), "Data1");
    EXPECT_EQ(sheets[1].toObject()["name"].toString(), "Data2");
    EXPECT_EQ(sheets[0].toObject()["widths"].toObject()["0"].toInt(), 18 * 256);

    // [type, value, format, alignment]: type 1 text, 2 number, 3 date; alignment 1 left,
    // 2 centre, 3 right.
    const struct {
        int row, column;
        const char* json;
    } cases[] = {
        {0, 0, R"j([1,"Name","General",1])j"},
        {0, 1, R"j([1,"Size (KB)","#,##0.00",3])j"},
        {2, 1, R"j([2,1.5,"#,##0.00",3])j"},
        {2, 2, R"j([2,12.3456,"#,##0.0000",3])j"},
        {2, 3, R"j([3,46368.2,"yyyy-mm-dd h:mm",2])j"},
        {3, 0, R"j([1,"centred","General",2])j"},
        {3, 1, R"j([1,"42","#,##0.00",3])j"},
    };
    // Each cell is compared as compact JSON, so type, value, format and alignment are checked
    // together, and a failure prints the row and column.
    for (const auto& c : cases)
        EXPECT_EQ(
            QJsonDocument(Cell(sheets, 0, c.row, c.column)).toJson(QJsonDocument::Compact).toStdString(),
            c.json)
            << c.row << "," << c.column;
    EXPECT_EQ(Cell(sheets, 0, 2, 0)[1].toString(), Chinese + Emoji);
    EXPECT_EQ(Cell(sheets, 0, 4, 0)[1].toString(), longText);
    // Rows 1 to 5 are present. The text in row 6 is one character past TextLimit and is dropped
    // whole, not cut.
    EXPECT_EQ(sheets[0].toObject()["nrows"].toInt(), 5); // the over-long text was left out
    EXPECT_EQ(sheets[1].toObject()["nrows"].toInt(), 65535);
    EXPECT_EQ(Cell(sheets, 1, 65534, 0)[1].toDouble(), 7.0);
}

TEST_F(Excel97, SharedStringsSplitCorrectlyAtEveryRecordBoundary) {
    // Strings of every size around the record limit, compressed and UTF-16, with surrogate
    // pairs placed where a split would cut them.
    XlsWorkbook workbook;
    // This writes through the workbook model directly, where row and column are 0-based, row
    // first.
    XlsSheet* sheet = workbook.AddSheet(QStringLiteral("S"));
    std::vector<QString> texts;
    for (int i = 0; i < 300; ++i) {
        // For i = 2 the text starts as 74 c's and then gets 26 characters alternating b and the
        // emoji, 13 surrogate pairs in all. When i % 3 == 1, i % 2 chooses between é, which fits a
        // single byte, and 0x30E9, which does not. The number prefix makes every string distinct.
        QString text = QString(i * 37 % 9000, QLatin1Char('a' + i % 26));
        if (i % 3 == 1) text = QString(i * 29 % 5000, QChar(0x00E9 + i % 2 * 0x3000));
        if (i % 3 == 2)
            for (int k = 0; k < i * 13 % 3000; ++k)
                text += k % 2 ? Emoji : QStringLiteral("b");
        texts.push_back(QString::number(i) + text);
        // StringIndex gives the string's slot in the shared table, and the cell stores only that
        // slot.
        sheet->SetString(static_cast<uint16_t>(i), 0, workbook.StringIndex(texts.back()), 0);
    }
    // Filling column 1 to the last row makes the sheet as tall as the writer allows; the reader
    // must report 65536 rows with 65535 in the final one.
    for (uint32_t row = 300; row < XlsSheet::RowCount; ++row)
        sheet->SetNumber(static_cast<uint16_t>(row), 1, row, 0);
    QSaveFile file(Path("s.xls"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // QSaveFile writes to a temporary file and commit moves it into place, so a failed save leaves
    // no partial s.xls.
    workbook.Save(file.handle());
    ASSERT_TRUE(file.commit());

    const QString script = QStringLiteral(R"(
import sys, json, xlrd
sh = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
print(json.dumps([sh.nrows, sh.cell_value(65535, 1), [sh.cell_value(r, 0) for r in range(300)]]))
)");
    const QJsonArray got = QJsonDocument::fromJson(RunPython(script, {Path("s.xls")}).toUtf8()).array();
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].toInt(), 65536);
    EXPECT_EQ(got[1].toDouble(), 65535.0);
    const QJsonArray strings = got[2].toArray();
    ASSERT_EQ(strings.size(), 300);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(strings[i].toString(), texts[i]) << i;
}

TEST_F(Excel97, AppendingToARefusedFileLeavesItByteIdentical) {
    // Not a compound file; a BIFF2 workbook; a compound file without a workbook; an
    // encrypted workbook.
    WriteBytes(Path("text.xls"), "just text");
    {
        TOutExcel2 other; // a BIFF8 workbook whose globals hold FILEPASS
        std::string stream =
            std::string("\x09\x08\x10\x00\x00\x06\x05\x00\xBB\x0D\xCC\x07\x00\x00\x00\x00\x06\x00\x00\x00",
                        20) +
            std::string("\x2F\x00\x02\x00\x00\x00\x0A\x00\x00\x00", 10);
        QSaveFile file(Path("encrypted.xls"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        WriteCompoundFile(file.handle(), "Workbook", {stream}, nullptr);
        ASSERT_TRUE(file.commit());
        QSaveFile old(Path("biff5.xls"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        WriteCompoundFile(
            old.handle(), "Book",
            {std::string("\x09\x08\x08\x00\x00\x05\x05\x00\x00\x00\x00\x00\x0A\x00\x00\x00", 16)}, nullptr);
        ASSERT_TRUE(old.commit());
    }
    // For each refused file, OpenAppend must fail with a message and leave the bytes untouched.
    for (const char* name : {"text.xls", "encrypted.xls", "biff5.xls"}) {
        const std::string before = ReadBytes(Path(name));
        TOutExcel2 excel;
        EXPECT_FALSE(excel.OpenAppend(Path(name))) << name;
        EXPECT_FALSE(excel.ErrorMessage.isEmpty()) << name;
        EXPECT_EQ(ReadBytes(Path(name)), before) << name;
    }
    // The refused opens leave no temporary or backup file beside the three inputs.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(Excel97, AppendingAddsTheNextSheetAndASheetThatCannotBeAddedIsAWriteError) {
    {
        TOutExcel2 excel;
        ASSERT_TRUE(excel.OpenAppend(Path("b.xls"))); // no file yet: a new workbook
        excel.WriteTextPlain(1, 1, QStringLiteral("first"));
        ASSERT_TRUE(excel.NewSheet());
        excel.WriteTextPlain(1, 1, QStringLiteral("second"));
        excel.Close();
    }
    {
        TOutExcel2 excel;
        ASSERT_TRUE(excel.OpenAppend(Path("b.xls")));
        // With Data1 and Data2 already present, the appended sheet is number 3.
        EXPECT_EQ(excel.SheetNumber(), 3);
        WriteExportLikeSheet(excel);
        excel.Close();
    }
    const QJsonArray sheets = Dump(Path("b.xls"));
    ASSERT_EQ(sheets.size(), 3);
    EXPECT_EQ(sheets[2].toObject()["name"].toString(), "Data3");
    EXPECT_EQ(Cell(sheets, 0, 0, 0)[1].toString(), "first");
    EXPECT_EQ(Cell(sheets, 1, 0, 0)[1].toString(), "second");
    EXPECT_EQ(Cell(sheets, 2, 2, 0)[1].toString(), Chinese + Emoji);
    // Column 4 of the appended sheet still reads as a date, type 3.
    EXPECT_EQ(Cell(sheets, 2, 2, 3)[0].toInt(), 3);

    // Workbooks whose next sheet names are taken: at the start the open fails; later the
    // sheet cannot be added and the save is a write error. Either way the file stays as it was.
    {
        // Two sheets exist, so the append starts at Data3, which is free, and the open succeeds; a
        // further sheet would need Data4, which is taken.
        XlsWorkbook workbook;
        workbook.AddSheet(QStringLiteral("x"))->SetNumber(0, 0, 1, 0);
        workbook.AddSheet(QStringLiteral("Data4"));
        QSaveFile file(Path("c.xls"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        workbook.Save(file.handle());
        ASSERT_TRUE(file.commit());
    }
    const std::string before = ReadBytes(Path("c.xls"));
    TOutExcel2 excel;
    ASSERT_TRUE(excel.OpenAppend(Path("c.xls")));
    excel.WriteTextPlain(1, 1, QStringLiteral("rows"));
    // NewSheet cannot use Data4 and returns false.
    EXPECT_FALSE(excel.NewSheet());
    // Close then throws EWriteError, and c.xls keeps its earlier bytes.
    EXPECT_THROW(excel.Close(), EWriteError);
    EXPECT_EQ(ReadBytes(Path("c.xls")), before);
    QSaveFile refusedFile(Path("e.xls"));
    ASSERT_TRUE(refusedFile.open(QIODevice::WriteOnly));
    XlsWorkbook clash;
    clash.AddSheet(QStringLiteral("x"));
    // DATA3 differs from Data3 only in case, yet the open already refuses it, so sheet names are
    // matched without regard to case.
    clash.AddSheet(QStringLiteral("DATA3"));
    clash.Save(refusedFile.handle());
    ASSERT_TRUE(refusedFile.commit());
    const std::string refusedBefore = ReadBytes(Path("e.xls"));
    TOutExcel2 refused;
    EXPECT_FALSE(refused.OpenAppend(Path("e.xls")));
    EXPECT_EQ(ReadBytes(Path("e.xls")), refusedBefore);
}

namespace {

class Excel97Office : public ::testing::Test {
  protected:
    void SetUp() override {
        if (OfficeProgram().isEmpty() || !HasXlrd())
            GTEST_SKIP() << "soffice or python3-xlrd is not installed";
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    ::testing::AssertionResult Convert(const QString& file, const QString& filter) {
        // Gives the office program a profile directory of its own inside the test.
        return OfficeConvert(file, filter, dir.path(), profile.path());
    }
    QTemporaryDir dir, profile;
};

// Every sheet to its own "<file>-<sheet>.csv", UTF-8, values as their formats show them.
const QString CsvAllSheets =
    QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1");

} // namespace

TEST_F(Excel97Office, OfficeConvertsTheWorkbookToTheSameValues) {
    TOutExcel2 excel;
    ASSERT_TRUE(excel.Open(Path("o.xls")));
    WriteExportLikeSheet(excel);
    ASSERT_TRUE(excel.NewSheet());
    excel.WriteTextPlain(1, 1, QStringLiteral("second"));
    excel.WriteNumber(2, 1, 1234567);
    excel.Close();
    // The CSV filter writes one file per sheet, named after the workbook and the sheet.
    ASSERT_TRUE(Convert(Path("o.xls"), CsvAllSheets));
    // The formats are applied: 1.5 shows as 1.50, 12.3456 keeps four decimals and the date shows
    // 4:48. The integer 42 stays text, and the skipped row 2 is ",,,".
    EXPECT_EQ(ReadBytes(Path("o-Data1.csv")), "Name,Size (KB),Percent,Modified\n,,,\n" +
                                                  (Chinese + Emoji).toStdString() +
                                                  ",1.50,12.3456,2026-12-12 4:48\ncentred,42,,\n");
    // The second sheet's columns have no format, so 1234567 appears with no separators.
    EXPECT_EQ(ReadBytes(Path("o-Data2.csv")), "second,1234567\n");
}

TEST_F(Excel97Office, AppendingToAnOfficeWorkbookKeepsItsFormula) {
    // A one-sheet workbook with a formula, saved by the office suite itself.
    WriteBytes(Path("f.fods"), R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="Mine"><table:table-row>
<table:table-cell office:value-type="float" office:value="2"><text:p>2</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="3"><text:p>3</text:p></table:table-cell>
<table:table-cell table:formula="of:=[.A1]*[.B1]+1" office:value-type="float" office:value="7"><text:p>7</text:p></table:table-cell>
</table:table-row></table:table></office:spreadsheet></office:body></office:document>
)");
    // The office program writes f.xls next to the flat file in the test directory.
    ASSERT_TRUE(Convert(Path("f.fods"), QStringLiteral("xls:MS Excel 97")));
    TOutExcel2 excel;
    ASSERT_TRUE(excel.OpenAppend(Path("f.xls")));
    // The workbook has one sheet, so the appended sheet is number 2 and named Data2.
    EXPECT_EQ(excel.SheetNumber(), 2);
    WriteExportLikeSheet(excel);
    excel.Close();

    const QJsonArray sheets = Dump(Path("f.xls"));
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].toObject()["name"].toString(), "Mine");
    EXPECT_EQ(sheets[1].toObject()["name"].toString(), "Data2");
    EXPECT_EQ(Cell(sheets, 1, 2, 0)[1].toString(), Chinese + Emoji);

    // Moving the source aside lets the back-conversion write a new f.fods, so the search below
    // reads the office program's rendering of f.xls, not the hand-written input.
    ASSERT_TRUE(QFile::rename(Path("f.fods"), Path("original.fods")));
    ASSERT_TRUE(Convert(Path("f.xls"), QStringLiteral("fods")));
    const std::string flat = ReadBytes(Path("f.fods"));
    // The formula on the first sheet survives the append.
    EXPECT_NE(flat.find("table:formula=\"of:=[.A1]*[.B1]+1\""), std::string::npos);
    EXPECT_NE(flat.find("table:name=\"Data2\""), std::string::npos);
    ASSERT_TRUE(Convert(Path("f.xls"), CsvAllSheets));
    EXPECT_EQ(ReadBytes(Path("f-Mine.csv")), "2,3,7\n");
    // The first 32 bytes are exactly the header line plus its newline.
    EXPECT_EQ(ReadBytes(Path("f-Data2.csv")).substr(0, 32), "Name,Size (KB),Percent,Modified\n");
}
