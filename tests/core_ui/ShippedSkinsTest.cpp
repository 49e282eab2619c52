// Every skin the product installs loads: a shipped skin that cannot load would leave the user's
// choice in the options dialog without effect.
#include "core/ui/SkinData.h"

#include <QDir>
#include <QTest>

using namespace qm;

class ShippedSkinsTest : public QObject {
    Q_OBJECT

  private slots:
    void everyShippedSkinLoads() {
        const QDir skins(QStringLiteral(QM_SOURCE_DIR "/resources/skins"));
        const QStringList files = skins.entryList({QStringLiteral("*.qmskin")}, QDir::Files);
        QVERIFY2(files.size() >= 2, "two skins at least, so that choosing one means something");
        for (const QString& file : files) {
            TSkinData skin;
            QVERIFY2(skin.LoadFromFile(skins.filePath(file)), qPrintable(file));
            QVERIFY2(!skin.IsEmpty(), qPrintable(file));
        }
    }
};

QM_TEST_MAIN(ShippedSkinsTest)
#include "ShippedSkinsTest.moc"
