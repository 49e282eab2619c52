/*
 * Holds the product name and program title in function-local statics that start as the Pro
 * edition's until a setter replaces them.
 */
#include "core/settings/Edition.h"

#include "core/settings/SettingsKeys.h"

namespace qm {
namespace {

QString& Product() {
    static QString name = QString::fromLatin1(kProductPro);
    return name;
}

QString& Title() {
    static QString title = QString::fromLatin1(kTitlePro);
    return title;
}

} // namespace

const QString& ProductName() {
    return Product();
}

void SetProductName(const QString& name) {
    Product() = name;
}

const QString& ProgramTitle() {
    return Title();
}

void SetProgramTitle(const QString& title) {
    Title() = title;
}

// Only an exact match with the viewer's name counts; any other name selects the main program key.
bool IsViewerEdition() {
    return Product() == QLatin1String(kProductViewer);
}

QString EditionProgramKey() {
    return IsViewerEdition() ? QString(ViewerProgramKey) : QString(MainProgramKey);
}

} // namespace qm
