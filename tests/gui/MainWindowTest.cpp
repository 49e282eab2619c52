// The main window's tree and list together: what start-up shows, how a folder node lists and
// explores, the units and view commands, and what the window writes back.
#include "EntryNode.h"
#include "Patience.h"
#include "TempConfigDir.h"
#include "core/items/FolderItem.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"
#include "core/topitems/ComputerRootItem.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/TopItem.h"
#include "engine/columns/Column.h"
#include "gui/app/ProgramStartup.h"
#include "gui/list/DisplayUnitIcon.h"
#include "gui/list/ListViewForm.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainForm.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <optional>

using namespace qm;

namespace {

void WriteFile(const QString& path, qint64 size) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray(size, 'x')) == size);
}

// docs/ (reports/ inside), music/, and two files at the top: 3 files, 3 folders.
void MakeTree(const QString& top) {
    QDir dir(top);
    QVERIFY(dir.mkpath(QStringLiteral("docs/reports")));
    QVERIFY(dir.mkpath(QStringLiteral("music")));
    WriteFile(top + QStringLiteral("/docs/reports/q1.txt"), 1000);
    WriteFile(top + QStringLiteral("/notes.txt"), 2000);
    WriteFile(top + QStringLiteral("/music/a.ogg"), 3000);
}

QList<QString> RowNames(const TExplorationTreeModel& model, const QModelIndex& node) {
    QList<QString> names;
    for (int row = 0; row < model.rowCount(node); ++row)
        names << model.index(row, 0, node).data().toString();
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<QByteArray> StoredBinary(const QString& name) {
    std::optional<QByteArray> value;
    WithRegistryKey(RegistryRoot::CurrentUser, MainProgramKey, KeyAccess::Read,
                    [&](TRegistry& registry) { value = registry.ReadBinaryData(name); });
    return value;
}

void StartUp(TMainForm& form) {
    QSignalSpy finished(&form, &TMainForm::StartupFinished);
    form.show();
    QVERIFY(finished.wait(test::WaitLimitMs()));
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Start-up selects the computer node: the drive view lists its drives and the tree shows
    // them as its nodes.
    void startupShowsTheComputerWithItsDrives() {
        test::TempConfigDir config;
        TProgramSingletons singletons({});
        TMainForm form;
        StartUp(form);
        auto* computer = dynamic_cast<TComputerRootItem*>(form.SelectedNodeItem());
        QVERIFY(computer);
        QCOMPARE(form.CurrentView(), 1);
        QCOMPARE(form.ListWindow()->RowCount(), computer->GetChildCount());
        QCOMPARE(form.TreeModel()->rowCount(form.SelectedNode()), computer->GetChildCount());
        form.TreeView()->setFocus();
        form.UpdateStatusBar();
        QCOMPARE(form.StatusText(0), computer->GetName());
    }

    // A folder node lists its folder one level when shown (the placeholder row says it is not
    // explored yet), shows only subfolders as nodes, and exploring it fills in the totals.
    void aFolderNodeListsThenExploresItsFolder() {
        test::TempConfigDir config;
        QTemporaryDir top;
        MakeTree(top.path());
        TProgramSingletons singletons({});
        TMainForm form;
        StartUp(form);
        const QModelIndex node = test::AddEntryNode(form, top.path());
        QVERIFY(node.isValid());
        QCOMPARE(form.CurrentView(), 0);
        QCOMPARE(form.ListWindow()->RowCount(), 3); // listed: the placeholder, docs, music
        form.TreeView()->expand(node);
        QCOMPARE(RowNames(*form.TreeModel(), node), (QList<QString>{"docs", "music"}));
        form.TreeView()->setFocus();
        form.UpdateStatusBar();
        QCOMPARE(form.StatusText(1), QStringLiteral("Unexplored"));
        QVERIFY(!form.Unsaved);

        QAction* refresh = form.Actions().Get(MainActionId::Refresh);
        form.UpdateActions();
        QCOMPARE(refresh->text(), QStringLiteral("E&xplore"));
        QVERIFY(refresh->isEnabled());
        refresh->trigger();
        QVERIFY(form.Unsaved);
        QCOMPARE(form.ListWindow()->RowCount(), 3); // explored: docs, music, notes.txt
        form.TreeView()->setFocus();
        form.UpdateStatusBar();
        QVERIFY2(form.StatusText(1).startsWith(QStringLiteral("Total:   3 files    3 folders")),
                 qPrintable(form.StatusText(1)));
        const QModelIndex docs = form.TreeModel()->index(0, 0, form.SelectedNode());
        QCOMPARE(RowNames(*form.TreeModel(), docs), (QList<QString>{"reports"}));
    }

    // Double-clicking a folder row opens its node; Up One Level comes back.
    void aFolderRowOpensItsNodeAndUpComesBack() {
        test::TempConfigDir config;
        QTemporaryDir top;
        MakeTree(top.path());
        TProgramSingletons singletons({});
        TMainForm form;
        StartUp(form);
        const QPersistentModelIndex node = test::AddEntryNode(form, top.path());
        TFolderItem* folder = form.TreeModel()->FolderOf(node);
        TItem* docs = nullptr;
        for (TItem* child : folder->GetChildren())
            if (child->GetName() == QStringLiteral("docs")) docs = child;
        QVERIFY(docs);
        form.ListWindow()->SelectItem(docs);
        form.ListWindow()->OnDblClick(form.ListWindow());
        QCOMPARE(form.SelectedNodeItem(), docs);
        form.UpdateActions();
        QVERIFY(form.Actions().Get(MainActionId::Up)->isEnabled());
        form.Actions().Get(MainActionId::Up)->trigger();
        QCOMPARE(QPersistentModelIndex(form.SelectedNode()), node);
    }

    // A unit chosen while the computer node is shown changes the drive unit alone.
    void unitsFollowTheShownList() {
        test::TempConfigDir config;
        TProgramSingletons singletons({});
        TMainForm form;
        StartUp(form);
        const int listUnit = ColumnList->ListUnit;
        form.Actions().Get(MainActionId::Unit3)->trigger();
        QCOMPARE(ColumnList->DriveUnit, 2);
        QCOMPARE(ColumnList->ListUnit, listUnit);
        QVERIFY(form.Actions().Get(MainActionId::Unit3)->isChecked());
        // The Display button shows the unit in force.
        const auto* display = form.findChild<QToolButton*>(QStringLiteral("DisplayToolButton"));
        QVERIFY(display);
        QCOMPARE(display->icon().pixmap(16).toImage(), DisplayUnitIcon(2).pixmap(16).toImage());
    }

    // Hiding the tool bar disables the commands that only act on it, also after the
    // selection's enabling ran again.
    void hiddenToolbarDisablesItsCommands() {
        test::TempConfigDir config;
        TProgramSingletons singletons({});
        TMainForm form;
        StartUp(form);
        form.Actions().Get(MainActionId::ToolBar)->trigger();
        form.UpdateActions();
        QVERIFY(!form.Actions().Get(MainActionId::Button)->isEnabled());
        QVERIFY(!form.Actions().Get(MainActionId::ViewMap)->isEnabled());
        form.Actions().Get(MainActionId::ToolBar)->trigger();
        form.UpdateActions();
        QVERIFY(form.Actions().Get(MainActionId::Button)->isEnabled());
    }

    // The drive view's stored columns come back byte-exact after a session that showed it.
    void storedColumnsAreWrittenBackByteExact() {
        test::TempConfigDir config;
        TProgramSingletons singletons({});
        QByteArray stored;
        {
            TMainForm form;
            StartUp(form);
            QVERIFY(form.close());
            stored = StoredBinary(QStringLiteral("Columns 1")).value_or(QByteArray());
        }
        QVERIFY(stored.size() > 7);
        {
            TMainForm form;
            StartUp(form);
            QVERIFY(form.close());
        }
        QCOMPARE(StoredBinary(QStringLiteral("Columns 1")), std::optional<QByteArray>(stored));
    }
};

QM_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
