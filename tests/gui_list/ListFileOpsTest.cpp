// The list's file operations with faked disk work: rename rules, delete confirmation and
// reconciliation with the disk, drops.
#include "ListTestSupport.h"

#include "core/ui/ProgressForm.h"

#include <QTest>

#include <sys/stat.h>

#include <filesystem>

using namespace qm;
using namespace qm::test;

class ListFileOpsTest : public ListTestCase {
    Q_OBJECT

    std::unique_ptr<TListViewForm> OpenAll() const {
        return OpenWith({FTree->a, FTree->b, FTree->sub, FTree->c});
    }
    static bool TypeName(TListViewForm& list, TItem* item, const QString& name) {
        return list.Model()->setData(list.Model()->index(list.Model()->RowOf(item), 0), name, Qt::EditRole);
    }
    QStringList Operations() const {
        QStringList names;
        for (const auto& call : FOperations->calls)
            names << call.operation;
        return names;
    }
    static TProgressForm* OpenProgressForm() {
        return qobject_cast<TProgressForm*>(QApplication::activeModalWidget());
    }

  private slots:
    void init() { Start(); }
    void cleanup() { Stop(); }

    void badNamesAreRefusedBeforeTheDisk_data() {
        QTest::addColumn<QString>("name");
        QTest::addRow("empty") << QString();
        QTest::addRow("dot") << QStringLiteral(".");
        QTest::addRow("dot dot") << QStringLiteral("..");
        QTest::addRow("slash") << QStringLiteral("x/y");
        QTest::addRow("nul") << QStringLiteral("x") + QChar(0) + QStringLiteral("y");
    }
    void badNamesAreRefusedBeforeTheDisk() {
        QFETCH(QString, name);
        auto list = OpenAll();
        BoxAnswers answers({QStringLiteral("OKButton")});
        QVERIFY(!TypeName(*list, FTree->a, name));
        QCOMPARE(FTree->a->GetName(), QStringLiteral("a.txt"));
        QCOMPARE(answers.Texts().size(), 1);
        QVERIFY(FOperations->calls.empty());
    }

    void failedRenameKeepsTheNameAndSaysWhy() {
        auto list = OpenAll();
        FOperations->status = FileOpStatus::Failed;
        BoxAnswers answers({QStringLiteral("OKButton")});
        QVERIFY(!TypeName(*list, FTree->a, QStringLiteral("b.txt")));
        QCOMPARE(FTree->a->GetName(), QStringLiteral("a.txt"));
        QCOMPARE(list->Model()->index(list->Model()->RowOf(FTree->a), 0).data().toString(),
                 QStringLiteral("a.txt"));
        QCOMPARE(answers.Texts().size(), 1);
        QVERIFY(answers.Texts().front().contains(QStringLiteral("a.txt")));
        QCOMPARE(Operations(), QStringList{QStringLiteral("Rename")});
    }

    void renameGivesTheItemItsNewName() {
        auto list = OpenAll();
        int folderRenames = 0;
        list->OnRenameFolder = [&](TListViewForm*) { ++folderRenames; };
        QVERIFY(TypeName(*list, FTree->a, QStringLiteral("new.txt")));
        QCOMPARE(FTree->a->GetName(), QStringLiteral("new.txt"));
        QCOMPARE(FOperations->calls.front().paths.front(), QByteArray::fromStdString(FTree->PathOf("a.txt")));
        QCOMPARE(FOperations->calls.front().target, QByteArray("new.txt"));
        QCOMPARE(folderRenames, 0);
        QVERIFY(TypeName(*list, FTree->sub, QStringLiteral("folder")));
        QCOMPARE(FOperations->calls.back().paths.front(), QByteArray::fromStdString(FTree->PathOf("sub")));
        QCOMPARE(folderRenames, 1);
    }

    // The trash failed for every file, the user declined deleting for good, but one file is gone
    // anyway: only its row leaves, and the totals count what is left.
    void partialDeleteKeepsRowsOfFilesThatStillExist() {
        auto list = OpenAll();
        SelectRows(*list, {FTree->a, FTree->b});
        FOperations->status = FileOpStatus::Failed;
        std::filesystem::remove(FTree->PathOf("a.txt"));
        int afterDelete = 0;
        std::vector<TItem*> told;
        list->OnAfterDelete = [&](TListViewForm*) { ++afterDelete; };
        list->OnDelete = [&](TListViewForm*, TItem* item) { told.push_back(item); };
        TItem* gone = FTree->a;
        BoxAnswers answers({QStringLiteral("YesButton"), QStringLiteral("NoButton")});
        list->Delete(true);
        QCOMPARE(answers.Texts().size(), 2);
        QCOMPARE(Operations(), QStringList{QStringLiteral("Trash")});
        QCOMPARE(told, std::vector<TItem*>{gone});
        QCOMPARE(list->RowCount(), 3);
        QVERIFY(list->Model()->RowOf(FTree->b) >= 0);
        QCOMPARE(FTree->Root()->GetSize(), 200 + 300);
        QCOMPARE(afterDelete, 1);
    }

    void failedTrashAsksBeforeDeletingForGood() {
        auto list = OpenAll();
        SelectRows(*list, {FTree->b});
        FOperations->status = FileOpStatus::Failed;
        BoxAnswers answers({QStringLiteral("YesButton"), QStringLiteral("YesButton")});
        list->Delete(true);
        QCOMPARE(Operations(), (QStringList{QStringLiteral("Trash"), QStringLiteral("Delete")}));
        QCOMPARE(FOperations->calls.back().paths,
                 QByteArrayList{QByteArray::fromStdString(FTree->PathOf("b.txt"))});
        // The fake deleted nothing: the row stays.
        QVERIFY(list->Model()->RowOf(FTree->b) >= 0);
        QCOMPARE(list->RowCount(), 4);
    }

    void declinedDeleteTouchesNothing() {
        auto list = OpenAll();
        SelectRows(*list, {FTree->a});
        BoxAnswers answers({QStringLiteral("NoButton")});
        list->Delete(false);
        QVERIFY(FOperations->calls.empty());
        QCOMPARE(list->RowCount(), 4);
    }

    // A folder selected with a file inside it: only the folder is deleted, both rows go.
    void deleteOfAFolderTakesTheRowsInside() {
        auto list = OpenAll();
        SelectRows(*list, {FTree->sub, FTree->c});
        std::filesystem::remove_all(FTree->PathOf("sub"));
        BoxAnswers answers({QStringLiteral("YesButton")});
        list->Delete(false);
        QCOMPARE(Operations(), QStringList{QStringLiteral("Delete")});
        QCOMPARE(FOperations->calls.front().paths,
                 QByteArrayList{QByteArray::fromStdString(FTree->PathOf("sub"))});
        QCOMPARE(list->RowCount(), 2);
        QVERIFY(list->Model()->RowOf(FTree->a) >= 0 && list->Model()->RowOf(FTree->b) >= 0);
        QCOMPARE(FTree->Root()->GetSize(), 100 + 200);
    }

    void deleteKeyTrashesUnlessShiftAloneIsHeld_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("operation");
        QTest::addRow("plain") << int(Qt::NoModifier) << QStringLiteral("Trash");
        QTest::addRow("shift") << int(Qt::ShiftModifier) << QStringLiteral("Delete");
        QTest::addRow("shift ctrl") << int(Qt::ShiftModifier | Qt::ControlModifier)
                                    << QStringLiteral("Trash");
    }
    void deleteKeyTrashesUnlessShiftAloneIsHeld() {
        QFETCH(int, modifiers);
        QFETCH(QString, operation);
        auto list = OpenAll();
        SelectRows(*list, {FTree->a});
        BoxAnswers answers({QStringLiteral("YesButton")});
        QTest::keyClick(list->Tree(), Qt::Key_Delete, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Operations(), QStringList{operation});
    }

    void readOnlyListDeletesNothing() {
        auto list = std::make_unique<TListViewForm>();
        list->SetColumns(QStringLiteral("Test"), {0}, 1);
        list->SetFileOperations(FOperations);
        list->AddItems({FTree->a});
        list->Open(FTree->Root(), true, nullptr);
        SelectRows(*list, {FTree->a});
        list->Delete(true);
        QVERIFY(FOperations->calls.empty());
    }

    void dropCopiesIntoTheFolder() {
        auto list = OpenAll();
        TFolderItem* dropped = nullptr;
        list->OnAfterDrop = [&](TListViewForm*, TFolderItem* folder) { dropped = folder; };
        list->DropFiles(FTree->sub, false, {QByteArray("/elsewhere/x.txt")});
        QCOMPARE(Operations(), QStringList{QStringLiteral("Copy")});
        QCOMPARE(FOperations->calls.front().target, QByteArray::fromStdString(FTree->PathOf("sub")));
        QCOMPARE(dropped, FTree->sub);
        list->DropFiles(FTree->sub, true, {QByteArray("/elsewhere/y.txt")});
        QCOMPARE(Operations().back(), QStringLiteral("Move"));
    }

    // Rows a and b are dropped on the folder; the user presses Cancel when the operation
    // reaches the source of the given index. A moved file really goes on disk.
    void cancelledDropShowsOnlyWhatWasDone_data() {
        QTest::addColumn<bool>("move");
        QTest::addColumn<int>("cancelAt");
        QTest::addColumn<bool>("aRowStays");
        QTest::addColumn<bool>("afterDrop");
        QTest::addRow("copy, cancelled at the second") << false << 1 << true << true;
        QTest::addRow("move, cancelled at the second") << true << 1 << false << true;
        QTest::addRow("move, cancelled at the first") << true << 0 << true << false;
    }
    void cancelledDropShowsOnlyWhatWasDone() {
        QFETCH(bool, move);
        QFETCH(int, cancelAt);
        QFETCH(bool, aRowStays);
        QFETCH(bool, afterDrop);
        auto list = OpenAll();
        const QByteArrayList sources{QByteArray::fromStdString(FTree->PathOf("a.txt")),
                                     QByteArray::fromStdString(FTree->PathOf("b.txt"))};
        bool insideWindow = true;
        FOperations->beforeEach = [&](const QByteArray& source) {
            TProgressForm* form = OpenProgressForm();
            insideWindow = insideWindow && form;
            if (form && source == sources[cancelAt])
                form->findChild<QPushButton*>("CancelButton")->click();
            else if (move && source == sources[0])
                std::filesystem::rename(FTree->PathOf("a.txt"), FTree->PathOf("sub/a.txt"));
        };
        int afterDrops = 0;
        list->OnAfterDrop = [&](TListViewForm*, TFolderItem*) { ++afterDrops; };
        const FileOpReport report = list->DropFiles(FTree->sub, move, sources);
        QVERIFY(insideWindow);
        QVERIFY(report.cancelled);
        QCOMPARE(report.entries.size(), size_t(2));
        QCOMPARE(report.entries[0].status, cancelAt == 0 ? FileOpStatus::Cancelled : FileOpStatus::Done);
        QCOMPARE(report.entries[1].status, FileOpStatus::Cancelled);
        QCOMPARE(list->Model()->RowOf(FTree->a) >= 0, aRowStays);
        QVERIFY(list->Model()->RowOf(FTree->b) >= 0);
        QCOMPARE(afterDrops, afterDrop ? 1 : 0);
    }

    // Hundreds of rows deleted, half of the files still there: the check runs in a progress
    // window, only the rows of vanished files leave, and the totals are recomputed once.
    void largeDeleteKeepsRowsOfFilesThatStillExist() {
        constexpr int count = 300;
        std::vector<TItem*> many;
        for (int i = 0; i < count; ++i) {
            const std::string name = "f" + std::to_string(i);
            FTree->WriteFile(name.c_str(), 1);
            TFileItem* file = NewFileItem(FTree->Root(), name, 1, false, 0);
            FTree->Root()->AddChild(file);
            many.push_back(file);
        }
        FTree->Root()->RecomputeTotals();
        std::vector<TItem*> rows = many;
        rows.push_back(FTree->a);
        auto list = OpenWith(rows);
        SelectRows(*list, many);
        for (int i = 0; i < count; i += 2)
            std::filesystem::remove(FTree->PathOf(("f" + std::to_string(i)).c_str()));
        bool progressShown = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout,
                         [&] { progressShown = progressShown || OpenProgressForm(); });
        watch.start(5);
        int afterDelete = 0;
        list->OnAfterDelete = [&](TListViewForm*) { ++afterDelete; };
        BoxAnswers answers({QStringLiteral("YesButton")});
        list->Delete(false);
        QVERIFY(progressShown);
        QStringList kept, expected{QStringLiteral("a.txt")};
        for (const TItem* row : RowsOf(*list))
            kept << row->GetName();
        for (int i = 1; i < count; i += 2)
            expected << QStringLiteral("f%1").arg(i);
        kept.sort();
        expected.sort();
        QCOMPARE(kept, expected);
        QCOMPARE(FTree->Root()->GetSize(), 100 + 200 + 300 + count / 2);
        QCOMPARE(afterDelete, 1);
    }
};

QTEST_MAIN(ListFileOpsTest)
#include "ListFileOpsTest.moc"
