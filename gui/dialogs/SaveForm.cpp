/*
 * Builds the save-choice dialog: everything explored or loaded, or only the current selection.
 * Prepare sets the captions from the mode, checks one of the two radio buttons and shows the
 * selection text read-only. Save closes with ResultSave without further checks, while Cancel,
 * Escape and closing the window go through reject to ResultCancel. SelectedOnly reads the radio
 * buttons afterwards.
 */
#include "gui/dialogs/SaveForm.h"

#include "core/language/KZRWLang.h"
#include "core/ui/DialogParts.h"
#include "core/ui/HeaderBand.h"
#include "core/ui/HelpAsk.h"
#include "core/ui/PlainLabel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int SaveClientWidth = 400;

} // namespace

TSaveForm::TSaveForm(QWidget* parent)
    : QDialog(parent),
      Header(new HeaderBand(Translate(QStringLiteral("Save Exploration")),
                            Translate(QStringLiteral("This screen let you select what you want to save.")),
                            this)),
      GroupBox1(new QGroupBox(this)), Label1(MakePlainLabel(QString(), GroupBox1)),
      RadioButton1(new QRadioButton(GroupBox1)), RadioButton2(new QRadioButton(GroupBox1)),
      Edit1(new QLineEdit(GroupBox1)),
      Button1(MakeDialogButton(Translate(QStringLiteral("&Save As")), "Button1", this)),
      Button2(MakeDialogButton(Translate(QStringLiteral("&Cancel")), "Button2", this)),
      Button3(MakeDialogButton(Translate(QStringLiteral("&Help")), "Button3", this)) {
    setObjectName(QStringLiteral("SaveForm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(Translate(QStringLiteral("What do you want to save?")));
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setText(Translate(QStringLiteral("Currently Selected Item(s):")));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::ClickFocus); // readable and copyable, but not a tab stop
    // The dialog starts in explored mode with everything chosen, so it is filled even before
    // Execute.
    Prepare(0, false, QString());

    auto* selection = new QHBoxLayout;
    // Indents the selection text under its radio button.
    selection->addSpacing(20);
    selection->addWidget(Edit1);
    auto* group = new QVBoxLayout(GroupBox1);
    group->addWidget(Label1);
    group->addWidget(RadioButton1);
    group->addWidget(RadioButton2);
    group->addLayout(selection);

    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { done(ResultSave); });
    connect(Button2, &QPushButton::clicked, this, &TSaveForm::reject);
    connect(Button3, &QPushButton::clicked, this, &TSaveForm::Button3Click);
    LayOutBandedDialog(this, Header, {GroupBox1}, MakeButtonRow(Button3, {Button1, Button2}),
                       SaveClientWidth);
}

void TSaveForm::Prepare(int mode, bool selectedFirst, const QString& selectionText) {
    // Any mode other than ModeLoaded, for example 0 or 2, gets the explored captions.
    const bool loaded = mode == ModeLoaded;
    const QString caption = Translate(QString::fromLatin1(loaded ? "Save" : "Save Exploration"));
    setWindowTitle(caption);
    GroupBox1->setTitle(caption);
    RadioButton1->setText(Translate(QString::fromLatin1(loaded ? "All Loaded Items" : "All Explored Items")));
    (selectedFirst ? RadioButton2 : RadioButton1)->setChecked(true);
    Edit1->setText(selectionText);
    Edit1->setCursorPosition(0); // a long path shows its beginning
}

int TSaveForm::Execute(int mode, bool selectedFirst, const QString& selectionText) {
    Prepare(mode, selectedFirst, selectionText);
    return exec();
}

bool TSaveForm::SelectedOnly() const {
    return !RadioButton1->isChecked();
}

void TSaveForm::reject() {
    // Returns 2 rather than QDialog's 0, so every way out other than Save yields ResultCancel.
    done(ResultCancel);
}

void TSaveForm::Button3Click() {
    ShowHelpOrSay(QStringLiteral("fileqmf.htm"));
}

} // namespace qm
