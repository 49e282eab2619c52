// The main window's cut and paste of list rows and tree nodes on a real folder: what a paste
// that moved only part of a cut leaves on offer, rows of files another program moved away,
// and a cut moved elsewhere while one of the window's commands runs a modal step (a message
// box, a dialog, a progress or scan window) over items it holds: nothing is freed until the
// step has ended. The sanitizer build aborts here if anything reads a freed item.
#include "EntryNode.h"
#include "FakeFileOperations.h"
#include "Patience.h"
#include "TempConfigDir.h"
#include "core/items/FolderItem.h"
#include "core/scanning/ProgressManager.h"
#include "core/scanning/Scanner.h"
#include "core/shell/FileMimeData.h"
#include "core/ui/SkinForm.h"
#include "gui/MessageBoxAnswer.h"
#include "gui/app/ProgramStartup.h"
#include "gui/dialogs/SaveForm.h"
#include "gui/list/ItemListModel.h"
#include "gui/list/ListTreeView.h"
#include "gui/list/ListViewForm.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainForm.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using namespace qm;

namespace {

enum class Step { ListDelete, SaveSelection, SaveAll, Refresh };

constexpr int kMusicFiles = 30;

// A started main window with an explored manual exploration of a scratch folder holding
// docs/q1.txt, notes.txt, todo.txt and music/ with most of the files; its node is selected.
class ExploredWindow {
  public:
    ExploredWindow() {
        QDir dir(Top());
        dir.mkpath(QStringLiteral("docs"));
        dir.mkpath(QStringLiteral("music"));
        Write(QStringLiteral("docs/q1.txt"));
        Write(QStringLiteral("notes.txt"));
        Write(QStringLiteral("todo.txt"));
        for (int i = 0; i < kMusicFiles; ++i)
            Write(QStringLiteral("music/%1.ogg").arg(i));
        FSingletons.emplace(QStringList{});
        FSkin = std::make_unique<TSkinForm>();
        SkinForm = FSkin.get();
        Form = std::make_unique<TMainForm>();
        QSignalSpy finished(Form.get(), &TMainForm::StartupFinished);
        Form->show();
        finished.wait(test::WaitLimitMs());
        Form->AskSave = false;
        Form->SetFileOperations(Ops);
        ManualNode = test::AddEntryNode(*Form, Top());
        Form->TreeView()->setFocus();
        Run(MainActionId::Refresh);
        Form->TreeView()->expand(ManualNode);
    }
    ~ExploredWindow() {
        Form.reset();
        SkinForm = nullptr;
    }

    QString Top() const { return FTop.path(); }
    void Write(const QString& relative) const {
        QFile file(Top() + QLatin1Char('/') + relative);
        if (file.open(QIODevice::WriteOnly)) file.write("data");
    }
    TExplorationTreeModel& Model() const { return *Form->TreeModel(); }
    TItem* Child(const QString& name) const { return Model().FolderOf(ManualNode)->FindChild(name); }
    TFolderItem* Music() const { return static_cast<TFolderItem*>(Child(QStringLiteral("music"))); }
    QByteArray PathOf(const QString& relative) const {
        return QFile::encodeName(Top() + QLatin1Char('/') + relative);
    }
    // Names only: nothing here reads an item that might have been freed.
    QStringList NodeNames() const {
        QStringList names;
        for (int row = 0; row < Model().rowCount(ManualNode); ++row)
            names << Model().index(row, 0, ManualNode).data().toString();
        return names;
    }
    QStringList RowNames() const {
        QStringList names;
        for (const TItem* item : Form->ListWindow()->GetAllItems())
            if (item) names << item->GetName();
        return names;
    }
    void SelectNode(const TItem* item) const {
        Form->SelectNode(Model().IndexOf(item));
        Form->TreeView()->setFocus();
    }
    void SelectRows(const std::vector<TItem*>& items) const {
        Form->SelectNode(ManualNode);
        Form->ListWindow()->Tree()->setFocus();
        TListViewForm& list = *Form->ListWindow();
        list.ClearSelection();
        for (TItem* item : items)
            list.Tree()->selectionModel()->select(list.Model()->index(list.Model()->RowOf(item), 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void Run(MainActionId id) const {
        Form->UpdateActions();
        QAction* action = Form->Actions().Get(id);
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        action->trigger();
    }
    // Another program pastes the cut folder elsewhere: it is gone from its place and the
    // clipboard holds something else.
    void PasteMusicElsewhere() const {
        QVERIFY(
            QDir().rename(Top() + QStringLiteral("/music"), FElsewhere.filePath(QStringLiteral("music"))));
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted elsewhere"));
    }

    std::unique_ptr<TMainForm> Form;
    std::shared_ptr<test::FakeFileOperations> Ops = std::make_shared<test::FakeFileOperations>();
    QPersistentModelIndex ManualNode;

  private:
    test::TempConfigDir FConfig;
    QTemporaryDir FTop;
    QTemporaryDir FElsewhere;
    std::optional<TProgramSingletons> FSingletons;
    std::unique_ptr<TSkinForm> FSkin;
};

// A progress window that runs `step` once, when the save has written `after` files: the
// point where a real window lets waiting events in.
class SteppingWindow : public TUnseenProgressWindow {
  public:
    SteppingWindow(std::function<void()> step, int64_t after) : FStep(std::move(step)), FAfter(after) {}
    bool IsCancelled() const override {
        if (FStep && ProgressManager->Position() >= FAfter) std::exchange(FStep, nullptr)();
        return false;
    }

  private:
    mutable std::function<void()> FStep;
    int64_t FAfter;
};

} // namespace

Q_DECLARE_METATYPE(Step)

class MainClipboardTest : public QObject {
    Q_OBJECT

  private slots:
    // A paste that moved only part of a cut: what did not go stays cut, and the clipboard
    // offers only that, still as a cut.
    void aPartialPasteKeepsTheRestCut() {
        ExploredWindow window;
        TItem* todo = window.Child(QStringLiteral("todo.txt"));
        window.SelectRows({window.Child(QStringLiteral("notes.txt")), todo});
        window.Run(MainActionId::Cut);
        window.Ops->beforeEach = [&](const QByteArray& source) {
            const bool moves = source.endsWith("/notes.txt");
            if (moves) QVERIFY(QDir().rename(QFile::decodeName(source), window.Top() + "/docs/notes.txt"));
            window.Ops->status = moves ? FileOpStatus::Done : FileOpStatus::Failed;
        };
        window.SelectNode(window.Child(QStringLiteral("docs")));
        const test::BoxAnswers failure({QStringLiteral("OKButton")});
        window.Run(MainActionId::Paste);
        QCOMPARE(window.Ops->calls.back().operation, QStringLiteral("Move"));
        QCOMPARE(failure.Texts().size(), 1);
        QVERIFY2(failure.Texts().front().contains(QStringLiteral("todo.txt")),
                 qPrintable(failure.Texts().front()));
        QCOMPARE(window.Form->ListWindow()->ClipboardSource()->Items(), std::vector<TItem*>{todo});
        const ReceivedFiles offered = ReadFileMimeData(*QGuiApplication::clipboard()->mimeData());
        QCOMPARE(offered.handover, FileHandover::Move);
        QCOMPARE(offered.paths, QByteArrayList{window.PathOf(QStringLiteral("todo.txt"))});
        QVERIFY(!window.Child(QStringLiteral("notes.txt")));
    }

    // After a cut of list rows the clipboard changes: the rows whose files another program
    // moved away leave the list and the tree, the others stay.
    void cutRowsMovedAwayLeaveWhenTheClipboardChanges() {
        ExploredWindow window;
        window.SelectRows({window.Music(), window.Child(QStringLiteral("notes.txt"))});
        window.Run(MainActionId::Cut);
        window.PasteMusicElsewhere();
        QCOMPARE(window.NodeNames(), QStringList{QStringLiteral("docs")});
        QStringList rows = window.RowNames();
        rows.sort();
        QCOMPARE(rows, (QStringList{"docs", "notes.txt", "todo.txt"}));
        QVERIFY(window.Form->ListWindow()->ClipboardSource()->IsEmpty());
    }

    // The cut folder is moved away and the clipboard replaced while the command's modal
    // step runs: its node stays until the step has ended, then leaves.
    void aCutMovedElsewhereWaitsForTheModalStep_data() {
        QTest::addColumn<Step>("step");
        QTest::addRow("list delete's question") << Step::ListDelete;
        QTest::addRow("save selection's dialog") << Step::SaveSelection;
        QTest::addRow("save all's progress window") << Step::SaveAll;
        QTest::addRow("refresh's scan window") << Step::Refresh;
    }
    void aCutMovedElsewhereWaitsForTheModalStep() {
        QFETCH(Step, step);
        ExploredWindow window;
        TFolderItem* music = window.Music();
        QVERIFY(music);
        bool shownDuring = false;
        const auto pasteElsewhere = [&] {
            window.PasteMusicElsewhere();
            shownDuring = window.NodeNames().contains(QStringLiteral("music"));
        };
        QTemporaryDir saved;
        TExplorationAsks& asks = window.Form->ExplorationAsks;
        asks.SaveFileName = [&](QWidget*) { return saved.filePath(QStringLiteral("saved.qmf")); };
        asks.Ask = [](const QString&, const QString&, int, int) { return 1; };
        switch (step) {
        case Step::ListDelete:
            window.SelectRows({music});
            window.Run(MainActionId::Cut);
            test::AnswerNextMessageBox(QStringLiteral("YesButton"), {}, nullptr, 1000, pasteElsewhere);
            window.Run(MainActionId::Delete);
            break;
        case Step::SaveSelection:
        case Step::SaveAll:
            window.SelectNode(music);
            window.Run(MainActionId::Cut);
            asks.ChooseWhatToSave = [&](QWidget*, bool, const QString&, bool& selectedOnly) {
                selectedOnly = step == Step::SaveSelection;
                if (selectedOnly) pasteElsewhere();
                return TSaveForm::ResultSave;
            };
            asks.RunProgress = [&](QWidget*, const TProgressTexts&,
                                   const std::function<void(IProgressWindow&)>& work) {
                SteppingWindow progress(
                    step == Step::SaveAll ? std::function<void()>(pasteElsewhere) : nullptr, kMusicFiles / 2);
                ProgressManager->SetForm(&progress);
                work(progress);
                ProgressManager->SetForm(nullptr);
            };
            window.Run(MainActionId::Save);
            QVERIFY(QFile::exists(saved.filePath(QStringLiteral("saved.qmf"))));
            break;
        case Step::Refresh:
            window.SelectNode(music);
            window.Run(MainActionId::Cut);
            RunInScanWindow = [&](const QString&, const std::function<void()>& work) {
                pasteElsewhere();
                work();
            };
            window.Run(MainActionId::Refresh);
            RunInScanWindow = nullptr;
            break;
        }
        QVERIFY(shownDuring);
        QVERIFY(!window.NodeNames().contains(QStringLiteral("music")));
        window.Form->SelectNode(window.ManualNode);
        window.Form->RefreshView();
        QVERIFY(!window.RowNames().contains(QStringLiteral("music")));
        QVERIFY(window.RowNames().contains(QStringLiteral("docs")));
    }
};

QM_TEST_MAIN(MainClipboardTest)
#include "MainClipboardTest.moc"
