// Puts a folder into the main window's tree as the user's new manual or favourite
// exploration would be, without exploring it: the entry below its root, both nodes open and
// the entry's node selected.
#pragma once

#include "core/topitems/ManualItems.h"
#include "core/topitems/TopItem.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"
#include "gui/main/MainForm.h"

#include <QModelIndex>
#include <QString>

namespace qm::test {

inline QModelIndex AddEntryNode(TMainForm& form, const QString& path, bool favourite = false) {
    TManualRootItem* entryRoot =
        favourite ? form.Root()->GetOrCreateFavoritesRoot() : form.Root()->GetOrCreateManualRoot();
    TManualItem* entry = favourite ? TManualItem::Add<TPreferredItem>(entryRoot, path)
                                   : TManualItem::Add(entryRoot, path);
    TExplorationTreeModel& model = *form.TreeModel();
    model.RebuildChildren(model.RootNode());
    const QModelIndex rootNode = model.FindChildNode(model.RootNode(), entryRoot);
    model.RebuildChildren(rootNode);
    form.TreeView()->expand(rootNode);
    const QModelIndex node = model.FindChildNode(rootNode, entry);
    form.SelectNode(node);
    return node;
}

} // namespace qm::test
