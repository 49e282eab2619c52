/*
 * Copies the caption one character at a time, dropping each single '&', turning each '&&' into one
 * '&', and dropping a trailing '&'.
 */
#include "core/language/Accelerators.h"

namespace qm {

QString StripAccelerator(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) plain += caption[++i];
            continue;
        }
        plain += caption[i];
    }
    return plain;
}

} // namespace qm
