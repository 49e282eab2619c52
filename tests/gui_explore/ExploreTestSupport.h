// What the tests of the explore, save and load commands share: the tables items need, a
// scratch folder, a recorder standing in for the message box, a small explored tree under a
// real root item, and a progress window that cancels on request.
#pragma once

#include "core/OwnedItems.h"
#include "core/items/FileItem.h"
#include "core/items/IconManager.h"
#include "core/items/OwnerList.h"
#include "core/items/TypeList.h"
#include "core/scanning/ProgressManager.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/TopItem.h"
#include "core/ui/MessageKinds.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace qm::test {

class ItemTablesScope {
  public:
    ItemTablesScope() {
        TypeList = &FTypes;
        OwnerList = &FOwners;
        IconManager = &FIcons;
        FIcons.LoadDefaultIcons();
    }
    ~ItemTablesScope() {
        IconManager = nullptr;
        OwnerList = nullptr;
        TypeList = nullptr;
    }

  private:
    TTypeList FTypes;
    TOwnerList FOwners;
    TIconManager FIcons;
};

struct TShownMessage {
    QString text;
    QString caption;
    int kind;
};

// Stands in for the message box: keeps every message and answers OK (Yes to a question).
class MessageRecorder {
  public:
    int operator()(const QString& text, const QString& caption, int kind, int) {
        shown->push_back({text, caption, kind});
        return kind == MsgKind::Confirm ? MsgResult::Yes : MsgResult::OK;
    }
    std::shared_ptr<std::vector<TShownMessage>> shown = std::make_shared<std::vector<TShownMessage>>();
};

// A root item with one manual exploration "/explored/" holding folders "a" (filesInA files)
// and "b" (two files), complete, as an exploration leaves them.
struct ExploredTree {
    explicit ExploredTree(int filesInA = 3) {
        manual = TManualItem::Add(root->GetOrCreateManualRoot(), std::string_view("/explored/"));
        a = AddFolder(manual, "a");
        b = AddFolder(manual, "b");
        AddFiles(a, filesInA);
        AddFiles(b, 2);
        for (TFolderItem* folder : std::initializer_list<TFolderItem*>{a, b, manual, root->GetManualRoot()})
            folder->SetComplete(true);
        root->RecomputeTotals();
    }
    static TFileFolderItem* AddFolder(TFolderItem* parent, const char* name) {
        auto* folder = TItem::Create<TFileFolderItem>(std::string_view(name), parent);
        parent->AddChild(folder);
        return folder;
    }
    static void AddFiles(TFolderItem* folder, int count) {
        for (int i = folder->GetChildCount(), end = i + count; i < end; ++i) {
            TFileItem* file = NewFileItem(folder, "file" + std::to_string(i) + ".dat", 1000 + i, false, 0);
            file->SetModified(45000 + i);
            folder->AddChild(file);
        }
        folder->SetComplete(true);
    }

    std::unique_ptr<TRootItem, ItemFree> root{TItem::Create<TRootItem>(std::string_view("root"))};
    TManualItem* manual;
    TFileFolderItem* a;
    TFileFolderItem* b;
};

// Cancels once the worker has stepped `cancelAfter` times.
class CancellingWindow : public TUnseenProgressWindow {
  public:
    void SetTexts(const QString&, const QString& line1, const QString&) override { lines.push_back(line1); }
    bool IsCancelled() const override { return manager->Position() >= cancelAfter; }

    TProgressManager* manager = nullptr;
    int64_t cancelAfter = 0;
    QStringList lines;
};

// A progress manager for the life of the object, with the cancelling window attached when
// cancelAfter is given (the commands then run inside it, as inside an open progress window).
class ProgressScope {
  public:
    explicit ProgressScope(int64_t cancelAfter = -1) {
        window.manager = &manager;
        window.cancelAfter = cancelAfter;
        if (cancelAfter >= 0) manager.SetForm(&window);
        ProgressManager = &manager;
    }
    ~ProgressScope() { ProgressManager = nullptr; }
    TProgressManager manager;
    CancellingWindow window;
};

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

} // namespace qm::test
