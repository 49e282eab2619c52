/*
 * Tests the language component that rewrites a form's texts from tables held by a TKZRWMainLang.
 * Tables are keyed by form class, component name and property, and "nil" as the component means
 * the form itself. Each case fills the tables through AddProperty, attaches a TKZRWLang to a
 * TTestForm and checks titles, texts and tooltips afterwards. The main language object is
 * installed globally for each case and removed again after it.
 */
#include "core/ui/KZRWLangComponent.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace qm {

// An object with a byte-string property, as some components have.
class TByteCaption : public QObject {
    Q_OBJECT
    Q_PROPERTY(QByteArray caption MEMBER caption)
  public:
    using QObject::QObject;
    // Read and written through the caption property, so a stored text must be turned into bytes
    // before it fits.
    QByteArray caption;
};

class TTestForm : public QDialog {
    Q_OBJECT
  public:
    // Builds one object of each kind the component must reach: a button, a label, a group box
    // holding a check box, a tab page, a menu, an action and a plain object, each with the object
    // name the tables use.
    TTestForm() {
        setWindowTitle(QStringLiteral("Test Form"));
        auto* layout = new QVBoxLayout(this);
        cancelButton = Named(new QPushButton(QStringLiteral("&Cancel")), "CancelButton");
        label = Named(new QLabel(QStringLiteral("Label")), "Label1");
        groupBox = Named(new QGroupBox(QStringLiteral("Group")), "GroupBox1");
        // Parented to the group box rather than the form, so it is reached only as a grandchild.
        checkBox = Named(new QCheckBox(QStringLiteral("Check"), groupBox), "CheckBox1");
        tabs = new QTabWidget;
        page = Named(new QWidget, "GeneralTabSheet");
        tabs->addTab(page, QStringLiteral("General"));
        for (QWidget* widget : {static_cast<QWidget*>(cancelButton), static_cast<QWidget*>(label),
                                static_cast<QWidget*>(groupBox), static_cast<QWidget*>(tabs)})
            layout->addWidget(widget);
        menu = Named(new QMenu(QStringLiteral("File"), this), "File1");
        action = Named(new QAction(QStringLiteral("Open"), this), "ActionOpen");
        bytes = Named(new TByteCaption(this), "Bytes1");
    }
    // Sets the object name and hands back the same pointer with its type, so creating and naming
    // fit in one assignment.
    template <typename T> T* Named(T* object, const char* name) {
        object->setObjectName(QLatin1String(name));
        return object;
    }
    QPushButton* cancelButton;
    QLabel* label;
    QGroupBox* groupBox;
    QCheckBox* checkBox;
    QTabWidget* tabs;
    QWidget* page;
    QMenu* menu;
    QAction* action;
    TByteCaption* bytes;
};

class KZRWLangComponentTest : public QObject {
    Q_OBJECT
    TKZRWMainLang lang;

    // Every entry goes under TTestForm, the key the component finds for the test form.
    void Add(const char* component, const char* property, const QString& value) {
        lang.AddProperty(QStringLiteral("TTestForm"), QLatin1String(component), QLatin1String(property),
                         value);
    }

  private slots:
    void init() {
        lang.Clear();
        // Components look texts up through the global MainLang, so it must point at the freshly
        // cleared tables before each case.
        MainLang = &lang;
    }
    // Cleared so no later case reads the tables of a finished one.
    void cleanup() { MainLang = nullptr; }

    void refusesANullOwnerAndASecondComponent() {
        try {
            TKZRWLang lost(nullptr);
            QFAIL("no exception");
        } catch (const ELangComponentError& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("AOwner cannot be nil on TKZRWLang.Create!"));
        }
        TTestForm form;
        auto* first = new TKZRWLang(&form);
        try {
            TKZRWLang second(&form);
            QFAIL("no exception");
        } catch (const ELangComponentError& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Only one TKZRWLang component per Form/DataModule allowed!"));
        }
        // Deleting the first component frees the form for another, so the one-per-form check
        // counts only living components.
        delete first;
        TKZRWLang again(&form);
    }

    void appliesStoredTextsToTheFormAndItsComponents() {
        Add("nil", "Caption", QStringLiteral("Testformular"));
        Add("CancelButton", "Caption", QStringLiteral("&Abbrechen"));
        Add("CancelButton", "Hint", QStringLiteral("Bricht ab"));
        // Stored under a lower-case name while the label is called Label1, and it still arrives,
        // so names match regardless of case. The two-character \n in the table becomes a CR LF
        // line break.
        Add("label1", "Caption", QStringLiteral("Zeile 1\\nZeile 2"));
        Add("GroupBox1", "Caption", QStringLiteral("Gruppe"));
        Add("CheckBox1", "Caption", QStringLiteral("Pr\u00FCfen"));
        Add("GeneralTabSheet", "Caption", QStringLiteral("&Allgemein"));
        Add("File1", "Caption", QStringLiteral("&Datei"));
        Add("ActionOpen", "Caption", QStringLiteral("\u00D6&ffnen"));
        Add("ActionOpen", "Hint", QStringLiteral("Datei \u00F6ffnen"));
        Add("Bytes1", "Caption", QStringLiteral("\u00E4"));
        Add("Label1", "NoSuchProperty", QStringLiteral("ignored"));
        Add("GroupBox1", "Hint", QString()); // empty values are skipped
        TTestForm form;
        TKZRWLang component(&form);
        int initialised = 0;
        component.OnInitLanguage = [&] { ++initialised; };
        component.ApplyLanguage();
        // Caption fills the form's window title, the text of buttons, labels, check boxes and
        // actions, the title of group boxes and menus, and a tab page's tab text; Hint fills the
        // tooltip.
        QCOMPARE(form.windowTitle(), QStringLiteral("Testformular"));
        QCOMPARE(form.cancelButton->text(), QStringLiteral("&Abbrechen"));
        QCOMPARE(form.cancelButton->toolTip(), QStringLiteral("Bricht ab"));
        QCOMPARE(form.label->text(), QStringLiteral("Zeile 1\r\nZeile 2"));
        QCOMPARE(form.groupBox->title(), QStringLiteral("Gruppe"));
        QCOMPARE(form.groupBox->toolTip(), QString());
        QCOMPARE(form.checkBox->text(), QStringLiteral("Pr\u00FCfen"));
        QCOMPARE(form.tabs->tabText(0), QStringLiteral("&Allgemein"));
        QCOMPARE(form.menu->title(), QStringLiteral("&Datei"));
        QCOMPARE(form.action->text(), QStringLiteral("\u00D6&ffnen"));
        QCOMPARE(form.action->toolTip(), QStringLiteral("Datei \u00F6ffnen"));
        // The byte-string property receives the text encoded as UTF-8, so the one character
        // becomes two bytes.
        QCOMPARE(form.bytes->caption, QByteArray("\xC3\xA4"));
        // A property the widget lacks is dropped, not added as a dynamic property.
        QVERIFY(!form.label->property("NoSuchProperty").isValid());
        // OnInitLanguage is called once per application of the texts.
        QCOMPARE(initialised, 1);
    }

    void appliesWhenTheFormIsFirstShownAndOnApplyAll() {
        Add("nil", "Caption", QStringLiteral("Erste"));
        auto form = std::make_unique<TTestForm>();
        auto* component = new TKZRWLang(form.get());
        int initialised = 0;
        component->OnInitLanguage = [&] { ++initialised; };
        // Attaching alone changes nothing; the texts arrive when the form is first shown.
        QCOMPARE(form->windowTitle(), QStringLiteral("Test Form"));
        form->show();
        QCOMPARE(form->windowTitle(), QStringLiteral("Erste"));
        QCOMPARE(initialised, 1);
        // Adding under the same key replaces the earlier text, and ApplyAll reapplies it to every
        // attached component, calling OnInitLanguage again.
        Add("nil", "Caption", QStringLiteral("Zweite"));
        lang.ApplyAll();
        QCOMPARE(form->windowTitle(), QStringLiteral("Zweite"));
        QCOMPARE(initialised, 2);
        form.reset(); // the component goes with its form and leaves the tables
        // Runs with no form left, so it must not reach the component deleted along with it.
        lang.ApplyAll();
    }

    void leavesFormsOfOtherClassesAlone() {
        lang.AddProperty(QStringLiteral("TOtherForm"), QStringLiteral("nil"), QStringLiteral("Caption"),
                         QStringLiteral("Fremd"));
        TTestForm form;
        TKZRWLang component(&form);
        component.ApplyLanguage();
        QCOMPARE(form.windowTitle(), QStringLiteral("Test Form"));
        // The key for this form is TTestForm, so the entry under TOtherForm above never matches
        // it.
        QCOMPARE(LangFormClassName(&form), QStringLiteral("TTestForm"));
    }
};

} // namespace qm

QM_TEST_MAIN(qm::KZRWLangComponentTest)
#include "KZRWLangComponentTest.moc"
