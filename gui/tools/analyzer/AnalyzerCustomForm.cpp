/*
 * Runs a dialog for editing custom reports, each a named list of up to kCustomReportMaxItems type
 * names or extensions. The left list is filled from the type table, and items reach the right-hand
 * report list through Add, manual entry or Remove. The report box picks which report the right
 * list shows. On each switch, SelectReport first writes the right list back into the report at
 * CurrentIndex, then shows the newly chosen one. Callers fill reports with ClearReports and
 * AddReportSpec, may call SelectReport, call Execute (which runs Prepare), and read results with
 * ReportCount and GetReportSpec.
 */
#include "gui/tools/analyzer/AnalyzerCustomForm.h"

#include "core/items/TypeList.h"
#include "core/language/KZRWLang.h"
#include "core/ui/DialogParts.h"
#include "core/ui/HelpAsk.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/MimeIconProvider.h"
#include "engine/analyzer/AnalyzerCustomGroups.h"
#include "gui/tools/analyzer/AnalyzerCustomNewForm.h"
#include "gui/tools/analyzer/AnalyzerCustomReports.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {

// Each node keeps its icon index under this role, so Add1ButtonClick can pass the source node's
// icon on without looking it up again.
constexpr int kIconRole = Qt::UserRole;

// Builds the flat, single-column, single-selection list used for both the available list and the
// report list; the header ignores clicks.
QTreeWidget* MakeItemList(const char* name, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setColumnCount(1);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->header()->setSectionsClickable(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// With no icon provider installed, every node gets an empty icon.
QIcon IconAt(int index) {
    const TMimeIconProvider* icons = TMimeIconProvider::Installed();
    return icons ? icons->Icon(index) : QIcon();
}

// Shows the icon and also stores its index under kIconRole.
QTreeWidgetItem* MakeNode(const QString& text, int icon) {
    auto* node = new QTreeWidgetItem(QStringList{text});
    node->setIcon(0, IconAt(icon));
    node->setData(0, kIconRole, icon);
    return node;
}

} // namespace

// CurrentIndex is the report whose items the right list holds and the one StoreReportItems writes
// into; it is -1 when none is chosen. Filling stops FillReportBox from running inside itself.
struct TAnalyzerCustomForm::Impl {
    TAnalyzerCustomReports Reports;
    int CurrentIndex = -1;
    bool IsType = false;
    bool Filling = false;

    QLabel* ReportLabel = nullptr;
    QComboBox* ReportBox = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* LimitLabel = nullptr;
    QLabel* SourceLabel = nullptr;
    QTreeWidget* VSTSource = nullptr;
    QLabel* CusTitleLabel = nullptr;
    QTreeWidget* VSTDest = nullptr;
    QPushButton* Add1Button = nullptr;
    QPushButton* RemoveButton = nullptr;
    QLabel* ManualLabel = nullptr;
    QLineEdit* ManualEdit = nullptr;
    QPushButton* Add2Button = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

TAnalyzerCustomForm::TAnalyzerCustomForm(QWidget* parent)
    : QDialog(parent), Ask(AskThroughSkinForm), d(new Impl) {
    setObjectName(QStringLiteral("AnalyzerCustomForm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The default name prompt opens the new-report dialog with the same Ask; on cancel it returns
    // false and leaves name untouched.
    AskReportName = [this](QString& name) {
        TAnalyzerCustomNewForm dialog(this);
        dialog.Ask = Ask;
        if (dialog.exec() != QDialog::Accepted) return false;
        name = dialog.GetReportName();
        return true;
    };

    d->ReportLabel = MakeDialogLabel(Translate(QStringLiteral("&Which report do you want to customize?")),
                                     "ReportLabel", this);
    d->ReportBox = new QComboBox(this);
    d->ReportBox->setObjectName(QStringLiteral("ReportBox"));
    d->ReportLabel->setBuddy(d->ReportBox);
    d->Button1 = MakeDialogButton(Translate(QStringLiteral("&Create a new report")), "Button1", this);
    d->Button2 = MakeDialogButton(Translate(QStringLiteral("D&elete this report")), "Button2", this);
    d->LimitLabel =
        MakeDialogLabel(TranslateFormat(QStringLiteral("Add up to %d items into the Custom Report List."),
                                        {kCustomReportMaxItems}),
                        "LimitLabel", this);
    QFont bold = d->LimitLabel->font();
    bold.setBold(true);
    d->LimitLabel->setFont(bold);
    d->SourceLabel = MakeDialogLabel(Translate(QStringLiteral("Available list:")), "SourceLabel", this);
    d->VSTSource = MakeItemList("VSTSource", this);
    d->CusTitleLabel = MakeDialogLabel(QString(), "CusTitleLabel", this);
    d->VSTDest = MakeItemList("VSTDest", this);
    d->Add1Button = MakeDialogButton(Translate(QStringLiteral("&Add ->")), "Add1Button", this);
    d->RemoveButton = MakeDialogButton(Translate(QStringLiteral("&Remove")), "RemoveButton", this);
    d->ManualLabel = MakeDialogLabel(Translate(QStringLiteral("&Manual entry:")), "ManualLabel", this);
    d->ManualEdit = new QLineEdit(this);
    d->ManualEdit->setObjectName(QStringLiteral("ManualEdit"));
    d->ManualLabel->setBuddy(d->ManualEdit);
    d->Add2Button = MakeDialogButton(Translate(QStringLiteral("A&dd ->")), "Add2Button", this);
    d->Button3 = MakeDialogButton(Translate(QStringLiteral("&Help")), "Button3", this);
    d->OKButton = MakeDialogButton(Translate(QStringLiteral("O&K")), "OKButton", this);
    d->CancelButton = MakeDialogButton(Translate(QStringLiteral("&Cancel")), "CancelButton", this);

    // activated is emitted only on a user choice, so the setCurrentIndex calls made by code do not
    // reach ReportBoxChange.
    connect(d->ReportBox, &QComboBox::activated, this, &TAnalyzerCustomForm::ReportBoxChange);
    connect(d->Button1, &QPushButton::clicked, this, &TAnalyzerCustomForm::NewReportClick);
    connect(d->Button2, &QPushButton::clicked, this, &TAnalyzerCustomForm::DeleteReportClick);
    connect(d->Add1Button, &QPushButton::clicked, this, &TAnalyzerCustomForm::Add1ButtonClick);
    connect(d->Add2Button, &QPushButton::clicked, this, &TAnalyzerCustomForm::Add2ButtonClick);
    // Enter in the manual entry adds it; no button is the default, so it does not also close.
    connect(d->ManualEdit, &QLineEdit::returnPressed, this, &TAnalyzerCustomForm::Add2ButtonClick);
    connect(d->RemoveButton, &QPushButton::clicked, this, &TAnalyzerCustomForm::RemoveButtonClick);
    connect(d->Button3, &QPushButton::clicked, this,
            [this] { ShowHelpOrSay(QStringLiteral("cusext.htm"), Ask); });
    connect(d->OKButton, &QPushButton::clicked, this, &TAnalyzerCustomForm::OkButtonClick);
    // Cancel ends with 2, the same code Execute returns for any result but ResultOk.
    connect(d->CancelButton, &QPushButton::clicked, this, [this] { done(2); });

    auto* choice = new QHBoxLayout;
    choice->addWidget(d->ReportBox, 1);
    choice->addWidget(d->Button1);
    choice->addWidget(d->Button2);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(d->Add1Button);
    middle->addWidget(d->RemoveButton);
    middle->addStretch();
    auto* manual = new QHBoxLayout;
    manual->addWidget(d->ManualEdit, 1);
    manual->addWidget(d->Add2Button);
    // Column 1 holds the Add and Remove buttons between the two lists; columns 0 and 2 share the
    // spare width equally.
    auto* lists = new QGridLayout;
    lists->addWidget(d->SourceLabel, 0, 0);
    lists->addWidget(d->CusTitleLabel, 0, 2);
    lists->addWidget(d->VSTSource, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(d->VSTDest, 1, 2);
    lists->addWidget(d->ManualLabel, 2, 0);
    lists->addLayout(manual, 3, 0);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(2, 1);
    lists->setRowStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(d->ReportLabel);
    layout->addLayout(choice);
    layout->addSpacing(6);
    layout->addWidget(d->LimitLabel);
    layout->addLayout(lists, 1);
    layout->addSpacing(6);
    layout->addLayout(MakeButtonRow(d->Button3, {d->OKButton, d->CancelButton}));
    resize(600, 460);
}

TAnalyzerCustomForm::~TAnalyzerCustomForm() {
    delete d;
}

// Only read later, by Prepare and the item handlers, so it must be set before Execute to affect
// captions, the available list and the default report.
void TAnalyzerCustomForm::SetIsType(bool isType) {
    d->IsType = isType;
}

// CurrentIndex goes back to -1 so that the next SelectReport does not store the right list into a
// report that no longer exists.
void TAnalyzerCustomForm::ClearReports() {
    d->Reports.Clear();
    d->CurrentIndex = -1;
    FillReportBox();
}

// The box is refilled only when AddSpec accepted the spec.
void TAnalyzerCustomForm::AddReportSpec(const QString& spec) {
    if (d->Reports.AddSpec(spec)) FillReportBox();
}

// Order matters: the right list is stored into the old CurrentIndex before the box moves and the
// new items are shown, and CurrentIndex changes last. For example, with reports A and B and
// CurrentIndex 0, SelectReport(1) saves the shown items into A, shows B and sets CurrentIndex to
// 1. An index out of range changes nothing.
void TAnalyzerCustomForm::SelectReport(int index) {
    if (d->ReportBox->count() != d->Reports.Count()) FillReportBox();
    if (index < 0 || index >= d->ReportBox->count()) return;
    StoreReportItems();
    d->ReportBox->setCurrentIndex(index);
    ShowReportItems();
    d->CurrentIndex = index;
}

// With no reports, a default one is added straight into Reports; the box is then refilled to
// include it.
void TAnalyzerCustomForm::Prepare() {
    UpdateCaptions();
    FillAvailableList();
    if (d->Reports.Count() == 0) d->Reports.AddSpec(DefaultReportSpec(!d->IsType));
    FillReportBox();
    // A report the page did not choose (the default just added) still shows its items.
    if (d->CurrentIndex < 0) SelectReport(std::max(0, d->ReportBox->currentIndex()));
    UpdateCountLabel();
}

// Any result but ResultOk, such as closing the window, is reported as 2.
int TAnalyzerCustomForm::Execute() {
    Prepare();
    return exec() == ResultOk ? ResultOk : 2;
}

int TAnalyzerCustomForm::ReportCount() const {
    return d->Reports.Count();
}

QString TAnalyzerCustomForm::GetReportSpec(int index) const {
    return d->Reports.Spec(index);
}

int TAnalyzerCustomForm::CurrentIndex() const {
    return d->CurrentIndex;
}

void TAnalyzerCustomForm::UpdateCaptions() {
    const QString header = Translate(d->IsType ? QStringLiteral("Type") : QStringLiteral("Extension"));
    setWindowTitle(Translate(d->IsType ? QStringLiteral("Customize Type Report")
                                       : QStringLiteral("Customize Extension Report")));
    d->VSTSource->setHeaderLabels({header});
    d->VSTDest->setHeaderLabels({header});
}

// The type table's extensions or type names, each once (ignoring case), in sorted order.
void TAnalyzerCustomForm::FillAvailableList() {
    // Table entries keyed kNameOnlyKey and entries with empty text are left out.
    std::vector<std::pair<QString, int>> entries;
    for (int i = 0; TypeList && i < TypeList->GetCount(); ++i) {
        const TTypeItem* item = TypeList->GetItem(i);
        if (!item || item->Extension == QLatin1String(TTypeList::kNameOnlyKey)) continue;
        const QString& text = d->IsType ? item->TypeName : item->Extension;
        if (!text.isEmpty()) entries.emplace_back(text, item->Icon);
    }
    const auto less = [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    };
    // A stable sort followed by unique keeps the first table entry of each case-insensitive group.
    // For example, "jpg" at table index 3 and "JPG" at index 9 leave one node, "jpg", with the
    // icon from index 3.
    std::stable_sort(entries.begin(), entries.end(), less);
    const auto same = [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) == 0;
    };
    entries.erase(std::unique(entries.begin(), entries.end(), same), entries.end());
    d->VSTSource->clear();
    QList<QTreeWidgetItem*> nodes;
    for (const auto& [text, icon] : entries)
        nodes << MakeNode(text, icon);
    d->VSTSource->addTopLevelItems(nodes);
}

// Rebuilds the box from Reports and keeps the previously shown name when an exact match remains;
// otherwise it selects the first report. For example, if the box showed B and B was removed, the
// box falls back to index 0. CurrentIndex is not changed here.
void TAnalyzerCustomForm::FillReportBox() {
    if (d->Filling) return;
    d->Filling = true;
    const QString selected = d->ReportBox->currentText();
    d->ReportBox->clear();
    for (int i = 0; i < d->Reports.Count(); ++i)
        d->ReportBox->addItem(d->Reports.At(i).Name);
    d->ReportBox->setCurrentIndex(d->ReportBox->count() > 0 ? 0 : -1);
    const int same = d->ReportBox->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (same >= 0) d->ReportBox->setCurrentIndex(same);
    d->Filling = false;
}

// At most kCustomReportMaxItems items are shown even if a spec holds more, so the next
// StoreReportItems cuts the report to that many.
void TAnalyzerCustomForm::ShowReportItems() {
    const int index = d->ReportBox->currentIndex();
    if (!d->Reports.IsValid(index)) return;
    d->VSTDest->clear();
    for (const QString& item : d->Reports.At(index).Items.mid(0, kCustomReportMaxItems))
        d->VSTDest->addTopLevelItem(MakeNode(item, IconOf(item)));
    UpdateCountLabel();
}

// Does nothing while CurrentIndex is -1, so the right list is written only into the report it was
// filled from.
void TAnalyzerCustomForm::StoreReportItems() {
    if (!d->Reports.IsValid(d->CurrentIndex)) return;
    QStringList items;
    for (int i = 0; i < d->VSTDest->topLevelItemCount() && i < kCustomReportMaxItems; ++i)
        items << d->VSTDest->topLevelItem(i)->text(0);
    d->Reports.At(d->CurrentIndex).Items = items;
}

// The singular is used for 0 and 1: a count of 0 reads "(0 item)", and a count of 2 reads "(2
// items)".
void TAnalyzerCustomForm::UpdateCountLabel() {
    const int count = d->VSTDest->topLevelItemCount();
    d->CusTitleLabel->setText(
        TranslateFormat(QStringLiteral("Custom Report List:   (%d %s)"),
                        {count, Translate(count < 2 ? QStringLiteral("item") : QStringLiteral("items"))}));
}

// The icon of the type name or extension as the type table knows it; an extension it does not
// know gets the desktop's icon for it, anything else the icon of files without extension. The
// table is only read: entries made here would show up as explored extensions.
int TAnalyzerCustomForm::IconOf(const QString& text) const {
    // Type names match case-sensitively and extensions ignore case. A matching entry whose icon is
    // -1 is passed over, and the search continues.
    const auto tableIcon = [](const QString& wanted, bool typeName) {
        for (int i = 0; TypeList && i < TypeList->GetCount(); ++i) {
            const TTypeItem* item = TypeList->GetItem(i);
            const bool same = typeName ? item->TypeName == wanted
                                       : item->Extension.compare(wanted, Qt::CaseInsensitive) == 0;
            if (same && item->Icon != -1) return item->Icon;
        }
        return -1;
    };
    int icon = tableIcon(text, d->IsType);
    TMimeIconProvider* desktop = TMimeIconProvider::Installed();
    if (icon == -1 && !d->IsType && desktop) icon = desktop->ExtensionIcon(text, nullptr);
    // The last fallback looks up the translated "none" as an extension; if that is absent too, the
    // result is -1.
    return icon != -1 ? icon : tableIcon(Translate(QStringLiteral("none")), false);
}

void TAnalyzerCustomForm::AppendItem(const QString& text, int icon) {
    d->VSTDest->addTopLevelItem(MakeNode(text, icon));
    UpdateCountLabel();
}

// When the list is full, this warns the user and refuses the item.
bool TAnalyzerCustomForm::CanAddItem() {
    if (d->VSTDest->topLevelItemCount() < kCustomReportMaxItems) return true;
    Ask(TranslateFormat(
            QStringLiteral("The Custom Report List is FULL.\\nYou can add a maximum of %d items into "
                           "the Custom Report List.\\nRemove an item from the list if you want to "
                           "proceed."),
            {kCustomReportMaxItems}),
        Translate(QStringLiteral("Maximum reached")), MsgKind::Warning, MsgButton::OK);
    return false;
}

// The comparison is exact and case-sensitive. Extensions are upper-cased before this check, so
// "jpg" and "JPG" count as the same item.
bool TAnalyzerCustomForm::IsNewItem(const QString& text) {
    for (int i = 0; i < d->VSTDest->topLevelItemCount(); ++i) {
        if (d->VSTDest->topLevelItem(i)->text(0) != text) continue;
        Ask(Translate(QStringLiteral("This item is already in the list")),
            Translate(QStringLiteral("Duplicates")), MsgKind::Warning, MsgButton::OK);
        return false;
    }
    return true;
}

// Extensions are upper-cased, and the icon comes from the source node. Focus returns to the
// available list so items can be added one after another.
void TAnalyzerCustomForm::Add1ButtonClick() {
    const QTreeWidgetItem* source = d->VSTSource->currentItem();
    if (!source) return;
    const QString text = d->IsType ? source->text(0) : source->text(0).toUpper();
    if (CanAddItem() && IsNewItem(text)) AppendItem(text, source->data(0, kIconRole).toInt());
    d->VSTSource->setFocus();
}

// Blanks around a typed item are not part of it: no type name or extension has them.
void TAnalyzerCustomForm::Add2ButtonClick() {
    const QString typed = d->ManualEdit->text().trimmed();
    if (!typed.isEmpty()) {
        const QString text = d->IsType ? typed : typed.toUpper();
        // The control-character check runs before the full and duplicate checks. The entry is
        // cleared only after a successful add, so rejected text stays for correction.
        if (TAnalyzerCustomReports::HasControlCharacter(text)) {
            Ask(Translate(QStringLiteral("An item cannot hold control characters.")),
                Translate(QStringLiteral("Manual entry")), MsgKind::Warning, MsgButton::OK);
        } else if (CanAddItem() && IsNewItem(text)) {
            AppendItem(text, IconOf(text));
            d->ManualEdit->clear();
        }
    }
    d->ManualEdit->setFocus();
}

// Removes the first selected row, then selects the row that moved into its place, or the new last
// row. For example, with 5 rows, removing row 4 leaves 4 rows and selects row min(4, 3) = 3.
void TAnalyzerCustomForm::RemoveButtonClick() {
    const QList<QTreeWidgetItem*> selected = d->VSTDest->selectedItems();
    if (selected.isEmpty()) return;
    const int row = d->VSTDest->indexOfTopLevelItem(selected.front());
    delete d->VSTDest->takeTopLevelItem(row);
    const int count = d->VSTDest->topLevelItemCount();
    if (count > 0) {
        QTreeWidgetItem* next = d->VSTDest->topLevelItem(std::min(row, count - 1));
        d->VSTDest->setCurrentItem(next);
        next->setSelected(true);
    }
    d->VSTDest->setFocus();
    UpdateCountLabel();
}

// An index of -1 (no selection) is ignored.
void TAnalyzerCustomForm::ReportBoxChange(int index) {
    if (index >= 0) SelectReport(index);
}

// A name already in Reports is refused. The shown items are saved into the current report first,
// and the new report, appended last, is then selected.
void TAnalyzerCustomForm::NewReportClick() {
    QString name;
    if (!AskReportName(name)) return;
    if (d->Reports.IndexOf(name) >= 0) {
        Ask(Translate(QStringLiteral("This report name already exists. Please try again with another name.")),
            Translate(QStringLiteral("Already exists")), MsgKind::Warning, MsgButton::OK);
        return;
    }
    StoreReportItems();
    d->Reports.Append(name);
    FillReportBox();
    d->ReportBox->setCurrentIndex(-1);
    SelectReport(d->Reports.Count() - 1);
}

// Deletion needs both a box selection and a report of that name; any answer but Yes keeps it.
void TAnalyzerCustomForm::DeleteReportClick() {
    const QString name = d->ReportBox->currentText();
    const int index = d->Reports.IndexOf(name);
    if (d->ReportBox->currentIndex() < 0 || index < 0) return;
    const QString question = Translate(QStringLiteral("Are you sure that you want to delete\\n")) +
                             QLatin1Char('"') + name + QLatin1Char('"') +
                             Translate(QStringLiteral(" report?"));
    if (Ask(question, Translate(QStringLiteral("Confirm Delete")), MsgKind::Warning,
            MsgButton::YesNoCancel | MsgButton::DefaultNo) != MsgResult::Yes)
        return;
    d->Reports.Remove(index);
    // When the last report is removed, a default one is added, so the box does not stay empty.
    if (d->Reports.Count() > 0)
        FillReportBox();
    else
        AddReportSpec(DefaultReportSpec(!d->IsType));
    d->ReportBox->setCurrentIndex(-1);
    // The right list still shows the removed report. Resetting CurrentIndex keeps SelectReport
    // from storing those items into whichever report now holds that index.
    d->CurrentIndex = -1;
    SelectReport(0);
}

// The right list is stored before closing, so the last edits to the current report are kept.
void TAnalyzerCustomForm::OkButtonClick() {
    StoreReportItems();
    done(ResultOk);
}

} // namespace qm
