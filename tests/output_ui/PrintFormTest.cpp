// The "Print Data" dialog driven offscreen: its defaults and stored choices, and printing a list
// through the real path to a PDF file (the test hook's printer): what it reports when the file
// is written, when it cannot be, and that a cancelled build prints nothing.
#include "output/ui/PrintForm.h"
#include "Patience.h"
#include "TempConfigDir.h"
#include "core/scanning/ProgressManager.h"
#include "core/settings/RegistryAccess.h"
#include "core/ui/MessageKinds.h"
#include "engine/EngineTestSupport.h"
#include "engine/columns/ColumnGroup.h"
#include "output/ExportTestSupport.h"
#include "output/preview/MetaFileList.h"
#include "output/preview/PrintPreview.h"
#include "output/ui/PreviewForm.h"
#include "output_preview/SpillFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace qm;

namespace {

// One message as the dialog passed it to Ask: its text and kind.
struct PrintShown {
    QString Text;
    int Kind;
};

// 120 files (or as many as asked), the Name and Size columns, and a dialog whose messages are
// recorded.
struct PrintFixture : EngineTest {
    // The fixture is only constructed for its setup; its test body does nothing.
    void TestBody() override {}
    // With the default of 120 the files are named f1000.txt to f1119.txt, all the same length and
    // in sorted order.
    explicit PrintFixture(int files = 120) {
        // The global manager is set first, so the form built below already sees it.
        ProgressManager = &Progress;
        Root.reset(TItem::Create<TestRoot>("/data/"));
        for (int i = 0; i < files; ++i)
            Rows.push_back(AddFile(Root.get(), "f" + std::to_string(1000 + i) + ".txt", i));
        Columns = std::make_unique<TColumnGroup>(nullptr, QStringLiteral("Print"),
                                                 std::vector<int32_t>{kColName, kColSize}, -1);
        Form = std::make_unique<TPrintForm>();
        Form->Ask = [this](const QString& text, const QString&, int kind, int) {
            Messages.push_back({text, kind});
            return MsgResult::OK;
        };
        // CancelAt is read each time a progress run starts, so a change made between runs takes
        // effect on the next one.
        Form->RunProgress = [this](QWidget*, const TProgressTexts&,
                                   const std::function<void(IProgressWindow&)>& work) {
            test::CancellingWindow window(CancelAt);
            Progress.SetForm(&window);
            work(window);
            Progress.SetForm(nullptr);
        };
    }
    // The body runs before the members are destroyed, so the form is reset explicitly to end while
    // the global manager still points at Progress.
    ~PrintFixture() override {
        Form.reset();
        ProgressManager = nullptr;
    }
    void Prepare(const QString& title = QStringLiteral("File listing")) {
        Form->Prepare(0, Rows, Columns.get(), title, QStringLiteral("/data/"), false, false, nullptr);
    }
    template <class T> T* Named(const char* name) { return Form->findChild<T*>(QString::fromLatin1(name)); }

    // Declared first, so it is destroyed after every other member.
    TProgressManager Progress;
    Owned<TestRoot> Root;
    std::vector<TColumnObject> Rows;
    std::unique_ptr<TColumnGroup> Columns;
    std::unique_ptr<TPrintForm> Form;
    std::vector<PrintShown> Messages;
    // 0 never cancels; n makes the window's nth cancel test say yes.
    int CancelAt = 0;
};

// Gives -1 when pdfinfo cannot run or prints no "Pages:" line; mid(6) drops those six characters.
int PdfPageCount(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    if (!process.waitForFinished(test::WaitLimitMs()) || process.exitCode() != 0) return -1;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// What the preview window saw when it opened.
struct Opened {
    // The -1 and false defaults stay if the preview never opened, so the tests' comparisons then
    // fail.
    int Recorded = -1;
    int Pages = -1;
    bool Recording = false;
};

// A preview window that notes what it opened on and closes at once with result; then runs
// before, if given.
std::function<int(TPreviewForm&)> NotingPreview(Opened& opened, int result,
                                                const std::function<void()>& before = {}) {
    // Captures opened by reference, so the Opened object must outlive the returned function;
    // before runs after the noting, so a change it makes touches only what happens once the
    // preview closes.
    return [&opened, result, before](TPreviewForm& preview) {
        const TKZRPrintPreview& component = *preview.PrintPreview();
        // Recorded is PageCount, the pages made so far; Pages is DocumentPageCount, the pages of
        // the whole document.
        opened = {component.PageCount(), component.DocumentPageCount(), component.Recording()};
        if (before) before();
        return result;
    };
}

// Reads at most five bytes, enough for the "%PDF-" signature; an empty array when the file cannot
// be opened.
QByteArray FileHead(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(5) : QByteArray();
}

} // namespace

class PrintFormTest : public QObject {
    Q_OBJECT
  private slots:
    // A fresh config folder per test keeps stored print choices from carrying over into the next
    // test.
    void init() {
        FConfig = std::make_unique<test::TempConfigDir>();
        qunsetenv("QM_TEST_PRINT_PDF");
    }
    void cleanup() {
        FConfig.reset();
        qunsetenv("QM_TEST_PRINT_PDF");
    }
    void defaultsAndStoredChoices();
    void readingStopsAtAMissingOrDamagedValue();
    void printsTheListToThePdfPrinter();
    void printFailureShowsTheSystemsReason();
    void cancelledBuildPrintsNothing();
    void noPrinterDisablesPreviewAndPrint();
    void titlesArePlainText();
    void previewOpensOnTheFirstPage();
    void printFromThePreviewRecordsTheMissingPagesFirst_data();
    void printFromThePreviewRecordsTheMissingPagesFirst();
    void leavingThePreviewFreesItsPages_data();
    void leavingThePreviewFreesItsPages();
    void aPageThatFailsClosesThePreviewAndSaysWhy();

  private:
    std::unique_ptr<test::TempConfigDir> FConfig;
};

// The first fixture changes the choices and saves them inside its scope; the second one reads them
// back.
void PrintFormTest::defaultsAndStoredChoices() {
    {
        PrintFixture f;
        f.Prepare();
        QCOMPARE(f.Form->Settings(), TPrintSettings());
        QVERIFY(f.Named<QCheckBox>("ColumnFirstCheckBox")->isEnabled());
        QVERIFY(!f.Named<QCheckBox>("TotalCheckBox")->isEnabled()); // no analyzer rows
        // The left margin box accepts 50 to 300.
        QCOMPARE(f.Named<QSpinBox>("SpinEdit1")->minimum(), 50);
        QCOMPARE(f.Named<QSpinBox>("SpinEdit1")->maximum(), 300);
        QCOMPARE(f.Named<QLabel>("FontText4")->text(), QStringLiteral("MS Shell Dlg 14 pts   B"));

        f.Named<QCheckBox>("DateCheckBox")->setChecked(false);
        f.Named<QCheckBox>("TitleCheckBox")->setChecked(false);
        f.Named<QSpinBox>("SpinEdit3")->setValue(120);
        f.Named<QSpinBox>("LineGapEdit")->setValue(9);
        // Unchecking the title also disables the title-first box, and it stays disabled when the
        // saved choices are loaded again.
        QVERIFY(!f.Named<QCheckBox>("TitleFirstCheckBox")->isEnabled());
        f.Form->SaveSettings();
    }
    PrintFixture f;
    f.Prepare();
    TPrintSettings expected;
    expected.IncludeDate = false;
    expected.IncludeTitle = false;
    expected.MarginLeft = 120;
    expected.LineSpace = 9;
    QCOMPARE(f.Form->Settings(), expected);
    QVERIFY(!f.Named<QCheckBox>("TitleFirstCheckBox")->isEnabled());
    f.Named<QPushButton>("ResetButton")->click(); // fonts, spaces and margins; not the boxes
    // Reset brings the left margin back to 80 and the line gap to 5, while IncludeDate and
    // IncludeTitle stay false.
    expected.MarginLeft = 80;
    expected.LineSpace = 5;
    QCOMPARE(f.Form->Settings(), expected);
}

void PrintFormTest::readingStopsAtAMissingOrDamagedValue() {
    TPrintSettings stored;
    stored.IncludePageNumber = false;
    stored.IncludeDate = false;
    stored.MarginTop = 150;
    stored.Fonts[FontTitle].Size = 20;
    stored.Fonts[FontData].Italic = true;
    // Saving and loading changed values gives back an equal object.
    stored.Save();
    QCOMPARE(TPrintSettings::Load(), stored);

    // "IncludeTitle" of another type: the two values before it are read, the rest keep defaults.
    WithRegistryKey(RegistryRoot::CurrentUser,
                    QStringLiteral("\\SOFTWARE\\KZRSoftware\\QuarrymapperPro4\\Print"), KeyAccess::Write,
                    [](TRegistry& registry) {
                        // Writes a string where Load expects another type for this value.
                        registry.WriteString(QStringLiteral("IncludeTitle"), QStringLiteral("x"));
                    });
    // MarginTop 150 and the two font changes are lost, since they are read after the damaged
    // value.
    TPrintSettings expected;
    expected.IncludePageNumber = false;
    expected.IncludeDate = false;
    QCOMPARE(TPrintSettings::Load(), expected);
}

// 120 rows fill at least two pages, which the last check confirms.
void PrintFormTest::printsTheListToThePdfPrinter() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    qputenv("QM_TEST_PRINT_PDF", pdf.toLocal8Bit());
    PrintFixture f;
    f.Prepare();
    QVERIFY(f.Named<QPushButton>("PrintButton")->isEnabled());
    f.Named<QPushButton>("PrintButton")->click();
    QCOMPARE(f.Messages.size(), size_t(1));
    QCOMPARE(f.Messages[0].Text, QStringLiteral("Printing Completed."));
    QCOMPARE(f.Form->result(), int(TPrintForm::ResultOk));
    QCOMPARE(FileHead(pdf), QByteArray("%PDF-"));
    QVERIFY(f.Form->PreviewWindow()->PrintPreview()->PageCount() >= 2);
}

void PrintFormTest::printFailureShowsTheSystemsReason() {
    // The folder does not exist, so opening the file fails with the system's reason.
    qputenv("QM_TEST_PRINT_PDF", "/nonexistent-folder/list.pdf");
    PrintFixture f;
    f.Prepare();
    f.Named<QPushButton>("PrintButton")->click();
    QCOMPARE(f.Messages.size(), size_t(1));
    QCOMPARE(f.Messages[0].Kind, MsgKind::Error);
    QVERIFY2(f.Messages[0].Text.contains(QLatin1String("No such file or directory")),
             qPrintable(f.Messages[0].Text));
    QVERIFY(f.Form->result() != TPrintForm::ResultOk);
    QVERIFY(!QFile::exists(QStringLiteral("/nonexistent-folder/list.pdf")));
}

// The first cancel test says yes, so the build stops before any page: unlike the chart job, no
// message at all is shown, no file is made and no pages are kept.
void PrintFormTest::cancelledBuildPrintsNothing() {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    qputenv("QM_TEST_PRINT_PDF", pdf.toLocal8Bit());
    PrintFixture f;
    f.CancelAt = 1;
    f.Prepare();
    f.Named<QPushButton>("PrintButton")->click();
    QVERIFY(f.Messages.empty());
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(f.Form->PreviewWindow()->PrintPreview()->PageCount(), 0);
}

// Whether a printer exists is asked of the preview component, not of the system list.
void PrintFormTest::noPrinterDisablesPreviewAndPrint() {
    PrintFixture f;
    f.Prepare();
    if (f.Form->PreviewWindow()->PrintPreview()->PrinterAvailable()) QSKIP("this machine has a printer");
    QCOMPARE(f.Named<QLabel>("PrinterLabel")->text(), QStringLiteral("No printer installed"));
    QVERIFY(!f.Named<QPushButton>("PreviewButton")->isEnabled());
    QVERIFY(!f.Named<QPushButton>("PrintButton")->isEnabled());
    QVERIFY(f.Named<QPushButton>("SetupButton")->isEnabled());
}

void PrintFormTest::titlesArePlainText() {
    PrintFixture f;
    // Markup in the title is shown as literal text, followed by " of".
    f.Prepare(QStringLiteral("<b>x</b>"));
    QLabel* label = f.Named<QLabel>("TitleLabel1");
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), QStringLiteral("<b>x</b> of"));
}

// Only the counting pass and the first page are made before the preview opens; the window
// counts the whole document from the start, and leaving it drops the pages.
void PrintFormTest::previewOpensOnTheFirstPage() {
    QTemporaryDir dir;
    qputenv("QM_TEST_PRINT_PDF", dir.filePath(QStringLiteral("list.pdf")).toLocal8Bit());
    // 600 files give a document of at least five pages, so a preview holding only one recorded
    // page is told apart from one holding all of them.
    PrintFixture f(600);
    f.Prepare();
    Opened opened;
    f.Form->ShowPreview = NotingPreview(opened, TPreviewForm::ResultCancel);
    f.Named<QPushButton>("PreviewButton")->click();
    // One page recorded while Recording is still true shows the rest were left to the background
    // when the window opened.
    QCOMPARE(opened.Recorded, 1);
    QVERIFY2(opened.Pages >= 5, qPrintable(QString::number(opened.Pages)));
    QVERIFY(opened.Recording);
    QCOMPARE(f.Form->PreviewWindow()->PrintPreview()->PageCount(), 0);
    QVERIFY(!f.Form->PreviewWindow()->PrintPreview()->Recording());
    QVERIFY(f.Messages.empty());
}

// Print in the preview while pages are still missing records them first in the progress
// window, then prints them all; Cancel there prints nothing.
void PrintFormTest::printFromThePreviewRecordsTheMissingPagesFirst_data() {
    // CancelAt is set only from inside the preview, so the build before it opens never cancels; 2
    // lets the first cancel test of the recording pass and says yes at the second.
    QTest::addColumn<int>("cancelAt");
    QTest::newRow("recorded and printed") << 0;
    QTest::newRow("cancelled while recording") << 2;
}
void PrintFormTest::printFromThePreviewRecordsTheMissingPagesFirst() {
    QFETCH(int, cancelAt);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    qputenv("QM_TEST_PRINT_PDF", pdf.toLocal8Bit());
    PrintFixture f(600);
    f.Prepare();
    Opened opened;
    // ResultOk from the preview stands for Print pressed inside it.
    f.Form->ShowPreview = NotingPreview(opened, TPreviewForm::ResultOk, [&] { f.CancelAt = cancelAt; });
    f.Named<QPushButton>("PreviewButton")->click();
    QCOMPARE(opened.Recorded, 1);
    const TKZRPrintPreview& component = *f.Form->PreviewWindow()->PrintPreview();
    if (cancelAt > 0) {
        QVERIFY(f.Messages.empty());
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(component.PageCount(), 0);
        QVERIFY(!component.Recording());
        return;
    }
    QCOMPARE(f.Messages.size(), size_t(1));
    QCOMPARE(f.Messages[0].Text, QStringLiteral("Printing Completed."));
    // Every page of the document was recorded, and the PDF has the same number of pages.
    QCOMPARE(component.PageCount(), opened.Pages);
    QCOMPARE(PdfPageCount(pdf), opened.Pages);
}

// Close, Setup, Escape and the frame stop the recording and free the pages and the temporary
// file.
void PrintFormTest::leavingThePreviewFreesItsPages_data() {
    // An empty name means closing the window by its frame.
    QTest::addColumn<QString>("how");
    QTest::newRow("close") << QStringLiteral("CloseButton");
    QTest::newRow("setup") << QStringLiteral("SetupButton");
    QTest::newRow("escape") << QStringLiteral("Escape");
    QTest::newRow("frame") << QString();
}
void PrintFormTest::leavingThePreviewFreesItsPages() {
    QFETCH(QString, how);
    QTemporaryDir dir;
    qputenv("QM_TEST_PRINT_PDF", dir.filePath(QStringLiteral("list.pdf")).toLocal8Bit());
    test::SpillFolder spill;
    PrintFixture f(600);
    f.Prepare();
    TKZRPrintPreview& component = *f.Form->PreviewWindow()->PrintPreview();
    // Recorded pages go to a temporary file that the spill folder can count.
    component.SetUseTempFile(true);
    int openAtExit = 0;
    int recordedAtExit = 0;
    // The zero-delay timer fires once Execute's event loop runs; it notes the open files and
    // recorded pages while the preview shows, then leaves it in the chosen way.
    f.Form->ShowPreview = [&](TPreviewForm& preview) {
        QTimer::singleShot(0, &preview, [&] {
            openAtExit = spill.OpenFiles();
            recordedAtExit = component.PageCount();
            if (how.isEmpty())
                preview.close();
            else if (how == QLatin1String("Escape"))
                QTest::keyClick(&component, Qt::Key_Escape);
            else
                preview.findChild<QToolButton*>(how)->click();
        });
        return preview.Execute();
    };
    f.Named<QPushButton>("PreviewButton")->click();
    // One temporary file was open while the preview showed; afterwards none is open or left, no
    // pages are kept, and the PDF folder is empty because nothing was printed.
    QCOMPARE(openAtExit, 1);
    QVERIFY(recordedAtExit >= 1);
    QCOMPARE(spill.OpenFiles(), 0);
    QCOMPARE(spill.Names(), QStringList());
    QCOMPARE(component.PageCount(), 0);
    QVERIFY(!component.Recording());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    QVERIFY(f.Messages.empty());
}

// A page that cannot be recorded while the preview shows closes it and the dialog says why.
void PrintFormTest::aPageThatFailsClosesThePreviewAndSaysWhy() {
    QTemporaryDir dir;
    qputenv("QM_TEST_PRINT_PDF", dir.filePath(QStringLiteral("list.pdf")).toLocal8Bit());
    PrintFixture f(600);
    f.Prepare();
    f.Form->ShowPreview = [&](TPreviewForm& preview) {
        TKZRPrintPreview& component = *preview.PrintPreview();
        // The document's next pages fail as a full disk under the temporary file would.
        component.Clear();
        component.BeginDoc([](QPainter&) -> bool { throw std::runtime_error("No space left on device"); }, 9);
        component.RecordInBackground();
        return preview.Execute();
    };
    f.Named<QPushButton>("PreviewButton")->click();
    // The exception's text becomes exactly one error message, and the pages are dropped.
    QCOMPARE(f.Messages.size(), size_t(1));
    QCOMPARE(f.Messages[0].Kind, MsgKind::Error);
    QCOMPARE(f.Messages[0].Text, QStringLiteral("No space left on device"));
    QCOMPARE(f.Form->PreviewWindow()->PrintPreview()->PageCount(), 0);
}

QM_TEST_MAIN(PrintFormTest)
#include "PrintFormTest.moc"
