/*
 * Checks how the font component spreads a font name and sizes over the widgets of the window it is
 * created on. TMainFontScope publishes a TKZRMainFont through the global MainFont pointer for one
 * test, and the tests change names through it or through TKZRFontConfigure. TFontWindow builds a
 * dialog whose labels exist before its component, so the component meets widgets that are already
 * there. The tests cover the owner checks, a name reaching existing and later windows, an empty
 * name going back to the default, the 8-to-9 point rule, child dialogs and components leaving with
 * their window.
 */
#include "core/ui/KZRFont.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace qm;

namespace {

// Publishes a font for the test's life.
struct TMainFontScope {
    TKZRMainFont font;
    TMainFontScope() { MainFont = &font; }
    // Clearing the pointer matters because the font is a member and dies with the scope; a later
    // test would otherwise reach a destroyed object through MainFont.
    ~TMainFontScope() { MainFont = nullptr; }
};

// A window with a plain label (inherits) and a bold label (a font of its own).
struct TFontWindow {
    QDialog window;
    QLabel* plain = new QLabel(QStringLiteral("plain"), &window);
    QLabel* bold = new QLabel(QStringLiteral("bold"), &window);
    TKZRFont* component;
    TFontWindow() {
        // The bold label gets a font of its own before the component exists, so the tests can
        // check that a name change replaces only the family and keeps the bold weight.
        QFont font = bold->font();
        font.setBold(true);
        bold->setFont(font);
        component = new TKZRFont(&window);
    }
};

} // namespace

class FontTest : public QObject {
    Q_OBJECT

  private slots:
    void oneComponentPerWindow() {
        QDialog window;
        new TKZRFont(&window);
        try {
            // A second component on the same window must throw, so QFAIL is reached only if the
            // constructor returns normally.
            TKZRFont second(&window);
            QFAIL("a second component was accepted");
        } catch (const EFontComponentError& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Only one TKZRFont component per Form/DataModule allowed!"));
        }
        try {
            TKZRFont orphan(nullptr);
            QFAIL("a component without owner was accepted");
        } catch (const EFontComponentError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("AOwner cannot be nil on TKZRFont.Create!"));
        }
    }

    void nameReachesEveryWindowAndAnEmptyNameResetsThem() {
        TMainFontScope scope;
        const QString defaultName = TKZRFontConfigure::GetDefaultFontName();
        QVERIFY(!defaultName.isEmpty());
        QCOMPARE(MainFont->FontName(), defaultName);
        TFontWindow first;
        TFontWindow second;
        TKZRFontConfigure configure;
        configure.SetFontName(QStringLiteral("Test Serif"));
        QCOMPARE(configure.GetFontName(), QStringLiteral("Test Serif"));
        // Both windows were built before the name was set, so the loop checks that one SetFontName
        // call reaches every window that already has a component.
        for (TFontWindow* w : {&first, &second}) {
            QCOMPARE(w->window.font().family(), QStringLiteral("Test Serif"));
            QCOMPARE(w->plain->font().family(), QStringLiteral("Test Serif"));
            QCOMPARE(w->bold->font().family(), QStringLiteral("Test Serif"));
            QVERIFY(w->bold->font().bold());
        }
        // An empty name does not become an empty family: the main font goes back to the default
        // read at the start.
        configure.SetFontName(QString());
        QCOMPARE(MainFont->FontName(), defaultName);
        for (TFontWindow* w : {&first, &second}) {
            QCOMPARE(w->window.font().family(), defaultName);
            QCOMPARE(w->bold->font().family(), defaultName);
        }
    }

    void windowsCreatedLaterTakeTheCurrentName() {
        TMainFontScope scope;
        // The name is set while no window exists; the window's component, created afterwards, must
        // take it up at construction.
        MainFont->SetFontName(QStringLiteral("Later Sans"));
        TFontWindow window;
        QCOMPARE(window.plain->font().family(), QStringLiteral("Later Sans"));
    }

    void eightPointFontsGrowToNineOthersKeepTheirSize() {
        TMainFontScope scope;
        QDialog window;
        auto* small = new QLabel(&window);
        auto* large = new QLabel(&window);
        QFont font = small->font();
        font.setPointSize(8);
        small->setFont(font);
        font.setPointSize(14);
        large->setFont(font);
        new TKZRFont(&window);
        // Only the 8-point label is raised: 8 becomes 9, while 14 stays 14.
        QCOMPARE(small->font().pointSize(), 9);
        QCOMPARE(large->font().pointSize(), 14);
    }

    void childWindowsKeepToTheirOwnComponent() {
        TMainFontScope scope;
        QDialog owner;
        auto* child = new QDialog(&owner); // a window of its own, without a component
        auto* childLabel = new QLabel(child);
        QFont font = childLabel->font();
        font.setFamily(QStringLiteral("Own Family"));
        childLabel->setFont(font);
        auto* component = new TKZRFont(&owner);
        int changes = 0;
        // The counter records each OnChangeFont call, so it shows whether a SetFontName call
        // reached this component.
        component->OnChangeFont = [&] { ++changes; };
        MainFont->SetFontName(QStringLiteral("Owner Family"));
        QCOMPARE(childLabel->font().family(), QStringLiteral("Own Family"));
        QCOMPARE(changes, 1);
        MainFont->SetFontName(QStringLiteral("Owner Family")); // unchanged: nothing runs
        QCOMPARE(changes, 1);
    }

    void componentsLeaveWithTheirWindow() {
        TMainFontScope scope;
        {
            TFontWindow window;
            // size_t{1} matches the type of size(), which QCOMPARE needs on both sides.
            QCOMPARE(MainFont->Components().size(), size_t{1});
        }
        // The component left the main font's list when its window was destroyed at the end of the
        // block.
        QVERIFY(MainFont->Components().empty());
        MainFont->SetFontName(QStringLiteral("After Close")); // must not touch the gone window
    }
};

QM_TEST_MAIN(FontTest)
#include "FontTest.moc"
