// Our custom actions in Thunar's action file (uca.xml). The file belongs to the user: it is
// only edited where it exists, every action that is not ours is kept as it was, and ours
// are told apart by the prefix of their unique id. A file that does not read as XML is left
// alone rather than rewritten.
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
// them). Returns false, leaving the file unchanged, when it is missing, unreadable, not
// well-formed, or cannot be written.
bool UpdateThunarActions(const std::string& ucaPath, const QString& idPrefix,
                         const std::vector<TThunarAction>& actions);

} // namespace qm
