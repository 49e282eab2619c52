// The Print button of Qt's print dialog when the dialog prints to a file. Qt's own check of the
// file opens it for appending, which waits for ever on a FIFO until another program opens it:
// the file is first looked at the way the writer will walk to it (nothing is opened), and what
// the writer would refuse is refused with its words, the dialog staying open. The dialog's own
// check follows for the rest (a folder, a file that cannot be written, whether to overwrite).
// That check is a private slot of Qt's dialog, not API: where a Qt build has no slot by that
// name, the same questions are asked here, with Qt's own texts, without opening the file.
#pragma once

class QPrintDialog;

namespace qm {

// The dialog's own check of its fields, as Qt 6's meta-object names it.
inline constexpr const char* kPrintDialogCheckSlot = "_q_checkFields()";

// Puts our check in front of the dialog's; checkSlot names the dialog's own. Without the parts
// this relies on (the dialog's button box and its file field) the dialog is left as it is.
void CheckOutputFileFirst(QPrintDialog& dialog, const char* checkSlot = kPrintDialogCheckSlot);

} // namespace qm
