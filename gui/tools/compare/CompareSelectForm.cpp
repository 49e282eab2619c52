/*
 * Builds the compare selection dialog. The first group holds the two file fields with their browse
 * buttons and the base-path box, the second holds four change boxes, and Compare and Cancel sit
 * below. Prepare clears the fields and ticks the boxes from the CompareMode option. Compare checks
 * that both files exist, stores the ticked mask back and closes with ResultOk; Cancel closes with
 * ResultCancel.
 */
#include "gui/tools/compare/CompareSelectForm.h"

#include "core/language/KZRWLang.h"
#include "core/settings/Options.h"
#include "core/ui/DialogParts.h"
#include "core/ui/HeaderBand.h"
#include "core/ui/MessageKinds.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int CompareSelectClientWidth = 427;

struct ModeBox {
    int32_t bit;
    const char* name;
    const char* caption;
};

// Each entry's position in this table is its box's index in CheckBoxes, and its bit is what
// CheckedMode adds when that box is ticked.
constexpr ModeBox kModeBoxes[] = {
    {1, "CheckBox1", "File &size"},
    {2, "CheckBox2", "File last &write (modified) date"},
    {4, "CheckBox3", "File creation &date"},
    {8, "CheckBox4", "File &attributes"},
    {16, "CheckBox5", "Base path or drive can be different"},
};

// A named file is there when it exists as a file (a folder is no saved scan).
bool FileExists(const QString& name) {
    const QFileInfo info(name);
    // An empty name fails before the file system is asked, and an existing folder fails too.
    return !name.isEmpty() && info.exists() && !info.isDir();
}

} // namespace

QString AskCompareFileName(QWidget* owner, const QString& current) {
    QFileDialog dialog(owner, Translate(QStringLiteral("Load file to compare")));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("qmf"));
    dialog.setNameFilters({Translate(QStringLiteral("Quarrymapper Pro file (*.qmf)")),
                           Translate(QStringLiteral("All files (*)"))});
    if (!current.isEmpty()) dialog.selectFile(current);
    // A cancelled dialog, or one with no selected file, gives an empty string, which Browse
    // ignores.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

TCompareSelectForm::TCompareSelectForm(QWidget* parent)
    : QDialog(parent), AskOpenFileName(AskCompareFileName), Edit1(new QLineEdit(this)),
      Edit2(new QLineEdit(this)),
      Header(new HeaderBand(Translate(QStringLiteral("Compare")),
                            Translate(QStringLiteral("Select two .qmf files to compare.")), this)),
      GroupBox1(new QGroupBox(Translate(QStringLiteral("Compare")), this)),
      GroupBox2(new QGroupBox(Translate(QStringLiteral("Look for changes in")), this)),
      Label1(MakeDialogLabel(Translate(QStringLiteral("&File 1:")), "Label1", GroupBox1)),
      Label2(MakeDialogLabel(Translate(QStringLiteral("F&ile 2:")), "Label2", GroupBox1)),
      Button3(MakeDialogButton(Translate(QStringLiteral("&Browse")), "Button3", GroupBox1)),
      Button4(MakeDialogButton(Translate(QStringLiteral("B&rowse")), "Button4", GroupBox1)),
      Button1(MakeDialogButton(Translate(QStringLiteral("C&ompare")), "Button1", this)),
      Button2(MakeDialogButton(Translate(QStringLiteral("&Cancel")), "Button2", this)) {
    setObjectName(QStringLiteral("CompareSelectForm"));
    setWindowTitle(Translate(QStringLiteral("Compare")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // The fields are created with the dialog as parent and moved into the file group here, so the
    // grid below lays them out inside that group.
    Edit1->setParent(GroupBox1);
    Edit2->setParent(GroupBox1);
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    for (size_t i = 0; i < CheckBoxes.size(); ++i)
        CheckBoxes[i] = MakeDialogCheckBox(Translate(QString::fromLatin1(kModeBoxes[i].caption)),
                                           kModeBoxes[i].name, i == 4 ? GroupBox1 : GroupBox2);

    auto* files = new QGridLayout(GroupBox1);
    files->addWidget(Label1, 0, 0);
    files->addWidget(Edit1, 0, 1);
    files->addWidget(Button3, 0, 2);
    files->addWidget(Label2, 1, 0);
    files->addWidget(Edit2, 1, 1);
    files->addWidget(Button4, 1, 2);
    // The base-path box takes the third grid row across all three columns.
    files->addWidget(CheckBoxes[4], 2, 0, 1, 3);
    auto* changes = new QVBoxLayout(GroupBox2);
    for (size_t i = 0; i < 4; ++i)
        changes->addWidget(CheckBoxes[i]);

    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TCompareSelectForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TCompareSelectForm::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { Browse(Edit1); });
    connect(Button4, &QPushButton::clicked, this, [this] { Browse(Edit2); });
    LayOutBandedDialog(this, Header, {GroupBox1, GroupBox2}, MakeButtonRow(nullptr, {Button1, Button2}),
                       CompareSelectClientWidth);
}

void TCompareSelectForm::Prepare() {
    Edit1->clear();
    Edit2->clear();
    // Without options the mask is 15, which ticks the first four boxes (bits 1, 2, 4 and 8) and
    // leaves the base-path box clear.
    const int32_t mode = Options ? Options->CompareMode() : 15;
    for (size_t i = 0; i < CheckBoxes.size(); ++i)
        CheckBoxes[i]->setChecked((mode & kModeBoxes[i].bit) != 0);
    Edit1->setFocus();
}

bool TCompareSelectForm::Execute() {
    Prepare();
    // Any close other than Compare returns false, including Cancel through reject.
    return exec() == ResultOk;
}

QString TCompareSelectForm::GetFileName1() const {
    return Edit1->text();
}

QString TCompareSelectForm::GetFileName2() const {
    return Edit2->text();
}

int32_t TCompareSelectForm::CheckedMode() const {
    int32_t mode = 0;
    for (size_t i = 0; i < CheckBoxes.size(); ++i)
        if (CheckBoxes[i]->isChecked()) mode |= kModeBoxes[i].bit;
    // For example, ticking size and attributes gives 1 | 8 = 9.
    return mode;
}

void TCompareSelectForm::reject() {
    // QDialog routes Escape and the close button through reject as well, so each cancel ends with
    // ResultCancel rather than QDialog's rejected code.
    done(ResultCancel);
}

void TCompareSelectForm::Browse(QLineEdit* edit) {
    if (!AskOpenFileName) return;
    const QString chosen = AskOpenFileName(this, edit->text());
    // An empty answer keeps what the field held.
    if (!chosen.isEmpty()) edit->setText(chosen);
}

void TCompareSelectForm::Button1Click() {
    // File 1 is checked first, so when both files are missing only field 1 is named and focused.
    QLineEdit* missing = !FileExists(Edit1->text()) ? Edit1 : !FileExists(Edit2->text()) ? Edit2 : nullptr;
    if (missing) {
        const QString number = missing == Edit1 ? QStringLiteral("1") : QStringLiteral("2");
        missing->setFocus();
        Ask(TranslateFormat(QStringLiteral("File %s does not exist. Please enter a valid filename."),
                            {number}),
            Translate(QStringLiteral("Error")), MsgKind::Error, MsgButton::OK);
        // The dialog stays open and the stored mask is left unchanged.
        return;
    }
    // The mask is stored only after both files pass, and only when options exist.
    if (Options) Options->SetCompareMode(CheckedMode());
    done(ResultOk);
}

} // namespace qm
