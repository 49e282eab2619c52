// Printing a chart through the real path to a PDF file (the test hook's printer), in the
// progress window: what the user is told when the job finishes, is cancelled or fails, and
// that an older file of the same name survives a job that does not finish. And the dialog's
// printer: its paper, no printer at all, Setup, and the PDF file chosen for the run.
#include "output/ui/PrintChartForm.h"

#include "Patience.h"
#include "TempConfigDir.h"
#include "core/scanning/ProgressManager.h"
#include "core/ui/MessageKinds.h"
#include "output/ExportTestSupport.h"
#include "output/chart/Chart.h"
#include "output/preview/PrintPreview.h"
#include "output/ui/PreviewForm.h"
#include "output/ui/PrintForm.h"
#include "output/ui/PrinterChoice.h"

#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {

// Reads at most the first five bytes, enough to tell a PDF's "%PDF-" signature from the "older"
// text a test writes beforehand; a file that cannot be opened gives an empty array, so a file that
// was never made compares equal to an empty expected head.
QByteArray Head(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(5) : QByteArray();
}

// Gives the chart a two-line title and one horizontal bar series of two bars, 12 and 30, so a
// printed page has a picture to draw.
void AddTwoBars(TChart& chart) {
    chart.Title = QStringList{QStringLiteral("Sizes of"), QStringLiteral("/data/")};
    TChartSeries& bars = chart.AddSeries(TChartSeriesKind::HorizontalBar);
    bars.Add(12, QStringLiteral("small"));
    bars.Add(30, QStringLiteral("large"));
}

// pdfinfo's "Page size" line of the file's first page.
QString PdfPageSize(const QString& path) {
    // When pdfinfo cannot be started, times out or exits with an error, the result is the text "no
    // pdfinfo", so an "(A4)" check fails and shows that text instead of passing; an empty string
    // means pdfinfo printed no page size.
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    if (!process.waitForFinished(test::WaitLimitMs()) || process.exitCode() != 0)
        return QStringLiteral("no pdfinfo");
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Page size:"))) return line.mid(10).trimmed();
    return {};
}

// Gives null when no child of type T has that object name, so a caller that clicks the result
// depends on the form using exactly these names.
template <class T> T* Named(QWidget& form, const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
}

// A chart dialog that says yes to every message and prints in place.
struct ChartDialog {
    // The Ask hook answers OK without showing anything, and RunProgress runs the work at once in
    // an unseen window, so a click on a button returns only after the whole job has ended.
    ChartDialog() {
        AddTwoBars(Chart);
        Form.Ask = [](const QString&, const QString&, int, int) { return MsgResult::OK; };
        Form.RunProgress = [](QWidget*, const TProgressTexts&,
                              const std::function<void(IProgressWindow&)>& work) {
            TUnseenProgressWindow window;
            work(window);
        };
    }
    // Finds the preview form among the dialog's children and dereferences it without a check, so
    // the dialog must contain a TPreviewForm.
    TKZRPrintPreview& Component() { return *Form.findChild<TPreviewForm*>()->PrintPreview(); }
    TChart Chart;
    TPrintChartForm Form;
};

// Forgets a PDF file chosen by an earlier test.
void ForgetPrinterChoice() {
    // A default printer switched to native output is stored as the choice, replacing any PDF file
    // that aPdfFileChosenInSetupStaysTheRunsPrinter stored.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::NativeFormat);
    RememberPrinterChoice(printer);
}

} // namespace

class PrintChartJobTest : public QObject {
    Q_OBJECT
  private slots:
    // Three rows: finished writes a new PDF over the older file; cancelled says yes at the first
    // cancel test and keeps the older file; failed points into a folder that is never made, so no
    // file exists and its head is empty.
    void printingEndsAsTheJobDid_data() {
        QTest::addColumn<bool>("reachable"); // the PDF's folder exists
        QTest::addColumn<int>("cancelAt");   // the cancel test that says yes, 0 never
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QByteArray>("head"); // what the file of that name starts with after
        QTest::newRow("finished") << true << 0 << QStringLiteral("Printing Completed.")
                                  << int(MsgKind::Information) << true << QByteArray("%PDF-");
        QTest::newRow("cancelled") << true << 1 << QStringLiteral("Operation Cancelled.")
                                   << int(MsgKind::Information) << false << QByteArray("older");
        QTest::newRow("failed") << false << 0 << QStringLiteral("No such file or directory")
                                << int(MsgKind::Error) << false << QByteArray();
    }
    void printingEndsAsTheJobDid() {
        QFETCH(bool, reachable);
        QFETCH(int, cancelAt);
        QFETCH(QString, message);
        QFETCH(int, kind);
        QFETCH(bool, accepted);
        QFETCH(QByteArray, head);
        // Keeps the stored choices of this row in a folder of their own.
        TempConfigDir config;
        QTemporaryDir dir;
        // The "missing" subfolder is never created, which makes the unreachable row fail when the
        // file is opened.
        const QString pdf = reachable ? dir.filePath(QStringLiteral("chart.pdf"))
                                      : dir.filePath(QStringLiteral("missing/chart.pdf"));
        // "older file" starts with the five bytes "older", which the cancelled row expects to find
        // unchanged and the finished row expects to be replaced by "%PDF-".
        if (reachable) {
            QFile older(pdf);
            QVERIFY(older.open(QIODevice::WriteOnly));
            older.write("older file");
        }
        // The test hook sends the print job to this path instead of a real printer.
        qputenv("QM_TEST_PRINT_PDF", pdf.toLocal8Bit());
        TProgressManager progress;
        // The global manager must point at a live object while the form prints; it is cleared only
        // after the form's scope ends, since the form is destroyed at the closing brace.
        ProgressManager = &progress;
        // The same chart that AddTwoBars builds.
        TChart chart;
        chart.Title = QStringList{QStringLiteral("Sizes of"), QStringLiteral("/data/")};
        TChartSeries& bars = chart.AddSeries(TChartSeriesKind::HorizontalBar);
        bars.Add(12, QStringLiteral("small"));
        bars.Add(30, QStringLiteral("large"));
        std::vector<std::pair<QString, int>> shown;
        QStringList progressCaptions;
        {
            TPrintChartForm form;
            form.Ask = [&shown](const QString& text, const QString&, int messageKind, int) {
                shown.emplace_back(text, messageKind);
                return MsgResult::OK;
            };
            // The CancellingWindow is the manager's form only while the work runs and is cleared
            // before it goes out of scope, so the manager never keeps a pointer to a destroyed
            // window.
            form.RunProgress = [&](QWidget*, const TProgressTexts& texts,
                                   const std::function<void(IProgressWindow&)>& work) {
                progressCaptions << texts.Caption;
                CancellingWindow window(cancelAt);
                progress.SetForm(&window);
                work(window);
                progress.SetForm(nullptr);
            };
            form.Prepare(chart, QSize(400, 300));
            form.findChild<QPushButton*>(QStringLiteral("PrintButton"))->click();
            // The dialog is accepted only when the job finished; cancel and failure both leave it
            // unaccepted.
            QCOMPARE(form.result() == QDialog::Accepted, accepted);
        }
        ProgressManager = nullptr;
        qunsetenv("QM_TEST_PRINT_PDF");
        // Exactly one progress run, captioned "Printing...", whatever the outcome.
        QCOMPARE(progressCaptions, QStringList{QStringLiteral("Printing...")});
        QCOMPARE(shown.size(), size_t{1});
        // contains rather than equality, because the failure text carries the system's reason
        // inside a longer message; the full text is printed when it does not match.
        QVERIFY2(shown.front().first.contains(message), qPrintable(shown.front().first));
        QCOMPARE(shown.front().second, kind);
        // Checked after the form is gone: "%PDF-" when finished, "older" when cancelled, empty
        // when the folder was missing.
        QCOMPARE(Head(pdf), head);
    }

    // Each test starts and ends with no remembered PDF file, so their order does not matter;
    // cleanup also drops the hook variable for a test that fails before unsetting it.
    void init() { ForgetPrinterChoice(); }
    void cleanup() {
        qunsetenv("QM_TEST_PRINT_PDF");
        ForgetPrinterChoice();
    }

    // The page is the printer's paper, not the preview's Letter default.
    void theChartPrintsOnThePrintersPaper() {
        TempConfigDir config;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
        qputenv("QM_TEST_PRINT_PDF", pdf.toLocal8Bit());
        ChartDialog dialog;
        // A4 is set on the component's printer before Prepare, and PaperType reporting pA4 shows
        // Prepare takes the paper from the printer.
        dialog.Component().Printer()->setPageSize(QPageSize(QPageSize::A4));
        dialog.Form.Prepare(dialog.Chart, QSize(400, 300));
        QCOMPARE(dialog.Component().PaperType(), TPaperType::pA4);
        Named<QPushButton>(dialog.Form, "PrintButton")->click();
        // PdfPageSize runs pdfinfo a second time only to show its text when the check fails.
        QVERIFY2(PdfPageSize(pdf).contains(QStringLiteral("(A4)")), qPrintable(PdfPageSize(pdf)));
    }

    void withoutAPrinterTheDialogSaysSoAndOnlySetupWorks() {
        // With any printer installed the label names it, so the check only makes sense on a
        // machine without one.
        if (!QPrinterInfo::availablePrinterNames().isEmpty()) QSKIP("this machine has a printer");
        TempConfigDir config;
        ChartDialog dialog;
        dialog.Form.Prepare(dialog.Chart, QSize(400, 300));
        QCOMPARE(Named<QLabel>(dialog.Form, "PrinterLabel")->text(), QStringLiteral("No printer installed"));
        QVERIFY(!Named<QPushButton>(dialog.Form, "PreviewButton")->isEnabled());
        QVERIFY(!Named<QPushButton>(dialog.Form, "PrintButton")->isEnabled());
        QVERIFY(Named<QPushButton>(dialog.Form, "SetupButton")->isEnabled());
    }

    // Setup chooses a PDF file on A4 landscape: the dialog takes it all, and every print
    // dialog opened later in the run starts with it, the list's included.
    void aPdfFileChosenInSetupStaysTheRunsPrinter() {
        TempConfigDir config;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("chosen.pdf"));
        // Stands in for the printer setup dialog: sets PDF output to the chosen file, A4 and
        // landscape, and returns true as if the user accepted.
        const auto choosePdf = [&pdf](QWidget*, QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        // The label is expected to read "PDF file: " followed by the full path.
        const QString caption = QStringLiteral("PDF file: ") + pdf;
        {
            ChartDialog dialog;
            dialog.Form.SetupPrinter = choosePdf;
            dialog.Form.Prepare(dialog.Chart, QSize(400, 300));
            // The click runs choosePdf through the SetupPrinter hook.
            Named<QPushButton>(dialog.Form, "SetupButton")->click();
            QCOMPARE(Named<QLabel>(dialog.Form, "PrinterLabel")->text(), caption);
            QVERIFY(Named<QPushButton>(dialog.Form, "PrintButton")->isEnabled());
            QVERIFY(Named<QRadioButton>(dialog.Form, "LandscapeRadio")->isChecked());
            QCOMPARE(dialog.Component().PaperType(), TPaperType::pA4);
        }
        {
            // A new dialog with no setup call must start from the choice the first one remembered.
            ChartDialog later;
            later.Form.Prepare(later.Chart, QSize(400, 300));
            QCOMPARE(Named<QLabel>(later.Form, "PrinterLabel")->text(), caption);
            QVERIFY(Named<QRadioButton>(later.Form, "LandscapeRadio")->isChecked());
            QCOMPARE(later.Component().PaperType(), TPaperType::pA4);
            // Printing from the later dialog writes the chosen file, on A4.
            Named<QPushButton>(later.Form, "PrintButton")->click();
            QVERIFY2(PdfPageSize(pdf).contains(QStringLiteral("(A4)")), qPrintable(PdfPageSize(pdf)));
        }
        // The list's print dialog is built after both chart dialogs and must take the same
        // remembered file, availability and landscape orientation.
        TPrintForm list;
        QCOMPARE(list.PreviewWindow()->PrintPreview()->Printer()->outputFileName(), pdf);
        QVERIFY(list.PreviewWindow()->PrintPreview()->PrinterAvailable());
        QCOMPARE(list.PreviewWindow()->PrintPreview()->Orientation(), poLandscape);
    }
};

QM_TEST_MAIN(PrintChartJobTest)
#include "PrintChartJobTest.moc"
