// The Setup step's print dialog (Qt's own, offscreen) with an output file that the writer
// refuses: Print says why at once, naming the file, and the dialog stays open. Qt's own check
// of the file would open a FIFO and wait for another program.
#include "output/ui/PrinterChoice.h"
#include "FifoRelease.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <optional>

#include <sys/stat.h>

using namespace qm;

class PrinterChoiceTest : public QObject {
    Q_OBJECT
  private slots:
    void printRefusesWhatTheWriterRefuses_data();
    void printRefusesWhatTheWriterRefuses();
};

void PrinterChoiceTest::printRefusesWhatTheWriterRefuses_data() {
    QTest::addColumn<QString>("device"); // empty: a FIFO in a scratch folder
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO") << QString() << QStringLiteral("a FIFO");
    QTest::newRow("a character device")
        << QStringLiteral("/dev/null") << QStringLiteral("a character device");
}

void PrinterChoiceTest::printRefusesWhatTheWriterRefuses() {
    QFETCH(QString, device);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString target = device;
    std::optional<test::FifoRelease> release;
    if (target.isEmpty()) {
        target = dir.filePath(QStringLiteral("out.pdf"));
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        release.emplace(QFile::encodeName(target).toStdString(), O_RDONLY);
    }
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target);
    QStringList shown;
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        QVERIFY(fileName && fileName->isEnabled());
        fileName->setText(target);
        // Whatever box Print brings up is read and closed.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown << box->text();
                box->reject();
            }
        });
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        stillOpen = dialog->isVisible();
        dialog->reject();
    });
    const bool accepted = SetupWithPrintDialog(nullptr, printer);
    if (release) QVERIFY2(!release->Finish(), "the print dialog waited for another program to open the FIFO");
    QVERIFY(!accepted);
    QVERIFY(stillOpen);
    QCOMPARE(
        shown,
        QStringList{QStringLiteral("Cannot write \"%1\": it is %2, not a regular file.").arg(target, kind)});
}

QM_TEST_MAIN(PrinterChoiceTest)
#include "PrinterChoiceTest.moc"
