// Lines of a text file as translators and users write them: a UTF-16 (LE or BE) or UTF-8
// byte-order mark selects that encoding; without one, bytes that are valid UTF-8 (the Linux
// system code page) are read as UTF-8, anything else as Windows-1252, the code page such
// files were made in elsewhere. Lines end at CR LF, LF or CR.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qm {

QString DecodeText(const QByteArray& bytes);

// A final line break ends the last line; it does not start an empty one.
QStringList SplitLines(const QString& text);

inline QStringList TextLinesFromBytes(const QByteArray& bytes) {
    return SplitLines(DecodeText(bytes));
}

} // namespace qm
