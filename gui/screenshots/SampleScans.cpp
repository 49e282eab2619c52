#include "gui/screenshots/SampleScans.h"

#include "core/items/Item.h"
#include "core/scanning/Scanner.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/TopItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string_view>

namespace qm {

void WriteSized(const QString& path, qint64 size) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.resize(size);
}

bool SaveScanOf(const QString& folder, const QString& file) {
    TRootItem* root = TItem::Create<TRootItem>(std::string_view("root"));
    auto* manualRoot = TItem::Create<TManualRootItem>(std::string_view("Manual"), root);
    root->AddChild(manualRoot);
    TManualItem* manual = TManualItem::Add(manualRoot, folder.toStdString());
    bool saved = ScanFolder(folder.toStdString(), manual);
    manual->SetMarkedForSave(true);
    root->RecomputeTotals();
    saved = saved && root->SaveToFile(file);
    FreeItem(root);
    return saved;
}

} // namespace qm
