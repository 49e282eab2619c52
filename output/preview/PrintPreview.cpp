#include "output/preview/PrintPreview.h"

namespace qm {

struct TKZRPrintPreview::Impl {};

int ConvertUnits(int value, int, TUnits, TUnits) {
    return value;
}

TKZRPrintPreview::TKZRPrintPreview(QWidget* parent) : QScrollArea(parent), d(std::make_unique<Impl>()) {}
TKZRPrintPreview::~TKZRPrintPreview() = default;
TUnits TKZRPrintPreview::Units() const {
    return TUnits::mmHiMetric;
}
void TKZRPrintPreview::SetUnits(TUnits) {}
TPrinterOrientation TKZRPrintPreview::Orientation() const {
    return poPortrait;
}
void TKZRPrintPreview::SetOrientation(TPrinterOrientation) {}
TPaperType TKZRPrintPreview::PaperType() const {
    return TPaperType::pA4;
}
void TKZRPrintPreview::SetPaperType(TPaperType) {}
int TKZRPrintPreview::PaperWidth() const {
    return 21000;
}
int TKZRPrintPreview::PaperHeight() const {
    return 29700;
}
void TKZRPrintPreview::SetPaperWidth(int) {}
void TKZRPrintPreview::SetPaperHeight(int) {}
int TKZRPrintPreview::MarginLeft() const {
    return 700;
}
int TKZRPrintPreview::MarginRight() const {
    return 700;
}
int TKZRPrintPreview::MarginTop() const {
    return 700;
}
int TKZRPrintPreview::MarginBottom() const {
    return 700;
}
void TKZRPrintPreview::SetMarginLeft(int) {}
void TKZRPrintPreview::SetMarginRight(int) {}
void TKZRPrintPreview::SetMarginTop(int) {}
void TKZRPrintPreview::SetMarginBottom(int) {}
int TKZRPrintPreview::MinMargin() const {
    return 600;
}
TZoomState TKZRPrintPreview::ZoomState() const {
    return TZoomState::zsZoomToFit;
}
void TKZRPrintPreview::SetZoomState(TZoomState) {}
int TKZRPrintPreview::Zoom() const {
    return 100;
}
void TKZRPrintPreview::SetZoom(int) {}
bool TKZRPrintPreview::UseTempFile() const {
    return false;
}
void TKZRPrintPreview::SetUseTempFile(bool) {}
const QString& TKZRPrintPreview::PrintJobTitle() const {
    static const QString none;
    return none;
}
void TKZRPrintPreview::SetPrintJobTitle(const QString&) {}
int TKZRPrintPreview::State() const {
    return StateIdle;
}
bool TKZRPrintPreview::Aborted() const {
    return false;
}
int TKZRPrintPreview::CurrentPage() const {
    return 0;
}
void TKZRPrintPreview::SetCurrentPage(int) {}
int TKZRPrintPreview::PageCount() const {
    return 0;
}
QRect TKZRPrintPreview::GetPageRect() const {
    return {};
}
QPainter* TKZRPrintPreview::GetCanvas() {
    return nullptr;
}
void TKZRPrintPreview::Clear() {}
void TKZRPrintPreview::BeginDoc() {}
void TKZRPrintPreview::NewPage() {}
void TKZRPrintPreview::EndDoc() {}
void TKZRPrintPreview::Print() {}
void TKZRPrintPreview::PrintPages(int, int) {}
QPrinter* TKZRPrintPreview::Printer() const {
    return nullptr;
}
bool TKZRPrintPreview::PrinterAvailable() const {
    return false;
}
int TKZRPrintPreview::ResolutionX() const {
    return 96;
}
int TKZRPrintPreview::ResolutionY() const {
    return 96;
}
void TKZRPrintPreview::UpdateDeviceMetrics() {}
void TKZRPrintPreview::DrawPage(QPainter&, int, const QRectF&) const {}

} // namespace qm
