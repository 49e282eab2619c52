// The print-preview component: a scrolling control onto which the program draws a document
// page by page as if on a printer. Drawing code asks for a canvas whose coordinates are paper
// lengths in the chosen unit, (0, 0) at the paper's top-left corner; the component records
// every page once into its page store, shows the current page as a sheet (zoom, paging, keys,
// dragging) and prints the pages on its printer.
#pragma once

#include "output/preview/PageUnits.h"
#include "output/preview/PaperTypes.h"

#include <QScrollArea>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;

namespace qm {

enum TPrinterOrientation : uint8_t { poPortrait = 0, poLandscape = 1 };

enum class TZoomState : uint8_t { zsZoomOther, zsZoomToWidth, zsZoomToHeight, zsZoomToFit };

class TMetaFileList;
class TKZRPaperPreview;
class TKZRPaperPreviewOptions;

// Draws the next page of a document on canvas (coordinates in Units); true while more pages
// follow.
using TPageSource = std::function<bool(QPainter& canvas)>;

class TKZRPrintPreview : public QScrollArea {
    Q_OBJECT
  public:
    enum : uint8_t { StateIdle = 0, StateBuilding = 1, StatePrinting = 2 };

    explicit TKZRPrintPreview(QWidget* parent = nullptr);
    ~TKZRPrintPreview() override;

    TUnits Units() const;
    void SetUnits(TUnits units);
    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation orientation);
    TPaperType PaperType() const;
    void SetPaperType(TPaperType type);
    int PaperWidth() const;
    int PaperHeight() const;
    void SetPaperWidth(int width);
    void SetPaperHeight(int height);
    int MarginLeft() const;
    int MarginRight() const;
    int MarginTop() const;
    int MarginBottom() const;
    void SetMarginLeft(int value);
    void SetMarginRight(int value);
    void SetMarginTop(int value);
    void SetMarginBottom(int value);
    int MinMargin() const;
    TZoomState ZoomState() const;
    void SetZoomState(TZoomState state);
    int Zoom() const;
    void SetZoom(int percent);
    bool UseTempFile() const;
    void SetUseTempFile(bool value);
    const QString& PrintJobTitle() const;
    void SetPrintJobTitle(const QString& title);
    bool FastDraw = true;
    bool FastPrint = true;

    int State() const;
    bool Aborted() const;
    int CurrentPage() const; // 1-based, 0 without pages
    void SetCurrentPage(int page);
    int PageCount() const;
    // The paper less the margins, in Units: left() is MarginLeft, top() MarginTop, and
    // left() + width() = PaperWidth - MarginRight, top() + height() = PaperHeight - MarginBottom.
    QRect GetPageRect() const;

    // The open page's painter while a document is being built (coordinates in Units), else none.
    QPainter* GetCanvas();

    void Clear();
    void BeginDoc();
    void NewPage();
    void EndDoc();

    // A document whose pages come one at a time from source, expectedPages of them as far as
    // the caller knows (it has counted them). Nothing is recorded yet: RecordNextPage records
    // a page, RecordInBackground the rest from the event loop, so the preview can show the
    // first page while the others are still being made. Each page is recorded once.
    void BeginDoc(TPageSource source, int expectedPages);
    // Records the source's next page; true while more follow. A page that cannot be drawn or
    // stored ends the document: the pages are dropped and OnBuildFailed says why.
    bool RecordNextPage();
    // Records the pages still to come in slices of about 20 ms from the event loop, so the
    // window stays responsive; Clear stops it.
    void RecordInBackground();
    // True while the source has pages still to come.
    bool Recording() const;
    // The pages the document will have: while recording, the pages expected (or recorded, if
    // more); otherwise PageCount.
    int DocumentPageCount() const;
    // A page asked for (SetCurrentPage) that is not recorded yet: it becomes the current page
    // as soon as it exists; 0 when none waits.
    int WantedPage() const;

    void Print();
    void PrintPages(int from, int to);

    // The printer the pages go to (owned by the component). A printer set to PDF output
    // counts as an installed printer.
    QPrinter* Printer() const;
    bool PrinterAvailable() const;
    int ResolutionX() const;
    int ResolutionY() const;
    void UpdateDeviceMetrics();

    // Replays page index (0-based) into target on painter: the one drawing behind the sheet,
    // the printer and the tests.
    void DrawPage(QPainter& painter, int index, const QRectF& target) const;

    // Why the last PrintPages did not print, in the system's words, naming the PDF file when it
    // is that file that failed (empty after success or a cancel): so that a dialog never
    // reports a failed job as completed.
    const QString& LastPrintError() const;
    // The paper in printer pixels at ResolutionX and ResolutionY.
    int DevicePageWidth() const;
    int DevicePageHeight() const;
    // The sheet's look.
    TKZRPaperPreviewOptions& PaperView();
    // The sheet showing the current page (hidden without pages).
    TKZRPaperPreview* PaperControl() const;
    // The page store (how many bytes it holds, whether it moved to its temporary file).
    TMetaFileList& Pages() const;
    // True while the sheet is wider / taller than the view, so that it can be dragged.
    bool SheetWider() const;
    bool SheetTaller() const;

  signals:
    void OnBeginDoc();
    void OnEndDoc();
    void OnNewPage();
    void OnAbort();
    void OnChange();
    void OnBeforePrint();
    void OnAfterPrint();
    // Before and after every printed page; setting *abortIt stops the printing.
    void OnPrintProgress(int pageNum, int progress, bool* abortIt);
    // A page of a document being recorded could not be made; its pages are gone.
    void OnBuildFailed(const QString& reason);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ClosePage();
    void OpenPage();
    void UpdateLayout();
    void UpdateSheetLook();
    void PaintPage(QPainter& painter, const QRect& paperRect);
    bool StartPrintJob(QPainter& painter);
    void PrintPageRange(QPainter& painter, int from, int to);
    void FinishPrintJob(QPainter& painter);
    // Puts the PDF written beside its file in that file's place (keep), or drops it.
    void ReleasePdfFile(bool keep);
    void DragSheet(const QPoint& position);
    void RecordSlice();
    void EndRecording();
    void FailRecording(const QString& reason);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qm
