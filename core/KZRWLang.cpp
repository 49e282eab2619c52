#include "core/KZRWLang.h"

#include <QRegularExpression>

namespace qm {

// Interim: no table yet, only the line-break rule.
QString Translate(const QString& english) {
    QString text = english;
    static const QRegularExpression lineBreak(QStringLiteral("\\\\[nN]"));
    text.replace(lineBreak, QStringLiteral("\r\n"));
    return text;
}

} // namespace qm
