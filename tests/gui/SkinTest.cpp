#include "Patience.h"
#include "TempConfigDir.h"
#include "core/settings/Options.h"
#include "core/ui/SkinData.h"
#include "gui/app/ProgramStartup.h"
#include "gui/main/MainForm.h"

#include <QApplication>
#include <QMenu>
#include <QMetaEnum>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>

using namespace qm;

namespace {

const QByteArray GoodSkin = "# a comment\n[colors]\nWindow = #102030\nHighlight=#abcdef\n\n[style]\n"
                            "QPushButton { color: #ff0000; }\n";

QString WriteSkinFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

// The darkest grey level inside rect of image: where a caption's text is drawn.
int Darkest(const QImage& image, const QRect& rect) { // offscreen: one pixel per point
    int darkest = 255;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// Shows the main window and waits until its start-up timer has run.
void WaitForStartUp(TMainForm& form) {
    QSignalSpy finished(&form, &TMainForm::StartupFinished);
    form.show();
    QVERIFY(finished.wait(test::WaitLimitMs()));
}

} // namespace

class SkinTest : public QObject {
    Q_OBJECT

  private slots:
    void readsColorsAndStyleSheet() {
        TSkinData skin;
        QVERIFY(skin.LoadFromText(GoodSkin));
        QCOMPARE(skin.Color(QStringLiteral("Window")), QColor(0x10, 0x20, 0x30));
        QCOMPARE(skin.Color(QStringLiteral("Highlight")), QColor(0xab, 0xcd, 0xef));
        QVERIFY(!skin.Color(QStringLiteral("Base")).isValid());
        QCOMPARE(skin.StyleSheet(), QStringLiteral("QPushButton { color: #ff0000; }"));
    }

    void refusesWhatIsNotASkin_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blank lines and comments") << QByteArray("\n  \n# nothing\n");
        QTest::newRow("empty sections") << QByteArray("[colors]\n[style]\n   \n");
        QTest::newRow("unknown role") << QByteArray("[colors]\nWindowz = #000000\n");
        QTest::newRow("bad colour") << QByteArray("[colors]\nWindow = not-a-colour\n");
        QTest::newRow("line outside a section") << QByteArray("Window = #000000\n");
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11);
        QTest::newRow("huge font") << QByteArray("[style]\nQWidget { font-size: 99999px; }\n");
        QTest::newRow("huge font shorthand") << QByteArray("[style]\nQLabel { font: bold 5000pt; }\n");
        QTest::newRow("huge padding") << QByteArray("[style]\nQPushButton { padding: 4px 100000px; }\n");
        QTest::newRow("huge minimum") << QByteArray("[style]\nQMainWindow { min-height: 100000px; }\n");
        QTest::newRow("huge margin") << QByteArray("[style]\n* { margin: -100000; }\n");
        QTest::newRow("negative font") << QByteArray("[style]\nQWidget { font-size: -30px; }\n");
        QTest::newRow("negative padding")
            << QByteArray("[style]\nQWidget { color: red; padding-left: -9px }\n");
        QTest::newRow("image is a device")
            << QByteArray("[style]\nQWidget { background-image: url(/dev/zero); }\n");
        QTest::newRow("image is a folder") << QByteArray("[style]\nQWidget { image: url('/'); }\n");
    }
    void refusesWhatIsNotASkin() {
        QFETCH(QByteArray, bytes);
        TSkinData skin;
        QVERIFY(skin.LoadFromText(GoodSkin));
        QVERIFY(!skin.LoadFromText(bytes));
        // A refused file leaves the skin that was there.
        QCOMPARE(skin.Color(QStringLiteral("Window")), QColor(0x10, 0x20, 0x30));
    }

    // Sizes a screen holds, a margin that overlaps its neighbour, a weight in the font
    // shorthand, colours and gradients with numbers of their own, and built-in images.
    void acceptsSizesAScreenHolds() {
        TSkinData skin;
        QVERIFY(
            skin.LoadFromText("[style]\nQTabBar::tab:selected { margin-left: -4px; margin-right: -4px; }\n"
                              "QLabel { font: 600 12pt \"Sans\"; font-weight: 700; padding: 2px 6px; }\n"
                              "/* min-height: 99999px */ QFrame { min-height: 1200px; border: 1px solid "
                              "rgb(250, 250, 250); }\nQWidget { background: qlineargradient(x1:0, y1:0, "
                              "x2:0, y2:1, stop:0 #ffffff, stop:1 #000000); }\n"
                              "QCheckBox::indicator { image: url(:/skins/default.qmskin); }\n"));
    }

    // A style sheet is read again by Qt whenever a widget is drawn: an image it names that is
    // a FIFO must refuse the skin (here and in the options dialog's preview), never block.
    void imagesThatAreNotFilesRefuseTheSkin() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("fifo.png");
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString image = WriteSkinFile(dir, "image.png", QByteArray(64, 'x'));
        TSkinData skin;
        QVERIFY(!skin.LoadFromFile(WriteSkinFile(
            dir, "fifo.qmskin", "[style]\nQWidget { background-image: url(" + fifo.toUtf8() + "); }\n")));
        QVERIFY(
            !skin.LoadFromText("[style]\nQWidget { border-image: url(\"" + fifo.toUtf8() + "\") 4 4 4 4; }"));
        QVERIFY(!skin.LoadFromText("[style]\nQWidget { image: url(" + dir.filePath("missing.png").toUtf8() +
                                   "); }"));
        QVERIFY(skin.LoadFromText("[style]\nQWidget { background-image: url(" + image.toUtf8() + "); }"));
    }

    // None of these may block: the skin is read at start-up.
    void unreadableFilesAreNotSkins() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("fifo.qmskin");
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QByteArray huge = GoodSkin;
        huge.append(QByteArray(TSkinData::MaxFileSize, '\n'));
        TSkinData skin;
        QVERIFY(!skin.LoadFromFile(dir.filePath("missing.qmskin")));
        QVERIFY(!skin.LoadFromFile(dir.path())); // a folder
        QVERIFY(!skin.LoadFromFile(fifo));
        QVERIFY(!skin.LoadFromFile(QStringLiteral("/dev/zero")));
        QVERIFY(!skin.LoadFromFile(WriteSkinFile(dir, "huge.qmskin", huge)));
        QVERIFY(!skin.LoadFromFile(WriteSkinFile(dir, "empty.qmskin", {})));
        const QString good = WriteSkinFile(dir, "good.qmskin", GoodSkin);
        QVERIFY(skin.LoadFromFile(good));
        const QString link = dir.filePath("link.qmskin");
        QVERIFY(QFile::link(good, link)); // a skin kept elsewhere and linked
        QVERIFY(skin.LoadFromFile(link));
    }

    // Disabled commands look disabled: in a menu and on a tool bar button's caption their text
    // is drawn clearly lighter than that of working ones, in the built-in skin and in a skin
    // that names only its colours.
    void disabledCommandsLookDisabled_data() {
        QTest::addColumn<QString>("skinFile");
        QTest::newRow("built-in") << QStringLiteral(":/skins/default.qmskin");
        QTest::newRow("colours only") << QString();
    }
    void disabledCommandsLookDisabled() {
        QFETCH(QString, skinFile);
        TSkinData skin;
        QVERIFY(skinFile.isEmpty() ? skin.LoadFromText("[colors]\nWindow = #f0f0f0\nWindowText = #000000\n"
                                                       "Button = #e0e0e0\nButtonText = #000000\n")
                                   : skin.LoadFromFile(skinFile));
        skin.Apply(*qApp);
        QMenu menu;
        QAction* working = menu.addAction(QStringLiteral("Paste"));
        QAction* disabled = menu.addAction(QStringLiteral("Paste"));
        disabled->setEnabled(false);
        menu.adjustSize();
        const QImage menuImage = menu.grab().toImage();
        const int menuOn = Darkest(menuImage, menu.actionGeometry(working) & menuImage.rect());
        const int menuOff = Darkest(menuImage, menu.actionGeometry(disabled) & menuImage.rect());
        QVERIFY2(menuOff > menuOn + 60,
                 qPrintable(QStringLiteral("menu text %1 vs %2").arg(menuOff).arg(menuOn)));

        QToolButton on, off;
        for (QToolButton* button : {&on, &off}) {
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setIcon(QIcon());
            button->setText(QStringLiteral("Delete"));
            button->setAutoRaise(true);
            button->adjustSize();
        }
        off.setEnabled(false);
        const QImage onImage = on.grab().toImage();
        const QImage offImage = off.grab().toImage();
        const int buttonOn = Darkest(onImage, onImage.rect());
        const int buttonOff = Darkest(offImage, offImage.rect());
        QVERIFY2(buttonOff > buttonOn + 60,
                 qPrintable(QStringLiteral("caption %1 vs %2").arg(buttonOff).arg(buttonOn)));
        qApp->setStyleSheet(QString());
    }

    // The disabled text of each pair of roles lies halfway between its text colour and its
    // background, whichever of the two the skin sets (the other comes from the style); a skin
    // that sets neither leaves the style's own disabled colour.
    void disabledTextIsHalfwayToItsBackground_data() {
        QTest::addColumn<QString>("textColour"); // what the skin sets for each pair; empty: nothing
        QTest::addColumn<QString>("backgroundColour");
        QTest::addColumn<int>("expected"); // grey level of the disabled text; -1: the style's
        // The base palette below: text 0x20, background 0xe0.
        QTest::newRow("text colour only") << QStringLiteral("#000000") << QString() << 0x70;
        QTest::newRow("background only") << QString() << QStringLiteral("#ffffff") << 0x8f;
        QTest::newRow("both") << QStringLiteral("#000000") << QStringLiteral("#ffffff") << 0x7f;
        QTest::newRow("neither") << QString() << QString() << -1;
    }
    void disabledTextIsHalfwayToItsBackground() {
        QFETCH(QString, textColour);
        QFETCH(QString, backgroundColour);
        QFETCH(int, expected);
        const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
            {QPalette::WindowText, QPalette::Window},
            {QPalette::Text, QPalette::Base},
            {QPalette::ButtonText, QPalette::Button},
        };
        const QColor styleDisabled(0xff, 0, 0);
        QPalette base;
        for (const auto& [text, background] : pairs) {
            base.setColor(text, QColor(0x20, 0x20, 0x20));
            base.setColor(background, QColor(0xe0, 0xe0, 0xe0));
            base.setColor(QPalette::Disabled, text, styleDisabled);
        }
        const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
        for (const auto& [text, background] : pairs) {
            QByteArray lines = "[colors]\nHighlight = #abcdef\n"; // never an empty skin
            if (!textColour.isEmpty())
                lines += roles.valueToKey(text) + (" = " + textColour.toLatin1()) + '\n';
            if (!backgroundColour.isEmpty())
                lines += roles.valueToKey(background) + (" = " + backgroundColour.toLatin1()) + '\n';
            TSkinData skin;
            QVERIFY(skin.LoadFromText(lines));
            QCOMPARE(skin.Palette(base).color(QPalette::Disabled, text),
                     expected < 0 ? styleDisabled : QColor(expected, expected, expected));
        }
    }

    void builtInSkinLoads() {
        TSkinData skin;
        QVERIFY(skin.LoadFromFile(QStringLiteral(":/skins/default.qmskin")));
        QVERIFY(skin.Color(QStringLiteral("Window")).isValid());
        QVERIFY(!skin.StyleSheet().isEmpty());
    }

    // A skin file that cannot load leaves the built-in skin and is forgotten; a good one stays.
    void skinThatCannotLoadIsForgotten_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("create");
        QTest::addColumn<bool>("kept");
        QTest::newRow("missing file") << QByteArray() << false << false;
        QTest::newRow("empty file") << QByteArray() << true << false;
        QTest::newRow("not a skin") << QByteArray("garbage\n") << true << false;
        QTest::newRow("good skin") << GoodSkin << true << true;
    }
    void skinThatCannotLoadIsForgotten() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, create);
        QFETCH(bool, kept);
        test::TempConfigDir config;
        QTemporaryDir dir;
        const QString path =
            create ? WriteSkinFile(dir, "chosen.qmskin", bytes) : dir.filePath("chosen.qmskin");
        TProgramSingletons singletons({});
        Options->SetSkinFile(path);
        TMainForm form;
        QCOMPARE(form.LoadedSkinFile, kept ? path : QString());
        WaitForStartUp(form);
        QCOMPARE(Options->GetSkinFile(), kept ? path : QString());
        TSkinData builtIn;
        builtIn.LoadFromFile(QStringLiteral(":/skins/default.qmskin"));
        QCOMPARE(qApp->styleSheet(),
                 kept ? QStringLiteral("QPushButton { color: #ff0000; }") : builtIn.StyleSheet());
    }

    // From before the skin is read until start-up ends the setting is empty, so a skin that
    // hangs or brings the program down is not loaded again on the next start.
    void settingIsEmptyUntilStartupEnds() {
        test::TempConfigDir config;
        QTemporaryDir dir;
        const QString path = WriteSkinFile(dir, "good.qmskin", GoodSkin);
        TProgramSingletons singletons({});
        Options->SetSkinFile(path);
        TMainForm form; // the skin is read and applied here
        QCOMPARE(Options->GetSkinFile(), QString());
        QSignalSpy finished(&form, &TMainForm::StartupFinished);
        form.show();
        QCOMPARE(Options->GetSkinFile(), QString());
        QVERIFY(finished.wait(test::WaitLimitMs()));
        QCOMPARE(Options->GetSkinFile(), path);
    }
};

QM_TEST_MAIN(SkinTest)
#include "SkinTest.moc"
