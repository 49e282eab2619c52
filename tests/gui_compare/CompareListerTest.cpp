// The compare lister: which rows its status filters and levels leave, its status line, and
// its progress maximum when one side holds nothing.
#include "CompareTestSupport.h"

#include "core/settings/RegistryAccess.h"
#include "engine/columns/Column.h"
#include "gui/list/DisplayUnitIcon.h"
#include "gui/lister/QuietProgress.h"
#include "gui/tools/compare/CompareFileListerForm.h"
#include "gui/tools/compare/CompareListViewForm.h"
#include "engine/compare/CompareListerWalk.h"
#include "gui/tools/compare/CompareSettings.h"

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace qm {

// Each test builds its own CompareSetup, so the settings object, the column catalogue and the
// before and after scans are fresh every time. Every lister is prepared with the tree's top folder
// and the root that owns it.
class CompareListerTest : public QObject {
    Q_OBJECT

  private:
    using Filter = TCompareFileListerForm::Filter;

    // Turns the lister's nodes into sorted paths relative to `top` by cutting the top's full path
    // off the front of each one. A file two folders down then reads "sub/deep/kept", and a folder
    // keeps its trailing slash, as in "sub/". Sorting makes the joined string independent of the
    // order in which the list holds its nodes.
    static QStringList Rows(TCompareFileListerForm& lister, TCompareFolderItem* top) {
        QStringList rows;
        const QString prefix = top->GetFullPath();
        for (TCompareItem* node : lister.List()->CollectAll())
            rows << node->GetFullPath().mid(prefix.size());
        rows.sort();
        return rows;
    }

    static void Prepare(TCompareFileListerForm& lister, TCompareRootItem& root, int32_t mode) {
        // The progress hook is replaced before Setup, so it is already in place for Setup and for
        // every later Generate of this lister.
        lister.Dialogs.Progress = RunWithoutProgressWindow;
        lister.Setup(test::CompareSetup::Top(root), &root, mode);
    }

  private slots:
    void StatusFiltersHideTheirRows() {
        test::CompareSetup setup;
        std::unique_ptr<TCompareRootItem> root = setup.ChangedFolder();
        QVERIFY(root);
        TCompareFolderItem* top = test::CompareSetup::Top(*root);
        const QString all = QStringLiteral("gone,grows,new,old/a,old/b,same,sub/deep/added,sub/deep/kept");
        const struct {
            std::vector<Filter> hidden;
            QString rows;
        } cases[] = {
            {{}, all},
            {{Filter::Added}, QStringLiteral("gone,grows,old/a,old/b,same,sub/deep/kept")},
            {{Filter::Removed}, QStringLiteral("grows,new,same,sub/deep/added,sub/deep/kept")},
            {{Filter::Changed}, QStringLiteral("gone,new,old/a,old/b,same,sub/deep/added,sub/deep/kept")},
            {{Filter::NotChanged}, QStringLiteral("gone,grows,new,old/a,old/b,sub/deep/added")},
            {{Filter::Added, Filter::Removed, Filter::Changed, Filter::NotChanged}, QString()},
        };
        // Each case gets a fresh lister, so filters ticked in one case never carry into the next.
        // The filters are ticked before Generate builds the rows they leave; hiding Added, for
        // instance, drops "new" and "sub/deep/added" and leaves six rows.
        for (const auto& c : cases) {
            TCompareFileListerForm lister;
            Prepare(lister, *root, TCompareFileListerForm::ModeFiles);
            for (const Filter filter : c.hidden)
                lister.FilterAction(filter)->setChecked(true);
            lister.Generate();
            QCOMPARE(Rows(lister, top).join(QLatin1Char(',')), c.rows);
            QCOMPARE(lister.LevelText(), c.hidden.empty() ? QString() : QStringLiteral("FILTER ON"));
            // The expected count is the number of rows: the commas plus one, or 0 for an empty
            // string. The unfiltered case gives "Total:   8 files", and hiding all four statuses
            // gives 0.
            QCOMPARE(lister.StatusText(),
                     QStringLiteral("Total:   %1 files")
                         .arg(c.rows.isEmpty() ? 0 : c.rows.count(QLatin1Char(',')) + 1));
        }
    }

    // The lister takes back its stored place (kept on the desktop) and its tool bar buttons
    // keep their pictures without labels; the Display button shows the unit in force.
    void PlaceAndToolBarAreKept() {
        test::CompareSetup setup;
        std::unique_ptr<TCompareRootItem> root = setup.ChangedFolder();
        QVERIFY(root);
        WithRegistryKey(RegistryRoot::CurrentUser, CompareSettingsKey("CompareLister"), KeyAccess::Write,
                        [](TRegistry& registry) {
                            registry.WriteInteger(QStringLiteral("Width"), 400);
                            registry.WriteInteger(QStringLiteral("Height"), 300);
                            registry.WriteInteger(QStringLiteral("Left"), 25);
                            registry.WriteInteger(QStringLiteral("Top"), 35);
                            registry.WriteBool(QStringLiteral("ShowButtonLabel"), false);
                        });
        // The display unit in force is set before the lister is built; the Display button's icon
        // is compared with unit 3's icon at the end.
        ColumnList->ListUnit = 3;
        TCompareFileListerForm lister;
        Prepare(lister, *root, TCompareFileListerForm::ModeFiles);
        // The stored Left 25 and Top 35 come back as the window's position.
        QCOMPARE(lister.pos(), QPoint(25, 35));
        int buttons = 0;
        // Every tool button must have a picture and show no label, as the stored ShowButtonLabel
        // false asks. The overflow button Qt adds to a tool bar is skipped, so only the lister's
        // own four are counted.
        for (const QToolButton* button : lister.ToolBar()->findChildren<QToolButton*>()) {
            if (button->objectName() == QLatin1String("qt_toolbar_ext_button")) continue; // the bar's own
            ++buttons;
            QVERIFY2(!button->icon().isNull(), qPrintable(button->text()));
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        }
        QCOMPARE(buttons, 4);
        // QIcon has no equality, so both icons are rendered at 16 pixels and compared as images.
        QCOMPARE(lister.DisplayButton()->icon().pixmap(16).toImage(), DisplayUnitIcon(3).pixmap(16).toImage());
    }

    void FoldersAndLevels() {
        test::CompareSetup setup;
        std::unique_ptr<TCompareRootItem> root = setup.ChangedFolder();
        QVERIFY(root);
        TCompareFolderItem* top = test::CompareSetup::Top(*root);
        {
            // The removed folder goes; the folders below "sub" are still entered and listed.
            TCompareFileListerForm lister;
            // Folder mode with Removed hidden drops "old/", which only the first scan has. "sub/"
            // and "sub/deep/", present in both scans, are still listed.
            Prepare(lister, *root, TCompareFileListerForm::ModeFolders);
            lister.FilterAction(Filter::Removed)->setChecked(true);
            lister.Generate();
            QCOMPARE(Rows(lister, top).join(QLatin1Char(',')), QStringLiteral("sub/,sub/deep/"));
        }
        const struct {
            int32_t level;
            QString rows;
            QString levelText;
        } cases[] = {
            {0, QStringLiteral("gone,grows,new,same"), QStringLiteral("Show current folder data only")},
            {1, QStringLiteral("gone,grows,new,old/a,old/b,same"),
             QStringLiteral("Show 1 level of subfolders data")},
            {2, QStringLiteral("gone,grows,new,old/a,old/b,same,sub/deep/added,sub/deep/kept"),
             QStringLiteral("Show 2 levels of subfolders data")},
        };
        for (const auto& c : cases) {
            TCompareFileListerForm lister;
            Prepare(lister, *root, TCompareFileListerForm::ModeFiles);
            lister.SetLevel(c.level);
            QCOMPARE(Rows(lister, top).join(QLatin1Char(',')), c.rows);
            QCOMPARE(lister.LevelText(), c.levelText);
        }
    }

    // A folder only the first scan holds has no files on the second side: the gauge still
    // has room for every row the lister finds.
    void ProgressCountsTheLargerSide() {
        test::CompareSetup setup;
        std::unique_ptr<TCompareRootItem> root = setup.ChangedFolder();
        QVERIFY(root);
        TCompareFolderItem* top = test::CompareSetup::Top(*root);
        // Finds the "old" node among the top's children by its name; only the first scan holds
        // that folder.
        TCompareFolderItem* old = nullptr;
        for (TCompareItem* child : top->Children().Items())
            if (child->GetNameUTF8() == "old") old = static_cast<TCompareFolderItem*>(child);
        QVERIFY(old);
        // "old" held a and b before and nothing after, so the larger side gives 2. At the top, the
        // first scan had same, grows, gone, old/a, old/b and sub/deep/kept (6), and the second had
        // same, grows, new, sub/deep/added and sub/deep/kept (5), so 6. With `true`, the count is
        // the three folders.
        QCOMPARE(CompareListerProgressMax(old, false), int64_t(2));
        QCOMPARE(CompareListerProgressMax(top, false), int64_t(6)); // 6 then, 5 now
        QCOMPARE(CompareListerProgressMax(top, true), int64_t(3));  // old, sub, sub/deep
        TCompareFileListerForm lister;
        lister.Dialogs.Progress = RunWithoutProgressWindow;
        // The lister is set up on "old" itself rather than the top, so both the gauge's maximum
        // and the listed nodes come from that one-sided folder: 2 and 2.
        lister.Setup(old, root.get(), TCompareFileListerForm::ModeFiles);
        lister.Generate();
        QCOMPARE(lister.ProgressMax(), int64_t(2));
        QCOMPARE(lister.List()->NodeCount(), 2);
    }
};

} // namespace qm

QM_TEST_MAIN(qm::CompareListerTest)
#include "CompareListerTest.moc"
