// The export dialog driven offscreen over the export tests' small tree: its stored choices, its
// format list and save-dialog filters, the file it writes against the engine alone, and the
// overwrite and append questions. The save dialog, the message box and the progress window are
// replaced by recorders; the job runs for real into a scratch folder.
#include "output/ui/ExportDataForm.h"
#include "FifoRelease.h"
#include "FileSizeLimit.h"
#include "TempConfigDir.h"
#include "WaitingFifoWriter.h"
#include "core/ui/MessageKinds.h"
#include "output/ExportTestSupport.h"
#include "output/ui/ExportFormats.h"
#include "output/ui/ExportSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace qm;

namespace {

// The export tests' tree, rows and columns, outside GoogleTest.
struct Rows : test::ExportTest {
    void TestBody() override {}
    using ExportTest::FColumns;
    using ExportTest::FJob;
    using ExportTest::FRows;
    using ExportTest::Path;
};

struct Shown {
    QString text;
    int kind;
    int buttons;
};

// One dialog with its seams recorded: the file name it is given, the messages it shows
// (answered with Answer), whether the save dialog asked to overwrite.
class Driver {
  public:
    Driver() {
        Form.Ask = [this](const QString& text, const QString&, int kind, int buttons) {
            Messages.push_back({text, kind, buttons});
            return Answer;
        };
        Form.AskFileName = [this](QWidget*, const TSaveFileQuestion& question) {
            Questions.push_back(question);
            return FileName;
        };
        Form.RunProgress = [](QWidget*, const TProgressTexts&,
                              const std::function<void(IProgressWindow&)>& work) {
            test::CancellingWindow window(0);
            work(window);
        };
        Data.FJob.Now = test::FixedNow;
    }
    // Executes the dialog; action runs once it is shown. Returns the dialog's result.
    int Run(const std::function<void()>& action, bool analyzerRows = false) {
        QTimer::singleShot(0, &Form, [this, action] {
            action();
            LeftOpen = Form.isVisible();
            if (LeftOpen) Form.done(-1);
        });
        return Form.Execute(TExportDataForm::ModeMainList, Data.FRows, Data.FColumns.get(),
                            QStringLiteral("Files"), QStringLiteral("/data/"), analyzerRows, nullptr);
    }
    template <class T> T* Named(const char* name) { return Form.findChild<T*>(QString::fromLatin1(name)); }
    void ExportAs(int format) {
        Named<QComboBox>("ComboBox1")->setCurrentIndex(format);
        Named<QPushButton>("Button1")->click();
    }
    QString Path(const char* name) const { return Data.Path(QString::fromLatin1(name)); }

    Rows Data;
    TExportDataForm Form;
    QString FileName;
    int Answer = MsgResult::OK;
    std::vector<Shown> Messages;
    std::vector<TSaveFileQuestion> Questions;
    bool LeftOpen = false; // the dialog was still open after the action
};

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteExportFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class ExportDataFormTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { FConfig = std::make_unique<test::TempConfigDir>(); }
    void cleanup() { FConfig.reset(); }
    void settingsKeptAndRestored();
    void damagedSettingsFallBack_data();
    void damagedSettingsFallBack();
    void formatListAndFilters();
    void fileEqualsEngineAlone_data();
    void fileEqualsEngineAlone();
    void overwriteAppendDecisions_data();
    void overwriteAppendDecisions();
    void appendRefusedToAnotherFormat_data();
    void appendRefusedToAnotherFormat();
    void appendOverAFifoIsRefusedAtOnce_data();
    void appendOverAFifoIsRefusedAtOnce();
    void writeFailureShowsTheReason();
    void titlesArePlainText();

  private:
    std::unique_ptr<test::TempConfigDir> FConfig;
};

// Cancel still saves; the next dialog shows what the last one was left with, and a totals box
// that is disabled outside analyzer lists keeps its stored state.
void ExportDataFormTest::settingsKeptAndRestored() {
    {
        Driver d;
        QCOMPARE(d.Run([&] {
            d.Named<QComboBox>("ComboBox1")->setCurrentIndex(7);
            d.Named<QCheckBox>("CheckBox1")->setChecked(false);
            d.Named<QCheckBox>("CheckBox4")->setChecked(true);
            d.Named<QRadioButton>("RadioButton3")->setChecked(true);
            QVERIFY(!d.Named<QCheckBox>("CheckBox3")->isEnabled());
            d.Named<QCheckBox>("CheckBox3")->setChecked(false);
            d.Named<QPushButton>("Button2")->click();
        }),
                 TExportDataForm::ResultCancel);
    }
    const TExportSettings stored = TExportSettings::Load();
    QCOMPARE(stored.Type, 7);
    QCOMPARE(stored.Title, false);
    QCOMPARE(stored.Quote, true);
    QCOMPARE(stored.Size, 3);
    QCOMPARE(stored.Totals, false);
    Driver again;
    again.Run([&] {
        QCOMPARE(again.Named<QComboBox>("ComboBox1")->currentIndex(), 7);
        QVERIFY(!again.Named<QCheckBox>("CheckBox1")->isChecked());
        QVERIFY(again.Named<QRadioButton>("RadioButton3")->isChecked());
        QVERIFY(again.Named<QCheckBox>("CheckBox3")->isEnabled() == false);
        again.Form.reject();
    });
    Driver analyzer;
    analyzer.Run([&] { QVERIFY(analyzer.Named<QCheckBox>("CheckBox3")->isEnabled()); }, true);
}

void ExportDataFormTest::damagedSettingsFallBack_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("shownType");
    QTest::addColumn<QString>("shownUnit");
    QTest::newRow("type past the list") << 12 << 2 << 0 << "RadioButton2";
    QTest::newRow("negative type") << -1 << 4 << 0 << "RadioButton4";
    QTest::newRow("size 0") << 3 << 0 << 3 << "RadioButton1";
    QTest::newRow("size 5") << 11 << 5 << 11 << "RadioButton1";
}

void ExportDataFormTest::damagedSettingsFallBack() {
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(int, shownType);
    QFETCH(QString, shownUnit);
    Driver d;
    TExportSettings settings;
    settings.Type = type;
    settings.Size = size;
    settings.Save();
    d.Run([&] {
        QCOMPARE(d.Named<QComboBox>("ComboBox1")->currentIndex(), shownType);
        QVERIFY(d.Named<QRadioButton>(shownUnit.toLatin1().constData())->isChecked());
    });
}

void ExportDataFormTest::formatListAndFilters() {
    Driver d;
    auto* combo = d.Named<QComboBox>("ComboBox1");
    QCOMPARE(combo->count(), 12);
    QCOMPARE(combo->itemText(0), QStringLiteral("Microsoft Excel File (.xls)"));
    QCOMPARE(combo->itemText(4), QStringLiteral("Comma separated value (.csv)"));
    QCOMPARE(combo->itemText(9), QStringLiteral("Fixed column size  (.txt)"));
    // Linux names are case-sensitive: both cases of the pattern are offered.
    QCOMPARE(ExportFormats::FileFilter(4), QStringLiteral("Comma separated value (*.csv *.CSV)"));
    QCOMPARE(ExportFormats::FileFilter(5), QStringLiteral("Lotus 123 files (*.wk* *.WK*)"));
    QCOMPARE(ExportFormats::FileFilter(2), QStringLiteral("XML (*.xml *.XML)"));
    // The save dialog asks before replacing only for the formats that never append.
    d.FileName.clear();
    d.Run([&] {
        for (int format = 0; format < combo->count(); ++format)
            d.ExportAs(format);
        d.Form.reject();
    });
    QCOMPARE(int(d.Questions.size()), 12);
    for (int format = 0; format < 12; ++format)
        QCOMPARE(d.Questions[size_t(format)].OverwritePrompt,
                 format == 0 || format == 2 || format == 3 || format == 5);
    QCOMPARE(d.Questions[4].Extension, QStringLiteral("csv"));
}

void ExportDataFormTest::fileEqualsEngineAlone_data() {
    QTest::addColumn<int>("format");
    for (int format = 0; format < ExportFormats::Count(); ++format)
        QTest::newRow(ExportFormats::At(format).Code) << format;
}

// Options chosen in the dialog reach the job: KB sizes, no title, CSV quoting.
void ExportDataFormTest::fileEqualsEngineAlone() {
    QFETCH(int, format);
    Driver d;
    d.FileName = d.Path("dialog.out");
    QCOMPARE(d.Run([&] {
        d.Named<QRadioButton>("RadioButton2")->setChecked(true);
        d.Named<QCheckBox>("CheckBox1")->setChecked(false);
        d.Named<QCheckBox>("CheckBox4")->setChecked(true);
        d.ExportAs(format);
    }),
             TExportDataForm::ResultOk);
    QCOMPARE(d.Messages.size(), size_t(1));
    QCOMPARE(d.Messages[0].kind, MsgKind::Information);

    TExportData& alone = d.Data.FJob;
    alone.FormatCode = QString::fromLatin1(ExportFormats::At(format).Code);
    alone.NumberUnit = u'K';
    alone.IncludeTitles = false;
    alone.QuoteAll = true;
    alone.FileName = d.Path("alone.out");
    alone.Run();
    QCOMPARE(alone.ResultCode, int(kExportDone));
    const QByteArray fromDialog = FileBytes(d.FileName);
    QVERIFY(!fromDialog.isEmpty());
    // The XML time stamp is the dialog's own clock.
    const QRegularExpression stamp(QStringLiteral("generated=\"[^\"]*\""));
    QCOMPARE(QString::fromLatin1(fromDialog).replace(stamp, QString()),
             QString::fromLatin1(FileBytes(alone.FileName)).replace(stamp, QString()));
}

void ExportDataFormTest::overwriteAppendDecisions_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("appended");
    QTest::newRow("yes overwrites") << MsgResult::Yes << true << false;
    QTest::newRow("no appends") << MsgResult::No << true << true;
    QTest::newRow("cancel writes nothing") << MsgResult::Cancel << false << false;
}

void ExportDataFormTest::overwriteAppendDecisions() {
    QFETCH(int, answer);
    QFETCH(bool, written);
    QFETCH(bool, appended);
    Driver d;
    d.FileName = d.Path("list.csv");
    const QByteArray before("earlier,line\r\n");
    WriteExportFile(d.FileName, before);
    d.Answer = answer;
    bool enabledAfter = false;
    const int result = d.Run([&] {
        d.ExportAs(4);
        enabledAfter =
            d.Named<QPushButton>("Button1")->isEnabled() && d.Named<QComboBox>("ComboBox1")->isEnabled();
    });
    QVERIFY(!d.Messages.empty());
    QCOMPARE(d.Messages[0].kind, MsgKind::Warning);
    // Enter appends rather than overwrites.
    QCOMPARE(d.Messages[0].buttons, MsgButton::YesNoCancel | MsgButton::DefaultNo);
    QVERIFY(d.Messages[0].text.contains(d.FileName));
    const QByteArray after = FileBytes(d.FileName);
    QCOMPARE(after != before, written);
    QCOMPARE(after.startsWith(before), !written || appended);
    QCOMPARE(result, written ? TExportDataForm::ResultOk : TExportDataForm::ResultCancel);
    QCOMPARE(d.LeftOpen, !written);
    // A cancelled question hands the dialog back to the user.
    if (!written) QVERIFY(enabledAfter);
}

void ExportDataFormTest::appendRefusedToAnotherFormat_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("existing");
    QTest::newRow("CSV onto a workbook") << 4 << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10);
    QTest::newRow("UTF-16 tab onto ANSI text") << 7 << QByteArray("a\tb\r\n");
    QTest::newRow("UTF-8 onto UTF-16") << 8
                                       << QByteArray("\xFF\xFE"
                                                     "a\0",
                                                     4);
    QTest::newRow("ANSI onto UTF-8") << 6
                                     << QByteArray("\xEF\xBB\xBF"
                                                   "a\r\n");
    QTest::newRow("Excel 97 onto text") << 1 << QByteArray("a,b\r\n");
}

void ExportDataFormTest::appendRefusedToAnotherFormat() {
    QFETCH(int, format);
    QFETCH(QByteArray, existing);
    Driver d;
    d.FileName = d.Path("other.txt");
    WriteExportFile(d.FileName, existing);
    d.Answer = MsgResult::No;
    bool enabledAfter = false;
    d.Run([&] {
        d.ExportAs(format);
        enabledAfter = d.Named<QPushButton>("Button1")->isEnabled();
    });
    QVERIFY(d.LeftOpen);
    QCOMPARE(FileBytes(d.FileName), existing);
    QCOMPARE(d.Messages.size(), size_t(2));
    QCOMPARE(d.Messages[1].kind, MsgKind::Error);
    QVERIFY(d.Messages[1].text.contains(QStringLiteral("not a file of the chosen type")));
    QVERIFY(enabledAfter);
}

// Appending over a FIFO is refused at once with the words of an overwrite, which name the
// file, in every format that appends: the check of the file's type never opens the FIFO, which
// would let a program waiting to write into it go on (its first write then fails), nor reads
// it, which would wait until another program opened it.
void ExportDataFormTest::appendOverAFifoIsRefusedAtOnce_data() {
    QTest::addColumn<int>("format");
    for (int format = 0; format < ExportFormats::Count(); ++format)
        if (!ExportFormats::At(format).AlwaysReplaces)
            QTest::newRow(ExportFormats::ComboText(format).toUtf8().constData()) << format;
}

void ExportDataFormTest::appendOverAFifoIsRefusedAtOnce() {
    QFETCH(int, format);
    QString refusals[2];
    for (const int answer : {MsgResult::Yes, MsgResult::No}) {
        Driver d;
        d.FileName = d.Path("pipe.csv");
        const QByteArray fifo = QFile::encodeName(d.FileName);
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        d.Answer = answer;
        test::WaitingFifoWriter writer(fifo.toStdString());
        if (!writer.Waiting()) QSKIP(writer.Why().c_str());
        test::FifoRelease release(fifo.toStdString(), O_WRONLY);
        d.Run([&] { d.ExportAs(format); });
        QVERIFY2(!release.Finish(), "the export waited for another program to open the FIFO");
        QVERIFY2(!writer.Finish(), "the export let a program waiting to write into the FIFO go on");
        QVERIFY(d.LeftOpen);
        QCOMPARE(d.Messages.size(), size_t(2));
        QCOMPARE(d.Messages[1].kind, MsgKind::Error);
        QVERIFY2(d.Messages[1].text.contains(QStringLiteral("it is a FIFO, not a regular file")),
                 qPrintable(d.Messages[1].text));
        QVERIFY(d.Messages[1].text.contains(d.FileName));
        refusals[answer == MsgResult::No] =
            QString(d.Messages[1].text).replace(d.FileName, QStringLiteral("<file>"));
        struct stat info {};
        QVERIFY(::lstat(fifo.constData(), &info) == 0 && S_ISFIFO(info.st_mode));
    }
    QCOMPARE(refusals[1], refusals[0]);
}

// A full disk is the system's reason in an error message, and the dialog stays for another try.
void ExportDataFormTest::writeFailureShowsTheReason() {
    Driver d;
    d.FileName = d.Path("big.txt");
    std::vector<TColumnObject> many(20000, d.Data.FRows[0]);
    d.Data.FRows = many;
    int result = 0;
    {
        test::FileSizeLimit limit(4096);
        result = d.Run([&] { d.ExportAs(6); });
    }
    QVERIFY(d.LeftOpen);
    QCOMPARE(result, TExportDataForm::ResultCancel);
    QCOMPARE(d.Messages.size(), size_t(1));
    QCOMPARE(d.Messages[0].kind, MsgKind::Error);
    QVERIFY2(d.Messages[0].text.contains(QStringLiteral("File too large")), qPrintable(d.Messages[0].text));
}

void ExportDataFormTest::titlesArePlainText() {
    Driver d;
    d.Form.Prepare(TExportDataForm::ModeLister, d.Data.FRows, d.Data.FColumns.get(),
                   QStringLiteral("<b>x</b>"), QStringLiteral("/data/<i>y</i>"), false, nullptr);
    for (const char* name : {"TitleLabel1", "TitleLabel2"})
        QCOMPARE(d.Named<QLabel>(name)->textFormat(), Qt::PlainText);
    QCOMPARE(d.Named<QLabel>("TitleLabel1")->text(), QStringLiteral("<b>x</b> of"));
    QCOMPARE(d.Named<QLabel>("TitleLabel2")->text(), QStringLiteral("/data/<i>y</i>"));
}

QM_TEST_MAIN(ExportDataFormTest)
#include "ExportDataFormTest.moc"
