// Printing the stored pages: one print job, a page of the job for each page of the document,
// progress before and after each page, and a job that fails or is cancelled leaves nothing
// behind and says why.
#include "output/preview/PrintPreview.h"

#include "output/preview/PrintPreviewPrivate.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

bool PrintsToFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

// Why a PDF file cannot be written: the system's reason for opening it. Opening is tried
// without leaving a file behind that was not there before.
QString FileOpenError(const QString& fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(path.constData());
        return {};
    }
    if (errno == EEXIST) fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A new empty file beside target (mode as a new file of the user gets), or empty when the
// folder takes none.
QString NewFileBeside(const QString& target) {
    QByteArray pattern = QFile::encodeName(target) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return {};
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    return QFile::decodeName(pattern);
}

} // namespace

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
    d->PdfTarget.clear();
    if (PrintsToFile(printer)) {
        const QString target = printer.outputFileName();
        QString reason = FileOpenError(target);
        const QString beside = reason.isEmpty() ? NewFileBeside(target) : QString();
        if (beside.isEmpty()) {
            if (reason.isEmpty()) reason = QString::fromLocal8Bit(std::strerror(errno));
            d->LastPrintError = reason;
            return false;
        }
        d->PdfTarget = target;
        printer.setOutputFileName(beside);
    }
    if (painter.begin(&printer)) return true;
    ReleasePdfFile(false);
    d->LastPrintError = QStringLiteral("cannot start the print job");
    return false;
}

void TKZRPrintPreview::ReleasePdfFile(bool keep) {
    if (d->PdfTarget.isEmpty()) return;
    QPrinter& printer = *d->Printer;
    const QByteArray written = QFile::encodeName(printer.outputFileName());
    const QByteArray target = QFile::encodeName(d->PdfTarget);
    printer.setOutputFileName(d->PdfTarget);
    d->PdfTarget.clear();
    if (!keep) {
        ::unlink(written.constData());
    } else if (::rename(written.constData(), target.constData()) != 0) {
        d->LastPrintError = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(written.constData());
    }
}

void TKZRPrintPreview::PrintPageRange(QPainter& painter, int from, int to) {
    QPrinter& printer = *d->Printer;
    const QRectF target(QPointF(0, 0), printer.paperRect(QPrinter::DevicePixel).size());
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
        if (page < to && !printer.newPage()) {
            d->LastPrintError = QStringLiteral("cannot start a new page");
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
        // A PDF printer has nothing to abort: the half-written file goes instead.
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
