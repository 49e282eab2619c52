// The list's file operations with faked disk work: rename rules, delete confirmation and
// reconciliation with the disk, drops.
#include "ListTestSupport.h"

#include "core/shell/DragOption.h"
#include "core/shell/FileMimeData.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/TopItem.h"
#include "core/ui/ProgressForm.h"
#include "gui/list/FileOpFailures.h"

#include <QLineEdit>
#include <QTest>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

using namespace qm;
using namespace qm::test;

namespace {

// Deleter for a unique_ptr that frees an item through FreeItem, used for the separate root built
// in dragOffersMoveOnlyForWhatMayMoveAway.
struct FreeWhole {
    void operator()(TItem* item) const { FreeItem(item); }
};

} // namespace

// FTree and FOperations come from ListTestCase. The sizes the totals checks rely on are a 100, b
// 200 and c 300, with c inside sub (for example, 200 + 300 is what remains once a leaves).
class ListFileOpsTest : public ListTestCase {
    Q_OBJECT

    std::unique_ptr<TListViewForm> OpenAll() const {
        // Four rows: the files a and b, the folder sub, and c, which sits inside sub.
        return OpenWith({FTree->a, FTree->b, FTree->sub, FTree->c});
    }
    // A read-only list (as a loaded exploration's) of the one row a.
    std::unique_ptr<TListViewForm> OpenReadOnly() const {
        // The file operations are set even on the read-only list, so the tests can prove
        // FOperations records no call.
        auto list = std::make_unique<TListViewForm>();
        list->SetColumns(QStringLiteral("Test"), {0}, 1);
        list->SetFileOperations(FOperations);
        list->AddItems({FTree->a});
        list->Open(FTree->Root(), true, nullptr);
        return list;
    }
    static bool TypeName(TListViewForm& list, TItem* item, const QString& name) {
        // Committing through setData with EditRole on column 0 stands in for the name editor; the
        // result is whether the rename was accepted.
        return list.Model()->setData(list.Model()->index(list.Model()->RowOf(item), 0), name, Qt::EditRole);
    }
    QStringList Operations() const {
        // The fake's operation names in call order, for example {"Trash", "Delete"} when the trash
        // failed and the user agreed to delete for good.
        QStringList names;
        for (const auto& call : FOperations->calls)
            names << call.operation;
        return names;
    }
    static TProgressForm* OpenProgressForm() {
        // Returns null when no progress window is open; the beforeEach hooks rely on this to prove
        // that an operation runs inside one.
        return qobject_cast<TProgressForm*>(QApplication::activeModalWidget());
    }

  private slots:
    // Qt Test calls init and cleanup around every test slot, so each slot starts from a freshly
    // started tree and fake.
    void init() { Start(); }
    void cleanup() { Stop(); }

    void badNamesAreRefusedBeforeTheDisk_data() {
        // Each row is a name the list must refuse without asking the disk: empty, ".", "..", one
        // holding a slash, and one holding a NUL.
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
        // One OK answer is queued for the single box that explains the refusal.
        BoxAnswers answers({QStringLiteral("OKButton")});
        QVERIFY(!TypeName(*list, FTree->a, name));
        QCOMPARE(FTree->a->GetName(), QStringLiteral("a.txt"));
        QCOMPARE(answers.Texts().size(), 1);
        QVERIFY(FOperations->calls.empty());
    }

    void failedRenameKeepsTheNameAndSaysWhy() {
        auto list = OpenAll();
        // With the status set to Failed, the fake reports every rename it is asked for as failed.
        FOperations->status = FileOpStatus::Failed;
        BoxAnswers answers({QStringLiteral("OKButton")});
        QVERIFY(!TypeName(*list, FTree->a, QStringLiteral("b.txt")));
        QCOMPARE(FTree->a->GetName(), QStringLiteral("a.txt"));
        // The shown cell goes back to the old name as well as the item.
        QCOMPARE(list->Model()->index(list->Model()->RowOf(FTree->a), 0).data().toString(),
                 QStringLiteral("a.txt"));
        QCOMPARE(answers.Texts().size(), 1);
        QVERIFY(answers.Texts().front().contains(QStringLiteral("a.txt")));
        // The refusal here comes from the disk, so exactly one Rename call was made, unlike the
        // bad names, which never reach it.
        QCOMPARE(Operations(), QStringList{QStringLiteral("Rename")});
    }

    // The name editor gets the name's bytes losslessly: what the edit left alone reaches the
    // disk unchanged, and an edit that changed nothing does nothing (no box, no call).
    void renameKeepsTheBytesTheEditLeftAlone_data() {
        // typed is appended to the editor's text; an empty typed string commits the text as it was
        // shown.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("renamedTo"); // empty: no rename asked
        QTest::addRow("unchanged") << QByteArray("plain.txt") << QString() << QByteArray();
        // These bytes are not valid UTF-8, so a lossy round trip through QString would change them
        // even when nothing was typed.
        QTest::addRow("unchanged, not UTF-8") << QByteArray("bad\xff\xfe") << QString() << QByteArray();
        QTest::addRow("appended, not UTF-8")
            << QByteArray("bad\xff\xfe") << QStringLiteral("X") << QByteArray("bad\xff\xfeX");
        QTest::addRow("appended, UTF-8")
            << QByteArray("caf\xc3\xa9") << QStringLiteral("s") << QByteArray("caf\xc3\xa9s");
    }
    void renameKeepsTheBytesTheEditLeftAlone() {
        QFETCH(QByteArray, name);
        QFETCH(QString, typed);
        QFETCH(QByteArray, renamedTo);
        // The file is added straight under the root, with its name taken as raw bytes.
        TFileItem* file = NewFileItem(FTree->Root(), name.toStdString(), 1, false, 0);
        FTree->Root()->AddChild(file);
        auto list = OpenWith({file});
        const QModelIndex cell = list->Model()->index(list->Model()->RowOf(file), 0);
        BoxAnswers answers({QStringLiteral("OKButton")});
        // For "bad\xff\xfe" plus "X", the target sent to the disk must be the original bytes
        // followed by X, so the editor's string has to map back to them exactly.
        const bool renamed = TypeName(*list, file, cell.data(Qt::EditRole).toString() + typed);
        // A rename is reported only when a target is expected; an unchanged edit returns false.
        QCOMPARE(renamed, !renamedTo.isEmpty());
        // No message box appears in any row, whether or not a rename happened.
        QVERIFY(answers.Texts().isEmpty());
        if (renamedTo.isEmpty()) {
            QVERIFY(FOperations->calls.empty());
            // With no rename, the name must still be the original bytes for the last check.
            renamedTo = name;
        } else {
            QCOMPARE(Operations(), QStringList{QStringLiteral("Rename")});
            QCOMPARE(FOperations->calls.front().target, renamedTo);
        }
        // The item's name is compared as raw UTF-8 bytes, so a changed byte would show.
        QCOMPARE(QByteArray::fromStdString(std::string(file->GetNameUTF8())), renamedTo);
    }

    void renameGivesTheItemItsNewName() {
        auto list = OpenAll();
        int folderRenames = 0;
        // Counts OnRenameFolder calls; renaming the file a must leave the count at 0.
        list->OnRenameFolder = [&](TListViewForm*) { ++folderRenames; };
        QVERIFY(TypeName(*list, FTree->a, QStringLiteral("new.txt")));
        QCOMPARE(FTree->a->GetName(), QStringLiteral("new.txt"));
        // The source is a's full path, while the target is only the new name, not a path.
        QCOMPARE(FOperations->calls.front().paths.front(), QByteArray::fromStdString(FTree->PathOf("a.txt")));
        QCOMPARE(FOperations->calls.front().target, QByteArray("new.txt"));
        QCOMPARE(folderRenames, 0);
        // Renaming the folder sub fires OnRenameFolder once.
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
        // a.txt is removed behind the fake's back, so after the failed operation the list finds
        // only that file missing on disk.
        std::filesystem::remove(FTree->PathOf("a.txt"));
        int afterDelete = 0;
        std::vector<TItem*> told;
        list->OnAfterDelete = [&](TListViewForm*) { ++afterDelete; };
        list->OnDelete = [&](TListViewForm*, TItem* item) { told.push_back(item); };
        TItem* gone = FTree->a;
        // Yes confirms the delete; No declines deleting for good once the trash has failed.
        BoxAnswers answers({QStringLiteral("YesButton"), QStringLiteral("NoButton")});
        list->Delete(true);
        // Two boxes appear: the delete confirmation and the question about deleting for good after
        // the trash failed.
        QCOMPARE(answers.Texts().size(), 2);
        // Because No declined it, no Delete follows the failed Trash.
        QCOMPARE(Operations(), QStringList{QStringLiteral("Trash")});
        QCOMPARE(told, std::vector<TItem*>{gone});
        // Four rows become three; OnDelete is told of a alone, and the root's total is b and c:
        // 200 + 300.
        QCOMPARE(list->RowCount(), 3);
        QVERIFY(list->Model()->RowOf(FTree->b) >= 0);
        QCOMPARE(FTree->Root()->GetSize(), 200 + 300);
        QCOMPARE(afterDelete, 1);
    }

    void failedTrashAsksBeforeDeletingForGood() {
        auto list = OpenAll();
        SelectRows(*list, {FTree->b});
        FOperations->status = FileOpStatus::Failed;
        // Yes confirms, Yes agrees to delete for good, and OK closes the report of that failure
        // too.
        BoxAnswers answers(
            {QStringLiteral("YesButton"), QStringLiteral("YesButton"), QStringLiteral("OKButton")});
        list->Delete(true);
        QCOMPARE(Operations(), (QStringList{QStringLiteral("Trash"), QStringLiteral("Delete")}));
        QCOMPARE(answers.Texts().size(), 3);
        QVERIFY(answers.Texts()[1].startsWith(QStringLiteral("1 item could not be moved to the trash:")));
        QVERIFY(answers.Texts()[2].startsWith(QStringLiteral("1 item could not be deleted:")));
        // Enter moves to the trash but never deletes for good.
        QCOMPARE(answers.Defaults(), (QStringList{QStringLiteral("YesButton"), QStringLiteral("NoButton"),
                                                  QStringLiteral("OKButton")}));
        // The delete for good is asked only for b, the one selected row.
        QCOMPARE(FOperations->calls.back().paths,
                 QByteArrayList{QByteArray::fromStdString(FTree->PathOf("b.txt"))});
        // The fake deleted nothing: the row stays.
        QVERIFY(list->Model()->RowOf(FTree->b) >= 0);
        // The fake removed nothing on disk, so all four rows stay.
        QCOMPARE(list->RowCount(), 4);
    }

    // A delete or move that failed half way shows one message naming each failed entry with
    // the system's reason; what went from inside a folder that stayed leaves its totals.
    void failedOperationSaysWhyAndCountsWhatIsLeft_data() {
        // operation names the fake call expected, failure is the errno the fake returns, and
        // heading is the first line of the report.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("heading");
        QTest::addRow("delete, permission")
            << QStringLiteral("Delete") << EACCES << QStringLiteral("1 item could not be deleted:");
        QTest::addRow("delete, read-only")
            << QStringLiteral("Delete") << EROFS << QStringLiteral("1 item could not be deleted:");
        QTest::addRow("move, permission")
            << QStringLiteral("Move") << EACCES << QStringLiteral("1 item could not be moved:");
    }
    void failedOperationSaysWhyAndCountsWhatIsLeft() {
        QFETCH(QString, operation);
        QFETCH(int, failure);
        QFETCH(QString, heading);
        auto list = OpenWith({FTree->a, FTree->b, FTree->sub});
        FOperations->status = FileOpStatus::Failed;
        // The errno reaches the report, which shows strerror's text for it.
        FOperations->failure = failure;
        // Before each entry, the hook removes sub/c.txt from disk, so sub survives the failure but
        // loses c.
        FOperations->beforeEach = [&](const QByteArray&) {
            std::filesystem::remove(FTree->PathOf("sub/c.txt"));
        };
        const QByteArray sub = QByteArray::fromStdString(FTree->PathOf("sub"));
        // Delete selects sub and deletes it for good; Move drops sub onto the root with move set.
        if (operation == QLatin1String("Delete")) {
            SelectRows(*list, {FTree->sub});
            BoxAnswers answers({QStringLiteral("YesButton"), QStringLiteral("OKButton")});
            list->Delete(false);
            QCOMPARE(answers.Texts().size(), 2);
            // The exact report is the heading, a newline, the failed path, ": " and the system's
            // reason.
            QCOMPARE(answers.Texts().back(), heading + QLatin1Char('\n') + QString::fromUtf8(sub) +
                                                 QStringLiteral(": ") +
                                                 QString::fromLocal8Bit(strerror(failure)));
        } else {
            BoxAnswers answers({QStringLiteral("OKButton")});
            // DropFiles takes the target folder, whether to move, and the source paths.
            list->DropFiles(FTree->Root(), true, {sub});
            QCOMPARE(answers.Texts().size(), 1);
            QVERIFY2(answers.Texts().front().startsWith(heading + QLatin1Char('\n') + QString::fromUtf8(sub)),
                     qPrintable(answers.Texts().front()));
        }
        QCOMPARE(Operations(), QStringList{operation});
        // sub keeps its row, c is gone from the tree, sub's size is 0, and the root counts a and
        // b: 100 + 200.
        QVERIFY(list->Model()->RowOf(FTree->sub) >= 0);
        QVERIFY(!FTree->sub->FindChild(QStringLiteral("c.txt")));
        QCOMPARE(FTree->sub->GetSize(), 0);
        QCOMPARE(FTree->Root()->GetSize(), 100 + 200);
    }

    // Counts in the failure heading agree in number.
    void failureHeadingCountsInNumber() {
        FileOpReport report;
        // A report entry carries a path, a status and an errno; Failed entries get strerror's text
        // for their errno.
        report.entries.push_back({"/x/a", {}, FileOpStatus::Failed, EACCES, {}});
        QCOMPARE(FailureText(report, FileOpKind::Trash).section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("1 item could not be moved to the trash:"));
        // The Cancelled entry is neither listed nor counted, and the Refused one shows its own
        // reason, so three entries read "2 items".
        report.entries.push_back({"/x/b", {}, FileOpStatus::Cancelled, 0, {}});
        report.entries.push_back({"/x/c", {}, FileOpStatus::Refused, 0, QStringLiteral("The home folder.")});
        QCOMPARE(FailureText(report, FileOpKind::Copy),
                 QStringLiteral("2 items could not be copied:\n/x/a: %1\n/x/c: The home folder.")
                     .arg(QString::fromLocal8Bit(strerror(EACCES))));
        // With a single Done entry left, nothing failed and the text is empty.
        report.entries.resize(1);
        report.entries.front().status = FileOpStatus::Done;
        QVERIFY(FailureText(report, FileOpKind::Delete).isEmpty());
    }

    // Trash and delete for good run in the progress window; its Cancel stops them before the
    // next entry: the entry already gone loses its row, and only the failure of the first
    // (the fake fails every entry it reaches) is reported, a cancel being none.
    void deleteRunsInTheProgressWindowWithCancel_data() {
        // allowUndo picks trash (true) or delete for good (false); reported is the first line of
        // the expected failure message.
        QTest::addColumn<bool>("allowUndo");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("reported");
        QTest::addRow("trash") << true << QStringLiteral("Trash")
                               << QStringLiteral("1 item could not be moved to the trash:");
        QTest::addRow("delete for good")
            << false << QStringLiteral("Delete") << QStringLiteral("1 item could not be deleted:");
    }
    void deleteRunsInTheProgressWindowWithCancel() {
        QFETCH(bool, allowUndo);
        QFETCH(QString, operation);
        QFETCH(QString, reported);
        auto list = OpenAll();
        SelectRows(*list, {FTree->a, FTree->b});
        FOperations->status = FileOpStatus::Failed;
        FOperations->failure = EACCES;
        bool insideWindow = true;
        QByteArrayList asked;
        // Records each source. At the second, Cancel is clicked in the open window; otherwise the
        // file is really removed, so the first is gone from disk even though the fake calls it
        // failed.
        FOperations->beforeEach = [&](const QByteArray& source) {
            TProgressForm* form = OpenProgressForm();
            // Stays true only if the progress window was already open at every entry.
            insideWindow = insideWindow && form;
            asked << source;
            if (form && asked.size() == 2)
                form->findChild<QPushButton*>("CancelButton")->click();
            else
                std::filesystem::remove(source.toStdString());
        };
        // Yes confirms. For the trash, No then declines deleting for good; for delete for good, OK
        // closes the failure report. That makes two boxes either way.
        BoxAnswers answers({QStringLiteral("YesButton"),
                            allowUndo ? QStringLiteral("NoButton") : QStringLiteral("OKButton")});
        list->Delete(allowUndo);
        QVERIFY(insideWindow);
        QCOMPARE(Operations(), QStringList{operation});
        // Both sources reach the hook; the second, cancelled there, is not reported as a failure.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(answers.Texts().size(), 2);
        QVERIFY2(answers.Texts().back().startsWith(reported + QLatin1Char('\n')),
                 qPrintable(answers.Texts().back()));
        // The confirmation defaults to Yes for the trash and No for delete for good.
        QCOMPARE(answers.Defaults().front(), allowUndo ? QStringLiteral("YesButton") : QStringLiteral("NoButton"));
        // Only the first entry, really removed, loses its row: four rows become three.
        QCOMPARE(list->RowCount(), 3);
        // The test does not fix the order of a and b, so the cancelled item is found from the last
        // path asked.
        const TItem* cancelled = asked.back().endsWith("a.txt") ? FTree->a : FTree->b;
        QVERIFY(list->Model()->RowOf(cancelled) >= 0);
    }

    void declinedDeleteTouchesNothing() {
        auto list = OpenAll();
        SelectRows(*list, {FTree->a});
        // No declines the confirmation, so neither the fake nor the rows change.
        BoxAnswers answers({QStringLiteral("NoButton")});
        list->Delete(false);
        QVERIFY(FOperations->calls.empty());
        QCOMPARE(list->RowCount(), 4);
    }

    // A folder selected with a file inside it: only the folder is deleted, both rows go.
    void deleteOfAFolderTakesTheRowsInside() {
        auto list = OpenAll();
        SelectRows(*list, {FTree->sub, FTree->c});
        // sub and c are removed from disk together, as a real delete of the folder would leave
        // them.
        std::filesystem::remove_all(FTree->PathOf("sub"));
        BoxAnswers answers({QStringLiteral("YesButton")});
        list->Delete(false);
        // Only sub is sent to the disk; c is covered by it.
        QCOMPARE(Operations(), QStringList{QStringLiteral("Delete")});
        QCOMPARE(FOperations->calls.front().paths,
                 QByteArrayList{QByteArray::fromStdString(FTree->PathOf("sub"))});
        // Rows sub and c both leave (four become two), and the root counts a and b: 100 + 200.
        QCOMPARE(list->RowCount(), 2);
        QVERIFY(list->Model()->RowOf(FTree->a) >= 0 && list->Model()->RowOf(FTree->b) >= 0);
        QCOMPARE(FTree->Root()->GetSize(), 100 + 200);
    }

    void deleteKeyTrashesUnlessShiftAloneIsHeld_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("operation");
        // Only Shift alone means delete for good; Shift with Ctrl trashes like a plain Delete.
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
        // The key goes to the tree widget, as a user's key press would.
        QTest::keyClick(list->Tree(), Qt::Key_Delete, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Operations(), QStringList{operation});
    }

    void readOnlyListDeletesNothing() {
        auto list = OpenReadOnly();
        SelectRows(*list, {FTree->a});
        list->Delete(true);
        QVERIFY(FOperations->calls.empty());
    }

    // A read-only (loaded) list starts no drag and opens no name editor, by key or command.
    void readOnlyListOffersNoDragAndNoRename() {
        auto list = OpenReadOnly();
        // The list is shown so that F2 and the name editor could act if they were allowed.
        list->show();
        SelectRows(*list, {FTree->a});
        list->Tree()->setCurrentIndex(list->Model()->index(0, 0));
        bool dragged = false;
        // Replaces running the drag, so the test sees whether a drag would start without entering
        // a real drag loop.
        list->RunDrag = [&](QDrag&, Qt::DropActions) {
            dragged = true;
            return Qt::IgnoreAction;
        };
        // OnStartDrag is called directly, offering both copy and move.
        list->Tree()->OnStartDrag(Qt::CopyAction | Qt::MoveAction);
        QVERIFY(!dragged);
        // Both the command and F2 are tried; no QLineEdit child means no editor opened.
        list->Rename();
        QTest::keyClick(list->Tree(), Qt::Key_F2);
        QVERIFY(list->Tree()->findChildren<QLineEdit*>().isEmpty());
    }

    // What a drag of the selected rows offers: copy and move for an ordinary file, copy only
    // for what may not move away (a manual exploration's entry, a read-only file, a folder
    // with a row inside it).
    void dragOffersMoveOnlyForWhatMayMoveAway_data() {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("offered");
        QTest::addRow("file") << QStringLiteral("a") << int(Qt::CopyAction | Qt::MoveAction);
        QTest::addRow("two files") << QStringLiteral("a c") << int(Qt::CopyAction | Qt::MoveAction);
        QTest::addRow("read-only file") << QStringLiteral("read-only") << int(Qt::CopyAction);
        QTest::addRow("folder and a file inside") << QStringLiteral("sub c") << int(Qt::CopyAction);
        QTest::addRow("manual entry") << QStringLiteral("entry") << int(Qt::CopyAction);
    }
    void dragOffersMoveOnlyForWhatMayMoveAway() {
        QFETCH(QString, rows);
        QFETCH(int, offered);
        // A separate root whose manual root holds an entry for sub's path; FreeWhole frees it at
        // the end of the slot.
        std::unique_ptr<TRootItem, FreeWhole> top{TItem::Create<TRootItem>(std::string_view("Root"))};
        TManualRootItem* entries = top->GetOrCreateManualRoot();
        TManualItem* entry = TManualItem::Add(entries, QString::fromStdString(FTree->PathOf("sub")));
        // b becomes the "read-only" row through its attributes.
        FTree->b->SetAttributes(kAttrReadOnly);
        const std::map<QString, TItem*> named{{QStringLiteral("a"), FTree->a},
                                              {QStringLiteral("read-only"), FTree->b},
                                              {QStringLiteral("sub"), FTree->sub},
                                              {QStringLiteral("c"), FTree->c},
                                              {QStringLiteral("entry"), entry}};
        std::vector<TItem*> selected;
        // Row names are split on spaces and looked up in the map; a name missing from it throws
        // out of at.
        for (const QString& name : rows.split(QLatin1Char(' ')))
            selected.push_back(named.at(name));
        // The manual-entry case lists that entry under its manual root with the same fake; every
        // other case uses the four ordinary rows.
        const bool ofEntries = selected.front() == entry;
        auto list = ofEntries ? OpenList(entries, {entry}, FOperations) : OpenAll();
        SelectRows(*list, selected);
        int seen = -1;
        list->RunDrag = [&](QDrag&, Qt::DropActions actions) {
            seen = int(actions);
            return Qt::IgnoreAction;
        };
        list->Tree()->OnStartDrag(Qt::CopyAction | Qt::MoveAction);
        // seen stays -1 if no drag starts, so equality proves the drag began with exactly the
        // offered actions.
        QCOMPARE(seen, offered);
    }

    // A list that may change files takes drops on its folder rows and starts drags of its
    // rows while the program's drag-and-drop switch is on; with it off, or read-only, neither.
    void dragAndDropFollowTheSwitch_data() {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("works");
        QTest::addRow("switch on") << true << false << true;
        QTest::addRow("switch off") << false << false << false;
        QTest::addRow("read-only") << true << true << false;
    }
    void dragAndDropFollowTheSwitch() {
        QFETCH(bool, switchOn);
        QFETCH(bool, readOnly);
        QFETCH(bool, works);
        // Points the global DragOption at a local option and clears it on leaving scope. It is
        // declared before the list, so the list is destroyed while the option still exists.
        struct Switch {
            TDragOption option;
            explicit Switch(bool on) {
                option.DragDrop = on;
                DragOption = &option;
            }
            ~Switch() { DragOption = nullptr; }
        } dragSwitch(switchOn);
        auto list = readOnly ? OpenReadOnly() : OpenAll();
        list->show();
        // sub is added to give the list a folder row to drop on.
        list->AddItem(FTree->sub);
        // The viewport accepts drops whenever the list is not read-only; the switch is checked
        // later, when the drag moves over a row.
        QCOMPARE(list->Tree()->viewport()->acceptDrops(), !readOnly);

        const QPoint folderRow =
            list->Tree()->visualRect(list->Model()->index(list->Model()->RowOf(FTree->sub), 0)).center();
        const auto offered = MakeFileMimeData({QByteArray("/elsewhere/x.txt")}, FileHandover::Unsaid);
        const Qt::DropAction answer = list->Tree()->OnDragOver(offered.get(), folderRow, Qt::CopyAction | Qt::MoveAction,
                                                               Qt::NoModifier, false);
        // When drops work, a plain drag over the folder row answers Copy.
        QCOMPARE(answer, works ? Qt::CopyAction : Qt::IgnoreAction);

        SelectRows(*list, {FTree->a});
        bool dragged = false;
        list->RunDrag = [&](QDrag&, Qt::DropActions) {
            dragged = true;
            return Qt::IgnoreAction;
        };
        list->Tree()->OnStartDrag(Qt::CopyAction | Qt::MoveAction);
        QCOMPARE(dragged, works);
    }

    void dropCopiesIntoTheFolder() {
        auto list = OpenAll();
        TFolderItem* dropped = nullptr;
        // OnAfterDrop receives the folder that was dropped on.
        list->OnAfterDrop = [&](TListViewForm*, TFolderItem* folder) { dropped = folder; };
        list->DropFiles(FTree->sub, false, {QByteArray("/elsewhere/x.txt")});
        QCOMPARE(Operations(), QStringList{QStringLiteral("Copy")});
        // A copy's target is the folder's full path.
        QCOMPARE(FOperations->calls.front().target, QByteArray::fromStdString(FTree->PathOf("sub")));
        QCOMPARE(dropped, FTree->sub);
        // Passing true as the move flag turns the same drop into a Move.
        list->DropFiles(FTree->sub, true, {QByteArray("/elsewhere/y.txt")});
        QCOMPARE(Operations().back(), QStringLiteral("Move"));
    }

    // Rows a and b are dropped on the folder; the user presses Cancel when the operation
    // reaches the source of the given index. A moved file really goes on disk.
    void cancelledDropShowsOnlyWhatWasDone_data() {
        // cancelAt is the index of the source at which Cancel is clicked; aRowStays and afterDrop
        // are the expected row of a and whether OnAfterDrop fires.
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
        // Cancel is clicked on reaching sources[cancelAt]. In a move that goes past a.txt, the
        // file is really renamed into sub, so the list finds it gone.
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
        // DropFiles returns the report, with one entry per source and a cancelled flag.
        const FileOpReport report = list->DropFiles(FTree->sub, move, sources);
        QVERIFY(insideWindow);
        QVERIFY(report.cancelled);
        QCOMPARE(report.entries.size(), size_t(2));
        // The first entry is Done unless Cancel came at it; the second is always Cancelled.
        QCOMPARE(report.entries[0].status, cancelAt == 0 ? FileOpStatus::Cancelled : FileOpStatus::Done);
        QCOMPARE(report.entries[1].status, FileOpStatus::Cancelled);
        // a's row leaves only when a was really moved, so a copy or a move cancelled at a keeps
        // it.
        QCOMPARE(list->Model()->RowOf(FTree->a) >= 0, aRowStays);
        QVERIFY(list->Model()->RowOf(FTree->b) >= 0);
        // OnAfterDrop fires only when at least one entry was done: once in the first two rows,
        // never when cancelled at the first.
        QCOMPARE(afterDrops, afterDrop ? 1 : 0);
    }

    // Hundreds of rows deleted, half of the files still there: the check runs in a progress
    // window, only the rows of vanished files leave, and the totals are recomputed once.
    void largeDeleteKeepsRowsOfFilesThatStillExist() {
        constexpr int count = 300;
        std::vector<TItem*> many;
        for (int i = 0; i < count; ++i) {
            const std::string name = "f" + std::to_string(i);
            // Each of the 300 files is written on disk with 1 byte and added under the root as an
            // item of size 1.
            FTree->WriteFile(name.c_str(), 1);
            TFileItem* file = NewFileItem(FTree->Root(), name, 1, false, 0);
            FTree->Root()->AddChild(file);
            many.push_back(file);
        }
        // Totals are recomputed so the root's size includes the 300 new bytes.
        FTree->Root()->RecomputeTotals();
        std::vector<TItem*> rows = many;
        rows.push_back(FTree->a);
        auto list = OpenWith(rows);
        SelectRows(*list, many);
        // The even-numbered files, f0, f2 and so on (150 in all), vanish from disk before the
        // delete.
        for (int i = 0; i < count; i += 2)
            std::filesystem::remove(FTree->PathOf(("f" + std::to_string(i)).c_str()));
        bool progressShown = false;
        // Polls every 5 ms for the progress window. It can only fire while Delete runs an event
        // loop, as an open modal window does.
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
        // Expected rows are a.txt plus the 150 odd-numbered files that still exist.
        for (int i = 1; i < count; i += 2)
            expected << QStringLiteral("f%1").arg(i);
        kept.sort();
        expected.sort();
        QCOMPARE(kept, expected);
        // a, b and c give 100 + 200 + 300, plus the 150 one-byte files left: 750.
        QCOMPARE(FTree->Root()->GetSize(), 100 + 200 + 300 + count / 2);
        // OnAfterDelete fires once for the whole batch.
        QCOMPARE(afterDelete, 1);
    }
};

QM_TEST_MAIN(ListFileOpsTest)
#include "ListFileOpsTest.moc"
