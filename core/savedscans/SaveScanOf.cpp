/*
 * Builds a temporary item tree (a root, a manual root and one manual item for the folder), scans
 * the folder into it, marks it for save, writes it to the file and frees the tree.
 */
#include "core/savedscans/SaveScanOf.h"

#include "core/items/Item.h"
#include "core/scanning/Scanner.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/TopItem.h"

#include <string_view>

namespace qm {

bool SaveScanOf(const std::string& folder, const QString& file) {
    TRootItem* root = TItem::Create<TRootItem>(std::string_view("root"));
    auto* manualRoot = TItem::Create<TManualRootItem>(std::string_view("Manual"), root);
    root->AddChild(manualRoot);
    TManualItem* manual = TManualItem::Add(manualRoot, folder);
    bool saved = ScanFolder(folder, manual);
    manual->SetMarkedForSave(true);
    root->RecomputeTotals();
    // A failed scan skips the save, but the tree is freed either way.
    saved = saved && root->SaveToFile(file);
    FreeItem(root);
    return saved;
}

} // namespace qm
