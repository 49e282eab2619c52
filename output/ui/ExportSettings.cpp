/*
 * Loads and saves the export dialog's choices as named values under the current user's Export key
 * of the program. Load starts from the member defaults and lets Read overwrite them, and Save
 * hands Write an open key. Read and Write use the same seven names in the same order.
 */
#include "output/ui/ExportSettings.h"

#include "core/settings/Edition.h"
#include "core/settings/RegistryAccess.h"

namespace qm {

namespace {

QString ExportKey() {
    return EditionProgramKey() + QStringLiteral("\\Export");
}

} // namespace

TExportSettings TExportSettings::Load() {
    TExportSettings settings;
    WithRegistryKey(RegistryRoot::CurrentUser, ExportKey(), KeyAccess::Read,
                    [&](TRegistry& registry) { settings.Read(registry); });
    return settings;
}

void TExportSettings::Save() const {
    WithRegistryKey(RegistryRoot::CurrentUser, ExportKey(), KeyAccess::Write,
                    [&](TRegistry& registry) { Write(registry); });
}

// One missing or damaged value ends the reading: the values read so far stay.
void TExportSettings::Read(TRegistry& registry) {
    // Type is read first, so a key without it leaves every member at its default.
    Type = registry.ReadInteger(QStringLiteral("Type"));
    Title = registry.ReadBool(QStringLiteral("Title"));
    Headers = registry.ReadBool(QStringLiteral("Headers"));
    Totals = registry.ReadBool(QStringLiteral("Totals"));
    Quote = registry.ReadBool(QStringLiteral("Quote"));
    Empty = registry.ReadBool(QStringLiteral("Empty"));
    Size = registry.ReadInteger(QStringLiteral("Size"));
}

void TExportSettings::Write(TRegistry& registry) const {
    // These names must match those in Read, or a saved value is never read back.
    registry.WriteInteger(QStringLiteral("Type"), Type);
    registry.WriteBool(QStringLiteral("Title"), Title);
    registry.WriteBool(QStringLiteral("Headers"), Headers);
    registry.WriteBool(QStringLiteral("Totals"), Totals);
    registry.WriteBool(QStringLiteral("Quote"), Quote);
    registry.WriteBool(QStringLiteral("Empty"), Empty);
    registry.WriteInteger(QStringLiteral("Size"), Size);
}

} // namespace qm
