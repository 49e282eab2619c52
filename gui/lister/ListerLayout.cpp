/*
 * Reads and writes the lister's remembered column set, toolbar options and window size under a
 * per-user registry key, with one subkey for the main program and one for the viewer. Load opens
 * the key and calls Read; Save opens it for writing, calls Write and drops registry errors. The
 * name of the column value comes from the mode's facts, so modes sharing a name share one stored
 * set.
 */
#include "gui/lister/ListerLayout.h"

#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"
#include "engine/columns/ColumnArrayBytes.h"
#include "gui/lister/ListerModes.h"
#include "platform/settings/Registry.h"

#include <algorithm>

namespace qm {

namespace {

QString ListerKey(bool viewer) {
    return QString(viewer ? ViewerProgramKey : MainProgramKey) + QStringLiteral("\\FileLister");
}

// A damaged value must not cost the values stored after it.
template <typename T, typename ReadFn> void ReadOrKeep(T& target, ReadFn read) {
    // A read that throws leaves target holding its previous value.
    try {
        target = read();
    } catch (const ERegistryException&) {
    }
}

} // namespace

void TListerLayout::Read(TRegistry& registry, int32_t mode, const QRect& screen) {
    const QString columnsValue = ListerModes::FactsOf(mode).ColumnsValue;
    ReadOrKeep(Columns, [&] { return ColumnArrayFromBytes(registry.ReadBinaryData(columnsValue)); });
    ReadOrKeep(Toolbar, [&] { return registry.ReadBool(QStringLiteral("Toolbar")); });
    ReadOrKeep(ShowButtonLabel, [&] { return registry.ReadBool(QStringLiteral("ShowButtonLabel")); });
    ReadOrKeep(Width, [&] { return registry.ReadInteger(QStringLiteral("Width")); });
    ReadOrKeep(Height, [&] { return registry.ReadInteger(QStringLiteral("Height")); });
    // Example: a stored width of 3000 on a 1920-wide screen becomes 1920; an empty screen
    // rectangle skips the cut.
    if (!screen.isEmpty()) {
        Width = std::min(Width, static_cast<int32_t>(screen.width()));
        Height = std::min(Height, static_cast<int32_t>(screen.height()));
    }
}

void TListerLayout::Write(TRegistry& registry, int32_t mode) const {
    const TListerModeFacts facts = ListerModes::FactsOf(mode);
    // Mode 100 shares "Columns" with mode 0 but does not write it, so it reads the set without
    // ever storing it.
    if (facts.WritesColumns) registry.WriteBinaryData(facts.ColumnsValue, ColumnArrayToBytes(Columns));
    registry.WriteBool(QStringLiteral("Toolbar"), Toolbar);
    registry.WriteBool(QStringLiteral("ShowButtonLabel"), ShowButtonLabel);
    // A width still at its default of 0 is stored as 200.
    registry.WriteInteger(QStringLiteral("Width"), std::max(Width, MinSize));
    registry.WriteInteger(QStringLiteral("Height"), std::max(Height, MinSize));
}

void TListerLayout::Load(int32_t mode, bool viewer, const QRect& screen) {
    WithRegistryKey(RegistryRoot::CurrentUser, ListerKey(viewer), KeyAccess::Read,
                    [&](TRegistry& registry) { Read(registry, mode, screen); });
}

void TListerLayout::Save(int32_t mode, bool viewer) const {
    try {
        WithRegistryKey(RegistryRoot::CurrentUser, ListerKey(viewer), KeyAccess::Write,
                        [&](TRegistry& registry) { Write(registry, mode); });
    } catch (const ERegistryException&) {
    }
}

} // namespace qm
