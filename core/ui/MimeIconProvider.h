// The icon table of the window programs: icons of the desktop's theme chosen by MIME type
// (the type's own icon, then its generic icon), with the style's standard icons where the
// theme has none. Installed into IconManager and the shell's icon hooks at start-up, so
// items, drives and compare roots get indices into this table. Used on the GUI thread.
#pragma once

#include "core/items/IconManager.h"
#include "core/shell/ShellUtil.h"

#include <QHash>
#include <QIcon>
#include <QString>

#include <vector>

namespace qm {

class TMimeIconProvider : public IIconProvider {
  public:
    int PathIcon(const QString& path, bool open, QString* typeName) override;
    int ExtensionIcon(const QString& extension, QString* typeName) override;
    int DefaultFolderIcon(bool open) override;
    int DefaultDriveIcon() override;
    int ComputerIcon();
    int ProgramIcon();
    // The icon of a MIME type ("inode/directory" for folders; open: a folder's open form).
    int IconOfType(const QString& mimeName, bool open);

    // The table IconManager holds, or null when none is installed (window-free code, tests).
    static TMimeIconProvider* Installed();

    // The icon at an index of the table; a null icon for -1 or an index out of range.
    QIcon Icon(int index) const;
    int Count() const { return static_cast<int>(FIcons.size()); }

    // Hooks that route the shell's icon questions to this table (it must outlive them).
    TShellIconHooks Hooks();

  private:
    // The index of the first theme icon found among the names, else of the style's icon.
    int Lookup(const QString& key, const QStringList& themeNames, int standardPixmap);
    int Add(const QString& key, const QIcon& icon);

    std::vector<QIcon> FIcons;
    QHash<QString, int> FIndexOfKey;
};

} // namespace qm
