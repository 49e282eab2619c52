/*
 * Builds type entries on demand. An extension is looked up in FByExtension or, for the scanner,
 * first in a byte-keyed cache. A missing extension gets its icon and type name from the system
 * image list, then from the MIME database, then from an "<EXT> File" fallback. Append numbers each
 * entry by its position and feeds both ranked-value lists. Name-only types share one placeholder
 * extension and stay out of the extension index and its ranks.
 */
#include "core/items/TypeList.h"

#include "core/items/IconManager.h"
#include "core/language/KZRWLang.h"

#include <QMimeDatabase>

namespace qm {

TTypeList* TypeList = nullptr;

namespace {

QString NoneText() {
    return Translate(QStringLiteral("none"));
}

// The type name the MIME database gives for an extension; empty when it knows only the
// generic binary type.
QString MimeTypeName(const QString& queryName) {
    if (queryName.isEmpty()) return {};
    static const QMimeDatabase database;
    const QMimeType mime =
        database.mimeTypeForFile(QStringLiteral("foo.") + queryName, QMimeDatabase::MatchExtension);
    if (!mime.isValid() || mime.isDefault()) return {};
    return mime.comment();
}

} // namespace

TTypeList::TTypeList() {
    FItems.reserve(20);
}

int TTypeList::Append(TTypeItem item, bool indexExtension) {
    // The index is the position the entry is about to take, which is why entries must only be
    // appended.
    item.Index = static_cast<int>(FItems.size());
    if (indexExtension) {
        FByExtension.insert(item.Extension, item.Index);
        FExtensionRanks.Add(item.Index, item.Extension);
    }
    FTypeNameRanks.Add(item.Index, item.TypeName);
    FItems.push_back(std::move(item));
    return FItems.back().Index;
}

void TTypeList::CreateTypeForExtension(const QString& extension, int& icon, QString& typeName) const {
    // Extensions carry their dot, which mid(1) drops; the translated "none" text and the empty
    // string query nothing.
    const bool hasQuery = !extension.isEmpty() && extension != NoneText();
    const QString queryName = hasQuery ? extension.mid(1).toUpper() : QString();
    IIconProvider* provider = IconManager ? IconManager->GetSystemImageList() : nullptr;
    typeName.clear();
    icon = provider ? provider->ExtensionIcon(queryName, &typeName) : -1;
    if (typeName.isEmpty()) typeName = MimeTypeName(queryName);
    if (typeName.isEmpty()) {
        const QString file = Translate(QStringLiteral("File"));
        // With no icon provider and no MIME match, ".xyz" queries "XYZ" and becomes "XYZ File". An
        // empty query, or one starting with a space, gives just "File".
        typeName = !queryName.isEmpty() && queryName.front() != u' ' ? queryName + u' ' + file : file;
    }
}

int TTypeList::AddExtension(const QString& extension) {
    TTypeItem item;
    item.Extension = extension;
    CreateTypeForExtension(extension, item.Icon, item.TypeName);
    return Append(std::move(item), true);
}

int TTypeList::FindOrAddExtension(const QString& extension) {
    const auto it = FByExtension.find(extension);
    return it != FByExtension.end() ? it.value() : AddExtension(extension);
}

int TTypeList::FindOrAddExtensionUTF8(std::string_view extension) {
    // FLastIndex starts at -1, so the first call does a real lookup even when its empty bytes
    // equal the empty FLastBytes.
    if (FLastIndex >= 0 && extension == FLastBytes) return FLastIndex;
    FLastIndex = FindExtensionBytes(extension);
    FLastBytes.assign(extension);
    return FLastIndex;
}

int TTypeList::FindExtensionBytes(std::string_view extension) {
    // Heterogeneous lookup is not available for std::string keys in this library version,
    // so a thread-local key buffer avoids an allocation per call.
    thread_local std::string key;
    key.assign(extension);
    const auto it = FByExtensionBytes.find(key);
    if (it != FByExtensionBytes.end()) return it->second;
    // Two byte spellings that decode to the same text each get a byte-cache entry but share one
    // type entry through FindOrAddExtension.
    const QString text = extension.empty()
                             ? NoneText()
                             : QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()));
    const int index = FindOrAddExtension(text);
    FByExtensionBytes.emplace(key, index);
    return index;
}

int TTypeList::AddTypeName(const QString& typeName) {
    TTypeItem item;
    item.Extension = QString::fromLatin1(kNameOnlyKey);
    item.TypeName = typeName;
    return Append(std::move(item), false);
}

int TTypeList::FindOrAddTypeName(const QString& typeName) {
    // Searches every entry, newest first and case-sensitively, so an extension entry whose type
    // name matches is returned as well.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (FItems[static_cast<size_t>(i)].TypeName == typeName) return i;
    return AddTypeName(typeName);
}

int TTypeList::GetIconOfExtension(const QString& extension) {
    const auto it = FByExtension.find(extension);
    if (it == FByExtension.end()) return GetIcon(AddExtension(extension));
    TTypeItem& item = FItems[static_cast<size_t>(it.value())];
    // An entry made before icons were available learns its icon now, in place: appending
    // a fresh entry on every call would grow the table without end where there are no icons.
    if (item.Icon == -1 && IconManager && IconManager->GetSystemImageList()) {
        QString typeName;
        CreateTypeForExtension(extension, item.Icon, typeName);
    }
    return item.Icon;
}

const TTypeItem* TTypeList::GetItem(int index) const {
    return index >= 0 && index < GetCount() ? &FItems[static_cast<size_t>(index)] : nullptr;
}

QString TTypeList::GetExtension(int index) const {
    const TTypeItem* item = GetItem(index);
    return item ? item->Extension : QString();
}

QString TTypeList::GetTypeName(int index) const {
    const TTypeItem* item = GetItem(index);
    return item ? item->TypeName : QString();
}

int TTypeList::GetIcon(int index) const {
    const TTypeItem* item = GetItem(index);
    return item ? item->Icon : -1;
}

// Rebuilds now rather than on the next getter call.
void TTypeList::UpdateRanks() {
    FExtensionRanks.UpdateRanks();
    FTypeNameRanks.UpdateRanks();
}

} // namespace qm
