// The printer as the print dialogs show and change it: the caption of their "Current Printer"
// box, the paper and orientation they take from it, the Setup step (Qt's print dialog, which
// also offers a PDF file), and the PDF file chosen as the printer, which every print dialog
// keeps for the rest of the run so that a machine without printers needs Setup only once.
#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace qm {

class TKZRPrintPreview;

// "No printer installed", "PDF file: <file>" or the printer's name.
QString PrinterCaption(const TKZRPrintPreview& component);

// Gives the component the orientation and the paper of its printer (when there is one; the
// paper when it is a known one), also right after a Setup changed the printer. Returns
// whether the printer is set to landscape; without a printer, portrait.
bool TakePaperFromPrinter(TKZRPrintPreview& component);

// Qt's print dialog on printer: a printer, its paper and orientation, or a PDF file. Print
// first refuses an output file that the writer would refuse (output/ui/PrintOutputFileCheck.h).
bool SetupWithPrintDialog(QWidget* owner, QPrinter& printer);
// The same, with the dialog's own check of the file named by checkSlot (the tests name one
// that the dialog lacks).
bool SetupWithPrintDialogChecking(QWidget* owner, QPrinter& printer, const char* checkSlot);

// After a Setup that was accepted: a PDF file becomes the run's printer; a real printer
// ends that choice.
void RememberPrinterChoice(const QPrinter& printer);

// A new dialog's printer: the PDF file that QM_TEST_PRINT_PDF names (program checks and tests
// on machines without a printer), else the PDF file chosen earlier in this run, else the
// printer as it is.
void ApplyPrinterChoice(TKZRPrintPreview& component);

} // namespace qm
