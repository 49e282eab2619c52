// Our custom actions in Thunar's action file (uca.xml). The file belongs to the user: it is
// only edited where it exists, every byte outside our actions is kept as it was (bytes that
// are not UTF-8 included), and ours are told apart by the prefix of their unique id. A file
// that does not read as XML is left alone rather than rewritten.
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace qm {

struct TThunarAction {
    QString UniqueId;
    QString Name;
    QString Description;
    QString Command; // as Thunar reads it: desktop-entry quoting, %f for the folder
    QString Icon;
};

// Replaces the actions whose unique id starts with idPrefix by `actions` (none: removes
// them). Returns an empty text when that is done or there is nothing to do (no file; nothing
// of ours to remove); else a message naming the file and what went wrong (unreadable, not a
// regular file, not well-formed, another encoding declared, cannot be written), and the file
// is unchanged.
QString UpdateThunarActions(const std::string& ucaPath, const QString& idPrefix,
                            const std::vector<TThunarAction>& actions);

} // namespace qm
