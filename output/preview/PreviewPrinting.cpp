// Printing the stored pages: one print job, a page of the job for each page of the document,
// progress before and after each page, and a job that fails or is cancelled leaves nothing
// behind and says why.
#include "output/preview/PrintPreview.h"

#include "output/preview/PrintPreviewPrivate.h"

#include "platform/writes/ReplacementDevice.h"

#include <QCoreApplication>
#include <QPdfWriter>

namespace qm {

namespace {

bool PrintsToFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

// A failure of the PDF file names the file with the writer's reason.
QString PdfFailure(const QPrinter& printer, const QIODevice& file) {
    return QStringLiteral("cannot write \"%1\": %2").arg(printer.outputFileName(), file.errorString());
}

} // namespace

// A PDF file is written by our own writer through a checked file beside the target rather
// than by the printer: the printer's PDF engine neither reports failed writes nor keeps the
// old file's permissions, so a full disk would leave a truncated file reported as printed.
bool TKZRPrintPreview::StartPrintJob(QPainter& painter) {
    QPrinter& printer = *d->Printer;
    const QSize upright = d->Orientation == poLandscape ? QSize(d->PaperHeight, d->PaperWidth)
                                                        : QSize(d->PaperWidth, d->PaperHeight);
    printer.setPageSize(
        PageSizeOf(d->PaperType, ConvertUnits(upright.width(), d->ResolutionX, d->Units, TUnits::mmLoMetric),
                   ConvertUnits(upright.height(), d->ResolutionY, d->Units, TUnits::mmLoMetric)));
    printer.setPageOrientation(d->Orientation == poLandscape ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait);
    // The pages are drawn from the paper's corner: the printable area is the driver's concern.
    printer.setFullPage(true);
    printer.setDocName(d->PrintJobTitle);
    if (!PrintsToFile(printer)) {
        if (painter.begin(&printer)) return true;
        d->LastPrintError = QStringLiteral("cannot start the print job");
        return false;
    }
    auto file = std::make_unique<TReplacementDevice>(printer.outputFileName());
    if (!file->open(QIODevice::WriteOnly)) {
        d->LastPrintError = PdfFailure(printer, *file);
        return false;
    }
    auto writer = std::make_unique<QPdfWriter>(file.get());
    writer->setPageLayout(printer.pageLayout());
    writer->setResolution(printer.resolution());
    writer->setTitle(d->PrintJobTitle);
    writer->setCreator(printer.creator());
    writer->setPdfVersion(printer.pdfVersion());
    d->PdfFile = std::move(file);
    d->PdfWriter = std::move(writer);
    if (painter.begin(d->PdfWriter.get())) return true;
    ReleasePdfFile(false);
    d->LastPrintError = QStringLiteral("cannot start the print job");
    return false;
}

void TKZRPrintPreview::ReleasePdfFile(bool keep) {
    if (!d->PdfFile) return;
    d->PdfWriter.reset();
    if (keep && !d->PdfFile->Commit()) d->LastPrintError = PdfFailure(*d->Printer, *d->PdfFile);
    d->PdfFile.reset();
}

void TKZRPrintPreview::PrintPageRange(QPainter& painter, int from, int to) {
    QPrinter& printer = *d->Printer;
    QPdfWriter* writer = d->PdfWriter.get();
    QPagedPaintDevice& device = writer ? static_cast<QPagedPaintDevice&>(*writer) : printer;
    const QRectF target(QPointF(0, 0),
                        writer ? QSizeF(writer->pageLayout().fullRectPixels(writer->resolution()).size())
                               : printer.paperRect(QPrinter::DevicePixel).size());
    const int total = to - from + 1;
    bool abortIt = false;
    for (int page = from; page <= to; ++page) {
        emit OnPrintProgress(page, MulDivRound(100, page - from, total), &abortIt);
        if (abortIt || printer.printerState() == QPrinter::Aborted) break;
        painter.save();
        DrawPage(painter, page - 1, target);
        painter.restore();
        QCoreApplication::processEvents();
        emit OnPrintProgress(page, MulDivRound(100, page - from + 1, total), &abortIt);
        if (abortIt || printer.printerState() == QPrinter::Aborted) break;
        if (page < to && !device.newPage()) {
            d->LastPrintError = QStringLiteral("cannot start a new page");
            break;
        }
        // The file cannot take more: the rest of the job would be written for nothing.
        if (d->PdfFile && d->PdfFile->Failed()) {
            d->LastPrintError = PdfFailure(printer, *d->PdfFile);
            break;
        }
    }
    d->Aborted = abortIt || printer.printerState() == QPrinter::Aborted || !d->LastPrintError.isEmpty();
}

void TKZRPrintPreview::FinishPrintJob(QPainter& painter) {
    QPrinter& printer = *d->Printer;
    if (d->Aborted) {
        printer.abort();
        painter.end();
        // A PDF file has no job to abort: the half-written file goes instead.
        ReleasePdfFile(false);
        emit OnAbort();
        return;
    }
    if (!painter.end() && d->LastPrintError.isEmpty())
        d->LastPrintError = QStringLiteral("cannot finish the print job");
    ReleasePdfFile(d->LastPrintError.isEmpty());
    if (d->LastPrintError.isEmpty()) emit OnAfterPrint();
}

void TKZRPrintPreview::PrintPages(int from, int to) {
    if (from < 1) from = 1;
    if (from > PageCount()) from = PageCount();
    if (to < 1) from = 1;
    if (to > PageCount()) to = PageCount();
    d->LastPrintError.clear();
    if (d->State != StateIdle || from > to || PageCount() == 0) return;
    UpdateDeviceMetrics();
    if (!d->PrinterAvailable) {
        d->LastPrintError = QStringLiteral("no printer installed");
        return;
    }
    d->State = StatePrinting;
    d->Aborted = false;
    emit OnBeforePrint();
    QPainter painter;
    if (StartPrintJob(painter)) {
        PrintPageRange(painter, from, to);
        FinishPrintJob(painter);
    } else {
        d->Aborted = true;
        emit OnAbort();
    }
    d->Printer->setDocName(QString());
    d->State = StateIdle;
}

} // namespace qm
