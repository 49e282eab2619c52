/*
 * Exercises TKZRPrintPreview from page setup to printed file. It covers unit conversion and
 * clamping, building a document by hand or by recording pages one at a time from a callable,
 * paging, and printing to a PDF checked afterwards with pdfinfo and pdftotext. The print tests pin
 * down how files are written. A failure puts a message with the system's reason in LastPrintError,
 * emits no OnAfterPrint, keeps the earlier file's bytes and mode, and leaves nothing beside it. A
 * finished job replaces the file and keeps a symlink a link. The recording tests drive
 * RecordNextPage directly or through RecordInBackground and the event loop, and use SpillFolder to
 * watch the temporary page file open and close.
 */
#include "output/preview/PrintPreview.h"
#include "FileSizeLimit.h"
#include "Patience.h"
#include "output/preview/MetaFileList.h"
#include "output_preview/CountedPageSource.h"
#include "output_preview/SpillFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace qm {
namespace {

// What a command prints, or nothing when it fails.
QString CommandOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A timeout and a non-zero exit both give an empty string, so a caller's parse simply finds
    // nothing.
    if (!process.waitForFinished(test::WaitLimitMs()) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPageCount(const QString& path) {
    const QString info = CommandOutput(QStringLiteral("pdfinfo"), {path});
    for (const QString& line : info.split('\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// A document whose page n says "Sheet n" near its top-left corner.
void BuildDocument(TKZRPrintPreview& preview, int pages) {
    preview.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        // BeginDoc already opens page one, so NewPage comes before every page after the first.
        if (page > 1) preview.NewPage();
        QPainter* canvas = preview.GetCanvas();
        // Drawing is in the preview's units, and the text is placed relative to the page rect,
        // that is, inside the margins.
        const QRect area = preview.GetPageRect();
        canvas->drawRect(area);
        canvas->drawText(area.topLeft() + QPoint(100, 600), QStringLiteral("Sheet %1").arg(page));
    }
    // After EndDoc the canvas is gone, as a later test checks with GetCanvas returning null.
    preview.EndDoc();
}

class PrintPreviewTest : public ::testing::Test {
  protected:
    QString PdfPath() const { return FDir.filePath(QStringLiteral("out.pdf")); }
    // With an output file name set, the printer writes a PDF into the test's temporary folder
    // instead of to a device.
    void PrintToPdf() { FPreview.Printer()->setOutputFileName(PdfPath()); }

    // FSpill is declared first, so it is built before the preview and destroyed after it, together
    // with the preview's temporary files.
    test::SpillFolder FSpill;
    QTemporaryDir FDir;
    TKZRPrintPreview FPreview;
};

TEST_F(PrintPreviewTest, StartsAsAnA4InHundredthsOfAMillimetre) {
    EXPECT_EQ(FPreview.Units(), TUnits::mmHiMetric);
    EXPECT_EQ(FPreview.PaperType(), TPaperType::pA4);
    EXPECT_EQ(FPreview.PaperWidth(), 21000);
    EXPECT_EQ(FPreview.PaperHeight(), 29700);
    EXPECT_EQ(FPreview.MarginLeft(), 700);
    EXPECT_EQ(FPreview.MinMargin(), 600);
    EXPECT_EQ(FPreview.ZoomState(), TZoomState::zsZoomToFit);
    // A4 is 21000 by 29700 hundredths of a millimetre with margins of 700, so the page rect is the
    // paper less 700 on each side: 21000 - 1400 wide.
    EXPECT_EQ(FPreview.GetPageRect(), QRect(700, 700, 21000 - 1400, 29700 - 1400));
    EXPECT_EQ(FPreview.GetCanvas(), nullptr);
}

TEST_F(PrintPreviewTest, UnitsPaperAndMarginsConvertAndClamp) {
    // Changing units converts the stored values: 21000 hundredths become 2100 tenths, a margin of
    // 700 becomes 70, and the minimum margin of 600 becomes 60.
    FPreview.SetUnits(TUnits::mmLoMetric);
    EXPECT_EQ(FPreview.PaperWidth(), 2100);
    EXPECT_EQ(FPreview.PaperHeight(), 2970);
    EXPECT_EQ(FPreview.MarginTop(), 70);
    EXPECT_EQ(FPreview.MinMargin(), 60);
    // A margin below the minimum is raised to it: 10 becomes 60.
    FPreview.SetMarginLeft(10);
    EXPECT_EQ(FPreview.MarginLeft(), 60);
    FPreview.SetOrientation(poLandscape);
    // The landscape orientation set before still applies to the new paper, so Letter comes out
    // 2794 wide and 2159 high in tenths.
    FPreview.SetPaperType(TPaperType::pLetter);
    EXPECT_EQ(FPreview.PaperWidth(), 2794);
    EXPECT_EQ(FPreview.PaperHeight(), 2159);
    // A width of 0 is raised to 1, and any explicit size turns the paper custom. A height above
    // 32767 is capped at 32767.
    FPreview.SetPaperWidth(0);
    EXPECT_EQ(FPreview.PaperWidth(), 1);
    EXPECT_EQ(FPreview.PaperType(), TPaperType::pCustom);
    FPreview.SetPaperHeight(100000);
    EXPECT_EQ(FPreview.PaperHeight(), 32767);
    EXPECT_GE(FPreview.DevicePageWidth(), 1);
}

TEST_F(PrintPreviewTest, BuildingCountsPagesAndOpensTheFirst) {
    int changes = 0;
    QObject::connect(&FPreview, &TKZRPrintPreview::OnChange, [&] { ++changes; });
    BuildDocument(FPreview, 3);
    EXPECT_EQ(FPreview.PageCount(), 3);
    EXPECT_EQ(FPreview.CurrentPage(), 1);
    EXPECT_EQ(FPreview.State(), TKZRPrintPreview::StateIdle);
    EXPECT_EQ(FPreview.GetCanvas(), nullptr);
    changes = 0;
    // Page 99 is clamped to the last page, 3, which is one change. Setting page 3 again changes
    // nothing and emits no OnChange, so the count stays 1.
    FPreview.SetCurrentPage(99);
    EXPECT_EQ(FPreview.CurrentPage(), 3);
    FPreview.SetCurrentPage(3);
    EXPECT_EQ(changes, 1);
    FPreview.Clear();
    EXPECT_EQ(FPreview.PageCount(), 0);
    EXPECT_EQ(FPreview.CurrentPage(), 0);
}

TEST_F(PrintPreviewTest, PrintsTheClampedRangeToPdf) {
    PrintToPdf();
    BuildDocument(FPreview, 5);
    struct Case {
        int From;
        int To;
        int Pages; // 0: nothing printed
    };
    // The cases trace the clamping. 0..99 prints all 5 pages; 2..3 prints 2. A From after To
    // (3..1) and a To of 0 print nothing and create no file. 5..5 prints the last page. The text
    // check uses max(1, From) because a From of 0 is clamped to page 1.
    for (const Case& c : {Case{0, 99, 5}, Case{2, 3, 2}, Case{3, 1, 0}, Case{1, 0, 0}, Case{5, 5, 1}}) {
        SCOPED_TRACE(QStringLiteral("%1..%2").arg(c.From).arg(c.To).toStdString());
        // The previous case's file is removed, so a missing file shows that nothing was written.
        QFile::remove(PdfPath());
        FPreview.PrintPages(c.From, c.To);
        EXPECT_TRUE(FPreview.LastPrintError().isEmpty()) << FPreview.LastPrintError().toStdString();
        if (c.Pages == 0) {
            EXPECT_FALSE(QFile::exists(PdfPath()));
            continue;
        }
        EXPECT_EQ(PdfPageCount(PdfPath()), c.Pages);
        // Text stays text on the printer, and each page is the one asked for.
        const QString text = CommandOutput(QStringLiteral("pdftotext"), {PdfPath(), QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Sheet %1").arg(std::max(1, c.From)))) << text.toStdString();
    }
    EXPECT_EQ(FPreview.State(), TKZRPrintPreview::StateIdle);
}

TEST_F(PrintPreviewTest, PrintsOnTheChosenPaperAndOrientation) {
    PrintToPdf();
    FPreview.SetOrientation(poLandscape);
    FPreview.SetPaperType(TPaperType::pA5);
    BuildDocument(FPreview, 1);
    FPreview.Print();
    const QString info = CommandOutput(QStringLiteral("pdfinfo"), {PdfPath()});
    // A5 lying: 210 x 148 mm, 595.3 x 419.5 points.
    const QRegularExpression size(QStringLiteral("Page size: +([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch match = size.match(info);
    ASSERT_TRUE(match.hasMatch()) << info.toStdString();
    EXPECT_NEAR(match.captured(1).toDouble(), 595.3, 1.0);
    EXPECT_NEAR(match.captured(2).toDouble(), 419.5, 1.0);
}

TEST_F(PrintPreviewTest, AnUnwritablePdfIsReportedWithTheSystemsReason) {
    // The folder does not exist, so the file cannot be created. The message names the path, the
    // folder and strerror of ENOENT.
    const QString pdf = FDir.filePath(QStringLiteral("missing/folder/out.pdf"));
    FPreview.Printer()->setOutputFileName(pdf);
    BuildDocument(FPreview, 2);
    bool aborted = false;
    bool completed = false;
    QObject::connect(&FPreview, &TKZRPrintPreview::OnAbort, [&] { aborted = true; });
    QObject::connect(&FPreview, &TKZRPrintPreview::OnAfterPrint, [&] { completed = true; });
    FPreview.Print();
    EXPECT_EQ(FPreview.LastPrintError(),
              QStringLiteral("cannot write \"%1\": cannot create a file in the folder \"%2\": %3")
                  .arg(pdf, FDir.filePath(QStringLiteral("missing/folder")),
                       QString::fromLocal8Bit(std::strerror(ENOENT))));
    // A failed write counts as an abort: OnAbort fires, OnAfterPrint does not, and the preview is
    // idle again.
    EXPECT_TRUE(aborted);
    EXPECT_FALSE(completed);
    EXPECT_EQ(FPreview.State(), TKZRPrintPreview::StateIdle);
}

// A PDF named like a folder, there from the start or made while the pages are written, fails
// with the reason, leaves the folder as it was and nothing beside it.
TEST_F(PrintPreviewTest, APdfNamedLikeAFolderFailsWithItsReason) {
    const struct {
        const char* Name;
        bool FolderFirst;
        const char* Error;
    } cases[] = {{"existing folder", true, "it is a folder, not a regular file"},
                 {"folder made while printing", false, "it is a folder, not a regular file"}};
    PrintToPdf();
    BuildDocument(FPreview, 2);
    bool makeFolder = false;
    QObject::connect(&FPreview, &TKZRPrintPreview::OnPrintProgress, [&](int, int, bool*) {
        // mkdir returning true clears makeFolder, so the folder is made once, at the first
        // progress call after the flag is set.
        if (makeFolder) makeFolder = !QDir(FDir.path()).mkdir(QStringLiteral("out.pdf"));
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts without the folder left by the previous case.
        QDir(PdfPath()).removeRecursively();
        if (c.FolderFirst) {
            ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("out.pdf")));
        }
        makeFolder = !c.FolderFirst;
        bool completed = false;
        const auto connection =
            QObject::connect(&FPreview, &TKZRPrintPreview::OnAfterPrint, [&] { completed = true; });
        FPreview.Print();
        QObject::disconnect(connection);
        EXPECT_EQ(FPreview.LastPrintError(),
                  QStringLiteral("cannot write \"%1\": %2").arg(PdfPath(), QString::fromLatin1(c.Error)));
        EXPECT_FALSE(completed);
        EXPECT_TRUE(QFileInfo(PdfPath()).isDir());
        EXPECT_TRUE(
            QDir(PdfPath()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        // Only out.pdf remains in the folder: no partial or temporary file is left beside it.
        EXPECT_EQ(QDir(FDir.path())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("out.pdf")});
    }
}

// A FIFO by the PDF's name is refused at once, and the error names it.
TEST_F(PrintPreviewTest, APdfThatIsAFifoIsRefusedNamingIt) {
    PrintToPdf();
    BuildDocument(FPreview, 1);
    // mkfifo with mode 0600 puts a named pipe where the PDF would go.
    ASSERT_EQ(::mkfifo(QFile::encodeName(PdfPath()).constData(), 0600), 0);
    FPreview.Print();
    EXPECT_EQ(FPreview.LastPrintError(),
              QStringLiteral("cannot write \"%1\": it is a FIFO, not a regular file").arg(PdfPath()));
    struct stat info {};
    // lstat shows the FIFO itself is left in place, still a FIFO.
    EXPECT_TRUE(::lstat(QFile::encodeName(PdfPath()).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
}

TEST_F(PrintPreviewTest, ACancelledPrintWritesNothing) {
    PrintToPdf();
    BuildDocument(FPreview, 4);
    std::vector<std::pair<int, int>> progress;
    QObject::connect(&FPreview, &TKZRPrintPreview::OnPrintProgress,
                     [&](int page, int percent, bool* abortIt) {
                         progress.emplace_back(page, percent);
                         // With 4 pages the percent rises by 25 per page, and each page reports
                         // twice: first with the percent done so far, then with the percent
                         // raised. Aborting at page 2, 50 % stops the job before page 3, so
                         // exactly four calls are recorded.
                         if (page == 2 && percent == 50) *abortIt = true;
                     });
    FPreview.Print();
    // A cancel is not an error: Aborted is true and LastPrintError stays empty.
    EXPECT_TRUE(FPreview.Aborted());
    EXPECT_TRUE(FPreview.LastPrintError().isEmpty());
    EXPECT_FALSE(QFile::exists(PdfPath()));
    const std::vector<std::pair<int, int>> expected{{1, 0}, {1, 25}, {2, 25}, {2, 50}};
    EXPECT_EQ(progress, expected);
}

// A cancelled job leaves an earlier file of that name as it was, and no file beside it; a
// finished one replaces it.
TEST_F(PrintPreviewTest, AnEarlierFileOfThatNameStaysUntilAJobFinishes) {
    PrintToPdf();
    BuildDocument(FPreview, 3);
    {
        QFile earlier(PdfPath());
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    bool cancel = true;
    QObject::connect(&FPreview, &TKZRPrintPreview::OnPrintProgress, [&](int page, int, bool* abortIt) {
        // The abort happens at the first progress call of page 2, after page 1 has been written.
        if (cancel && page == 2) *abortIt = true;
    });
    FPreview.Print();
    EXPECT_TRUE(FPreview.Aborted());
    QFile kept(PdfPath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
    // Only one file is in the folder, so the cancelled output was not left under another name.
    EXPECT_EQ(QDir(QFileInfo(PdfPath()).path()).entryList(QDir::Files).size(), 1);
    // The printer's output name is unchanged by the cancelled job.
    EXPECT_EQ(FPreview.Printer()->outputFileName(), PdfPath());

    // The same document is printed again without cancelling, and this time the PDF replaces
    // "earlier".
    cancel = false;
    FPreview.Print();
    EXPECT_FALSE(FPreview.Aborted());
    EXPECT_TRUE(FPreview.LastPrintError().isEmpty());
    QFile replaced(PdfPath());
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_TRUE(replaced.readAll().startsWith("%PDF"));
    EXPECT_EQ(QDir(QFileInfo(PdfPath()).path()).entryList(QDir::Files).size(), 1);
}

QByteArray Content(const QString& path) {
    QFile file(path);
    // An unreadable or missing file gives an empty array, which compares unequal to any expected
    // content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t ModeOf(const QString& path) {
    struct stat info {};
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits. The result is 0
    // when stat fails.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A PDF that cannot be written whole (here the file-size limit stands for a full disk) is
// reported with the system's reason and never replaces the earlier file, which keeps its
// bytes and its mode; no file is left beside it.
TEST_F(PrintPreviewTest, AFullDiskKeepsTheEarlierPdfAndSaysWhy) {
    PrintToPdf();
    BuildDocument(FPreview, 3);
    const QByteArray earlier("%PDF-1.4 earlier document");
    {
        QFile file(PdfPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    // Mode 0600 is set so that the check after the failed print can show the earlier mode
    // survived.
    ASSERT_EQ(::chmod(QFile::encodeName(PdfPath()).constData(), 0600), 0);
    bool completed = false;
    QObject::connect(&FPreview, &TKZRPrintPreview::OnAfterPrint, [&] { completed = true; });
    {
        // The limit holds only inside this block, during Print. The expected message shows that
        // the write fails with EFBIG.
        test::FileSizeLimit limit(2048);
        FPreview.Print();
    }
    EXPECT_EQ(FPreview.LastPrintError(),
              QStringLiteral("cannot write \"%1\": %2 (the old file is kept)")
                  .arg(PdfPath(), QString::fromLocal8Bit(std::strerror(EFBIG))));
    EXPECT_FALSE(completed);
    EXPECT_EQ(Content(PdfPath()), earlier);
    EXPECT_EQ(ModeOf(PdfPath()), 0600u);
    // Hidden entries are listed too, so a dot-named leftover beside the PDF would also fail the
    // check.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("out.pdf")});
}

// A finished PDF replaces the earlier file with the earlier file's mode, and a symlink named
// as the file stays a link: the file it points to (made when it is missing) gets the PDF.
TEST_F(PrintPreviewTest, APdfOverAnEarlierFileKeepsItsModeAndItsLink) {
    BuildDocument(FPreview, 1);
    const QString real = FDir.filePath(QStringLiteral("real.pdf"));
    const QString link = FDir.filePath(QStringLiteral("link.pdf"));
    const struct {
        const char* Name;
        bool Earlier;     // real.pdf exists before the print
        // The cases are a plain file, a relative link, an absolute link, and a dangling link whose
        // target the print creates. An empty Link is only a flag here: it selects real's full path
        // as the link target.
        const char* Link; // link.pdf -> this (null: no link, print to real.pdf)
    } cases[] = {{"plain file", true, nullptr},
                 {"link to a file", true, "real.pdf"},
                 {"absolute link", true, ""},
                 {"dangling link", false, "real.pdf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(real);
        QFile::remove(link);
        if (c.Earlier) {
            QFile file(real);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("earlier");
            file.close();
            // Mode 0640 is set so the check below can see the earlier file's mode carried over to
            // the PDF.
            ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
        }
        if (c.Link) {
            // symlink(target, linkpath) makes link.pdf point at either the relative name or real's
            // full path.
            ASSERT_EQ(::symlink(*c.Link ? c.Link : QFile::encodeName(real).constData(),
                                QFile::encodeName(link).constData()),
                      0);
        }
        // With a link, the printer is given link.pdf, while the checks read real.pdf through which
        // the PDF must arrive.
        FPreview.Printer()->setOutputFileName(c.Link ? link : real);
        FPreview.Print();
        EXPECT_TRUE(FPreview.LastPrintError().isEmpty()) << FPreview.LastPrintError().toStdString();
        EXPECT_TRUE(Content(real).startsWith("%PDF"));
        if (c.Earlier) {
            EXPECT_EQ(ModeOf(real), 0640u);
        }
        if (c.Link) {
            EXPECT_TRUE(QFileInfo(link).isSymLink());
        }
    }
}

TEST_F(PrintPreviewTest, NoPrinterPrintsNothingAndSaysSo) {
    FPreview.Printer()->setOutputFormat(QPrinter::PdfFormat);
    // The file name is cleared after PDF is chosen, so there is no file to write and Print needs
    // an actual printer.
    FPreview.Printer()->setOutputFileName(QString());
    BuildDocument(FPreview, 1);
    // UpdateDeviceMetrics refreshes PrinterAvailable before it is checked. A machine with a
    // printer skips the test.
    FPreview.UpdateDeviceMetrics();
    if (FPreview.PrinterAvailable()) GTEST_SKIP() << "this machine has a printer";
    FPreview.Print();
    EXPECT_FALSE(FPreview.LastPrintError().isEmpty());
}

TEST_F(PrintPreviewTest, TheTemporaryFileGoesWithTheDocument) {
    // SetUseTempFile comes before the document is built, so its pages go to the file from the
    // first one.
    FPreview.SetUseTempFile(true);
    BuildDocument(FPreview, 2);
    ASSERT_TRUE(FPreview.Pages().InTempFile());
    EXPECT_EQ(FSpill.OpenFiles(), 1);
    FPreview.Clear();
    EXPECT_EQ(FSpill.OpenFiles(), 0);
    EXPECT_EQ(FSpill.Names(), QStringList());
}

// Runs the event loop until the recording ends (or a minute passes).
void RunUntilRecorded(const TKZRPrintPreview& preview) {
    QDeadlineTimer deadline(test::WaitLimitMs());
    // Each processEvents call may run for up to 50 ms. The deadline ends a recording that never
    // finishes, and the test then fails on its checks.
    while (preview.Recording() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Pages come one at a time: the count of the whole document from the start, a page asked for
// before it exists becomes current when it is recorded, and every page is drawn once.
TEST_F(PrintPreviewTest, PagesRecordedOneAtATimeKeepTheDocumentsCount) {
    // source{5} sets Pages to 5 and leaves FailAt at 0, so it never throws. std::ref hands over
    // the source itself, so its Drawn count can be read afterwards.
    test::CountedPageSource source{5};
    FPreview.BeginDoc(std::ref(source), 5);
    // BeginDoc draws nothing: the page count stays 0 until RecordNextPage.
    EXPECT_EQ(FPreview.PageCount(), 0);
    EXPECT_TRUE(FPreview.Recording());
    EXPECT_EQ(FPreview.State(), TKZRPrintPreview::StateBuilding);
    ASSERT_TRUE(FPreview.RecordNextPage());
    EXPECT_EQ(FPreview.PageCount(), 1);
    EXPECT_EQ(FPreview.CurrentPage(), 1);
    EXPECT_EQ(FPreview.DocumentPageCount(), 5);
    // Page 4 is not recorded yet, so the current page stays 1 and WantedPage holds 4. Asking for
    // 99 is clamped to the counted 5. The later 3 replaces that wish and becomes current when page
    // 3 is recorded, after which WantedPage is 0.
    FPreview.SetCurrentPage(4);
    EXPECT_EQ(FPreview.CurrentPage(), 1);
    EXPECT_EQ(FPreview.WantedPage(), 4);
    FPreview.SetCurrentPage(99); // clamped to the document
    EXPECT_EQ(FPreview.WantedPage(), 5);
    FPreview.SetCurrentPage(3);
    EXPECT_TRUE(FPreview.RecordNextPage());
    EXPECT_TRUE(FPreview.RecordNextPage());
    EXPECT_EQ(FPreview.CurrentPage(), 3);
    EXPECT_EQ(FPreview.WantedPage(), 0);
    EXPECT_TRUE(FPreview.RecordNextPage());
    // The call that records page 5 already returns false, because the source reports no page after
    // it. One more call draws nothing, so Drawn stays 5.
    EXPECT_FALSE(FPreview.RecordNextPage());
    EXPECT_FALSE(FPreview.RecordNextPage()); // nothing after the last page
    EXPECT_EQ(source.Drawn, 5);
    EXPECT_FALSE(FPreview.Recording());
    EXPECT_EQ(FPreview.State(), TKZRPrintPreview::StateIdle);
    EXPECT_EQ(FPreview.PageCount(), 5);
    EXPECT_EQ(FPreview.DocumentPageCount(), 5);
    PrintToPdf();
    FPreview.Print();
    EXPECT_EQ(PdfPageCount(PdfPath()), 5);
}

// A user who pages on while the pages are still being recorded ends where he asked, or on the
// last page when the document came out shorter than counted.
TEST_F(PrintPreviewTest, PagingWhileRecordingEndsOnThePageAskedForOrTheLast) {
    const struct {
        int pages;
        int counted;
        Qt::KeyboardModifiers modifiers; // held with Page Down
        bool pressed;                    // Page Down pressed after the first page
        int current;
    } cases[] = {
        {3, 8, Qt::ControlModifier, true, 3},
        {5, 5, Qt::ControlModifier, true, 5},
        {3, 8, Qt::NoModifier, true, 2},
        {3, 8, Qt::NoModifier, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " of " << c.counted);
        test::CountedPageSource source{c.pages};
        FPreview.BeginDoc(std::ref(source), c.counted);
        ASSERT_TRUE(FPreview.RecordNextPage());
        if (c.pressed) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, c.modifiers);
            // sendEvent delivers the key at once, before the remaining pages are recorded.
            QCoreApplication::sendEvent(&FPreview, &key);
        }
        // Records pages until the source reports no more.
        while (FPreview.RecordNextPage()) {
        }
        EXPECT_EQ(FPreview.PageCount(), c.pages);
        EXPECT_EQ(FPreview.CurrentPage(), c.current);
        // Once recording ends, no wished-for page is left pending in any case.
        EXPECT_EQ(FPreview.WantedPage(), 0);
    }
}

// The event loop records the rest; a long document goes to the temporary file as soon as its
// first page shows how long it will be.
TEST_F(PrintPreviewTest, TheEventLoopRecordsTheRestIntoOneStore) {
    test::CountedPageSource source{400};
    // The limit is set before BeginDoc. With 400 pages counted, the store is already in the file
    // right after the first page, as the next check shows.
    FPreview.Pages().SetMemoryLimit(4096);
    FPreview.BeginDoc(std::ref(source), 400);
    FPreview.RecordNextPage();
    EXPECT_TRUE(FPreview.Pages().InTempFile());
    FPreview.RecordInBackground();
    RunUntilRecorded(FPreview);
    EXPECT_EQ(FPreview.PageCount(), 400);
    EXPECT_EQ(source.Drawn, 400);
    EXPECT_EQ(FSpill.OpenFiles(), 1);
    // One open file after all 400 pages, and SpilledBytes equal to StreamSize, show that every
    // page went into that one file.
    EXPECT_EQ(FPreview.Pages().SpilledBytes(), FPreview.Pages().StreamSize());
    FPreview.Clear();
    EXPECT_EQ(FSpill.OpenFiles(), 0);
}

// Clear in the middle of the recording stops it and takes the pages and the temporary file.
TEST_F(PrintPreviewTest, ClearStopsTheRecording) {
    test::CountedPageSource source{1000};
    FPreview.SetUseTempFile(true);
    FPreview.BeginDoc(std::ref(source), 1000);
    FPreview.RecordNextPage();
    FPreview.RecordInBackground();
    // A single pass of the event loop lets the background recording start. The file is already
    // open from the first page.
    QCoreApplication::processEvents();
    ASSERT_EQ(FSpill.OpenFiles(), 1);
    FPreview.Clear();
    // Drawn is read right after Clear. Further passes of the event loop must not draw any more
    // pages.
    const int drawn = source.Drawn;
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(source.Drawn, drawn);
    EXPECT_FALSE(FPreview.Recording());
    EXPECT_EQ(FPreview.PageCount(), 0);
    EXPECT_EQ(FPreview.DocumentPageCount(), 0);
    EXPECT_EQ(FSpill.OpenFiles(), 0);
}

// A page that cannot be made ends the document with the reason, whatever it throws, and
// nothing escapes into the event loop.
TEST_F(PrintPreviewTest, AFailingPageEndsTheDocumentWithTheReason) {
    // source{50, 7} throws std::runtime_error when page 7 is drawn.
    test::CountedPageSource source{50, 7};
    FPreview.SetUseTempFile(true);
    QStringList reasons;
    QObject::connect(&FPreview, &TKZRPrintPreview::OnBuildFailed,
                     [&](const QString& reason) { reasons << reason; });
    FPreview.BeginDoc(std::ref(source), 50);
    FPreview.RecordNextPage();
    ASSERT_EQ(FSpill.OpenFiles(), 1);
    FPreview.RecordInBackground();
    RunUntilRecorded(FPreview);
    // The exception's message is reported once through OnBuildFailed. The whole document is
    // dropped (PageCount 0), the preview is idle, and the temporary file is closed.
    EXPECT_EQ(reasons, QStringList{QStringLiteral("No space left on device")});
    EXPECT_EQ(source.Drawn, 7);
    EXPECT_EQ(FPreview.PageCount(), 0);
    EXPECT_EQ(FPreview.State(), TKZRPrintPreview::StateIdle);
    EXPECT_EQ(FSpill.OpenFiles(), 0);
}

} // namespace
} // namespace qm
