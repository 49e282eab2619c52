/*
 * Tests of the print preview dialog: its zoom list and true-size sheet, page and scroll keys, page
 * buttons, the results of its close paths, cancelling a print from a progress window, pages
 * recorded in the background, the tool bar's fit and a failing page. BuildPages fills a preview
 * with numbered pages before most checks. StatusText and PageButtons read the status bar and the
 * four page buttons back out of the form. TCancellingWindow is handed to both the progress manager
 * and the form, so the gauge value it sees decides when printing stops.
 */
#include "output/ui/PreviewForm.h"

#include "Patience.h"
#include "core/scanning/ProgressManager.h"
#include "core/scanning/ProgressWindow.h"
#include "output/preview/PaperPreview.h"
#include "output/preview/PrintPreview.h"
#include "output_preview/CountedPageSource.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <stdexcept>

using namespace qm;

namespace {

// Opens the page only after the first, so the document ends with exactly `pages` pages; each page
// shows its number 100 units below the page rectangle's top-left corner.
void BuildPages(TKZRPrintPreview& preview, int pages) {
    preview.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) preview.NewPage();
        preview.GetCanvas()->drawText(preview.GetPageRect().topLeft() + QPoint(0, 100),
                                      QString::number(page));
    }
    preview.EndDoc();
}

// Panels are the status bar's QLabel children in findChildren order; these tests read 1 as the
// page count and 2 as the progress text. An index past the list yields an empty string rather than
// a crash, because QList::value gives a null pointer there.
QString StatusText(const TPreviewForm& form, int panel) {
    const QList<QLabel*> labels = form.findChild<QStatusBar*>()->findChildren<QLabel*>();
    return labels.value(panel) ? labels.value(panel)->text() : QString();
}

// The order matters to the tests: the first two buttons are disabled on the first page, and the
// last two lead forward (clicking index 3 on page 1 of 2 reaches page 2).
QList<QToolButton*> PageButtons(const TPreviewForm& form) {
    QList<QToolButton*> buttons;
    for (const char* name : {"ToolButton3", "ToolButton4", "ToolButton5", "ToolButton7"})
        buttons << form.findChild<QToolButton*>(QString::fromLatin1(name));
    return buttons;
}

// Cancels once its gauge (0..1000) reaches half way.
class TCancellingWindow : public TUnseenProgressWindow {
  public:
    // Every value is kept, and Cancelled is set anew on each call. With four pages scaled to 1000
    // steps, page 1 gives 250 and leaves it false, and page 2 gives 500 and cancels.
    void SetGaugeValue(int value) override {
        Positions << value;
        Cancelled = value >= 500;
    }
    QList<int> Positions;
};

} // namespace

class PreviewFormTest : public QObject {
    Q_OBJECT

  private slots:
    // At 100 % the sheet has the paper's true size on the screen, whatever the printer's resolution.
    void HundredPercentIsTheTrueSize_data() {
        QTest::addColumn<bool>("pdfPrinter");
        QTest::newRow("screen resolution") << false;
        QTest::newRow("pdf printer") << true;
    }
    // Worked case: A4 is 210 mm wide, and at 96 dpi 210 / 25.4 * 96 = 793.7, which rounds to 794.
    // The one-pixel tolerance covers rounding in the preview's own scaling.
    void HundredPercentIsTheTrueSize() {
        QFETCH(bool, pdfPrinter);
        QTemporaryDir dir;
        TPreviewForm form;
        TKZRPrintPreview& preview = *form.PrintPreview();
        if (pdfPrinter) preview.Printer()->setOutputFileName(dir.filePath(QStringLiteral("a.pdf")));
        preview.SetPaperType(TPaperType::pA4);
        // Runs after the output file and paper are set, so the device metrics come from the PDF
        // printer when one is chosen.
        preview.UpdateDeviceMetrics();
        if (pdfPrinter) QCOMPARE(preview.ResolutionX(), preview.Printer()->resolution());
        BuildPages(preview, 1);
        form.show();
        // Index 1 is the entry this test treats as 100 %.
        form.SelectZoom(1);
        const int dpiX = preview.logicalDpiX();
        const int dpiY = preview.logicalDpiY();
        const TKZRPaperPreview& paper = *preview.PaperControl();
        QVERIFY(std::abs(paper.PaperWidth() - qRound(210 / 25.4 * dpiX)) <= 1);
        QVERIFY(std::abs(paper.PaperHeight() - qRound(297 / 25.4 * dpiY)) <= 1);
        if (dpiX == 96) QCOMPARE(paper.PaperWidth(), 794);
        // Larger than the window: scroll bars, and the sheet can be dragged.
        QVERIFY(preview.SheetTaller());
        QVERIFY(preview.verticalScrollBar()->maximum() > 0);
    }

    void ZoomEntriesFitOrScale() {
        TPreviewForm form;
        TKZRPrintPreview& preview = *form.PrintPreview();
        BuildPages(preview, 1);
        form.show();
        const QComboBox* zoom = form.findChild<QComboBox*>(QStringLiteral("ZoomComboBox"));
        // Indexes 0 to 4 hold percentages, and 5 and 7 hold the two fit modes.
        QCOMPARE(zoom->count(), 8);
        QCOMPARE(zoom->itemText(0), QStringLiteral("50%"));
        QCOMPARE(zoom->itemText(4), QStringLiteral("500%"));
        QCOMPARE(zoom->itemText(5), QStringLiteral("Page Width"));
        QCOMPARE(zoom->itemText(7), QStringLiteral("Full Page"));
        // Taken before any zoom change, so it is not shrunk by scroll bars that a larger sheet
        // would add.
        const QSize view = preview.maximumViewportSize();
        form.SelectZoom(7);
        QCOMPARE(preview.ZoomState(), TZoomState::zsZoomToFit);
        QVERIFY(!preview.SheetWider() && !preview.SheetTaller());
        QVERIFY(preview.PaperControl()->height() <= view.height());
        QCOMPARE(preview.verticalScrollBar()->maximum(), 0);
        const QRect fitted = preview.PaperControl()->geometry();
        form.SelectZoom(5);
        QCOMPARE(preview.ZoomState(), TZoomState::zsZoomToWidth);
        QVERIFY(preview.PaperControl()->width() > fitted.width());
        QCOMPARE(preview.horizontalScrollBar()->maximum(), 0);
        // A fixed percentage leaves both fit states, and the zoom state becomes zsZoomOther.
        form.SelectZoom(0);
        QCOMPARE(preview.Zoom(), 50);
        QCOMPARE(preview.ZoomState(), TZoomState::zsZoomOther);
        form.SelectZoom(4);
        // At 500 % the sheet overflows both ways, so the hand cursor offers dragging; fitting it
        // again restores the arrow.
        QVERIFY(preview.SheetWider() && preview.SheetTaller());
        QCOMPARE(preview.PaperControl()->cursor().shape(), Qt::OpenHandCursor);
        form.SelectZoom(7);
        QCOMPARE(preview.PaperControl()->cursor().shape(), Qt::ArrowCursor);
    }

    void KeysPageAndScroll() {
        TPreviewForm form;
        TKZRPrintPreview& preview = *form.PrintPreview();
        BuildPages(preview, 3);
        form.show();
        form.SelectZoom(2);
        // The spy proves that paging past either end emits no OnChange, not merely that the page
        // stays put.
        QSignalSpy changes(&preview, &TKZRPrintPreview::OnChange);
        QTest::keyClick(&preview, Qt::Key_PageDown);
        QCOMPARE(preview.CurrentPage(), 2);
        QTest::keyClick(&preview, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(preview.CurrentPage(), 3);
        changes.clear();
        QTest::keyClick(&preview, Qt::Key_PageDown);
        QCOMPARE(preview.CurrentPage(), 3);
        QCOMPARE(changes.count(), 0);
        QTest::keyClick(&preview, Qt::Key_PageUp);
        QCOMPARE(preview.CurrentPage(), 2);
        QTest::keyClick(&preview, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(preview.CurrentPage(), 1);
        changes.clear();
        QTest::keyClick(&preview, Qt::Key_PageUp);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(StatusText(form, 1), QStringLiteral("Page 1 of 3"));

        QScrollBar* vertical = preview.verticalScrollBar();
        QScrollBar* horizontal = preview.horizontalScrollBar();
        // With Control, Home and End move the vertical bar; without it they move the horizontal
        // one. Down steps one singleStep, and Control+Down adds a whole viewport height.
        QTest::keyClick(&preview, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(vertical->value(), vertical->maximum());
        QTest::keyClick(&preview, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(vertical->value(), 0);
        QTest::keyClick(&preview, Qt::Key_Down);
        QCOMPARE(vertical->value(), vertical->singleStep());
        QTest::keyClick(&preview, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(vertical->value(), vertical->singleStep() + preview.viewport()->height());
        QTest::keyClick(&preview, Qt::Key_End);
        QCOMPARE(horizontal->value(), horizontal->maximum());
        QTest::keyClick(&preview, Qt::Key_Left);
        QCOMPARE(horizontal->value(), horizontal->maximum() - horizontal->singleStep());
        QTest::keyClick(&preview, Qt::Key_Home);
        QCOMPARE(horizontal->value(), 0);
    }

    void OnePageDisablesThePageButtons() {
        TPreviewForm form;
        // Before any document exists the page panel reads "No Page".
        QCOMPARE(StatusText(form, 1), QStringLiteral("No Page"));
        BuildPages(*form.PrintPreview(), 1);
        QCOMPARE(StatusText(form, 1), QStringLiteral("Page 1 of 1"));
        for (const QToolButton* button : PageButtons(form))
            QVERIFY(!button->isEnabled());
        BuildPages(*form.PrintPreview(), 2);
        const QList<QToolButton*> buttons = PageButtons(form);
        QVERIFY(!buttons[0]->isEnabled() && !buttons[1]->isEnabled());
        QVERIFY(buttons[2]->isEnabled() && buttons[3]->isEnabled());
        buttons[3]->click();
        QCOMPARE(StatusText(form, 1), QStringLiteral("Page 2 of 2"));
        QVERIFY(buttons[0]->isEnabled() && !buttons[3]->isEnabled());
    }

    void ButtonsAndFrameCloseWithTheirResults_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        // An empty name stands for closing through the window frame rather than a button.
        QTest::newRow("frame") << QString() << int(TPreviewForm::ResultCancel);
        QTest::newRow("close") << QStringLiteral("CloseButton") << int(TPreviewForm::ResultCancel);
        QTest::newRow("print") << QStringLiteral("PrintButton") << int(TPreviewForm::ResultOk);
        QTest::newRow("setup") << QStringLiteral("SetupButton") << int(TPreviewForm::ResultRetry);
    }
    void ButtonsAndFrameCloseWithTheirResults() {
        QFETCH(QString, how);
        QFETCH(int, result);
        TPreviewForm form;
        BuildPages(*form.PrintPreview(), 1);
        // Queued so the click happens inside the loop that Execute runs; Execute returns only once
        // the form closes.
        QTimer::singleShot(0, &form, [&] {
            if (how.isEmpty())
                form.close();
            else
                form.findChild<QToolButton*>(how)->click();
        });
        QCOMPARE(form.Execute(), result);
        // Each close path leaves the preview in the page-width zoom state.
        QCOMPARE(form.PrintPreview()->ZoomState(), TZoomState::zsZoomToWidth);
    }

    // Cancel in the calling dialog's progress window stops the printing, and nothing is written.
    // The page number reaches the gauge through the progress manager, scaled to its 1000 steps.
    void ProgressWindowCancelAbortsPrinting() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        TPreviewForm form;
        TKZRPrintPreview& preview = *form.PrintPreview();
        preview.Printer()->setOutputFileName(pdf);
        BuildPages(preview, 4);
        TCancellingWindow window;
        TProgressManager manager;
        // Four steps map page n to n * 250 on the 1000-step gauge.
        manager.SetMax(4);
        manager.SetForm(&window);
        // The global manager points at a local object, so it is cleared right after Print.
        ProgressManager = &manager;
        form.SetProgressWindow(&window);
        preview.Print();
        ProgressManager = nullptr;
        QVERIFY(preview.Aborted());
        QVERIFY(!QFile::exists(pdf));
        // The gauge only got as far as page 2: printing stopped at the cancel, and no PDF was left
        // behind.
        QCOMPARE(window.Positions.first(), 250);
        QCOMPARE(window.Positions.last(), 500);
        QCOMPARE(StatusText(form, 2), QStringLiteral("Printing: Page 2 of 4..."));
        QCOMPARE(StatusText(form, 0), QStringLiteral("25%"));
    }

    // While the pages are still being recorded the status bar counts the whole document, a
    // page not recorded yet is shown as soon as it is, and the recording tells how far it is.
    void PagesStillRecordingCountTheWholeDocument() {
        TPreviewForm form;
        TKZRPrintPreview& preview = *form.PrintPreview();
        // A 30-page source whose Drawn count tells how many pages were really recorded; here only
        // the first page is recorded before the form shows.
        test::CountedPageSource source{30};
        preview.BeginDoc(std::ref(source), 30);
        preview.RecordNextPage();
        form.show();
        QCOMPARE(StatusText(form, 1), QStringLiteral("Page 1 of 30"));
        QCOMPARE(StatusText(form, 2), QStringLiteral("Processing page 2 of 30..."));
        const QList<QToolButton*> buttons = PageButtons(form);
        QVERIFY(buttons[3]->isEnabled());
        // Asking for the last page before it exists keeps page 1 on screen and remembers page 30
        // as wanted.
        buttons[3]->click();
        QCOMPARE(preview.CurrentPage(), 1);
        QCOMPARE(preview.WantedPage(), 30);
        preview.RecordInBackground();
        // Polls the event loop until background recording ends or the shared wait limit runs out.
        QTRY_VERIFY_WITH_TIMEOUT(!preview.Recording(), test::WaitLimitMs());
        // The remembered page is shown once it is recorded, and with no pages left to record the
        // progress panel empties and the forward button turns off.
        QCOMPARE(preview.CurrentPage(), 30);
        QCOMPARE(source.Drawn, 30);
        QCOMPARE(StatusText(form, 1), QStringLiteral("Page 30 of 30"));
        QCOMPARE(StatusText(form, 2), QString());
        QVERIFY(!buttons[3]->isEnabled());
    }

    // A page that cannot be recorded closes the preview; its pages are gone.
    // At the window's own size every tool bar button shows; none hides behind the "»".
    void TheToolBarFitsTheWindow() {
        TPreviewForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form, test::WaitLimitMs()));
        const QToolBar* bar = form.findChild<QToolBar*>();
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            // The tool bar's overflow button must stay hidden; it is skipped in the visibility and
            // fit checks that follow.
            if (button->objectName() == QLatin1String("qt_toolbar_ext_button")) {
                QVERIFY2(!button->isVisible(), "the tool bar shows its extension button");
                continue;
            }
            QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
            QVERIFY2(bar->rect().contains(button->geometry()), qPrintable(button->objectName()));
        }
        QVERIFY(form.findChild<QToolButton*>(QStringLiteral("CloseButton"))->isVisible());
    }

    void AFailingPageClosesThePreview() {
        TPreviewForm form;
        TKZRPrintPreview& preview = *form.PrintPreview();
        // A source set up so that recording fails partway; the failure is reported once through
        // OnBuildFailed with the system's message.
        test::CountedPageSource source{30, 5};
        QSignalSpy failures(&preview, &TKZRPrintPreview::OnBuildFailed);
        preview.BeginDoc(std::ref(source), 30);
        preview.RecordNextPage();
        preview.RecordInBackground();
        // Execute returns without any user input, because the failure closes the form with the
        // cancel result.
        QCOMPARE(form.Execute(), int(TPreviewForm::ResultCancel));
        QCOMPARE(failures.count(), 1);
        QCOMPARE(failures.first().first().toString(), QStringLiteral("No space left on device"));
        // A failed recording drops every page already recorded, so the status bar reverts to "No
        // Page".
        QCOMPARE(preview.PageCount(), 0);
        QVERIFY(!preview.Recording());
        QCOMPARE(StatusText(form, 1), QStringLiteral("No Page"));
    }
};

QM_TEST_MAIN(PreviewFormTest)
#include "PreviewFormTest.moc"
