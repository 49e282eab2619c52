// The print-preview component's state, shared by the files that implement it (document model,
// printing, sheet and navigation). Not for callers.
#pragma once

#include "output/preview/MetaFileList.h"
#include "output/preview/PageRecorder.h"
#include "output/preview/PaperPreview.h"
#include "output/preview/PrintPreview.h"
#include "platform/writes/ReplacementDevice.h"

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QPoint>
#include <QPrinter>

#include <memory>

class QTimer;

namespace qm {

struct TKZRPrintPreview::Impl {
    TUnits Units = TUnits::mmHiMetric;
    TPrinterOrientation Orientation = poPortrait;
    TPaperType PaperType = TPaperType::pA4;
    int PaperWidth = 21000;
    int PaperHeight = 29700;
    int MarginLeft = 700;
    int MarginRight = 700;
    int MarginTop = 700;
    int MarginBottom = 700;
    int MinMargin = 600;
    TZoomState ZoomState = TZoomState::zsZoomToFit;
    int Zoom = 100;
    QString PrintJobTitle;
    QString LastPrintError;
    // A PDF job writes beside its file and takes its place only when it succeeds, so a
    // cancelled or failed job leaves an earlier file of that name as it was.
    std::unique_ptr<TReplacementDevice> PdfFile;
    std::unique_ptr<QPdfWriter> PdfWriter; // writes into PdfFile; goes first

    int State = StateIdle;
    bool Aborted = false;
    int CurrentPage = 0;
    bool PrinterAvailable = false;
    int ResolutionX = 96;
    int ResolutionY = 96;
    int DevicePageWidth = 1;
    int DevicePageHeight = 1;
    bool Destroying = false;

    QFont Font;
    TMetaFileList Pages;
    std::unique_ptr<TPageRecorder> Recorder;
    std::unique_ptr<QPainter> Canvas;
    std::unique_ptr<QPrinter> Printer;

    // A document recorded page by page (BeginDoc with a source).
    TPageSource Source;
    int ExpectedPages = 0;
    int WantedPage = 0;
    QTimer* RecordTimer = nullptr; // child of the component

    QWidget* Area = nullptr; // the scrolled area holding the sheet
    TKZRPaperPreview* Paper = nullptr;
    TKZRPaperPreviewOptions PaperView;
    bool Wider = false;
    bool Taller = false;
    QPoint DragStart;
    bool Dragging = false;
};

} // namespace qm
