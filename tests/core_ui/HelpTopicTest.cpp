/*
 * Tests how a help topic becomes a page file: HelpPagePath looks in the folder named after the
 * help file without its .chm suffix, under a root folder. HelpFileName follows the product edition
 * unless SetHelpFileName names a file. These settings are global, so cases restore them when done.
 */
#include "core/settings/Edition.h"
#include "core/ui/HelpTopic.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

class HelpTopicTest : public QObject {
    Q_OBJECT

    static void Touch(const QString& path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

  private slots:
    void findsPagesOfTheHelpFile() {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("QuarrymapperPro"));
        QVERIFY(QDir(root.path()).mkpath("QMViewer"));
        Touch(root.filePath("QuarrymapperPro/index.htm"));
        Touch(root.filePath("QuarrymapperPro/fileqmf.htm"));
        // Placed at the root, outside any help folder, so it can only be reached through a parent
        // reference.
        Touch(root.filePath("secret.htm"));
        const QString pro = QStringLiteral("QuarrymapperPro.chm");

        QCOMPARE(HelpPagePath(root.path(), pro, "fileqmf.htm"), root.filePath("QuarrymapperPro/fileqmf.htm"));
        // An empty topic opens the index page.
        QCOMPARE(HelpPagePath(root.path(), pro, QString()), root.filePath("QuarrymapperPro/index.htm"));
        QCOMPARE(HelpPagePath(root.path(), pro, "export.htm"), QString());
        // The viewer's folder exists but holds no pages, so a page is found only in the folder of
        // the help file asked for.
        QCOMPARE(HelpPagePath(root.path(), "QMViewer.chm", "fileqmf.htm"), QString());
        // A topic is a page name: it cannot reach outside the help file's folder.
        QCOMPARE(HelpPagePath(root.path(), pro, "../secret.htm"), QString());
        QCOMPARE(HelpPagePath(root.path(), pro, ".."), QString());
    }

    // Each edition opens its own help unless a program names another.
    void helpFileFollowsTheEdition() {
        SetHelpFileName(QString());
        QCOMPARE(HelpFileName(), QStringLiteral("QuarrymapperPro.chm"));
        SetProductName(QString::fromLatin1(kProductViewer));
        QCOMPARE(HelpFileName(), QStringLiteral("QMViewer.chm"));
        SetHelpFileName(QStringLiteral("Other.chm"));
        QCOMPARE(HelpFileName(), QStringLiteral("Other.chm"));
        // Restores the defaults so later cases start from the Pro edition with no named file.
        SetHelpFileName(QString());
        SetProductName(QString::fromLatin1(kProductPro));
    }

    void missingHelpOpensNothing() {
        SetHelpFileName(QStringLiteral("NoSuchHelp.chm"));
        QCOMPARE(HelpFileName(), QStringLiteral("NoSuchHelp.chm"));
        QCOMPARE(HelpTopicPath("fileqmf.htm"), QString());
        QVERIFY(!ShowHelpTopic("fileqmf.htm"));
    }
};

QM_TEST_MAIN(HelpTopicTest)
#include "HelpTopicTest.moc"
