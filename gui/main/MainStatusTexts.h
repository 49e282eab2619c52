// The two texts of the main window's status bar for what it describes: several selected
// rows, one item, or nothing. Window-free: the window decides what is described (the list's
// selection, the selected tree node, or a placeholder node's parent) and shows the texts.
#pragma once

#include <QString>

#include <vector>

namespace qm {

class TItem;
class TExcludeFolderList;

// What the status bar describes. Items are borrowed.
struct TStatusSubject {
    bool Multiple = false;           // a selection of two or more rows
    std::vector<const TItem*> Items; // the items; one when not Multiple, none for nothing

    static TStatusSubject Nothing() { return {}; }
    static TStatusSubject One(const TItem* item);
    static TStatusSubject Selection(const std::vector<const TItem*>& items);
};

// The subject while the list has the focus: two or more selected rows describe their items
// (the placeholder row has none), one row its item, no row the selected node's item.
TStatusSubject ListStatusSubject(const std::vector<const TItem*>& selectedRows, const TItem* nodeItem);

struct TStatusTexts {
    QString Left;  // StatusLabel0
    QString Right; // StatusLabel1
    bool operator==(const TStatusTexts&) const = default;
};

// The translated texts. A folder whose path the excluded-folder list (may be null) names says
// so instead of its totals; numbers of a folder explored only in part carry "** ".
TStatusTexts MainStatusTexts(const TStatusSubject& subject, const TExcludeFolderList* excluded);

} // namespace qm
