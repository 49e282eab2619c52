#include "gui/tools/compare/CompareSettings.h"

#include "core/settings/Edition.h"

namespace qm {

QString CompareSettingsKey(const char* subKey) {
    return EditionProgramKey() + QLatin1Char('\\') + QLatin1String(subKey);
}

} // namespace qm
