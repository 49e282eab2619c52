/*
 * Checks that TProgramSingletons builds the program-wide globals in one fixed order and frees them
 * in the reverse order, leaving each one null again. A first argument of exactly "/INSTALL" builds
 * only the language and font entries. It also checks that a font name stored in the settings
 * reaches MainFont through Options, and that the icon provider returns usable indices. Each test
 * makes its test::TempConfigDir before any singletons are built.
 */
#include "TempConfigDir.h"
#include "core/items/IconManager.h"
#include "core/items/OwnerList.h"
#include "core/items/TypeList.h"
#include "core/language/KZRWLang.h"
#include "core/language/Language.h"
#include "core/scanning/ExcludeFolderList.h"
#include "core/scanning/ProgressManager.h"
#include "core/settings/FontHook.h"
#include "core/settings/Options.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"
#include "core/shell/DragOption.h"
#include "core/shell/ShellUtil.h"
#include "core/ui/KZRFont.h"
#include "core/ui/MimeIconProvider.h"
#include "engine/compare/CompareColumn.h"
#include "gui/app/ProgramStartup.h"

#include <QtTest>

using namespace qm;

namespace {

// The names Stack().Names() must report after a normal start. The freeing order is checked against
// the reverse of this list.
const QStringList Order{"MainLang",          "MainFont",    "FontConfigure",     "TypeList",
                        "ProgressManager",   "IconManager", "IconProvider",      "OwnerList",
                        "DragOption",        "ExcludeFolderList", "ColumnList",  "CompareColumnList", "Options",
                        "Language"};

// Checks twelve globals. IconProvider and CompareColumnList appear in Order but have no global of
// their own here.
bool AllNull() {
    return !MainLang && !MainFont && !FontConfigure && !TypeList && !ProgressManager && !IconManager &&
           !OwnerList && !DragOption && !ExcludeFolderList && !ColumnList && !Options && !Language;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

  private slots:
    void createsInOrderAndFreesInReverse() {
        test::TempConfigDir config;
        // Precondition: no earlier test has left a singleton alive.
        QVERIFY(AllNull());
        QStringList freed;
        {
            TProgramSingletons singletons({});
            // The hook is set after creation, so it records only the frees that happen when the
            // block ends.
            singletons.Stack().OnFree = [&](const QString& name) { freed << name; };
            QCOMPARE(singletons.Stack().Names(), Order);
            QVERIFY(MainLang && MainFont && FontConfigure && TypeList && ProgressManager && IconManager &&
                    OwnerList && ExcludeFolderList && Options && Language);
            // ColumnList must be the comparing list, not just any column list.
            QVERIFY(dynamic_cast<TCompareColumnList*>(ColumnList));
        }
        // Reversed, the list runs from "Language" down to "MainLang", which is the expected order
        // of the OnFree calls.
        QStringList reversed(Order.rbegin(), Order.rend());
        QCOMPARE(freed, reversed);
        QVERIFY(AllNull());
        QVERIFY(!IconManager);
    }

    void installRunCreatesOnlyTheFirstTwo_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("install");
        QTest::newRow("/INSTALL") << "/INSTALL" << true;
        // The match is case-sensitive: "/install" gives the full fourteen-entry start.
        QTest::newRow("lower case is a normal start") << "/install" << false;
    }
    void installRunCreatesOnlyTheFirstTwo() {
        QFETCH(QString, first);
        QFETCH(bool, install);
        test::TempConfigDir config;
        TProgramSingletons singletons({first});
        if (install)
            QCOMPARE(singletons.Stack().Names(), (QStringList{"MainLang", "MainFont", "FontConfigure"}));
        else
            QCOMPARE(singletons.Stack().Names(), Order);
    }

    // The settings object reaches the font through the hook: a stored name becomes the font.
    void storedFontNameReachesTheFont() {
        test::TempConfigDir config;
        // Writes the name before the singletons exist, so Options finds it when it is created.
        WithRegistryKey(RegistryRoot::CurrentUser, MainProgramKey, KeyAccess::Write, [](TRegistry& registry) {
            registry.WriteString(QStringLiteral("FontName"), "Stored Sans");
        });
        TProgramSingletons singletons({});
        QCOMPARE(MainFont->FontName(), QStringLiteral("Stored Sans"));
        QCOMPARE(Options->GetFontName(), QStringLiteral("Stored Sans"));
        // Clearing the name also goes through the hook, and the font falls back to
        // TKZRFontConfigure's default name.
        Options->SetFontName(QString());
        QCOMPARE(MainFont->FontName(), TKZRFontConfigure::GetDefaultFontName());
    }

    // In the window program folders, drives and file types get indices into the icon table.
    void itemsGetRealIconIndices() {
        test::TempConfigDir config;
        TProgramSingletons singletons({});
        // The system image list must be the MIME-based provider; the index checks below rely on
        // its methods.
        auto* provider = dynamic_cast<TMimeIconProvider*>(IconManager->GetSystemImageList());
        QVERIFY(provider);
        QVERIFY(IconManager->DefaultFolderIcon >= 0);
        QVERIFY(IconManager->DefaultOpenFolderIcon >= 0);
        QVERIFY(IconManager->DefaultDriveIcon >= 0);
        QVERIFY(!provider->Icon(IconManager->DefaultFolderIcon).isNull());
        QString typeName;
        const int textIcon = provider->ExtensionIcon(QStringLiteral("txt"), &typeName);
        QVERIFY(textIcon >= 0);
        QVERIFY(!typeName.isEmpty());
        // An extension's icon does not depend on case, and typeName may be null.
        QCOMPARE(provider->ExtensionIcon(QStringLiteral("TXT"), nullptr), textIcon);
        QVERIFY(TShellUtil::GetComputerIcon() >= 0);
        // Both out-of-range indices, -1 and Count(), give a null icon rather than failing.
        QCOMPARE(provider->Icon(-1).isNull(), true);
        QCOMPARE(provider->Icon(provider->Count()).isNull(), true);
        QTemporaryDir folder;
        QCOMPARE(provider->PathIcon(folder.path(), false, nullptr), IconManager->DefaultFolderIcon);
        // A path that does not exist gets no icon: -1.
        QCOMPARE(provider->PathIcon(folder.filePath("missing"), false, nullptr), -1);
    }
};

QM_TEST_MAIN(StartupTest)
#include "StartupTest.moc"
