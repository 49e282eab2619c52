/*
 * Reads and sets the preview component's printer for the print dialogs, and keeps one PDF-file
 * choice for the run in a function-local static. RememberPrinterChoice writes that choice and
 * ApplyPrinterChoice reads it. PrintToPdf is the one path that turns the component's printer into
 * a PDF writer, and it ends with a metrics update.
 */
#include "output/ui/PrinterChoice.h"

#include "core/language/KZRWLang.h"
#include "output/preview/PaperTypes.h"
#include "output/preview/PrintPreview.h"
#include "output/ui/PrintOutputFileCheck.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

#include <optional>

namespace qm {

namespace {

// The file name and the whole page layout are kept together, so a later dialog gets back the paper
// and orientation chosen with the file.
struct TPdfChoice {
    QString FileName;
    QPageLayout Layout;
};

// The PDF file chosen as the printer in this run (main thread only).
std::optional<TPdfChoice>& ChosenPdf() {
    // Created on first use and kept until the program ends; it stays empty until a PDF Setup is
    // remembered.
    static std::optional<TPdfChoice> choice;
    return choice;
}

TPrinterOrientation OrientationOf(const QPageLayout& layout) {
    return layout.orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

// Without a layout, the printer keeps its own page layout and the component keeps its orientation;
// the metrics are updated either way.
void PrintToPdf(TKZRPrintPreview& component, const QString& fileName,
                const std::optional<QPageLayout>& layout) {
    QPrinter& printer = *component.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    if (layout) {
        printer.setPageLayout(*layout);
        component.SetOrientation(OrientationOf(*layout));
    }
    component.UpdateDeviceMetrics();
}

} // namespace

QString PrinterCaption(const TKZRPrintPreview& component) {
    const QPrinter& printer = *component.Printer();
    // Availability is checked before the output format, so an unavailable printer reads as none
    // even when its format is PDF.
    if (!component.PrinterAvailable()) return Translate(QStringLiteral("No printer installed"));
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return Translate(QStringLiteral("PDF file")) + QStringLiteral(": ") + printer.outputFileName();
    return printer.printerName();
}

bool TakePaperFromPrinter(TKZRPrintPreview& component) {
    // The component puts its own orientation on the printer whenever its metrics change, so
    // the printer's layout is read first and the component takes its orientation before the
    // metrics are brought up to date (a Setup may have made a printer available).
    const QPageLayout layout = component.Printer()->pageLayout();
    component.SetOrientation(OrientationOf(layout));
    component.UpdateDeviceMetrics();
    // With no printer, the component goes back to portrait and the printer's paper is not applied.
    if (!component.PrinterAvailable()) {
        component.SetOrientation(poPortrait);
        return false;
    }
    const int code = layout.pageSize().windowsId();
    // A code that PaperTypeOfCode does not map leaves the component's paper type as it was.
    if (code != 255)
        if (const std::optional<TPaperType> type = PaperTypeOfCode(code)) component.SetPaperType(*type);
    return layout.orientation() == QPageLayout::Landscape;
}

bool SetupWithPrintDialog(QWidget* owner, QPrinter& printer) {
    return SetupWithPrintDialogChecking(owner, printer, kPrintDialogCheckSlot);
}

bool SetupWithPrintDialogChecking(QWidget* owner, QPrinter& printer, const char* checkSlot) {
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(Translate(QStringLiteral("Print setup")));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    CheckOutputFileFirst(dialog, checkSlot);
    return dialog.exec() == QDialog::Accepted;
}

void RememberPrinterChoice(const QPrinter& printer) {
    // A PDF format with an empty file name counts as no choice and clears the earlier one.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        ChosenPdf() = TPdfChoice{printer.outputFileName(), printer.pageLayout()};
    else
        ChosenPdf().reset();
}

void ApplyPrinterChoice(TKZRPrintPreview& component) {
    const QByteArray testPdf = qgetenv("QM_TEST_PRINT_PDF");
    // The environment variable wins over a remembered choice, and its file is used with the
    // printer's own layout.
    if (!testPdf.isEmpty())
        PrintToPdf(component, QString::fromLocal8Bit(testPdf), std::nullopt);
    else if (const std::optional<TPdfChoice>& chosen = ChosenPdf())
        PrintToPdf(component, chosen->FileName, chosen->Layout);
}

} // namespace qm
