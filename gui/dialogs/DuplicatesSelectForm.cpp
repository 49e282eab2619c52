/*
 * Builds the duplicate-search criteria dialog, which returns the ticked criteria as a bit mask.
 * Prepare (called by Execute) stores the path, shortens it into the path label and hides and
 * unticks the content box when asked. Find runs Button1Click, which takes the mask from
 * CheckedCriteria, refuses an empty one and keeps it in FCriteria before closing with ResultOk.
 * Cancel, Escape and closing the window all end in reject, which gives ResultCancel. The path is
 * shortened again once the dialog is shown, because only then does the label have its real width.
 */
#include "gui/dialogs/DuplicatesSelectForm.h"

#include "core/language/KZRWLang.h"
#include "core/ui/DialogParts.h"
#include "core/ui/HeaderBand.h"
#include "core/ui/HelpAsk.h"
#include "core/ui/MessageKinds.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {

// Used both as the dialog's client width and as the width for shortening the path before the label
// has been laid out.
constexpr int DuplicatesSelectClientWidth = 400;

} // namespace

TDuplicatesSelectForm::TDuplicatesSelectForm(QWidget* parent)
    : QDialog(parent),
      Header(new HeaderBand(Translate(QStringLiteral("Find Duplicates Files")),
                            Translate(QStringLiteral("Select your criteria and press Find button.")), this)),
      Label1(MakeDialogLabel(Translate(QStringLiteral("Search in:")), "Label1", this)),
      PathLabel(MakeDialogLabel(QString(), "PathLabel", this)),
      GroupBox1(new QGroupBox(Translate(QStringLiteral("Criteria")), this)),
      Label2(MakeDialogLabel(Translate(QStringLiteral("Find files with (select one or more criteria):")),
                             "Label2", GroupBox1)),
      CheckBox4(MakeDialogCheckBox(Translate(QStringLiteral("&Same Content (Note: Can be time consumming)")),
                                   "CheckBox4", GroupBox1)),
      CheckBox1(MakeDialogCheckBox(Translate(QStringLiteral("Same &Name")), "CheckBox1", GroupBox1)),
      CheckBox2(MakeDialogCheckBox(Translate(QStringLiteral("Same &Size")), "CheckBox2", GroupBox1)),
      CheckBox3(MakeDialogCheckBox(Translate(QStringLiteral("Same &Date")), "CheckBox3", GroupBox1)),
      Button3(MakeDialogButton(Translate(QStringLiteral("&Help")), "Button3", this)),
      Button1(MakeDialogButton(Translate(QStringLiteral("&Find...")), "Button1", this)),
      Button2(MakeDialogButton(Translate(QStringLiteral("&Cancel")), "Button2", this)) {
    setObjectName(QStringLiteral("DuplicatesSelectForm"));
    setWindowTitle(Translate(QStringLiteral("Find Duplicates")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // A path is data: shown as plain text, shortened in the middle to fit, whole as a tip.
    PathLabel->setTextFormat(Qt::PlainText);
    // With the width hint ignored, a long path cannot widen the dialog; the label takes the width
    // the layout gives it.
    PathLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // Matches the default FCriteria of SameName.
    CheckBox1->setChecked(true);

    auto* pathPanel = new QWidget(this);
    auto* path = new QHBoxLayout(pathPanel);
    path->setContentsMargins(0, 0, 0, 10);
    path->addWidget(Label1);
    path->addWidget(PathLabel, 1);
    Label1->setParent(pathPanel);
    PathLabel->setParent(pathPanel);
    auto* criteria = new QVBoxLayout(GroupBox1);
    criteria->addWidget(Label2);
    criteria->addWidget(CheckBox4);
    criteria->addWidget(CheckBox1);
    criteria->addWidget(CheckBox2);
    criteria->addWidget(CheckBox3);

    Button1->setDefault(true);
    // Find does not accept directly, so an empty mask can be refused while the dialog stays open.
    connect(Button1, &QPushButton::clicked, this, &TDuplicatesSelectForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TDuplicatesSelectForm::reject);
    // Any message from the help call goes through Ask, so a replaced Ask receives it too.
    connect(Button3, &QPushButton::clicked, this, [this] { ShowHelpOrSay(QStringLiteral("dup.htm"), Ask); });
    LayOutBandedDialog(this, Header, {pathPanel, GroupBox1}, MakeButtonRow(Button3, {Button1, Button2}),
                       DuplicatesSelectClientWidth);
}

void TDuplicatesSelectForm::Prepare(const QString& path, bool hideContent) {
    FPath = path;
    PathLabel->setToolTip(path);
    ShowPath();
    FContentHidden = hideContent;
    // Hidden, the box gives its height back: the fixed-size layout shrinks the group and the
    // dialog, and everything below moves up.
    CheckBox4->setVisible(!hideContent);
    // Unticking keeps a stale tick from coming back if a later Prepare shows the box again.
    if (hideContent) CheckBox4->setChecked(false);
}

int TDuplicatesSelectForm::Execute(const QString& path, bool hideContent) {
    Prepare(path, hideContent);
    // Any other code, such as 0, is reported as ResultCancel.
    return exec() == ResultOk ? ResultOk : ResultCancel;
}

int32_t TDuplicatesSelectForm::CheckedCriteria() const {
    // For example, Name and Date ticked give 1 | 4 = 5.
    int32_t mask = (CheckBox1->isChecked() ? SameName : 0) | (CheckBox3->isChecked() ? SameDate : 0);
    // Files of the same content have the same size, and comparing sizes first saves reading.
    if (!FContentHidden && CheckBox4->isChecked()) return mask | SameContent | SameSize;
    // With Content ticked and visible, the Size box is not consulted: Name plus Content gives 1 |
    // 8 | 2 = 11.
    return mask | (CheckBox2->isChecked() ? SameSize : 0);
}

void TDuplicatesSelectForm::reject() {
    // Escape and the close button therefore return 2 rather than QDialog's 0.
    done(ResultCancel);
}

void TDuplicatesSelectForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ShowPath(); // the label's width is known now
}

void TDuplicatesSelectForm::ShowPath() {
    // Before the first layout the label may report a width of 0 or 1, so the client width of 400
    // is used instead.
    const int width = PathLabel->width() > 1 ? PathLabel->width() : DuplicatesSelectClientWidth;
    // Middle elision keeps both the start and the file end of the path readable.
    PathLabel->setText(PathLabel->fontMetrics().elidedText(FPath, Qt::ElideMiddle, width));
}

void TDuplicatesSelectForm::Button1Click() {
    const int32_t criteria = CheckedCriteria();
    // With no criterion ticked, FCriteria keeps its earlier value and the dialog stays open.
    if (criteria == 0) {
        Ask(Translate(QStringLiteral("Select at least one criteria.")),
            Translate(QStringLiteral("No criteria selected")), MsgKind::Error, MsgButton::OK);
        return;
    }
    // FCriteria changes only here, so after a cancel Criteria still returns the previous mask,
    // which is SameName at first.
    FCriteria = criteria;
    done(ResultOk);
}

} // namespace qm
