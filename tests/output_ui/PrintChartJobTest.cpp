// Printing a chart through the real path to a PDF file (the test hook's printer), in the
// progress window: what the user is told when the job finishes, is cancelled or fails, and
// that an older file of the same name survives a job that does not finish.
#include "output/ui/PrintChartForm.h"

#include "TempConfigDir.h"
#include "core/scanning/ProgressManager.h"
#include "core/ui/MessageKinds.h"
#include "output/ExportTestSupport.h"
#include "output/chart/Chart.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {

QByteArray Head(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(5) : QByteArray();
}

} // namespace

class PrintChartJobTest : public QObject {
    Q_OBJECT
  private slots:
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
        TempConfigDir config;
        QTemporaryDir dir;
        const QString pdf = reachable ? dir.filePath(QStringLiteral("chart.pdf"))
                                      : dir.filePath(QStringLiteral("missing/chart.pdf"));
        if (reachable) {
            QFile older(pdf);
            QVERIFY(older.open(QIODevice::WriteOnly));
            older.write("older file");
        }
        qputenv("QM_TEST_PRINT_PDF", pdf.toLocal8Bit());
        TProgressManager progress;
        ProgressManager = &progress;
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
            QCOMPARE(form.result() == QDialog::Accepted, accepted);
        }
        ProgressManager = nullptr;
        qunsetenv("QM_TEST_PRINT_PDF");
        QCOMPARE(progressCaptions, QStringList{QStringLiteral("Printing...")});
        QCOMPARE(shown.size(), size_t{1});
        QVERIFY2(shown.front().first.contains(message), qPrintable(shown.front().first));
        QCOMPARE(shown.front().second, kind);
        QCOMPARE(Head(pdf), head);
    }
};

QTEST_MAIN(PrintChartJobTest)
#include "PrintChartJobTest.moc"
