// Text that carries bytes which are not UTF-8, so that a path given on a command line or in a
// parameter file reaches the file system exactly as given. Valid UTF-8 decodes as usual; each
// byte that is not part of a valid sequence becomes the lone surrogate U+DC80 + (byte - 0x80),
// which no valid text holds, and encodes back to that byte. Such a text is for handing on,
// not for showing: DisplayText gives what people see.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qm {

QString LosslessDecode(QByteArrayView bytes);
// The bytes a lossless text was decoded from; a surrogate that carries no byte encodes as
// '?', as QString::toUtf8 writes it.
QByteArray LosslessEncode(const QString& text);
// The text with every carried byte shown as U+FFFD, as a file name decodes for display.
QString DisplayText(const QString& text);

} // namespace qm
