/*
 * Presents one column set as a checkable, reorderable list with buttons and a width field, and
 * keeps three things in step. FLines is the working copy of order and check marks; the list widget
 * only mirrors it; the width field edits the set's pending widths directly. Every action changes
 * FLines first, then ShowLines rebuilds the widget with its signals blocked, then the selection is
 * restored and CheckListClick refreshes the buttons and fires OnChange. ShowGroup must bind a set
 * before edits reach it. The first line keeps its mark because ShowLines withholds the checkable
 * flag and CheckListExit re-checks it.
 */
#include "gui/columns/ColumnsSingleForm.h"

#include "core/language/KZRWLang.h"
#include "core/ui/DialogParts.h"
#include "core/ui/PlainLabel.h"
#include "engine/columns/ColumnGroup.h"
#include "gui/columns/ColumnCheckList.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidgetItem>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qm {

namespace {

// Upper bound of the width field, in pixels.
constexpr int MaxWidth = 999;

} // namespace

TColumnsSingleForm::TColumnsSingleForm(QWidget* parent)
    : QWidget(parent), TopLabel(MakePlainLabel(QString(), this)), CheckList(new ColumnCheckList(this)),
      MUButton(MakeDialogButton(Translate(QStringLiteral("Move &Up")), "MUButton", this)),
      MDButton(MakeDialogButton(Translate(QStringLiteral("Move &Down")), "MDButton", this)),
      SButton(MakeDialogButton(Translate(QStringLiteral("&Show")), "SButton", this)),
      HButton(MakeDialogButton(Translate(QStringLiteral("H&ide")), "HButton", this)),
      RButton(MakeDialogButton(Translate(QStringLiteral("&Reset")), "RButton", this)),
      BLabel1(MakePlainLabel(QString(), this)), SpinEdit(new QSpinBox(this)) {
    setObjectName(QStringLiteral("ColumnsSingleForm"));
    TopLabel->setObjectName(QStringLiteral("TopLabel"));
    TopLabel->setText(Translate(QStringLiteral(
        "Check the columns that you would like visible in this view. Use the Move Up and Move Down "
        "buttons to reorder columns however you like.")));
    TopLabel->setWordWrap(true);
    CheckList->setObjectName(QStringLiteral("CheckList"));
    // The list asks FLines whether a drop is allowed, so dragging follows the same rule that Drop
    // enforces later in LineDropped.
    CheckList->AcceptsDrop = [this](int from, int to) { return FLines.AcceptsDrop(from, to); };
    // The filter lets the page see the list losing focus, which eventFilter answers with
    // CheckListExit.
    CheckList->installEventFilter(this);
    BLabel1->setObjectName(QStringLiteral("BLabel1"));
    BLabel1->setText(Translate(QStringLiteral("&Wide of the selected column (in pixels):")));
    BLabel1->setBuddy(SpinEdit);
    SpinEdit->setObjectName(QStringLiteral("SpinEdit"));
    SpinEdit->setRange(0, MaxWidth);

    connect(CheckList, &QListWidget::itemSelectionChanged, this, &TColumnsSingleForm::CheckListClick);
    connect(CheckList, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { CheckMarkChanged(CheckList->row(item)); });
    connect(CheckList, &ColumnCheckList::LineDropped, this, &TColumnsSingleForm::LineDropped);
    connect(MUButton, &QPushButton::clicked, this, &TColumnsSingleForm::MoveUpClick);
    connect(MDButton, &QPushButton::clicked, this, &TColumnsSingleForm::MoveDownClick);
    connect(SButton, &QPushButton::clicked, this, &TColumnsSingleForm::ShowClick);
    connect(HButton, &QPushButton::clicked, this, &TColumnsSingleForm::HideClick);
    connect(RButton, &QPushButton::clicked, this, &TColumnsSingleForm::ResetClick);
    connect(SpinEdit, &QSpinBox::valueChanged, this, &TColumnsSingleForm::SpinEditValueChanged);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(MUButton);
    buttons->addWidget(MDButton);
    buttons->addSpacing(12);
    buttons->addWidget(SButton);
    buttons->addWidget(HButton);
    buttons->addSpacing(12);
    buttons->addWidget(RButton);
    buttons->addStretch();
    auto* list = new QHBoxLayout;
    list->addWidget(CheckList, 1);
    list->addLayout(buttons);
    auto* width = new QHBoxLayout;
    width->addWidget(BLabel1);
    width->addWidget(SpinEdit);
    width->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TopLabel);
    layout->addLayout(list, 1);
    layout->addLayout(width);
    // With no set and no selection, SelectedLine is -1, so every button and the width field start
    // disabled.
    UpdateControls();
}

void TColumnsSingleForm::ShowGroup(TColumnGroup* group) {
    FGroup = group;
    // Clearing the flag first means that after ApplyTo the set's modified flag reflects only what
    // this page changed.
    FGroup->ClearModified();
    // Width edits go into the pending copy, so Cancel leaves the set's real widths as they were.
    FGroup->CopyWidthsToPending();
    FillList(false);
    UpdateControls();
    show();
}

void TColumnsSingleForm::ApplyToGroup() {
    if (FGroup) FLines.ApplyTo(*FGroup);
}

void TColumnsSingleForm::FillList(bool reset) {
    if (FGroup) FLines.Fill(*FGroup, reset);
    ShowLines();
    // Clearing the selection with signals blocked avoids a CheckListClick here; the callers run
    // UpdateControls themselves.
    const QSignalBlocker blocker(CheckList);
    CheckList->clearSelection();
}

// Mirrors the lines into the list widget; the list's own signals stay quiet meanwhile.
void TColumnsSingleForm::ShowLines() {
    const QSignalBlocker blocker(CheckList);
    // Items are reused: surplus ones are removed from the end and missing ones are appended, so
    // the rows match FLines one to one.
    while (CheckList->count() > FLines.Count())
        delete CheckList->takeItem(CheckList->count() - 1);
    while (CheckList->count() < FLines.Count())
        CheckList->addItem(new QListWidgetItem);
    for (int i = 0; i < FLines.Count(); ++i) {
        const ColumnLine& line = FLines.Line(i);
        QListWidgetItem* item = CheckList->item(i);
        item->setText(line.Text);
        item->setData(Qt::UserRole, line.Id);
        // The first column is always shown: its mark is not the user's to change.
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (i > 0) flags |= Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled;
        item->setFlags(flags);
        item->setCheckState(line.Checked ? Qt::Checked : Qt::Unchecked);
    }
}

int TColumnsSingleForm::SelectedLine() const {
    // Scanning from the bottom means the lowest selected row wins if several are selected.
    for (int i = CheckList->count() - 1; i >= 0; --i)
        if (CheckList->item(i)->isSelected()) return i;
    return -1;
}

void TColumnsSingleForm::SelectLine(int index) {
    {
        // The blocker stops itemSelectionChanged from firing during clear and select, so
        // CheckListClick runs exactly once, below.
        const QSignalBlocker blocker(CheckList);
        CheckList->clearSelection();
        if (index >= 0 && index < CheckList->count()) {
            CheckList->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
            CheckList->scrollToItem(CheckList->item(index));
        }
    }
    CheckListClick();
}

void TColumnsSingleForm::UpdateControls() {
    const int line = SelectedLine();
    const bool movable = line > 0;
    MUButton->setEnabled(movable && FLines.CanMoveUp(line));
    MDButton->setEnabled(movable && FLines.CanMoveDown(line));
    SButton->setEnabled(movable && !FLines.Line(line).Checked);
    HButton->setEnabled(movable && FLines.Line(line).Checked);
    SpinEdit->setEnabled(line >= 0);
    if (line >= 0) ShowWidth(FLines.Line(line).Id);
}

void TColumnsSingleForm::ShowWidth(int32_t id) {
    const QSignalBlocker blocker(SpinEdit);
    // Signals are blocked so that loading the value doesn't run SpinEditValueChanged, which would
    // write the width back and fire OnChange.
    SpinEdit->setValue(FGroup ? FGroup->GetPendingWidth(id) : 0);
}

void TColumnsSingleForm::Changed() {
    if (OnChange) OnChange();
}

void TColumnsSingleForm::CheckListClick() {
    // The first line's mark is restored before UpdateControls, so the buttons reflect the
    // corrected state.
    CheckListExit();
    UpdateControls();
    Changed();
}

void TColumnsSingleForm::CheckListExit() {
    if (FLines.Count() > 0 && !FLines.Line(0).Checked) {
        FLines.SetChecked(0, true);
        ShowLines();
    }
}

void TColumnsSingleForm::CheckMarkChanged(int index) {
    if (index < 0 || index >= FLines.Count()) return;
    // The widget already shows the new state, so that state is read back into FLines.
    FLines.SetChecked(index, CheckList->item(index)->checkState() == Qt::Checked);
    ShowLines(); // puts back a mark the lines refused
    CheckListClick();
}

void TColumnsSingleForm::MoveUpClick() {
    const int line = SelectedLine();
    if (!FLines.MoveUp(line)) return;
    ShowLines();
    SelectLine(line - 1);
}

void TColumnsSingleForm::MoveDownClick() {
    const int line = SelectedLine();
    if (!FLines.MoveDown(line)) return;
    ShowLines();
    SelectLine(line + 1);
}

void TColumnsSingleForm::ShowClick() {
    // Show and Hide are enabled only while a line other than the first is selected, so
    // SelectedLine is a real movable line here.
    FLines.SetChecked(SelectedLine(), true);
    ShowLines();
    CheckListClick();
}

void TColumnsSingleForm::HideClick() {
    FLines.SetChecked(SelectedLine(), false);
    ShowLines();
    CheckListClick();
}

void TColumnsSingleForm::ResetClick() {
    // A reset restores the default order, the default visible count and the default pending
    // widths. It leaves nothing selected, so UpdateControls then disables the buttons.
    FillList(true);
    UpdateControls();
    Changed();
}

void TColumnsSingleForm::SpinEditValueChanged(int value) {
    const int line = SelectedLine();
    // The width goes to the pending width of the selected line's column id and reaches the set
    // only through ApplyTo. OnChange fires even without a bound set.
    if (FGroup && line >= 0) FGroup->SetPendingWidth(FLines.Line(line).Id, value);
    Changed();
}

void TColumnsSingleForm::LineDropped(int from, int to) {
    const int landed = FLines.Drop(from, to);
    if (landed < 0) return;
    ShowLines();
    SelectLine(landed);
}

bool TColumnsSingleForm::eventFilter(QObject* watched, QEvent* event) {
    // Focus leaving the list re-checks the first line; the event is still passed on to the base
    // class.
    if (watched == CheckList && event->type() == QEvent::FocusOut) CheckListExit();
    return QWidget::eventFilter(watched, event);
}

} // namespace qm
