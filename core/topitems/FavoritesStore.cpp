/*
 * Converts favourites between stored string values and the favourites root. DecodeFavoriteValue
 * and EncodeFavoriteValue mirror each other: a flag character, then the path as lossless text.
 * ReadFavoriteEntries walks Pref0, Pref1 and on until a number is missing, and
 * WriteFavoriteEntries replaces them all in one call. LoadFavorites and SaveFavorites link these
 * to the tree.
 */
#include "core/topitems/FavoritesStore.h"

#include "core/settings/RegistryAccess.h"
#include "core/topitems/ManualEntries.h"
#include "core/topitems/ManualItems.h"
#include "platform/LosslessText.h"

namespace qm {

QString FavoriteValueName(int number) {
    return QStringLiteral("Pref%1").arg(number);
}

std::optional<FavoriteEntry> DecodeFavoriteValue(const QString& text) {
    // E.g. "1/home" gives auto-explore and the path "/home"; "1" alone or "2/home" gives nothing.
    if (text.size() < 2 || (text[0] != QLatin1Char('1') && text[0] != QLatin1Char('0'))) return std::nullopt;
    const QByteArray path = LosslessEncode(text.mid(1));
    // A relative path would be explored from wherever the program was started, and a NUL
    // would cut the path short at the file system: neither names a favourite.
    if (!IsFavoritePath(std::string_view(path.constData(), size_t(path.size()))) || path.contains('\0'))
        return std::nullopt;
    return FavoriteEntry{text[0] == QLatin1Char('1'), path.toStdString()};
}

QString EncodeFavoriteValue(const FavoriteEntry& entry) {
    const QString flag = entry.autoExplore ? QStringLiteral("1") : QStringLiteral("0");
    return flag + LosslessDecode(QByteArrayView(entry.path.data(), qsizetype(entry.path.size())));
}

std::vector<FavoriteEntry> ReadFavoriteEntries(const QString& key) {
    std::vector<FavoriteEntry> entries;
    WithRegistryKey(RegistryRoot::CurrentUser, key, KeyAccess::ReadOnly, [&](TRegistry& registry) {
        // With only Pref0 and Pref2 stored, only Pref0 is read.
        for (int number = 0; registry.ValueExists(FavoriteValueName(number)); ++number) {
            try {
                if (auto entry = DecodeFavoriteValue(registry.ReadString(FavoriteValueName(number))))
                    entries.push_back(std::move(*entry));
            } catch (const ERegistryException&) {
                // A value of another type: only this entry is lost.
            }
        }
    });
    return entries;
}

bool WriteFavoriteEntries(const std::vector<FavoriteEntry>& entries, const QString& key) {
    std::vector<RegistryValue> values;
    values.reserve(entries.size());
    for (const FavoriteEntry& entry : entries) {
        RegistryValue value;
        // Named from the count so far, so the names run from Pref0 in entry order.
        value.name = FavoriteValueName(static_cast<int>(values.size()));
        value.text = EncodeFavoriteValue(entry);
        values.push_back(std::move(value));
    }
    try {
        TRegistry registry(RegistryRoot::CurrentUser);
        registry.ReplaceKeyValues(key, values);
        return true;
    } catch (const ERegistryException&) {
        return false;
    }
}

int LoadFavorites(TPreferredRootItem& root, const QString& key) {
    const std::vector<FavoriteEntry> entries = ReadFavoriteEntries(key);
    TRecomputeBatch batch;
    // The entries are read before the root is cleared; when none are stored, the root still ends
    // empty.
    root.Clear();
    for (const FavoriteEntry& entry : entries)
        AddFavoriteByPath(root, entry.path, entry.autoExplore);
    root.RecomputeFromTop();
    // Counts the entries read.
    return static_cast<int>(entries.size());
}

bool SaveFavorites(const TPreferredRootItem& root, const QString& key) {
    std::vector<FavoriteEntry> entries;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        const TItem* child = root.GetChild(i);
        bool flag = false;
        // Only children that IsFavoriteEntry accepts are stored, with the flag it reports; a
        // drive's path keeps its trailing '/'.
        if (IsFavoriteEntry(child, &flag)) entries.push_back({flag, child->GetFullPathUTF8()});
    }
    return WriteFavoriteEntries(entries, key);
}

} // namespace qm
