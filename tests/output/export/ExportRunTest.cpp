// Running export jobs: result codes and messages, cancel and failure leaving the disk as it
// was, and the spreadsheet formats' row limits (the Excel 97 sheet rollover checked with xlrd).
#include "ExportTestSupport.h"
#include "FileSizeLimit.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::test {
namespace {

class ExportRun : public ExportTest {
  protected:
    // Many file rows in one folder, named row00000, row00001...
    std::vector<TColumnObject> ManyRows(int count) {
        // Everything goes into one new folder under the root. File i is i bytes long, and its name
        // is padded to five digits, from row00000 up.
        auto* folder = AddFolder(FRoot.get(), "many");
        std::vector<TColumnObject> rows;
        rows.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            rows.push_back(
                AddFile(folder, QStringLiteral("row%1").arg(i, 5, 10, QLatin1Char('0')).toStdString(), i));
        return rows;
    }
};

TEST_F(ExportRun, UnknownFormatAndMissingFileName) {
    // A sentinel message shows that an unknown format changes neither the message nor the disk.
    FJob.ResultMessage = "before";
    FJob.FormatCode = "Q";
    FJob.FileName = Path("never");
    FJob.Run();
    EXPECT_EQ(FJob.ResultCode, kExportNotRun);
    EXPECT_EQ(FJob.ResultMessage, "before");
    // The spreadsheet formats must refuse to run without a file name instead of creating one.
    for (const char* format : {"X", "L", "XU"}) {
        FJob.FormatCode = format;
        FJob.FileName.clear();
        FJob.Run();
        EXPECT_EQ(FJob.ResultCode, kExportNotRun) << format;
    }
    EXPECT_FALSE(QFile::exists(Path("never")));
}

TEST_F(ExportRun, FileThatCannotBeCreated) {
    for (const char* format : {"C", "F8", "D", "W", "X", "L", "XU"}) {
        FJob.FormatCode = format;
        FJob.FileName = Path("no/such/folder.out");
        // Reset between rounds, so a code left by the previous format cannot make the check pass.
        FJob.ResultCode = 0;
        FJob.Run();
        EXPECT_EQ(FJob.ResultCode, kExportCreateFailed) << format;
        EXPECT_TRUE(FJob.ResultMessage.startsWith("Unable to create the file!\r\nFilename: \"" +
                                                  FJob.FileName + "\"\r\nError message: "))
            << FJob.ResultMessage.toStdString();
        EXPECT_EQ(FJob.ResultCaption, "Error");
    }
    // A folder in the way.
    QDir(FDir.path()).mkdir("folder");
    // A folder of the target name must also make creation fail, checked here with the plain text
    // format.
    Export("T", "folder");
    EXPECT_EQ(FJob.ResultCode, kExportCreateFailed);
}

TEST_F(ExportRun, WithoutProgressWindowNeverCancelled) {
    // The window is attached with 0, and the run must finish with ModalResult 1; a cancelled run
    // ends with 2.
    AttachWindow(0);
    Export("C");
    EXPECT_EQ(FJob.ResultCode, kExportDone);
    EXPECT_EQ(FWindow->ModalResult, 1);
}

// A format and the value passed to AttachWindow before its run. "F" is tested with two different
// values.
struct CancelCase {
    const char* format;
    int cancelAt;
};

TEST_F(ExportRun, CancelLeavesTheDiskAsItWas) {
    const std::string earlier = "earlier contents\r\n";
    for (const CancelCase& c : std::vector<CancelCase>{{"C", 3},
                                                       {"T8", 1},
                                                       {"F", 2},
                                                       {"F", 7},
                                                       {"FU", 9},
                                                       {"D", 3},
                                                       {"W", 3},
                                                       {"X", 2},
                                                       {"L", 2},
                                                       {"XU", 2}}) {
        SCOPED_TRACE(c.format);
        AttachWindow(c.cancelAt);
        // A file the run would have created is not left behind...
        EXPECT_EQ(Export(c.format, "new.out"), "");
        EXPECT_FALSE(QFile::exists(Path("new.out")));
        // A cancel still ends with kExportDone. Only the message, the caption and ModalResult 2
        // tell it apart from a success.
        EXPECT_EQ(FJob.ResultCode, kExportDone);
        EXPECT_EQ(FJob.ResultMessage, "Operation Cancelled.");
        EXPECT_EQ(FJob.ResultCaption, "Cancel");
        EXPECT_EQ(FWindow->ModalResult, 2);
        // ...and an earlier file of that name is kept whole, appended to or not.
        for (bool append : {false, true}) {
            // The earlier file is rewritten before each run, so the replacing run and the
            // appending run each start from the same bytes.
            WriteBytes(Path("old.out"), earlier);
            // Attached again for each run, so each run is cancelled with the same case value.
            AttachWindow(c.cancelAt);
            FJob.Append = append;
            EXPECT_EQ(Export(c.format, "old.out"), earlier) << "append " << append;
            // Reset, so the next case starts with a replacing run.
            FJob.Append = false;
        }
    }
}

TEST_F(ExportRun, ReplacedExportKeepsItsModeAndOwner) {
    // Only root can give the file to another owner; other users check just the mode bits.
    const bool root = ::geteuid() == 0;
    for (const char* format : {"C", "T8", "XU", "X", "L"}) {
        SCOPED_TRACE(format);
        WriteBytes(Path("private.out"), "earlier contents\r\n");
        const std::string path = Path("private.out").toStdString();
        // Masked with 07777 below, the whole permission field must come back as exactly 0640,
        // including the setuid, setgid and sticky bits.
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        // Root may give the earlier file away; the new one must follow it.
        if (root) {
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        }
        // The content must change, which shows the file really was replaced before its mode and
        // owner are checked.
        EXPECT_NE(Export(format, "private.out"), "earlier contents\r\n");
        ASSERT_EQ(FJob.ResultCode, kExportDone);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        if (root) {
            EXPECT_EQ(info.st_uid, 65534u);
            EXPECT_EQ(info.st_gid, 65534u);
        }
    }
}

TEST_F(ExportRun, CancelledAppendLeavesTheWorkbookUntouched) {
    FJob.IncludeTitles = false;
    // A first run creates a valid workbook, because an XU append needs an existing one.
    Export("XU", "book.xls");
    ASSERT_EQ(FJob.ResultCode, kExportDone);
    const std::string before = ReadBytes(Path("book.xls"));
    FJob.Append = true;
    AttachWindow(2);
    // A cancelled append must return the earlier workbook byte for byte.
    EXPECT_EQ(Export("XU", "book.xls"), before);
    EXPECT_EQ(FJob.ResultMessage, "Operation Cancelled.");
}

TEST_F(ExportRun, WriteErrorKeepsEarlierContents) {
    // Enough rows that the output passes the limit at once.
    Export("XU", "earlier.xls");
    const std::string workbook = ReadBytes(Path("earlier.xls"));
    const std::vector<TColumnObject> rows = ManyRows(20000);
    FJob.Rows = &rows;
    for (const char* format : {"T", "FU", "C", "D", "W", "X", "L", "XU"}) {
        SCOPED_TRACE(format);
        // Appending to a workbook needs a workbook.
        const std::string earlier = QByteArray(format) == "XU" ? workbook : std::string(1000, 'e');
        for (bool append : {false, true}) {
            WriteBytes(Path("full.out"), earlier);
            FJob.Append = append;
            {
                // The size cap applies only inside this block, so the ReadBytes and WriteBytes
                // around it are not limited. Writes past 64 KiB fail with EFBIG, the reason the
                // message is checked for.
                FileSizeLimit limit(64 * 1024);
                FJob.FormatCode = format;
                FJob.FileName = Path("full.out");
                FJob.Run();
            }
            EXPECT_EQ(FJob.ResultCode, kExportWriteFailed);
            EXPECT_TRUE(
                FJob.ResultMessage.startsWith("Unable to generate file due to a file error!\r\nFilename: \"" +
                                              FJob.FileName + "\"\r\nError message: "))
                << FJob.ResultMessage.toStdString();
            // The reason is the system's own; a replaced file says that the old one is kept.
            const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
            const QString kept = reason + " (the old file is kept)";
            // When appending, either form of the reason is accepted. In both cases the file must
            // still hold the earlier bytes.
            EXPECT_TRUE(append ? FJob.ResultMessage.endsWith(reason) || FJob.ResultMessage.endsWith(kept)
                               : FJob.ResultMessage.endsWith(kept))
                << FJob.ResultMessage.toStdString();
            EXPECT_EQ(ReadBytes(Path("full.out")), earlier);
        }
    }
    // Reset, so later use of the fixture does not append.
    FJob.Append = false;
}

TEST_F(ExportRun, Excel97RollsOverToASheetWithItsHeader) {
    if (!HasXlrd()) GTEST_SKIP() << "python3-xlrd is not installed";
    const std::vector<TColumnObject> rows = ManyRows(70000);
    FJob.Rows = &rows;
    // Without titles the header is in row 1 of each sheet, so cell (0, 0) reads "Name" on both
    // sheets.
    FJob.IncludeTitles = false;
    Export("XU", "many.xls");
    ASSERT_EQ(FJob.ResultCode, kExportDone);
    EXPECT_EQ(FJob.ResultMessage, "File generated successfully!");
    // On Data1, rows nrows-3 and nrows-1 are both data rows (index k holds row k-2). On Data2 the
    // last row is the footer, two rows after row69999.
    const QString script = QStringLiteral(R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
for sh in book.sheets():
    print(sh.name, sh.nrows, sh.cell_value(0, 0), sh.cell_value(0, 1), sh.cell_value(2, 0), sh.cell_value(sh.nrows - 3, 0), sh.cell_value(sh.nrows - 1, 0))
)");
    // Header, an empty row, then rows 3 to 65535 of Data1 (65,533 rows) and the remaining
    // 4,467 on Data2 under the repeated header; the footer after an empty row.
    EXPECT_EQ(RunPython(script, {Path("many.xls")}),
              "Data1 65535 Name Size (B) row00000 row65530 row65532\n"
              "Data2 4471 Name Size (B) row65533 row69999 Generated by Quarrymapper Pro 4.12\n");
}

TEST_F(ExportRun, FullBiff2SheetSaysSo) {
    // 70000 data rows are more than either the "X" sheet or the "L" sheet can hold, so both
    // formats must report a cut.
    const std::vector<TColumnObject> rows = ManyRows(70000);
    FJob.Rows = &rows;
    FJob.IncludeTitles = false;
    FJob.IncludeHeaders = false;
    // Data rows take rows 1 to the one above the format's last row.
    const std::pair<const char*, int> formats[] = {{"X", 70000 - 65534}, {"L", 70000 - 32767}};
    for (const auto& [format, leftOut] : formats) {
        Export(format, "cut.out");
        EXPECT_EQ(FJob.ResultCode, kExportDone) << format;
        // LeftOutRows must match the number written into the success message.
        EXPECT_EQ(FJob.LeftOutRows(), leftOut) << format;
        EXPECT_EQ(FJob.ResultMessage,
                  QStringLiteral("File generated successfully!\r\nThe sheet is full: the last %1 rows were "
                                 "left out.")
                      .arg(leftOut))
            << format;
    }
}

TEST_F(ExportRun, OfficeReadsEveryRowOfAFullWk1Sheet) {
    if (OfficeProgram().isEmpty()) GTEST_SKIP() << "soffice is not installed";
    // 33000 rows is 233 more than "L" keeps, so the reader must show the first 32767 rows.
    const std::vector<TColumnObject> rows = ManyRows(33000);
    FJob.Rows = &rows;
    FJob.IncludeTitles = false;
    FJob.IncludeHeaders = false;
    Export("L", "cut.wk1");
    ASSERT_EQ(FJob.ResultCode, kExportDone);
    // A temporary profile folder of its own is used for the conversion, not the default office
    // profile.
    QTemporaryDir profile;
    ASSERT_TRUE(OfficeConvert(Path("cut.wk1"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                              FDir.path(), profile.path()));
    // Every row written is a row the reader shows: none is lost past its limit.
    QStringList lines = QString::fromStdString(ReadBytes(Path("cut.csv"))).split(QLatin1Char('\n'));
    // Trailing empty strings left by the final line feed are dropped before counting.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    ASSERT_EQ(lines.size(), 33000 - FJob.LeftOutRows());
    // With 32767 lines the last one must start with "row32766,", which shows that the cut keeps
    // the leading rows in order.
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("row%1,").arg(lines.size() - 1, 5, 10, QLatin1Char('0'))))
        << lines.last().toStdString();
}

TEST_F(ExportRun, Biff2CellsFromTheEngine) {
    if (!HasXlrd()) GTEST_SKIP() << "python3-xlrd is not installed";
    // With the K unit, size cells hold kilobytes: 1024 bytes reads back as 1.0 and 512 as 0.5.
    FJob.NumberUnit = u'K';
    // A1 comes back as the number 45000.5, the day serial of the fixture's 15/03/2023 with 12:00
    // as half a day. A zero file count is an empty cell.
    Export("X", "cells.xls");
    ASSERT_EQ(FJob.ResultCode, kExportDone);
    const QString script = QStringLiteral(R"(
import os, sys, xlrd
sh = xlrd.open_workbook(sys.argv[1], logfile=open(os.devnull, 'w')).sheet_by_index(0)
for r in range(sh.nrows):
    print('|'.join(repr(sh.cell_value(r, c)) for c in range(sh.ncols)))
)");
    // Title block in A1 to A3, header in row 5, an empty row, data, an empty row, footer.
    EXPECT_EQ(RunPython(script, {Path("cells.xls")}), "45000.5|''|''|''\n"
                                                      "'Files of'|''|''|''\n"
                                                      "'/data/'|''|''|''\n"
                                                      "''|''|''|''\n"
                                                      "'Name'|'Size (KB)'|'Files'|'% of Parent'\n"
                                                      "''|''|''|''\n"
                                                      "'a.txt'|1.0|''|25.0\n"
                                                      "'b,c.txt'|0.5|''|12.5\n"
                                                      "'q\"t.txt'|0.5|''|12.5\n"
                                                      "'part **'|2.0|1.0|50.0\n"
                                                      "''|''|''|''\n"
                                                      "'Generated by Quarrymapper Pro 4.12'|''|''|''\n");
}

} // namespace
} // namespace qm::test
