// The Setup step's print dialog (Qt's own, offscreen) printing to a file. Print first refuses
// what the writer refuses, naming the file, and the dialog stays open: Qt's own check of the
// file would open a FIFO and wait for another program. Then Qt's check asks its questions (a
// folder, a file that cannot be written, whether to overwrite); where the dialog has no check
// by the name we call (a private slot, which a later Qt may drop), ours asks the same, in Qt's
// words. Each case runs with Qt's check and with a name the dialog lacks.
#include "output/ui/PrinterChoice.h"
#include "FifoRelease.h"
#include "output/ui/PrintOutputFileCheck.h"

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

namespace {

// A check slot that no print dialog has.
const QByteArray kMissingCheck = "_q_noSuchCheck()";

// A message box the dialog showed: its text, its buttons and the one Enter presses.
struct TShownBox {
    QString Text;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Default;
};

// What Print did to the dialog, with the boxes it showed.
struct TPrintOutcome {
    QList<TShownBox> Boxes;
    bool StillOpen = false;
    bool Accepted = false;
};

// Runs the Setup step with the file field set to target and presses Print once; every box that
// comes up is read and answered with answer (closed when it has no such button).
TPrintOutcome PressPrint(const QString& target, const QByteArray& check,
                         QMessageBox::StandardButton answer = QMessageBox::Ok) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target);
    TPrintOutcome outcome;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        outcome.Boxes.push_back(
            {box->text(), box->standardButtons(), box->standardButton(box->defaultButton())});
        if (QAbstractButton* button = box->button(answer))
            button->click();
        else
            box->reject();
    });
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        QVERIFY(fileName && fileName->isEnabled());
        fileName->setText(target);
        answering.start(10);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        answering.stop();
        outcome.StillOpen = dialog->isVisible();
        if (outcome.StillOpen) dialog->reject();
    });
    outcome.Accepted = SetupWithPrintDialogChecking(nullptr, printer, check.constData());
    return outcome;
}

QStringList TextsOf(const QList<TShownBox>& boxes) {
    QStringList texts;
    for (const TShownBox& box : boxes)
        texts << box.Text;
    return texts;
}

} // namespace

class PrinterChoiceTest : public QObject {
    Q_OBJECT
  private slots:
    void theDialogHasTheCheckWeCall();
    void printRefusesWhatTheWriterRefuses_data();
    void printRefusesWhatTheWriterRefuses();
    void printAsksWhatQtsCheckAsks_data();
    void printAsksWhatQtsCheckAsks();
};

// Without it every Print would go through our copy of Qt's questions, and the dialog's other
// checks (its printer options that conflict) would be lost.
void PrinterChoiceTest::theDialogHasTheCheckWeCall() {
    QPrinter printer;
    QPrintDialog dialog(&printer);
    QVERIFY2(dialog.metaObject()->indexOfMethod(QMetaObject::normalizedSignature(kPrintDialogCheckSlot)) >= 0,
             kPrintDialogCheckSlot);
}

void PrinterChoiceTest::printRefusesWhatTheWriterRefuses_data() {
    QTest::addColumn<QByteArray>("check");
    QTest::addColumn<QString>("device"); // empty: a FIFO, "/": a folder, in a scratch folder
    QTest::addColumn<QString>("kind");
    for (const QByteArray& check : {QByteArray(kPrintDialogCheckSlot), kMissingCheck}) {
        const QByteArray with = check == kMissingCheck ? " (without Qt's check)" : "";
        QTest::newRow("a FIFO" + with) << check << QString() << QStringLiteral("a FIFO");
        QTest::newRow("a character device" + with)
            << check << QStringLiteral("/dev/null") << QStringLiteral("a character device");
        QTest::newRow("a folder" + with) << check << QStringLiteral("/") << QStringLiteral("a folder");
    }
}

void PrinterChoiceTest::printRefusesWhatTheWriterRefuses() {
    QFETCH(QByteArray, check);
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
    } else if (target == QStringLiteral("/")) {
        target = dir.filePath(QStringLiteral("out.pdf"));
        QVERIFY(QDir().mkdir(target));
    }
    const TPrintOutcome outcome = PressPrint(target, check);
    if (release) QVERIFY2(!release->Finish(), "the print dialog waited for another program to open the FIFO");
    QVERIFY(!outcome.Accepted);
    QVERIFY(outcome.StillOpen);
    QCOMPARE(
        TextsOf(outcome.Boxes),
        QStringList{QStringLiteral("Cannot write \"%1\": it is %2, not a regular file.").arg(target, kind)});
}

void PrinterChoiceTest::printAsksWhatQtsCheckAsks_data() {
    QTest::addColumn<QByteArray>("check");
    QTest::addColumn<QString>("file"); // "old": a file that is there, "new": one that is not
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("asked"); // %1 is the file's name
    QTest::addColumn<bool>("accepted");
    const QString overwrite = QStringLiteral("%1 already exists.\nDo you want to overwrite it?");
    for (const QByteArray& check : {QByteArray(kPrintDialogCheckSlot), kMissingCheck}) {
        const QByteArray with = check == kMissingCheck ? " (without Qt's check)" : "";
        QTest::newRow("a file that is there, kept" + with)
            << check << QStringLiteral("old") << int(QMessageBox::No) << overwrite << false;
        QTest::newRow("a file that is there, replaced" + with)
            << check << QStringLiteral("old") << int(QMessageBox::Yes) << overwrite << true;
        QTest::newRow("a new file" + with)
            << check << QStringLiteral("new") << int(QMessageBox::Ok) << QString() << true;
        QTest::newRow("no file name" + with)
            << check << QString() << int(QMessageBox::Ok)
            << QStringLiteral("File %1 is not writable.\nPlease choose a different file name.") << false;
    }
}

void PrinterChoiceTest::printAsksWhatQtsCheckAsks() {
    QFETCH(QByteArray, check);
    QFETCH(QString, file);
    QFETCH(int, answer);
    QFETCH(QString, asked);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = file.isEmpty() ? QString() : dir.filePath(file + QStringLiteral(".pdf"));
    const QByteArray old = "%PDF-1.4 old\n";
    if (file == QStringLiteral("old")) {
        QFile existing(target);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write(old);
    }
    const TPrintOutcome outcome = PressPrint(target, check, QMessageBox::StandardButton(answer));
    QCOMPARE(outcome.Accepted, accepted);
    QCOMPARE(outcome.StillOpen, !accepted);
    QCOMPARE(TextsOf(outcome.Boxes), asked.isEmpty() ? QStringList() : QStringList{asked.arg(target)});
    for (const TShownBox& box : outcome.Boxes) {
        const bool question = box.Buttons.testFlag(QMessageBox::Yes);
        QCOMPARE(box.Buttons, question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
        if (question) QCOMPARE(box.Default, QMessageBox::No);
    }
    // The check writes nothing: an old file keeps its bytes until the printout replaces it, and
    // no file is left where there was none.
    QFile after(target);
    if (file == QStringLiteral("old")) {
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), old);
    } else if (!target.isEmpty()) {
        QVERIFY(!after.exists());
    }
}

QM_TEST_MAIN(PrinterChoiceTest)
#include "PrinterChoiceTest.moc"
