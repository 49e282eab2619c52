// Conversion between UTF-16 texts and the byte encoding of the user's locale, which is what
// a terminal shows and what the user's own text files hold. A character the encoding lacks
// becomes '?'; bytes that are not valid in it become U+FFFD, except in a UTF-8 locale, where
// they are carried through (platform/LosslessText.h) so that the paths of a parameter file
// keep them.
#pragma once

#include <QByteArray>
#include <QString>

namespace qm {

// The locale's character set name (nl_langinfo(CODESET)), e.g. "UTF-8", "ISO-8859-1".
QByteArray LocaleCodeset();

QByteArray EncodeText(const QString& text, const QByteArray& codeset);
QString DecodeText(const QByteArray& bytes, const QByteArray& codeset);

} // namespace qm
