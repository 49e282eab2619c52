/*
 * One analyzer page: a tool bar over a vertical splitter holding the chart and the report list,
 * both given the same group by ShowGroup. SetPageKind reads the page's stored report choice and
 * layout, and SetData supplies the groups from an analysis. The combo, unit menu and layout
 * buttons then switch between them without a new analysis. Both panels' refresh and subfolder
 * requests are passed up as this page's signals, and SaveSettings stores columns, report choice
 * and layout when the page is closed.
 */
#include "gui/tools/analyzer/AnalyzerChartListForm.h"

#include "core/items/FolderItem.h"
#include "core/language/KZRWLang.h"
#include "core/ui/ShellUtilUi.h"
#include "engine/analyzer/AnalyzerCustomGroups.h"
#include "engine/columns/Column.h"
#include "engine/columns/ColumnGroup.h"
#include "gui/tools/analyzer/AnalyzerChartForm.h"
#include "gui/tools/analyzer/AnalyzerListForm.h"
#include "gui/tools/analyzer/AnalyzerOptionForm.h"
#include "gui/tools/analyzer/AnalyzerPageSettings.h"
#include "gui/tools/analyzer/AnalyzerReports.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

namespace {

// Ten pages show the same tool bar: each icon is looked up in the theme once per program run.
// The icons go before the application does, with its other program-wide objects.
QIcon ToolIcon(const char* theme, QStyle::StandardPixmap fallback) {
    // The hash lives on the heap and is freed by a post routine, which Qt runs as the application
    // object is destroyed. The key is the theme name alone, so for a given name the fallback of
    // the first call is the one kept.
    static QHash<QString, QIcon>* cache = nullptr;
    if (!cache) {
        cache = new QHash<QString, QIcon>;
        qAddPostRoutine([] {
            delete cache;
            cache = nullptr;
        });
    }
    const QString name = QString::fromLatin1(theme);
    auto found = cache->constFind(name);
    if (found == cache->constEnd())
        found = cache->insert(name, QIcon::fromTheme(name, QApplication::style()->standardIcon(fallback)));
    return *found;
}

// Indexed by unit 0 to 3, in the same order the unit actions are added to FUnits, which ShowUnit
// relies on.
constexpr const char* kChartUnitCaptions[] = {"Bytes", "Kilobytes", "Megabytes", "Gigabytes"};
// Neither panel of the split can be dragged below this height.
constexpr int kMinimumPanel = 50;

} // namespace

TAnalyzerChartListForm::TAnalyzerChartListForm(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CreateToolBar();
    layout->addWidget(FToolBar);
    FSplitter = new QSplitter(Qt::Vertical, this);
    // Children cannot collapse and each has a minimum height, so dragging the handle never hides a
    // panel; hiding is left to the layout modes.
    FSplitter->setChildrenCollapsible(false);
    FChart = new TAnalyzerChartForm(FSplitter);
    FList = new TAnalyzerListForm(FSplitter);
    FChart->setMinimumHeight(kMinimumPanel);
    FList->setMinimumHeight(kMinimumPanel);
    FSplitter->addWidget(FChart);
    FSplitter->addWidget(FList);
    // On resize the chart takes the extra height and the list keeps its size.
    FSplitter->setStretchFactor(0, 1);
    FSplitter->setStretchFactor(1, 0);
    layout->addWidget(FSplitter, 1);
    connect(FSplitter, &QSplitter::splitterMoved, this, [this] {
        // Only the split layout records the list's height, so the stored height is always one set
        // with both panels shown.
        if (FLayoutMode == 0) FListPos = FList->height();
    });
    connect(FChart, &TAnalyzerChartForm::NeedDataRefresh, this, &TAnalyzerChartListForm::NeedDataRefresh);
    connect(FList, &TAnalyzerListForm::NeedDataRefresh, this, &TAnalyzerChartListForm::NeedDataRefresh);
    // The panels' ChangeNode carries only the folder; the page adds itself so the receiver knows
    // which page asked.
    connect(FChart, &TAnalyzerChartForm::ChangeNode, this,
            [this](TFolderItem* folder) { emit ChangeNode(this, folder); });
    connect(FList, &TAnalyzerListForm::ChangeNode, this,
            [this](TFolderItem* folder) { emit ChangeNode(this, folder); });
}

TAnalyzerChartListForm::~TAnalyzerChartListForm() = default;

void TAnalyzerChartListForm::CreateToolBar() {
    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("ToolBar"));
    FToolBar->setIconSize(QSize(20, 20));
    // Each action's tool tip is its translated text, and its object name lets it be found by name.
    auto add = [this](const char* name, const char* hint, QIcon icon, auto slot) {
        QAction* action = FToolBar->addAction(icon, Translate(QString::fromLatin1(hint)));
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(action->text());
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    FUpAction = add("ToolUpButton", "Up one folder", ToolIcon("go-up", QStyle::SP_FileDialogToParent),
                    [this] { emit UpFolder(); });
    FUpSeparator = FToolBar->addSeparator();
    add("ToolPrintButton", "Print", ToolIcon("document-print", QStyle::SP_FileIcon), [this] { PrintPage(); });
    QAction* exportAction =
        add("ToolExportButton", "Export", ToolIcon("document-save-as", QStyle::SP_DialogSaveButton),
            [this] { ExportPage(); });
    AddExportMenu(exportAction);
    add("ToolPropertiesButton", "Options", ToolIcon("configure", QStyle::SP_FileDialogDetailedView),
        [this] { EditOptions(); });

    FUnitMenu = new QMenu(this);
    FUnits = new QActionGroup(this);
    // Each action stores its unit number as data; the action group makes the four checks
    // exclusive.
    for (int unit = 0; unit < 4; ++unit) {
        QAction* action = FUnitMenu->addAction(Translate(QString::fromLatin1(kChartUnitCaptions[unit])));
        action->setCheckable(true);
        action->setData(unit);
        FUnits->addAction(action);
        connect(action, &QAction::triggered, this, [this, unit] { SetUnit(unit); });
    }
    FUnitButton = new QToolButton(FToolBar);
    FUnitButton->setObjectName(QStringLiteral("ToolDisplayButton"));
    FUnitButton->setToolTip(Translate(QStringLiteral("Size format")));
    FUnitButton->setMenu(FUnitMenu);
    FUnitButton->setPopupMode(QToolButton::InstantPopup);
    FUnitButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FToolBar->addWidget(FUnitButton);

    FCombo = new QComboBox(FToolBar);
    FCombo->setObjectName(QStringLiteral("ToolComboBox"));
    FCombo->setMinimumContentsLength(16);
    FCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FComboAction = FToolBar->addWidget(FCombo);
    // FFillingCombo keeps filling and resyncing the combo from counting as a choice of report.
    connect(FCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!FFillingCombo) ChooseReport(index);
    });
    FCustomizeAction =
        add("ToolCustomizeButton", "Customize", ToolIcon("document-edit", QStyle::SP_FileDialogContentsView),
            [this] { CustomizeReports(); });
    FCustomizeSeparator = FToolBar->addSeparator();

    FLayouts = new QActionGroup(this);
    const struct {
        const char* name;
        const char* hint;
        const char* theme;
        QStyle::StandardPixmap fallback;
        int32_t mode;
    } layouts[] = {
        {"ToolChartButton", "Display Chart only", "office-chart-bar", QStyle::SP_FileDialogInfoView, 1},
        {"ToolListButton", "Display Report only", "view-list-details", QStyle::SP_FileDialogListView, 2},
        {"ToolChartListButton", "Display Chart and Report", "view-split-top-bottom",
         QStyle::SP_FileDialogDetailedView, 0}};
    // Modes: 1 chart only, 2 report only, 0 both; each action stores its mode so SetLayoutMode can
    // check the matching one.
    for (const auto& spec : layouts) {
        const int32_t mode = spec.mode;
        QAction* action = add(spec.name, spec.hint, ToolIcon(spec.theme, spec.fallback),
                              [this, mode] { SetLayoutMode(mode); });
        action->setCheckable(true);
        action->setData(mode);
        FLayouts->addAction(action);
    }
    FToolBar->addSeparator();
    add("ToolCloseButton", "Close this window", ToolIcon("window-close", QStyle::SP_DialogCloseButton),
        [this] {
            // Settings are saved before CloseRequested, while the list and its columns still
            // exist.
            SaveSettings();
            emit CloseRequested();
        });
}

void TAnalyzerChartListForm::SetPageKind(int32_t kind) {
    FPageKind = kind;
    FChart->SetPageKind(kind);
    FList->SetPageKind(kind);
    // Report choice and layout are stored per page kind; a stored mode other than 1 or 2 falls
    // back to 0, the split.
    FComboPos = ReadComboPos(kind);
    const TChartListLayout layout = ReadChartListMode(kind);
    FListPos = layout.Pos;
    SetLayoutMode(layout.Mode == 1 || layout.Mode == 2 ? layout.Mode : 0);
    SetUpToolBar();
}

void TAnalyzerChartListForm::SetRunLister(const TRunAnalyzerLister& run) {
    FChart->RunLister = run;
    FList->RunLister = run;
}

bool TAnalyzerChartListForm::HasReportList() const {
    return FPageKind == AnalyzerPage::Size || FPageKind == AnalyzerPage::Date ||
           FPageKind == AnalyzerPage::CustomExt || FPageKind == AnalyzerPage::CustomType ||
           FPageKind == AnalyzerPage::Owner;
}

void TAnalyzerChartListForm::SetUpToolBar() {
    const bool custom = FPageKind == AnalyzerPage::CustomExt || FPageKind == AnalyzerPage::CustomType;
    // Up shows only on the Folders page, the combo on pages with a report list, and Customize only
    // on the two custom-report pages.
    FUpAction->setVisible(FPageKind == AnalyzerPage::Folders);
    FUpSeparator->setVisible(FPageKind == AnalyzerPage::Folders);
    FComboAction->setVisible(HasReportList());
    FCustomizeAction->setVisible(custom);
    FCustomizeSeparator->setVisible(HasReportList());
}

void TAnalyzerChartListForm::SetData(TAnalyzerDataGroup* group, TItem* item,
                                     const std::vector<TAnalyzerDataGroup*>& groups, int32_t comboIndex,
                                     SharedSearchForm searchForm, bool modeless, TItem* root) {
    FItem = item;
    FRoot = root;
    FSearchForm = std::move(searchForm);
    FModeless = modeless;
    FGroups = groups;
    // -1 keeps the report chosen before.
    if (comboIndex != -1) FComboPos = comboIndex;
    FGroup = group;
    if (HasReportList()) {
        // A stored choice that names no report (fewer custom reports than before) shows the first.
        if (FComboPos < 0 || FComboPos >= static_cast<int32_t>(FGroups.size())) FComboPos = 0;
        // On report-list pages the group argument is replaced by the chosen entry of groups. With
        // no groups FGroup becomes null and ShowGroup drops the data. Example: a stored choice of
        // 4 with three groups shows group 0.
        FGroup = FGroups.empty() ? nullptr : FGroups[static_cast<size_t>(FComboPos)];
        FillCombo();
    }
    SetUpToolBar();
    ShowUnit();
    ShowGroup();
}

void TAnalyzerChartListForm::FillCombo() {
    FFillingCombo = true;
    FCombo->clear();
    for (const TAnalyzerDataGroup* group : FGroups)
        FCombo->addItem(group->GetName());
    // With no groups the index -1 leaves the combo with nothing selected.
    FCombo->setCurrentIndex(FGroups.empty() ? -1 : FComboPos);
    FFillingCombo = false;
}

void TAnalyzerChartListForm::ShowGroup() {
    if (!FGroup) {
        // With no group both panels let go of the old one.
        DropData();
        return;
    }
    FChart->SetData(FGroup, FItem, FSearchForm, FModeless, FRoot);
    FList->SetData(FGroup, FItem, FSearchForm, FModeless, FRoot);
}

void TAnalyzerChartListForm::DropData() {
    FChart->DropData();
    FList->DropData();
}

// Every report of the list was filled by the last analysis: switching needs no new one.
void TAnalyzerChartListForm::ChooseReport(int index) {
    if (!HasReportList() || index < 0) return;
    FComboPos = index;
    // The index is kept even past the end of FGroups; then nothing changes on screen.
    if (index >= static_cast<int>(FGroups.size())) return;
    FGroup = FGroups[static_cast<size_t>(index)];
    // The combo is set back under the guard so its signal does not call ChooseReport again.
    if (FCombo->currentIndex() != index) {
        FFillingCombo = true;
        FCombo->setCurrentIndex(index);
        FFillingCombo = false;
    }
    ShowGroup();
}

void TAnalyzerChartListForm::ShowUnit() {
    // Without ColumnList the page shows unit 1. A unit outside 0 to 3 leaves the menu check and
    // button text as they were but is still recorded, so SyncDisplayUnit stays quiet until the
    // unit changes again.
    const int32_t unit = ColumnList ? ColumnList->AnalyzerUnit : 1;
    if (unit >= 0 && unit < 4) {
        FUnits->actions().at(unit)->setChecked(true);
        FUnitButton->setText(Translate(QString::fromLatin1(kChartUnitCaptions[unit])));
    }
    FShownUnit = unit;
}

// The unit is one setting for every page and for the program.
void TAnalyzerChartListForm::SetUnit(int32_t unit) {
    if (ColumnList) ColumnList->AnalyzerUnit = unit;
    ShowUnit();
    // Chart and list are redrawn in the new unit; UnitChanged lets other pages catch up through
    // SyncDisplayUnit.
    FChart->Refresh();
    FList->FillRows();
    emit UnitChanged();
}

void TAnalyzerChartListForm::SyncDisplayUnit() {
    // A page already showing the program's unit does nothing.
    if (!ColumnList || ColumnList->AnalyzerUnit == FShownUnit) return;
    ShowUnit();
    FChart->Refresh();
    FList->FillRows();
}

void TAnalyzerChartListForm::SetLayoutMode(int32_t mode) {
    FLayoutMode = mode;
    // Checking the action here also covers calls that do not come from the tool bar, such as from
    // SetPageKind.
    for (QAction* action : FLayouts->actions())
        if (action->data().toInt() == mode) action->setChecked(true);
    FChart->setVisible(mode != 2);
    FList->setVisible(mode != 1);
    // Single-panel modes need no sizes.
    if (mode != 0) return;
    // The split needs the page's own height, which a page not shown yet does not have: it is
    // made when the page is shown.
    FSplitPending = !isVisible();
    if (!FSplitPending) SplitChartAndList();
}

void TAnalyzerChartListForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The flag is cleared after every show, so later shows keep whatever split the user has.
    if (FSplitPending && FLayoutMode == 0) SplitChartAndList();
    FSplitPending = false;
}

void TAnalyzerChartListForm::SplitChartAndList() {
    // A window too low for the stored list height gives the list half of the space.
    const int space = height() - FToolBar->sizeHint().height();
    // Example: height 400 and a tool bar of 30 leave 370; a stored list height of 340 would leave
    // under 50 for the chart, so the list gets 185. Before layout the space may be zero or less,
    // and the stored height is kept.
    if (space > 0 && space - kMinimumPanel < FListPos) FListPos = space / 2;
    // The total is at least the list plus one minimum panel, so the chart's share is never below
    // 50 even when the splitter has no height yet.
    const int total = std::max(FSplitter->height(), FListPos + kMinimumPanel);
    FSplitter->setSizes({total - FListPos, FListPos});
}

// The button exports the report whenever it is shown; its menu offers the chart as well
// whenever the chart is shown, beside the report or alone.
void TAnalyzerChartListForm::AddExportMenu(QAction* exportAction) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ExportMenu"));
    QAction* report =
        menu->addAction(Translate(QStringLiteral("Export Report...")), this, [this] { FList->ExportList(); });
    QAction* chart = menu->addAction(Translate(QStringLiteral("Export Chart...")), this,
                                     [this] { FChart->ExportChart(); });
    chart->setObjectName(QStringLiteral("ExportChartAction"));
    // Entries are enabled each time the menu opens, from the layout at that moment: the report
    // needs the list shown, the chart needs the chart shown.
    connect(menu, &QMenu::aboutToShow, this, [this, report, chart] {
        report->setEnabled(FLayoutMode != 1);
        chart->setEnabled(FLayoutMode != 2);
    });
    exportAction->setMenu(menu);
    // MenuButtonPopup makes the button's main part run ExportPage and its arrow open the menu.
    if (auto* button = qobject_cast<QToolButton*>(FToolBar->widgetForAction(exportAction)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
}

void TAnalyzerChartListForm::PrintPage() {
    // Only the chart-only layout prints the chart; the split and report-only layouts print the
    // report.
    if (FLayoutMode == 1)
        FChart->PrintChart();
    else
        FList->PrintList();
}

void TAnalyzerChartListForm::ExportPage() {
    if (FLayoutMode == 1)
        FChart->ExportChart();
    else
        FList->ExportList();
}

void TAnalyzerChartListForm::ApplyOptions(bool dateCheck, bool dateChanged) {
    FChart->ApplyOptions();
    // Column changes from the dialog go to the tree and the list is sorted again by the possibly
    // new key; clearing the flag keeps the next apply from repeating this.
    if (FList->Columns() && FList->Columns()->IsModified()) {
        FList->Columns()->UpdateTree();
        FList->SortBy(FList->Columns()->SortKey);
        FList->Columns()->ClearModified();
    }
    // A date style change is reported only when the caller asks for the check.
    if (dateCheck && dateChanged) emit DateStyleChanged();
}

void TAnalyzerChartListForm::EditOptions() {
    if (!FList->Columns()) return;
    TAnalyzerOptionForm dialog(window());
    // Apply inside the dialog checks the date style only on the Date page; OK below always checks
    // it.
    dialog.OnApply = [this, &dialog] {
        ApplyOptions(FPageKind == AnalyzerPage::Date, dialog.DateStyleChanged());
    };
    TShellUtilUi::CenterForm(&dialog, this);
    // The tree's current state is copied into the columns before the dialog reads them.
    FList->Columns()->UpdateFromTree();
    if (dialog.Execute(FPageKind, *FList->Columns()) == TAnalyzerOptionForm::ResultOk)
        ApplyOptions(true, dialog.DateStyleChanged());
}

void TAnalyzerChartListForm::CustomizeReports() {
    const bool isExt = FPageKind == AnalyzerPage::CustomExt;
    // Runs only on the two custom-report pages and only when the report list is set.
    if (!FCustomReports || (!isExt && FPageKind != AnalyzerPage::CustomType)) return;
    TAnalyzerCustomForm editor(window());
    TShellUtilUi::CenterForm(&editor, this);
    editor.SetIsType(!isExt);
    editor.ClearReports();
    for (const auto& report : *FCustomReports)
        editor.AddReportSpec(report->GetSpec());
    editor.SelectReport(FCombo->currentIndex());
    // Cancel leaves the old reports untouched.
    if (editor.Execute() != TAnalyzerCustomForm::ResultOk) return;
    // Nothing may paint or list the old groups once they are freed.
    if (ReleaseGroups) ReleaseGroups();
    DropData();
    FGroup = nullptr;
    // FGroups holds raw pointers into FCustomReports, so those pointers are dropped before the
    // owning list is cleared.
    FGroups.clear();
    FCustomReports->clear();
    for (int i = 0; i < editor.ReportCount(); ++i) {
        const QString spec = editor.GetReportSpec(i);
        // Each spec becomes a new group owned by FCustomReports, and FGroups points at it in the
        // same order.
        if (isExt)
            FCustomReports->push_back(std::make_unique<TAnalyzerCusExtGroup>(spec));
        else
            FCustomReports->push_back(std::make_unique<TAnalyzerCusTypeGroup>(spec));
        FGroups.push_back(FCustomReports->back().get());
    }
    // The editor's selection becomes the shown report, and an index out of range falls back to the
    // first.
    FComboPos = editor.CurrentIndex();
    if (FComboPos < 0 || FComboPos >= static_cast<int32_t>(FGroups.size())) FComboPos = 0;
    FillCombo();
    TAnalyzerCustomForm::SaveReports(isExt, *FCustomReports);
    // The new groups have not been through an analysis; NeedDataRefresh asks for one, and FGroup
    // stays null until the next SetData.
    emit NeedDataRefresh();
}

void TAnalyzerChartListForm::SaveSettings() {
    FList->SaveColumns();
    // The report choice, and the layout with its list height, are stored per page kind for
    // SetPageKind to read back.
    WriteComboPos(FPageKind, FComboPos);
    WriteChartListMode(FPageKind, {FLayoutMode, FListPos});
}

} // namespace qm
