// The 8-bit spreadsheet writers: exact bytes of tiny files, and outside readers agreeing.
#include "output/spreadsheets/OutExcel.h"
#include "output/spreadsheets/OutLotus.h"
#include "output/OutputTestUtil.h"
#include "output/export/WriteError.h"
#include "platform/CodePage.h"
#include "platform/LocaleFormats.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace qm;
using namespace qm::test;

namespace {

// Writes the same small sheet through any of the writers.
void WriteSample(TOutSpreadSheet& sheet) {
    // Alignment codes 0, 1 and 2 are left, centre and right; code 3 comes out left in both file
    // types.
    sheet.WriteText(1, 1, QStringLiteral("Name"), 0);
    sheet.WriteText(2, 1,
                    QString::fromUtf8("Gr\xC3\xB6\xC3\x9F"
                                      "e \xE2\x82\xAC"),
                    2);
    sheet.WriteText(3, 1, QStringLiteral("mid"), 1);
    sheet.WriteNumber(2, 2, 1.5);
    sheet.WriteInteger(3, 2, -7);
    // The CJK character has no byte in the default code page and is written as '?'.
    sheet.WriteText(1, 2, QString::fromUtf8("a\xE4\xB8\xAD"), 3);
    // Column 0, column 257 and row 0 lie outside the sheet and no cell is written for them, so
    // this row stays empty.
    sheet.WriteText(0, 3, QStringLiteral("no column 0"), 0);
    sheet.WriteText(257, 3, QStringLiteral("no column 257"), 0);
    sheet.WriteNumber(1, 0, 1.0);
}

class SheetFormats : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
};

} // namespace

TEST_F(SheetFormats, Biff2BytesFollowTheRecordLayout) {
    TOutExcel excel;
    ASSERT_TRUE(excel.Open(Path("t.xls")));
    // Column B's width is the only width in the expected bytes; neither call for column 3 leaves a
    // width record.
    excel.SetColumnWidth(2, 12);
    excel.SetColumnWidth(3, 0);
    excel.SetColumnWidth(3, 73);
    WriteSample(excel);
    excel.WriteDate(1, 4, 46368.25);
    excel.WriteNumberFormatted(2, 4, 2.0, 'C', 2);
    excel.Close();
    const std::string bytes = ReadBytes(Path("t.xls"));

    const std::string head = std::string("\x09\x00\x04\x00\x07\x00\x10\x00\x1F\x00\x02\x00\x15\x00", 14);
    ASSERT_EQ(Hex(bytes.substr(0, head.size())), Hex(head));
    // 29 FORMAT records: check the count and a few texts exactly.
    size_t pos = head.size();
    std::vector<std::string> formats;
    // Walks consecutive records whose first byte is 0x1E. The byte at pos+2 is the record length,
    // covering a count byte at pos+4 and the text after it, so the text is length-1 bytes from
    // pos+5 and the next record starts 4+length bytes on.
    while (static_cast<uint8_t>(bytes[pos]) == 0x1E) {
        const size_t length = static_cast<uint8_t>(bytes[pos + 2]);
        EXPECT_EQ(static_cast<uint8_t>(bytes[pos + 4]) + 1u, length);
        formats.push_back(bytes.substr(pos + 5, length - 1));
        pos += 4 + length;
    }
    ASSERT_EQ(formats.size(), 29u);
    EXPECT_EQ(formats[0], "General");
    EXPECT_EQ(formats[5], "\"$\"#,##0;\\-\"$\"#,##0");
    // Nineteen bytes confirm that the quotes and backslash are stored as written, with no further
    // escaping.
    EXPECT_EQ(formats[5].size(), 19u);
    EXPECT_EQ(formats[21], "dd/mm/yyyy\\ h:mm\\ AM/PM");
    EXPECT_EQ(formats[28], "@");

    std::string cells;
    cells += std::string("\x24\x00\x04\x00\x01\x01\x00\x0C", 8);                      // COLWIDTH B = 12
    cells += std::string("\x04\x00\x0C\x00\x00\x00\x00\x00\x00\x00\x00\x04Name", 16); // LABEL A1
    cells += std::string("\x04\x00\x0F\x00\x00\x00\x01\x00\x00\x00\x03\x07Gr\xF6\xDF"
                         "e \x80",
                         19);
    cells += std::string("\x04\x00\x0B\x00\x00\x00\x02\x00\x00\x00\x02\x03mid", 15);
    cells += std::string("\x03\x00\x0F\x00\x01\x00\x01\x00\x00\x00\x03", 11) +
             std::string("\x00\x00\x00\x00\x00\x00\xF8\x3F", 8);
    cells += std::string("\x04\x00\x0A\x00\x01\x00\x02\x00\x00\x00\x03\x02-7", 14); // integer: right text
    cells += std::string("\x04\x00\x0A\x00\x01\x00\x00\x00\x00\x00\x01\x02"
                         "a?",
                         14); // code 3: left
    cells += std::string("\x03\x00\x0F\x00\x03\x00\x00\x00\x00\x15\x01", 11) +
             std::string("\x00\x00\x00\x00\x08\xA4\xE6\x40", 8);
    cells += std::string("\x03\x00\x0F\x00\x03\x00\x01\x00\x00\x00\x03", 11) +
             std::string("\x00\x00\x00\x00\x00\x00\x00\x40", 8);
    cells += std::string("\x0A\x00\x00\x00", 4);
    // Everything after the formats must match exactly and in write order; the out-of-range writes
    // add nothing.
    EXPECT_EQ(Hex(bytes.substr(pos)), Hex(cells));
}

TEST_F(SheetFormats, Wk1BytesFollowTheRecordLayout) {
    // The WK1 date is written as a label built from the short date and long time formats. Fixing
    // them makes the text known in advance, with .25 of a day giving 06:00:00.
    LocaleFormats formats;
    formats.shortDateFormat = QStringLiteral("yyyy-MM-dd");
    formats.longTimeFormat = QStringLiteral("HH:mm:ss");
    const LocaleFormats saved = GetLocaleFormats();
    SetLocaleFormats(formats);

    TOutLotus lotus;
    ASSERT_TRUE(lotus.Open(Path("t.wk1")));
    lotus.SetColumnWidth(2, 12);
    lotus.SetColumnWidth(2, 80);
    WriteSample(lotus);
    lotus.WriteDate(1, 4, 46368.25);
    lotus.WriteNumberFormatted(2, 4, 2.0, 'C', 2);
    lotus.WriteNumberFormatted(3, 4, 2.0, 'Z', 2);
    lotus.Close();
    // Restoring the formats after Close keeps them from reaching later tests.
    SetLocaleFormats(saved);

    std::string expected;
    expected += std::string("\x00\x00\x02\x00\x04\x04", 6);
    expected += std::string("\x08\x00\x03\x00\x01\x00\x0C", 7);
    expected += std::string("\x0F\x00\x0B\x00\xFF\x00\x00\x00\x00'Name\x00", 15);
    expected += std::string("\x0F\x00\x0E\x00\xFF\x01\x00\x00\x00\"Gr\xF6\xDF"
                            "e \x80\x00",
                            18);
    expected += std::string("\x0F\x00\x0A\x00\xFF\x02\x00\x00\x00^mid\x00", 14);
    expected += std::string("\x0E\x00\x0D\x00\xFF\x01\x00\x01\x00", 9) +
                std::string("\x00\x00\x00\x00\x00\x00\xF8\x3F", 8);
    expected += std::string("\x0D\x00\x07\x00\xFF\x02\x00\x01\x00\xF9\xFF", 11);
    expected += std::string("\x0F\x00\x09\x00\xFF\x00\x00\x01\x00'a?\x00", 13);
    expected += std::string("\x0F\x00\x1A\x00\xFF\x00\x00\x03\x00'2026-12-12 06:00:00\x00", 30);
    expected += std::string("\x0E\x00\x0D\x00\xA2\x01\x00\x03\x00", 9) +
                std::string("\x00\x00\x00\x00\x00\x00\x00\x40", 8);
    expected += std::string("\x0E\x00\x0D\x00\xFF\x02\x00\x03\x00", 9) +
                std::string("\x00\x00\x00\x00\x00\x00\x00\x40", 8);
    expected += std::string("\x01\x00\x00\x00", 4);
    EXPECT_EQ(Hex(ReadBytes(Path("t.wk1"))), Hex(expected));
}

// A label holds 255 bytes at most: a longer text keeps its first characters that fit, never
// half a character, and never leaves the cell empty.
TEST_F(SheetFormats, LongTextsKeepTheirFirst255Bytes) {
    const struct {
        const char* Name;
        QString Text;
        const char* CodePage;
        size_t Bytes;
    } cases[] = {
        {"240 bytes", QString(240, u'x'), "WINDOWS-1252", 240},
        {"255 bytes", QString(255, u'x'), "WINDOWS-1252", 255},
        {"300 bytes", QString(300, u'x'), "WINDOWS-1252", 255},
        {"a last letter that fits", QString(254, u'x') + QChar(0xE9) + QStringLiteral("yz"), "WINDOWS-1252", 255},
        {"a two-byte letter across the end", QString(254, u'x') + QChar(0xE9), "UTF-8", 254},
        {"a four-byte letter across the end", QString(252, u'x') + QString::fromUtf8("\xF0\x9F\x98\x80"), "UTF-8",
         252},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const bool lotus : {false, true}) {
            std::unique_ptr<TOutSpreadSheet> sheet;
            if (lotus)
                sheet = std::make_unique<TOutLotus>();
            else
                sheet = std::make_unique<TOutExcel>();
            // The code page is set before Open so the label is encoded with it.
            sheet->SetCodePage(std::make_unique<CodePage>(c.CodePage));
            const QString path = Path(lotus ? QStringLiteral("long.wk1") : QStringLiteral("long.xls"));
            ASSERT_TRUE(sheet->Open(path));
            sheet->WriteText(1, 1, c.Text, 0);
            sheet->Close();
            const std::string bytes = ReadBytes(path);
            // The label record: opcode and length, then BIFF2's row, column, attributes and
            // length byte, or WK1's format, column, row and alignment prefix; then the text.
            const size_t length = c.Bytes + (lotus ? 7 : 8);
            const std::string head = std::string(lotus ? "\x0F\x00" : "\x04\x00", 2) +
                                     char(length & 0xFF) + char(length >> 8);
            const size_t at = bytes.find(head);
            ASSERT_NE(at, std::string::npos) << (lotus ? "WK1" : "BIFF2");
            const std::string text = bytes.substr(at + (lotus ? 10 : 12), c.Bytes);
            // The expected bytes come from encoding the same text under the same byte limit, and
            // the size check then confirms the cut length.
            EXPECT_EQ(text, CodePage(c.CodePage).Encode(c.Text, c.Bytes)) << (lotus ? "WK1" : "BIFF2");
            EXPECT_EQ(text.size(), c.Bytes);
        }
    }
}

TEST_F(SheetFormats, OpenFailureKeepsTheMessage) {
    for (TOutSpreadSheet* writer :
         {static_cast<TOutSpreadSheet*>(new TOutExcel), static_cast<TOutSpreadSheet*>(new TOutLotus)}) {
        std::unique_ptr<TOutSpreadSheet> owner(writer);
        // A path inside a missing folder cannot be opened, and the writer keeps a non-empty
        // message.
        EXPECT_FALSE(writer->Open(Path("missing/folder/t.xls")));
        EXPECT_FALSE(writer->ErrorMessage.isEmpty());
        // A directory path fails to open as well.
        EXPECT_FALSE(writer->Open(dir.path()));
        writer->WriteText(1, 1, QStringLiteral("closed"), 0); // nothing happens while closed
    }
}

TEST_F(SheetFormats, AFullDiskIsAWriteErrorAndTheOldFileStays) {
    WriteBytes(Path("old.xls"), "previous contents");
    // A file size limit makes the kernel refuse writes the way a full disk does.
    struct sigaction ignore {
    }, previous{};
    // Ignoring SIGXFSZ makes a write past the limit return an error instead of ending the test
    // process.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // 4096 bytes is far less than 1999 number cells need, so writing fails before Close completes.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    bool failed = false;
    {
        TOutExcel excel;
        // The test later expects old.xls unchanged and no other file left, so even after a
        // successful open the new bytes never reach old.xls directly.
        if (excel.Open(Path("old.xls"))) {
            try {
                for (uint16_t row = 1; row < 2000; ++row)
                    excel.WriteNumber(1, row, row);
                excel.Close();
            } catch (const EWriteError& e) {
                // The failure counts only when the error carries a message.
                failed = !e.Message().isEmpty();
            }
        }
    }
    // The limit and the handler are restored before the checks, so the rest of the run writes
    // normally.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadBytes(Path("old.xls")), "previous contents");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.xls"});
}

TEST_F(SheetFormats, XlrdReadsTheBiff2File) {
    if (!HasXlrd()) GTEST_SKIP() << "python3-xlrd is not installed";
    TOutExcel excel;
    ASSERT_TRUE(excel.Open(Path("r.xls")));
    WriteSample(excel);
    excel.WriteDate(1, 4, 46368.25);
    excel.Close();
    // encoding_override makes xlrd read labels as cp1252, matching the bytes written, so Größe €
    // comes back intact.
    const QString script = QStringLiteral(R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], encoding_override='cp1252')
sh = book.sheet_by_index(0)
for r in range(sh.nrows):
    print('|'.join('%d:%r' % (c.ctype, c.value) for c in sh.row(r)))
print(book.biff_version)
)");
    const QString out = RunPython(script, {Path("r.xls")});
    // Each output line joins cell type and value. The integer and the code-3 text read as type 1
    // labels, and the row of out-of-range writes is empty.
    EXPECT_EQ(out.toStdString(), "1:'Name'|1:'Gr\xC3\xB6\xC3\x9F"
                                 "e \xE2\x82\xAC'|1:'mid'\n"
                                 "1:'a?'|2:1.5|1:'-7'\n"
                                 "0:''|0:''|0:''\n"
                                 "3:46368.25|0:''|0:''\n"
                                 "20\n");
}

TEST_F(SheetFormats, OfficeReadsTheWk1File) {
    if (OfficeProgram().isEmpty()) GTEST_SKIP() << "soffice is not installed";
    // The office suite takes WK1 labels as DOS code page 437: compare plain texts only.
    TOutLotus lotus;
    ASSERT_TRUE(lotus.Open(Path("r.wk1")));
    lotus.WriteText(1, 1, QStringLiteral("Name"), 0);
    lotus.WriteText(2, 1, QStringLiteral("Size"), 2);
    lotus.WriteText(3, 1, QStringLiteral("mid"), 1);
    lotus.WriteText(1, 2, QStringLiteral("a b"), 3);
    lotus.WriteNumber(2, 2, 1.5);
    lotus.WriteInteger(3, 2, -7);
    // The comma format with two decimals shows 1234.5 as 1,234.50, which the CSV then quotes
    // because of its comma.
    lotus.WriteNumberFormatted(2, 3, 1234.5, ',', 2);
    lotus.Close();
    QTemporaryDir profile;
    ASSERT_TRUE(OfficeConvert(Path("r.wk1"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                              dir.path(), profile.path()));
    EXPECT_EQ(ReadBytes(Path("r.csv")), "Name,Size,mid\na b,1.5,-7\n,\"1,234.50\",\n");
}
