/*
 * Turns paths, extensions and the fixed kinds (folder, drive, computer, program) into indices of
 * one table of icons that only grows. Every question ends in Lookup with a cache key, the theme
 * icon names to try in order, and a style icon to fall back on; the answer is remembered under
 * that key, so asking again costs one hash lookup. Icons are only appended to FIcons, never
 * removed or moved, so an index once handed out keeps naming the same icon for the provider's
 * life.
 */
#include "core/ui/MimeIconProvider.h"

#include "core/items/MimeTypeName.h"

#include <QApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStyle>

namespace qm {

namespace {

// The MIME name QMimeDatabase gives a directory; IconOfType compares against it to choose the
// folder icons instead of asking the database.
const QString DirectoryType = QStringLiteral("inode/directory");

} // namespace

// typeName is cleared first, so a path that does not exist leaves it empty while returning -1,
// which Icon turns into a null icon.
int TMimeIconProvider::PathIcon(const QString& path, bool open, QString* typeName) {
    if (typeName) typeName->clear();
    const QFileInfo info(path);
    if (!info.exists()) return -1;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    // Only a valid type that is not the database's default gets a name, so an unrecognised file
    // reports no type name but still gets the plain file icon.
    if (typeName && type.isValid() && !type.isDefault()) *typeName = type.comment();
    return IconOfType(type.name(), open);
}

// Extension icons are always the closed form; the type name is passed on exactly as
// TypeOfExtension gives it.
int TMimeIconProvider::ExtensionIcon(const QString& extension, QString* typeName) {
    const ExtensionType type = TypeOfExtension(extension);
    if (typeName) *typeName = type.typeName;
    return IconOfType(type.mimeName, false);
}

int TMimeIconProvider::DefaultFolderIcon(bool open) {
    return IconOfType(DirectoryType, open);
}

int TMimeIconProvider::DefaultDriveIcon() {
    return Lookup(QStringLiteral("#drive"), {QStringLiteral("drive-harddisk")}, QStyle::SP_DriveHDIcon);
}

int TMimeIconProvider::ComputerIcon() {
    return Lookup(QStringLiteral("#computer"), {QStringLiteral("computer")}, QStyle::SP_ComputerIcon);
}

int TMimeIconProvider::ProgramIcon() {
    return Lookup(QStringLiteral("#program"), {QStringLiteral("application-x-executable")},
                  QStyle::SP_DesktopIcon);
}

// Folders try "folder-open" then "folder" (open) or just "folder", cached under separate '#' keys
// so the two forms never share an entry. Any other type tries its own icon name, then its generic
// one; an unknown name leaves the list empty and goes straight to the standard file icon.
int TMimeIconProvider::IconOfType(const QString& mimeName, bool open) {
    if (mimeName == DirectoryType) {
        if (open)
            return Lookup(QStringLiteral("#folder-open"),
                          {QStringLiteral("folder-open"), QStringLiteral("folder")}, QStyle::SP_DirOpenIcon);
        return Lookup(QStringLiteral("#folder"), {QStringLiteral("folder")}, QStyle::SP_DirIcon);
    }
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeName);
    QStringList names;
    if (type.isValid()) names << type.iconName() << type.genericIconName();
    return Lookup(mimeName.isEmpty() ? QStringLiteral("#file") : mimeName, names, QStyle::SP_FileIcon);
}

// Three levels share FIndexOfKey: the request key, "theme:" plus a theme name, and "style:" plus
// the pixmap number. For example, if the theme lacks two types' own icons but has their common
// generic icon, both keys end at the one "theme:" entry and one table index.
int TMimeIconProvider::Lookup(const QString& key, const QStringList& themeNames, int standardPixmap) {
    if (const auto found = FIndexOfKey.constFind(key); found != FIndexOfKey.cend()) return *found;
    // Types that share a theme icon share its index.
    for (const QString& name : themeNames) {
        // Empty names and names the theme lacks are skipped; the first name found wins, so the
        // list's order is its priority.
        if (name.isEmpty() || !QIcon::hasThemeIcon(name)) continue;
        const QString themeKey = QStringLiteral("theme:") + name;
        const auto found = FIndexOfKey.constFind(themeKey);
        const int index = found != FIndexOfKey.cend() ? *found : Add(themeKey, QIcon::fromTheme(name));
        // Add has recorded only the theme key; the request key is stored too so the next call
        // returns at the first lookup.
        FIndexOfKey.insert(key, index);
        return index;
    }
    // Keyed by the pixmap number, so every type falling back to the same standard icon shares one
    // entry.
    const QString styleKey = QStringLiteral("style:") + QString::number(standardPixmap);
    const auto found = FIndexOfKey.constFind(styleKey);
    const int index =
        found != FIndexOfKey.cend()
            ? *found
            : Add(styleKey,
                  QApplication::style()->standardIcon(static_cast<QStyle::StandardPixmap>(standardPixmap)));
    FIndexOfKey.insert(key, index);
    return index;
}

int TMimeIconProvider::Add(const QString& key, const QIcon& icon) {
    FIcons.push_back(icon);
    // The new icon's index is its position, the last one after the append.
    const int index = static_cast<int>(FIcons.size()) - 1;
    FIndexOfKey.insert(key, index);
    return index;
}

TMimeIconProvider* TMimeIconProvider::Installed() {
    // Null both when no IconManager exists and when its image list is some other provider.
    return IconManager ? dynamic_cast<TMimeIconProvider*>(IconManager->GetSystemImageList()) : nullptr;
}

QIcon TMimeIconProvider::Icon(int index) const {
    if (index < 0 || index >= Count()) return {};
    return FIcons[static_cast<size_t>(index)];
}

// Each hook captures this, so the table must outlive every copy of the hooks.
TShellIconHooks TMimeIconProvider::Hooks() {
    TShellIconHooks hooks;
    hooks.ForType = [this](const QString& mimeName, bool open) { return IconOfType(mimeName, open); };
    hooks.Computer = [this] { return ComputerIcon(); };
    hooks.Program = [this] { return ProgramIcon(); };
    return hooks;
}

} // namespace qm
