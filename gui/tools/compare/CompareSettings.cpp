#include "gui/tools/compare/CompareSettings.h"

#include "core/settings/SettingsKeys.h"

namespace qm {

QString CompareSettingsKey(const char* subKey) {
    return QString(MainProgramKey) + QLatin1Char('\\') + QLatin1String(subKey);
}

} // namespace qm
