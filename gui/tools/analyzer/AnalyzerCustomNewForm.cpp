/*
 * Builds the new-report name dialog and checks the name on OK. The name goes through the report
 * list's NameRefusal, and only an empty refusal accepts the dialog. Otherwise the refusal is shown
 * through Ask, and the edit takes focus again with its text selected, so the next typing replaces
 * it. Cancel rejects without any check.
 */
#include "gui/tools/analyzer/AnalyzerCustomNewForm.h"

#include "core/language/KZRWLang.h"
#include "core/ui/DialogParts.h"
#include "core/ui/MessageKinds.h"
#include "gui/tools/analyzer/AnalyzerCustomReports.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

TAnalyzerCustomNewForm::TAnalyzerCustomNewForm(QWidget* parent)
    : QDialog(parent), Ask(AskThroughSkinForm),
      Label1(MakeDialogLabel(Translate(QStringLiteral("&New Report Name:")), "Label1", this)),
      Edit1(new QLineEdit(this)),
      Button1(MakeDialogButton(Translate(QStringLiteral("O&K")), "Button1", this)),
      Button2(MakeDialogButton(Translate(QStringLiteral("&Cancel")), "Button2", this)) {
    setObjectName(QStringLiteral("AnalyzerCustomNewForm"));
    setWindowTitle(Translate(QStringLiteral("New Report")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(260);
    // The & in the label's caption moves focus to the edit through this buddy link.
    Label1->setBuddy(Edit1);
    // Enter in the edit presses OK, so Enter also goes through the name check.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TAnalyzerCustomNewForm::OkClick);
    connect(Button2, &QPushButton::clicked, this, &TAnalyzerCustomNewForm::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addSpacing(8);
    layout->addLayout(MakeButtonRow(nullptr, {Button1, Button2}));
    // The dialog keeps its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Edit1->setFocus();
}

QString TAnalyzerCustomNewForm::GetReportName() const {
    return Edit1->text();
}

void TAnalyzerCustomNewForm::OkClick() {
    const QString refusal = TAnalyzerCustomReports::NameRefusal(GetReportName());
    if (refusal.isEmpty()) {
        accept();
        return;
    }
    Ask(refusal, Translate(QStringLiteral("New Report")), MsgKind::Warning, MsgButton::OK);
    Edit1->setFocus();
    Edit1->selectAll();
}

} // namespace qm
