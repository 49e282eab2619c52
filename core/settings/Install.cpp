#include "core/settings/Install.h"

#include "core/settings/Edition.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"

#include <QFile>

namespace qm {

namespace {

// What an edition brings over from its older versions: the older keys are its own name with
// the version after it, and the main program's favourites come along with the reports.
struct TMigration {
    QLatin1String OldKeyStem;
    QLatin1String NewKey;
    bool Favorites;
};

const TMigration& EditionMigration() {
    static const TMigration main{QLatin1String("\\SOFTWARE\\KZRSoftware\\QuarrymapperPro"), MainProgramKey,
                                 true};
    // The viewer has no favourites; only its custom reports come over.
    static const TMigration viewer{QLatin1String("\\SOFTWARE\\KZRSoftware\\QMViewer"), ViewerProgramKey,
                                   false};
    return IsViewerEdition() ? viewer : main;
}

} // namespace

bool IsInstallCommand(const QStringList& parameters) {
    return !parameters.isEmpty() && parameters.first() == QLatin1String("/INSTALL");
}

void MigrateOldSettings() {
    // Newest first: only the newest version found is copied.
    static constexpr const char* OldVersions[] = {"3.8", "3.7", "3.6", "3.5", "3.4", "3.3", "3.2"};
    const TMigration& migration = EditionMigration();
    TRegistry registry(RegistryRoot::CurrentUser);
    for (const char* version : OldVersions) {
        const QString oldKey = migration.OldKeyStem + QLatin1String(version);
        if (!registry.KeyExists(oldKey)) continue;
        // Version 3.2 spelt its reports key differently.
        const QLatin1String oldReports(qstrcmp(version, "3.2") == 0 ? "\\Analyser\\Report"
                                                                    : "\\Analyzer\\Report");
        if (migration.Favorites)
            registry.CopyKey(oldKey + QLatin1String("\\Preferred"), QString(FavoritesKey));
        registry.CopyKey(oldKey + oldReports, migration.NewKey + QLatin1String("\\Analyzer\\Report"));
        return;
    }
}

int RunInstallSteps(const QString& programPath) {
    MigrateOldSettings();
    // Only the main program is started by the context-menu extension, so only it says where it lives.
    if (!IsViewerEdition())
        WithRegistryKey(
            RegistryRoot::LocalMachine, MainProgramKey, KeyAccess::Write,
            [&](TRegistry& registry) { registry.WriteString(QStringLiteral("Path"), programPath); });
    return 0;
}

QString RunningProgramPath() {
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

} // namespace qm
