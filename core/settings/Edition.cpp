#include "core/settings/Edition.h"

namespace qm {
namespace {

QString& Product() {
    static QString name = QString::fromLatin1(kProductPro);
    return name;
}

} // namespace

const QString& ProductName() {
    return Product();
}

void SetProductName(const QString& name) {
    Product() = name;
}

} // namespace qm
