// The favourite explorations as the settings keep them: under the favourites key, one string
// value "Pref"N per favourite, numbered from 0 without gaps, holding "1" or "0" (explored
// automatically at start-up or not) followed by the favourite's full path. Paths are bytes:
// a path that is not UTF-8 is kept as lossless text (platform/LosslessText.h), so it comes
// back byte for byte.
#pragma once

#include "core/settings/SettingsKeys.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace qm {

class TPreferredRootItem;

struct FavoriteEntry {
    bool autoExplore = false;
    std::string path; // bytes, as the item's full path gives them
    bool operator==(const FavoriteEntry&) const = default;
};

QString FavoriteValueName(int number); // "Pref"N
// A stored text: "1" or "0", then an absolute path without NUL; nothing otherwise.
std::optional<FavoriteEntry> DecodeFavoriteValue(const QString& text);
QString EncodeFavoriteValue(const FavoriteEntry& entry);

// The stored favourites in order. Reading ends at the first missing number; a value that is
// too short, starts with another character, holds no absolute path or is not a string is
// passed over and the next number is still read, so one damaged entry costs only itself.
std::vector<FavoriteEntry> ReadFavoriteEntries(const QString& key = FavoritesKey);
// Replaces the stored list by entries, numbered from 0, in one change of the settings file:
// a failure or a crash leaves the old list whole. False when it could not be stored.
bool WriteFavoriteEntries(const std::vector<FavoriteEntry>& entries, const QString& key = FavoritesKey);

// Empties the favourites root and appends a favourite for each stored entry (not explored;
// a mount point becomes a drive), then recomputes the tree's totals. Returns their number.
int LoadFavorites(TPreferredRootItem& root, const QString& key = FavoritesKey);
// Stores the root's favourites in child order; false when they could not be stored.
bool SaveFavorites(const TPreferredRootItem& root, const QString& key = FavoritesKey);

} // namespace qm
