// What the lister window tests share: a tree of items over a scratch folder, a lister whose
// dialogs, message box and progress window the test answers, and a way to act on a modal
// lister each time it has built its rows.
#pragma once

#include "TempConfigDir.h"
#include "gui/MessageBoxAnswer.h"
#include "gui_list/ListTestSupport.h"

#include "core/scanning/ProgressManager.h"
#include "core/ui/MessageKinds.h"
#include "gui/dialogs/CalculateHashForm.h"
#include "gui/dialogs/CustomLevelForm.h"
#include "gui/dialogs/DuplicatesSelectForm.h"
#include "gui/lister/FileListerForm.h"
#include "gui/lister/QuietProgress.h"
#include "gui/search/SearchForm.h"
#include "output/ui/CompressForm.h"

#include <QTimer>

#include <algorithm>

namespace qm::test {

// root/a.txt 100, b.txt 200, zero.txt 0, sub/c.txt 300, sub/a.txt 100, sub/deep/d.txt 400,
// sub/deep/deeper/e.txt 500. Only the root exists on disk.
class ListerTree {
  public:
    ListerTree() {
        FRoot = TItem::Create<TFileFolderItem>(FScratch.Path(), nullptr);
        a = AddFile(FRoot, "a.txt", 100);
        b = AddFile(FRoot, "b.txt", 200);
        zero = AddFile(FRoot, "zero.txt", 0);
        sub = AddFolder(FRoot, "sub");
        c = AddFile(sub, "c.txt", 300);
        subA = AddFile(sub, "a.txt", 100);
        deep = AddFolder(sub, "deep");
        d = AddFile(deep, "d.txt", 400);
        deeper = AddFolder(deep, "deeper");
        e = AddFile(deeper, "e.txt", 500);
        FRoot->SetComplete(true);
        FRoot->RecomputeTotals();
    }
    ~ListerTree() { FreeItem(FRoot); }
    ListerTree(const ListerTree&) = delete;
    ListerTree& operator=(const ListerTree&) = delete;

    TFileFolderItem* Root() const { return FRoot; }
    std::vector<TItem*> AllFiles() const { return {a, b, zero, c, subA, d, e}; }

    TFileItem *a, *b, *zero, *c, *subA, *d, *e;
    TFileFolderItem *sub, *deep, *deeper;

  private:
    static TFileItem* AddFile(TFolderItem* folder, const char* name, int64_t size) {
        TFileItem* file = NewFileItem(folder, name, size, false, 0);
        folder->AddChild(file);
        return file;
    }
    static TFileFolderItem* AddFolder(TFolderItem* parent, const char* name) {
        auto* folder = TItem::Create<TFileFolderItem>(name, parent);
        parent->AddChild(folder);
        folder->SetComplete(true);
        return folder;
    }
    ScratchFolder FScratch;
    TFileFolderItem* FRoot = nullptr;
};

struct ListerRun {
    QStringList messages;           // texts of the message boxes the lister showed
    std::vector<TItem*> compressed; // the items the compress dialog got
    int result = 0;
};

class ListerTestCase : public QObject {
  protected:
    struct Fixture {
        ListEnvironment environment;
        TempConfigDir config;
        ListerTree tree;
        TProgressManager progress;
        TUnseenProgressWindow window; // Cancel is pressed when the test says so
        std::shared_ptr<FakeFileOperations> operations = std::make_shared<FakeFileOperations>();
    };

    void Start() {
        F = std::make_unique<Fixture>();
        ProgressManager = &F->progress;
    }
    void Stop() {
        ProgressManager = nullptr;
        F.reset();
    }

    // The dialogs answered by the test: a search or level dialog as `accept` says, the common
    // message box noted and answered OK, the build in the test's progress window.
    TListerDialogs TestDialogs(ListerRun& run, bool accept = true) const {
        TListerDialogs dialogs = DefaultListerDialogs();
        dialogs.Search = [accept](TSearchForm&) { return accept; };
        dialogs.Level = [accept](TCustomLevelForm&) { return accept; };
        dialogs.Hash = [](TCalculateHashForm&, const std::vector<TItem*>&) { return 1; };
        dialogs.Compress = [&run](TCompressForm&, const std::vector<TItem*>& items) {
            run.compressed = items;
            return 1;
        };
        dialogs.Duplicates = [accept](TDuplicatesSelectForm&, const QString&, bool) {
            return accept ? QDialog::Accepted : QDialog::Rejected;
        };
        dialogs.Ask = [&run](const QString& text, const QString&, int, int) {
            run.messages << text;
            return MsgResult::OK;
        };
        Fixture* fixture = F.get();
        dialogs.Progress = [fixture](QWidget*, const TProgressTexts&,
                                     const std::function<void(IProgressWindow&)>& work) {
            fixture->progress.SetForm(&fixture->window);
            work(fixture->window);
            fixture->progress.SetForm(nullptr);
        };
        return dialogs;
    }

    // Runs a modal lister; `act` runs after each build of any lister (nested ones too) and
    // returns true to close that lister.
    ListerRun RunLister(TItem* item, int32_t mode, const std::function<bool(TFileListerForm&)>& act,
                        TListerHost host = {}, const SharedSearchForm& search = nullptr,
                        TAnalyzerDataGroup* group = nullptr, std::vector<int32_t> ids = {}) {
        ListerRun run;
        if (!host.FileOperations) host.FileOperations = F->operations;
        TFileListerForm lister;
        lister.SetHost(host);
        lister.Dialogs = TestDialogs(run);
        lister.OnBuilt = [act](TFileListerForm& form) {
            QPointer<TFileListerForm> guarded(&form);
            QTimer::singleShot(0, &form, [guarded, act] {
                if (guarded && act(*guarded)) guarded->close();
            });
        };
        run.result = lister.Execute(item, F->tree.Root(), mode, group, ids, false, search, false);
        return run;
    }

    static std::vector<TItem*> Rows(const TFileListerForm& lister) { return lister.List()->Model()->Items(); }
    static std::vector<TItem*> Sorted(std::vector<TItem*> items) {
        std::sort(items.begin(), items.end());
        return items;
    }

    std::unique_ptr<Fixture> F;
};

} // namespace qm::test
