// What the compare window tests share: a private settings folder with the settings object and
// the compare column catalogue, and a real folder scanned twice, before and after changes,
// saved as two scans and loaded into one compare tree.
#pragma once

#include "TempConfigDir.h"

#include "core/items/Item.h"
#include "core/savedscans/SaveScanOf.h"
#include "core/settings/Options.h"
#include "engine/columns/Column.h"
#include "engine/compare/CompareColumn.h"
#include "engine/compare/CompareItem2.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace qm::test {

class CompareSetup {
  public:
    CompareSetup() {
        FOptions = std::make_unique<TOptions>();
        Options = FOptions.get();
        CreateCompareColumnList({});
    }
    ~CompareSetup() {
        FreeColumnList();
        Options = nullptr;
    }
    CompareSetup(const CompareSetup&) = delete;
    CompareSetup& operator=(const CompareSetup&) = delete;

    QString Path(const QString& name) const { return FScratch.filePath(name); }

    static void Write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }

    // A folder before ("before.qmf") and after ("after.qmf") changes of every status: "same"
    // unchanged, "grows" changed, "gone" removed, "new" added, and the folder "old" removed
    // with its two files.
    std::unique_ptr<TCompareRootItem> ChangedFolder() {
        const QString tree = Path(QStringLiteral("tree"));
        Write(tree + QStringLiteral("/same"), "same");
        Write(tree + QStringLiteral("/grows"), "1");
        Write(tree + QStringLiteral("/gone"), "gone");
        Write(tree + QStringLiteral("/old/a"), "a");
        Write(tree + QStringLiteral("/old/b"), "b");
        Write(tree + QStringLiteral("/sub/deep/kept"), "k");
        if (!SaveScanOf(tree.toStdString(), Path(QStringLiteral("before.qmf")))) return nullptr;
        Write(tree + QStringLiteral("/grows"), "12345");
        QFile::remove(tree + QStringLiteral("/gone"));
        QDir(tree + QStringLiteral("/old")).removeRecursively();
        Write(tree + QStringLiteral("/new"), "new");
        Write(tree + QStringLiteral("/sub/deep/added"), "x");
        if (!SaveScanOf(tree.toStdString(), Path(QStringLiteral("after.qmf")))) return nullptr;
        FOptions->SetCompareMode(kCompareSizes);
        auto root = std::make_unique<TCompareRootItem>(QStringLiteral("My Compare"));
        if (root->LoadFromFile(Path(QStringLiteral("before.qmf")), 0) != 0) return nullptr;
        if (root->LoadFromFile(Path(QStringLiteral("after.qmf")), 1) != 0) return nullptr;
        return root;
    }

    // The explored folder's node (the only top node).
    static TCompareFolderItem* Top(TCompareRootItem& root) {
        return root.GetChildCount() > 0 ? static_cast<TCompareFolderItem*>(root.GetChild(0)) : nullptr;
    }

    TempConfigDir Config;

  private:
    QTemporaryDir FScratch;
    std::unique_ptr<TOptions> FOptions;
};

} // namespace qm::test
