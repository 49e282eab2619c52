// The print-preview component: a scrolling control onto which the program draws a document
// page by page as if on a printer. Drawing code asks for a canvas whose coordinates are paper
// lengths in the chosen unit, (0, 0) at the paper's top-left corner; the component records
// every page once into its page store, shows the current page as a sheet (zoom, paging, keys,
// dragging) and prints the pages on its printer.
#pragma once

#include <QScrollArea>
#include <QString>

#include <cstdint>
#include <memory>

class QPainter;
class QPrinter;

namespace qm {

// Units of every length of the component, per inch: the resolution, 254, 2540, 10, 100, 1440.
enum class TUnits : uint8_t { mmPixel, mmLoMetric, mmHiMetric, mmLoEnglish, mmHiEnglish, mmTWIPS };

// value converted between units, rounded to the nearest integer; resolution serves mmPixel.
int ConvertUnits(int value, int resolution, TUnits from, TUnits to);

enum TPrinterOrientation : uint8_t { poPortrait = 0, poLandscape = 1 };

enum class TZoomState : uint8_t { zsZoomOther, zsZoomToWidth, zsZoomToHeight, zsZoomToFit };

// The paper types in table order (the Windows paper codes and sizes live in PaperTypes.h).
enum class TPaperType : uint8_t {
    pLetter,
    pLetterSmall,
    pTabloid,
    pLedger,
    pLegal,
    pStatement,
    pExecutive,
    pA3,
    pA4,
    pA4Small,
    pA5,
    pB4,
    pB5,
    pFolio,
    pQuatro,
    p10x14,
    p11x17,
    pNote,
    pEnv9,
    pEnv10,
    pEnv11,
    pEnv12,
    pEnv14,
    pCSheet,
    pDSheet,
    pESheet,
    pEnvDL,
    pEnvC5,
    pEnvC3,
    pEnvC4,
    pEnvC6,
    pEnvC65,
    pEnvB4,
    pEnvB5,
    pEnvB6,
    pEnvItaly,
    pEnvMonarch,
    pEnvPersonal,
    pFanfoldUSStd,
    pFanfoldGermanStd,
    pFanfoldGermanLegal,
    pB4ISO,
    pJapanesePostcard,
    p9x11,
    p10x11,
    p15x11,
    pEnvInvite,
    pLetterExtra,
    pLegalExtra,
    TabloidExtra,
    pA4Extra,
    pLetterTransverse,
    pA4Transverse,
    pLetterExtraTransverse,
    pAPlus,
    pBPlus,
    pLetterPlus,
    pA4Plus,
    pA5Transverse,
    pB5Transverse,
    pA3Extra,
    pA5Extra,
    pB5Extra,
    pA2,
    pA3Transverse,
    pA3ExtraTransverse,
    pCustom
};

class TMetaFileList;
class TKZRPaperPreview;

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
    // The paper less the margins, in Units.
    QRect GetPageRect() const;

    // The open page's painter while a document is being built (coordinates in Units), else none.
    QPainter* GetCanvas();

    void Clear();
    void BeginDoc();
    void NewPage();
    void EndDoc();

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

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qm
