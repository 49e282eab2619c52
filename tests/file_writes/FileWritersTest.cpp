// Each writer of the program (saved scans, every export format family, appending included,
// ZIP archives, chart images, PDF printing) refuses a FIFO where its file should go and writes
// through a symbolic link to the file it names, keeping the link, and refuses a read-only file
// of the user's: they all replace files the same way. A writer is one row: a name and how it writes a file at
// a path.
#include "ChildWait.h"
#include "core/OwnedItems.h"
#include "core/topitems/TopItem.h"
#include "output/ExportTestSupport.h"
#include "output/chart/Chart.h"
#include "output/chart/ChartExport.h"
#include "output/preview/PrintPreview.h"
#include "output/zip/KZRZip.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace qm::test {
namespace {

// ExportTest supplies FJob, the export job each RunExport call reconfigures in place, and FDir,
// the folder WriteZip puts its archive source in.
class FileWriters : public ExportTest {
  public:
    // Each answers the error the user is shown, empty when the file was written.
    QString RunExport(const char* format, const QString& path, bool append = false) {
        // All three fields are set on every call because FJob is shared across rows, so no row
        // inherits another's format, path or append flag.
        FJob.FormatCode = QString::fromLatin1(format);
        FJob.FileName = path;
        FJob.Append = append;
        FJob.Run();
        // Any result code other than kExportDone counts as a failure, and then ResultMessage is
        // the text answered.
        return FJob.ResultCode == kExportDone ? QString() : FJob.ResultMessage;
    }
    QString SaveScan(const QString& path) {
        // A root with no children is enough: the rows test where and how the file lands, and the
        // link test only needs a non-empty result.
        Owned<TRootItem> root(TItem::Create<TRootItem>(std::string_view("root")));
        return root->SaveToFile(path) ? QString() : root->LastSaveError();
    }
    QString WriteZip(const QString& path) {
        const QString source = FDir.filePath(QStringLiteral("source.txt"));
        QFile file(source);
        // The source is written fresh each call, and all 8 bytes of "archived" must arrive;
        // otherwise "no source" is answered, which matches none of the texts the tests expect, so
        // such a failure shows up instead of passing.
        if (!file.open(QIODevice::WriteOnly) || file.write("archived") != 8)
            return QStringLiteral("no source");
        file.close();
        TKZRZip zip;
        // Paths go through QFile::encodeName because TKZRZip takes byte paths as std::string.
        zip.AddFile(QFile::encodeName(source).toStdString(), "source.txt");
        // Only a result of 0 counts as written; any other code, such as the -3 of a failed header
        // patch, is replaced by ErrorMessage.
        return zip.WriteArchive(QFile::encodeName(path).toStdString(), TKZRZip::LevelDefault) == 0
                   ? QString()
                   : zip.ErrorMessage();
    }
    static QString SaveChart(const QString& path, TChartFormat format) {
        TChart chart;
        // A single vertical bar of value 3 gives the 120 by 90 chart something to draw.
        TChartSeries& bars = chart.AddSeries(TChartSeriesKind::VerticalBar);
        bars.Add(3, QStringLiteral("three"), QColor(Qt::red));
        QString error;
        return SaveChartFile(chart, QSize(120, 90), format, path, error) ? QString() : error;
    }
    // The output file name is set after the page is drawn and before Print, which writes the file;
    // LastPrintError is answered as is, so empty means printed.
    static QString PrintPdf(const QString& path) {
        TKZRPrintPreview preview;
        preview.BeginDoc();
        preview.GetCanvas()->drawText(QPoint(1000, 1000), QStringLiteral("Page"));
        preview.EndDoc();
        preview.Printer()->setOutputFileName(path);
        preview.Print();
        return preview.LastPrintError();
    }
};

// Name is what SCOPED_TRACE shows when a row fails; Write receives the fixture so rows can use its
// helpers.
struct TWriterRow {
    const char* Name;
    std::function<QString(FileWriters&, const QString& path)> Write;
};

// Two rows run in append mode, so appending meets the same FIFO, link and read-only checks as
// replacing.
const TWriterRow kWriters[] = {
    {"saved scan", [](FileWriters& t, const QString& p) { return t.SaveScan(p); }},
    {"text export", [](FileWriters& t, const QString& p) { return t.RunExport("T8", p); }},
    {"text export appending", [](FileWriters& t, const QString& p) { return t.RunExport("C", p, true); }},
    {"XML export", [](FileWriters& t, const QString& p) { return t.RunExport("D", p); }},
    {"HTML export", [](FileWriters& t, const QString& p) { return t.RunExport("W", p); }},
    {"Excel 2.1 export", [](FileWriters& t, const QString& p) { return t.RunExport("X", p); }},
    {"Lotus export", [](FileWriters& t, const QString& p) { return t.RunExport("L", p); }},
    {"Excel 97 export", [](FileWriters& t, const QString& p) { return t.RunExport("XU", p); }},
    {"Excel 97 export appending",
     [](FileWriters& t, const QString& p) { return t.RunExport("XU", p, true); }},
    {"ZIP archive", [](FileWriters& t, const QString& p) { return t.WriteZip(p); }},
    {"chart bitmap",
     [](FileWriters&, const QString& p) { return FileWriters::SaveChart(p, TChartFormat::Bitmap); }},
    {"chart metafile",
     [](FileWriters&, const QString& p) { return FileWriters::SaveChart(p, TChartFormat::Emf); }},
    {"PDF printing", [](FileWriters&, const QString& p) { return FileWriters::PrintPdf(p); }},
};

QStringList EntriesOf(const QTemporaryDir& dir) {
    // Hidden and system entries are listed too, so a leftover temporary file whose name starts
    // with a dot would still be counted.
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST_F(FileWriters, EveryWriterRefusesAFifo) {
    for (const TWriterRow& row : kWriters) {
        SCOPED_TRACE(row.Name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString fifo = dir.filePath(QStringLiteral("target"));
        // A writer that opened the FIFO for writing would block with no reader, so it must be
        // refused before any open.
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        const QString error = row.Write(*this, fifo);
        EXPECT_TRUE(error.contains(QStringLiteral("not a regular file"))) << error.toStdString();
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
        // lstat, not stat, so the check sees the target entry itself and confirms it is still the
        // FIFO.
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
        EXPECT_EQ(EntriesOf(dir), QStringList{QStringLiteral("target")});
    }
}

TEST_F(FileWriters, EveryWriterKeepsALinkAndWritesTheFileItNames) {
    for (const TWriterRow& row : kWriters) {
        SCOPED_TRACE(row.Name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString link = dir.filePath(QStringLiteral("link"));
        // The link names "real", which does not exist yet, so the writer must create the file
        // through a dangling link.
        ASSERT_EQ(::symlink("real", QFile::encodeName(link).constData()), 0);
        const QString error = row.Write(*this, link);
        EXPECT_EQ(error, QString());
        // The link still pointing at dir/real shows it was not replaced by a regular file; the
        // size check shows the content landed in real.
        EXPECT_EQ(QFile::symLinkTarget(link), dir.filePath(QStringLiteral("real")));
        EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("real"))).size(), 0);
        EXPECT_EQ(EntriesOf(dir), (QStringList{QStringLiteral("link"), QStringLiteral("real")}));
    }
}

// As the user nobody (root may write any file), in a child process: the file is refused with
// the system's reason and its name, and stays as it was.
TEST_F(FileWriters, EveryWriterRefusesAReadOnlyFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    constexpr uid_t kNobody = 65534;
    // The archive's source file is made in the fixture's folder, by the writing user.
    ASSERT_EQ(::chmod(QFile::encodeName(FDir.path()).constData(), 0777), 0);
    for (const TWriterRow& row : kWriters) {
        SCOPED_TRACE(row.Name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // The folder is opened to everyone so the child, once nobody, could create a temporary
        // file beside the target; the refusal must then come from the file's own mode.
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        const QString target = dir.filePath(QStringLiteral("target"));
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        const QByteArray path = QFile::encodeName(target);
        ASSERT_EQ(::chown(path.constData(), kNobody, kNobody), 0);
        // Owned by nobody but mode 0444, the file is read-only even to its owner.
        ASSERT_EQ(::chmod(path.constData(), 0444), 0);
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            QByteArray answer = "-";
            // setgid comes before setuid because after dropping to nobody the process could no
            // longer change its group; if either fails the answer stays "-", checked after the
            // wait.
            if (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) answer = row.Write(*this, target).toUtf8();
            // _exit skips atexit handlers and destructors of the state copied from the parent, so
            // the child does not tear down the test's objects.
            [[maybe_unused]] const ssize_t written =
                ::write(channel[1], answer.constData(), size_t(answer.size()));
            ::_exit(0);
        }
        ::close(channel[1]);
        // The parent's write end is closed first, so reading reaches end of file once the child
        // exits.
        const QByteArray answer = QByteArray::fromStdString(qm::test::ReadFromChild(channel[0], child));
        ::close(channel[0]);
        qm::test::WaitForChildOrKill(child);
        ASSERT_NE(answer, "-") << "could not become nobody";
        // "Permission denied" is the system's text for EACCES, the reason a write to a 0444 file
        // gets.
        EXPECT_TRUE(answer.contains("Permission denied")) << answer.toStdString();
        QFile kept(target);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "old");
        // Besides the content being unchanged, no temporary file may remain next to the target.
        EXPECT_EQ(EntriesOf(dir), QStringList{QStringLiteral("target")});
    }
}

} // namespace
} // namespace qm::test
