/*
 * Holds the print-preview component's settings (units, paper, margins, orientation and zoom), its
 * page store and the recording of pages by a caller. OpenPage builds a TPageRecorder and a
 * QPainter on it, which is the canvas callers draw on. ClosePage ends that painter and adds the
 * recorded page to the store. NewPage and EndDoc chain these two while State is StateBuilding. A
 * change of units, paper or orientation goes through UpdateDeviceMetrics, which recomputes the
 * resolution and the page's pixel size and then lays the sheet out again. Painting the sheet
 * replays the current page into the paper's rectangle.
 */
#include "output/preview/PrintPreview.h"

#include "output/preview/PageReplay.h"
#include "output/preview/PrintPreviewPrivate.h"

#include <QGuiApplication>
#include <QImage>
#include <QPrinterInfo>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace qm {

namespace {

// Upper bound for each paper dimension in the current units. Every paper setter clamps to 1
// through this value.
constexpr int PaperLimit = 32767;

// Gives the primary screen's logical DPI, rounded. It gives 96 when there is no screen or the DPI
// is not positive. UpdateDeviceMetrics falls back to this value when it has no usable printer DPI.
int ScreenResolution(bool vertical) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 96;
    const qreal dpi = vertical ? screen->logicalDotsPerInchY() : screen->logicalDotsPerInchX();
    return dpi > 0 ? qRound(dpi) : 96;
}

} // namespace

TKZRPrintPreview::TKZRPrintPreview(QWidget* parent) : QScrollArea(parent), d(std::make_unique<Impl>()) {
    d->Font = QFont(QStringLiteral("Arial"));
    d->Font.setPixelSize(200);
    d->Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    setFocusPolicy(Qt::StrongFocus);
    // The area is not resized by the scroll area: UpdateLayout gives it the size that the layout
    // computes.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    d->Area = new QWidget;
    // The sheet must exist before UpdateDeviceMetrics, because it ends in UpdateLayout, which
    // reads the sheet. The sheet stays hidden until ClosePage stores the first page.
    d->Paper = new TKZRPaperPreview(d->Area);
    d->Paper->hide();
    d->Paper->OnPaint = [this](QPainter& painter, const QRect& rect) { PaintPage(painter, rect); };
    d->Paper->installEventFilter(this);
    d->PaperView.OnChange = [this] { UpdateSheetLook(); };
    setWidget(d->Area);
    UpdateDeviceMetrics();
    UpdateSheetLook();
}

TKZRPrintPreview::~TKZRPrintPreview() {
    // The flag is set first, so a Clear reached during teardown emits no OnChange. The timer stops
    // so that no further slice records.
    d->Destroying = true;
    if (d->RecordTimer) d->RecordTimer->stop();
    d->Source = nullptr;
    // The canvas paints on the recorder, so the canvas goes before the recorder.
    d->Canvas.reset();
    d->Recorder.reset();
    d->Pages.Clear();
}

TUnits TKZRPrintPreview::Units() const {
    return d->Units;
}

// Converts every stored length from the old units to the new ones. Widths use the horizontal
// resolution and heights use the vertical one. Paper sizes are clamped again. Margins are
// converted but not checked against the converted MinMargin.
void TKZRPrintPreview::SetUnits(TUnits units) {
    if (units == d->Units) return;
    const TUnits from = d->Units;
    const auto horizontal = [&](int value) { return ConvertUnits(value, d->ResolutionX, from, units); };
    const auto vertical = [&](int value) { return ConvertUnits(value, d->ResolutionY, from, units); };
    d->MinMargin = horizontal(d->MinMargin);
    d->MarginLeft = horizontal(d->MarginLeft);
    d->MarginRight = horizontal(d->MarginRight);
    d->MarginTop = vertical(d->MarginTop);
    d->MarginBottom = vertical(d->MarginBottom);
    d->PaperWidth = std::clamp(horizontal(d->PaperWidth), 1, PaperLimit);
    d->PaperHeight = std::clamp(vertical(d->PaperHeight), 1, PaperLimit);
    d->Font.setPixelSize(std::max(1, vertical(d->Font.pixelSize())));
    if (d->Canvas) {
        // The open page keeps its own units: the new ones are mapped onto them.
        const qreal scale = qreal(UnitsPerInch(from, d->ResolutionY)) / UnitsPerInch(units, d->ResolutionY);
        d->Canvas->setWorldTransform(QTransform::fromScale(scale, scale));
        QFont font = d->Canvas->font();
        // A font sized in points has a pixel size of -1 and is left unchanged.
        if (font.pixelSize() > 0) font.setPixelSize(std::max(1, vertical(font.pixelSize())));
        d->Canvas->setFont(font);
        QPen pen = d->Canvas->pen();
        pen.setWidthF(vertical(qRound(pen.widthF())));
        d->Canvas->setPen(pen);
    }
    d->Units = units;
    UpdateDeviceMetrics();
}

TPrinterOrientation TKZRPrintPreview::Orientation() const {
    return d->Orientation;
}

void TKZRPrintPreview::SetOrientation(TPrinterOrientation orientation) {
    // The open page was sized for the current orientation, so the orientation cannot change while
    // building. Width and height swap because sizes are stored as the paper lies.
    if (d->State == StateBuilding || orientation == d->Orientation) return;
    d->Orientation = orientation;
    std::swap(d->PaperWidth, d->PaperHeight);
    UpdateDeviceMetrics();
}

TPaperType TKZRPrintPreview::PaperType() const {
    return d->PaperType;
}

void TKZRPrintPreview::SetPaperType(TPaperType type) {
    d->PaperType = type;
    // The custom paper keeps its current size. Other types take the table's size in 0.1 mm,
    // converted to the current units. In landscape the two are swapped, so A4 becomes 2970 wide
    // before conversion.
    if (type == TPaperType::pCustom) return;
    const TPaperInfo& info = PaperInfo(type);
    int width = ConvertUnits(info.Width, d->ResolutionX, TUnits::mmLoMetric, d->Units);
    int height = ConvertUnits(info.Height, d->ResolutionY, TUnits::mmLoMetric, d->Units);
    if (d->Orientation == poLandscape) std::swap(width, height);
    d->PaperWidth = std::clamp(width, 1, PaperLimit);
    d->PaperHeight = std::clamp(height, 1, PaperLimit);
    UpdateDeviceMetrics();
}

int TKZRPrintPreview::PaperWidth() const {
    return d->PaperWidth;
}

int TKZRPrintPreview::PaperHeight() const {
    return d->PaperHeight;
}

void TKZRPrintPreview::SetPaperWidth(int width) {
    width = std::clamp(width, 1, PaperLimit);
    if (width == d->PaperWidth) return;
    d->PaperWidth = width;
    // Any new width makes the paper custom, even one that matches the table. Passing the current
    // value changes nothing, so the type stays.
    d->PaperType = TPaperType::pCustom;
    UpdateDeviceMetrics();
}

void TKZRPrintPreview::SetPaperHeight(int height) {
    height = std::clamp(height, 1, PaperLimit);
    if (height == d->PaperHeight) return;
    d->PaperHeight = height;
    d->PaperType = TPaperType::pCustom;
    UpdateDeviceMetrics();
}

int TKZRPrintPreview::MarginLeft() const {
    return d->MarginLeft;
}
int TKZRPrintPreview::MarginRight() const {
    return d->MarginRight;
}
int TKZRPrintPreview::MarginTop() const {
    return d->MarginTop;
}
int TKZRPrintPreview::MarginBottom() const {
    return d->MarginBottom;
}
void TKZRPrintPreview::SetMarginLeft(int value) {
    // A value is raised to MinMargin at least. Nothing checks it against the paper size.
    d->MarginLeft = std::max(value, d->MinMargin);
}
void TKZRPrintPreview::SetMarginRight(int value) {
    d->MarginRight = std::max(value, d->MinMargin);
}
void TKZRPrintPreview::SetMarginTop(int value) {
    d->MarginTop = std::max(value, d->MinMargin);
}
void TKZRPrintPreview::SetMarginBottom(int value) {
    d->MarginBottom = std::max(value, d->MinMargin);
}
int TKZRPrintPreview::MinMargin() const {
    return d->MinMargin;
}

TZoomState TKZRPrintPreview::ZoomState() const {
    return d->ZoomState;
}

void TKZRPrintPreview::SetZoomState(TZoomState state) {
    if (state == d->ZoomState) return;
    d->ZoomState = state;
    UpdateLayout();
}

int TKZRPrintPreview::Zoom() const {
    return d->Zoom;
}

void TKZRPrintPreview::SetZoom(int percent) {
    // Setting a percentage always leaves the fit modes, and the percentage is at least 1.
    d->Zoom = std::max(1, percent);
    d->ZoomState = TZoomState::zsZoomOther;
    UpdateLayout();
}

bool TKZRPrintPreview::UseTempFile() const {
    return d->Pages.UseTempFile();
}

void TKZRPrintPreview::SetUseTempFile(bool value) {
    d->Pages.SetUseTempFile(value);
}

const QString& TKZRPrintPreview::PrintJobTitle() const {
    return d->PrintJobTitle;
}

void TKZRPrintPreview::SetPrintJobTitle(const QString& title) {
    d->PrintJobTitle = title;
}

int TKZRPrintPreview::State() const {
    return d->State;
}

bool TKZRPrintPreview::Aborted() const {
    return d->Aborted;
}

int TKZRPrintPreview::CurrentPage() const {
    return d->CurrentPage;
}

void TKZRPrintPreview::SetCurrentPage(int page) {
    if (PageCount() == 0) return;
    // DocumentPageCount can exceed the recorded pages while recording. Example: with 3 recorded
    // and 10 expected, asking for 7 stores WantedPage 7 and leaves the current page at its old
    // value.
    page = std::clamp(page, 1, DocumentPageCount());
    if (page > PageCount()) {
        // Not recorded yet: shown as soon as it is.
        d->WantedPage = page;
        return;
    }
    // Asking for a page that exists cancels any earlier wanted page, even when that page is
    // already shown.
    d->WantedPage = 0;
    if (page == d->CurrentPage) return;
    d->CurrentPage = page;
    d->Paper->update();
    emit OnChange();
}

int TKZRPrintPreview::PageCount() const {
    return d->Pages.Count();
}

QRect TKZRPrintPreview::GetPageRect() const {
    // Right and bottom are inclusive. Example: with a paper 2100 wide and margins of 100, the rect
    // runs from 100 to 1999.
    return QRect(QPoint(d->MarginLeft, d->MarginTop),
                 QPoint(d->PaperWidth - d->MarginRight - 1, d->PaperHeight - d->MarginBottom - 1));
}

QPainter* TKZRPrintPreview::GetCanvas() {
    return d->Canvas.get();
}

void TKZRPrintPreview::Clear() {
    if (d->RecordTimer) d->RecordTimer->stop();
    d->Source = nullptr;
    d->ExpectedPages = 0;
    d->WantedPage = 0;
    d->Canvas.reset();
    d->Recorder.reset();
    d->Pages.Clear();
    d->State = StateIdle;
    d->CurrentPage = 0;
    d->Aborted = false;
    d->Paper->hide();
    if (!d->Destroying) emit OnChange();
}

void TKZRPrintPreview::BeginDoc() {
    if (d->State == StateBuilding) return;
    Clear();
    UpdateDeviceMetrics();
    d->State = StateBuilding;
    emit OnBeginDoc();
    // ClosePage does nothing without a canvas, so this only opens the first page.
    NewPage();
}

void TKZRPrintPreview::OpenPage() {
    // The recorder is sized in the current units. The canvas starts each page with the component's
    // font, so a font set on the canvas lasts only one page.
    d->Recorder = std::make_unique<TPageRecorder>(d->PaperWidth, d->PaperHeight,
                                                  UnitsPerInch(d->Units, d->ResolutionY));
    d->Canvas = std::make_unique<QPainter>(d->Recorder.get());
    d->Canvas->setFont(d->Font);
}

void TKZRPrintPreview::ClosePage() {
    if (!d->Canvas) return;
    d->Canvas->end();
    d->Canvas.reset();
    // errno is zeroed so that a value left from earlier is not reported. ENOSPC is used when Add
    // fails without setting errno.
    errno = 0;
    const bool stored = d->Pages.Add(d->Recorder->Page());
    d->Recorder.reset();
    // A page the store could not take would show and print as blank: the document fails.
    if (!stored)
        throw std::runtime_error(std::string("Not enough memory to create a new page: ") +
                                 std::strerror(errno ? errno : ENOSPC));
    // The first stored page sets the current page, shows the sheet and lays it out.
    if (d->Pages.Count() == 1) {
        d->CurrentPage = 1;
        d->Paper->show();
        UpdateLayout();
    }
    emit OnChange();
}

void TKZRPrintPreview::NewPage() {
    if (d->State != StateBuilding) return;
    // If ClosePage throws, no new page is opened and OnNewPage is not emitted.
    ClosePage();
    OpenPage();
    emit OnNewPage();
}

void TKZRPrintPreview::EndDoc() {
    if (d->State != StateBuilding) return;
    ClosePage();
    // OnEndDoc comes before the state goes idle, so handlers still see StateBuilding.
    emit OnEndDoc();
    d->State = StateIdle;
}

QPrinter* TKZRPrintPreview::Printer() const {
    return d->Printer.get();
}

bool TKZRPrintPreview::PrinterAvailable() const {
    return d->PrinterAvailable;
}

int TKZRPrintPreview::ResolutionX() const {
    return d->ResolutionX;
}

int TKZRPrintPreview::ResolutionY() const {
    return d->ResolutionY;
}

int TKZRPrintPreview::DevicePageWidth() const {
    return d->DevicePageWidth;
}

int TKZRPrintPreview::DevicePageHeight() const {
    return d->DevicePageHeight;
}

const QString& TKZRPrintPreview::LastPrintError() const {
    return d->LastPrintError;
}

TKZRPaperPreviewOptions& TKZRPrintPreview::PaperView() {
    return d->PaperView;
}

TKZRPaperPreview* TKZRPrintPreview::PaperControl() const {
    return d->Paper;
}

TMetaFileList& TKZRPrintPreview::Pages() const {
    return d->Pages;
}

bool TKZRPrintPreview::SheetWider() const {
    return d->Wider;
}

bool TKZRPrintPreview::SheetTaller() const {
    return d->Taller;
}

void TKZRPrintPreview::UpdateDeviceMetrics() {
    QPrinter& printer = *d->Printer;
    const bool toPdf = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    // Writing a PDF to a file counts as a printer even when no printer is installed.
    d->PrinterAvailable = toPdf || !QPrinterInfo::availablePrinterNames().isEmpty();
    d->ResolutionX = ScreenResolution(false);
    d->ResolutionY = ScreenResolution(true);
    if (d->PrinterAvailable) {
        // During a job the page layout was already set by StartPrintJob and is left alone.
        if (d->State != StatePrinting)
            printer.setPageOrientation(d->Orientation == poLandscape ? QPageLayout::Landscape
                                                                     : QPageLayout::Portrait);
        if (printer.logicalDpiX() > 0 && printer.logicalDpiY() > 0) {
            d->ResolutionX = printer.logicalDpiX();
            d->ResolutionY = printer.logicalDpiY();
        }
    }
    // This is the paper in device pixels at the chosen resolution, at least 1 per side.
    d->DevicePageWidth = std::max(1, ConvertUnits(d->PaperWidth, d->ResolutionX, d->Units, TUnits::mmPixel));
    d->DevicePageHeight =
        std::max(1, ConvertUnits(d->PaperHeight, d->ResolutionY, d->Units, TUnits::mmPixel));
    UpdateLayout();
}

void TKZRPrintPreview::DrawPage(QPainter& painter, int index, const QRectF& target) const {
    ReplayPage(painter, d->Pages.GetPage(index), target);
}

void TKZRPrintPreview::PaintPage(QPainter& painter, const QRect& paperRect) {
    // With no valid current page nothing is drawn on the paper.
    if (d->CurrentPage < 1 || d->CurrentPage > PageCount()) return;
    if (FastDraw) {
        DrawPage(painter, d->CurrentPage - 1, paperRect);
        return;
    }
    // Without FastDraw the page is rendered into an image filled with the paper colour, and the
    // image is then drawn in one call.
    QImage image(paperRect.size(), QImage::Format_RGB32);
    image.fill(d->Paper->PaperColor);
    QPainter imagePainter(&image);
    DrawPage(imagePainter, d->CurrentPage - 1, QRectF(QPointF(0, 0), paperRect.size()));
    imagePainter.end();
    painter.drawImage(paperRect.topLeft(), image);
}

void TKZRPrintPreview::Print() {
    // With no pages, PrintPages returns without starting a job.
    PrintPages(1, PageCount());
}

} // namespace qm
