#include "output/ui/PrintOutputFileCheck.h"

#include "platform/writes/WriteFailure.h"
#include "platform/writes/WriteTarget.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPrintDialog>

namespace qm {

namespace {

// One of the dialog's own texts, in the translation Qt gives it, naming the file.
QString DialogText(const char* english, const QString& path) {
    return QCoreApplication::translate("QPrintDialog", english).arg(path);
}

// Whether a new file could be made at path: its folder is there and may be written.
bool CanCreate(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo folder(QFileInfo(path).absolutePath());
    return folder.isDir() && folder.isWritable();
}

// What the dialog's own check asks of the output file, asked without opening the file: a
// folder and a file that cannot be written are refused, and a file that is there is replaced
// only when the user says so.
bool ConfirmOutputFile(QPrintDialog& dialog, const QString& path) {
    const QFileInfo file(path);
    const bool exists = file.exists();
    if (exists && file.isDir()) {
        QMessageBox::warning(&dialog, dialog.windowTitle(),
                             DialogText("%1 is a directory.\nPlease choose a different file name.", path));
        return false;
    }
    if (exists ? !file.isWritable() : !CanCreate(path)) {
        QMessageBox::warning(
            &dialog, dialog.windowTitle(),
            DialogText("File %1 is not writable.\nPlease choose a different file name.", path));
        return false;
    }
    return !exists ||
           QMessageBox::question(&dialog, dialog.windowTitle(),
                                 DialogText("%1 already exists.\nDo you want to overwrite it?", path),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

// What the writer would refuse, refused with its words; true when the file may be written.
bool WriterTakes(QPrintDialog& dialog, const QString& path) {
    TWriteFailure refused;
    refused.Set(ResolveWriteTarget(QFile::encodeName(path).toStdString()));
    if (!refused.Failed()) return true;
    QMessageBox::warning(&dialog, dialog.windowTitle(), refused.ErrorMessage());
    return false;
}

} // namespace

void CheckOutputFileFirst(QPrintDialog& dialog, const char* checkSlot) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!buttons || !fileName) return;
    // Looked up before the button loses its connection to it, so that a dialog without it
    // keeps its questions through ours.
    const int ownCheck = dialog.metaObject()->indexOfMethod(QMetaObject::normalizedSignature(checkSlot));
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, fileName, ownCheck] {
        const QString path = fileName->text();
        const bool toFile = fileName->isEnabled();
        // An empty name is left to the dialog's check, which has words of its own for it.
        if (toFile && !path.isEmpty() && !WriterTakes(dialog, path)) return;
        if (ownCheck >= 0)
            dialog.metaObject()->method(ownCheck).invoke(&dialog, Qt::DirectConnection);
        else if (!toFile || ConfirmOutputFile(dialog, path))
            dialog.accept();
    });
}

} // namespace qm
