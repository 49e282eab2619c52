/*
 * Keeps a 1-based tip position within a fixed count, folding any out-of-range position back to 1.
 * NextPosition advances a copy, and ReadTipPos and WriteTipPos keep the position under the
 * edition's settings key.
 */
#include "gui/dialogs/TipCursor.h"

#include "core/settings/Edition.h"
#include "core/settings/RegistryAccess.h"

#include <algorithm>

namespace qm {

namespace {

constexpr QLatin1String TipPosValue("TipPos");

} // namespace

// A count of 0 or less becomes 1, so there is always a first tip.
TipCursor::TipCursor(int count) : FCount(std::max(count, 1)) {}

void TipCursor::MoveTo(int64_t position) {
    // With 5 tips, positions 6, 0 and -3 all give 1, which is how Next wraps after the last tip.
    FPosition = position >= 1 && position <= FCount ? int(position) : 1;
}

int TipCursor::NextPosition() const {
    // A copy, so this cursor keeps its place.
    TipCursor next(*this);
    next.Next();
    return next.Position();
}

int32_t ReadTipPos() {
    // Stays 1 when the key cannot be opened and the lambda does not run.
    int32_t position = 1;
    WithRegistryKey(RegistryRoot::CurrentUser, EditionProgramKey(), KeyAccess::Read,
                    [&](TRegistry& registry) { position = registry.ReadInteger(TipPosValue); });
    return position;
}

void WriteTipPos(int32_t position) {
    WithRegistryKey(RegistryRoot::CurrentUser, EditionProgramKey(), KeyAccess::Write,
                    [&](TRegistry& registry) { registry.WriteInteger(TipPosValue, position); });
}

} // namespace qm
