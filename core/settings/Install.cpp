#include "core/settings/Install.h"

#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"

#include <QFile>

namespace qm {

bool IsInstallCommand(const QStringList& parameters) {
    return !parameters.isEmpty() && parameters.first() == QLatin1String("/INSTALL");
}

void MigrateOldSettings() {
    // Newest first: only the newest version found is copied.
    static constexpr const char* OldVersions[] = {"3.8", "3.7", "3.6", "3.5", "3.4", "3.3", "3.2"};
    TRegistry registry(RegistryRoot::CurrentUser);
    for (const char* version : OldVersions) {
        const QString oldKey =
            QStringLiteral("\\SOFTWARE\\KZRSoftware\\QuarrymapperPro") + QLatin1String(version);
        if (!registry.KeyExists(oldKey)) continue;
        // Version 3.2 spelt its reports key differently.
        const QLatin1String oldReports(qstrcmp(version, "3.2") == 0 ? "\\Analyser\\Report"
                                                                    : "\\Analyzer\\Report");
        registry.CopyKey(oldKey + QLatin1String("\\Preferred"), QString(FavoritesKey));
        registry.CopyKey(oldKey + oldReports, MainProgramKey + QLatin1String("\\Analyzer\\Report"));
        return;
    }
}

int RunInstallSteps(const QString& programPath) {
    MigrateOldSettings();
    WithRegistryKey(RegistryRoot::LocalMachine, MainProgramKey, KeyAccess::Write,
                    [&](TRegistry& registry) { registry.WriteString(QStringLiteral("Path"), programPath); });
    return 0;
}

QString RunningProgramPath() {
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

} // namespace qm
