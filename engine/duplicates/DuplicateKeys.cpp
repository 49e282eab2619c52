/*
 * Builds and compares the keys that duplicate searches group and sort by, and finds an item's
 * duplicate extensions by a dynamic cast of the extension the item returns. The name key is
 * upper-cased, while the comparisons collate ignoring case.
 */
#include "engine/duplicates/DuplicateKeys.h"

#include "core/items/FolderItem.h"
#include "core/items/Item.h"
#include "core/items/NameCollation.h"

#include <algorithm>

namespace qm {
namespace {

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string ParentPath(const TItem* item) {
    const TFolderItem* parent = item->GetParent();
    return parent ? parent->GetFullPathUTF8() : std::string();
}

} // namespace

std::string DuplicateNameKey(const TItem* item) {
    const std::string_view name = item->GetNameUTF8();
    // For pure ASCII, upper-casing byte by byte gives the same result as the full rule and skips
    // the round trip through QString.
    if (IsAscii(name)) {
        std::string key(name);
        for (char& c : key)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return key;
    }
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toUpper().toStdString();
}

int CompareNameKeys(std::string_view a, std::string_view b) {
    const int collated = CompareNamesNoCase(a, b);
    // Falling back to the bytes means only identical keys return 0, so keys that collate equal but
    // differ still get a fixed order.
    return collated != 0 ? collated : a.compare(b);
}

int CompareItemNames(const TItem* a, const TItem* b) {
    return CompareNamesNoCase(a->GetNameUTF8(), b->GetNameUTF8());
}

int CompareParentPaths(const TItem* a, const TItem* b) {
    // The same parent object means the same path, so siblings are compared without building any
    // path string.
    if (a->GetParent() == b->GetParent()) return 0;
    return CompareNamesNoCase(ParentPath(a), ParentPath(b));
}

TDupItemExtension* DupExtension(const TItem* item) {
    return dynamic_cast<TDupItemExtension*>(item->GetExtension());
}

TDupMD5ItemExtension* DupMD5Extension(const TItem* item) {
    return dynamic_cast<TDupMD5ItemExtension*>(item->GetExtension());
}

} // namespace qm
