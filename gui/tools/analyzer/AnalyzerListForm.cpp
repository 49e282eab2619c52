/*
 * Shows one analyzer report group as a sortable table and turns clicks on it into folder changes,
 * file-lister runs, printing and export. SetPageKind builds the page's column set and reads its
 * stored layout; SetData borrows a group and fills TAnalyzerListModel with its rows. SortBy keeps
 * three things in step: the model order, the stored sort code and the header indicator. Activating
 * a row either emits ChangeNode or builds a TAnalyzerListerRun for the RunLister callback that the
 * page sets, and a -1 result from that callback becomes NeedDataRefresh. The table reads the group
 * through raw pointers, so DropData must come before the group is reset or freed.
 */
#include "gui/tools/analyzer/AnalyzerListForm.h"

#include "core/items/FolderItem.h"
#include "core/items/TypeList.h"
#include "core/language/KZRWLang.h"
#include "core/ui/MimeIconProvider.h"
#include "core/ui/ShellUtilUi.h"
#include "engine/analyzer/AnalyzerDateGroups.h"
#include "engine/analyzer/AnalyzerFoldGroup.h"
#include "engine/columns/ColumnGroup.h"
#include "gui/columns/ColumnsForm.h"
#include "gui/list/GhostedIcon.h"
#include "gui/list/ListCellDelegate.h"
#include "gui/list/ListHeaderAdapter.h"
#include "gui/tools/analyzer/AnalyzerDrillDown.h"
#include "gui/tools/analyzer/AnalyzerListModel.h"
#include "gui/tools/analyzer/AnalyzerPageSettings.h"
#include "gui/tools/analyzer/AnalyzerReports.h"
#include "output/ui/ExportDataForm.h"
#include "output/ui/PrintForm.h"

#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTreeView>
#include <QVBoxLayout>

namespace qm {

namespace {

// One entry per report page: its tab caption, the id of its first column and which id range
// follows that column.
struct PageColumns {
    const char* name;
    int32_t first;
    bool dates; // 61..72 after the first, else 57..60
};

// Indexed by page kind, so the order must match AnalyzerPage. The extension and type entries share
// their first column ids with their custom counterparts.
constexpr PageColumns kPageColumns[AnalyzerPage::Count] = {
    {"&Folders", 56, false},    {"&Size", 50, false},      {"&Date", 51, true},  {"&Time", 52, true},
    {"&Attributes", 53, false}, {"&Extension", 54, false}, {"T&ype", 55, false}, {"&Cus. Ext.", 54, false},
    {"C&us. Type", 55, false},  {"O&wner", 73, false}};

// The Size page gets {50, 57, 58, 59, 60}, which is five ids, and the Date page gets {51, 61, …,
// 72}, which is thirteen ids. The id count is passed alongside the list. kind is not range-checked
// here; SetPageKind checks it before calling.
std::unique_ptr<TColumnGroup> ColumnsOfPage(int32_t kind, TColumnHeader* header) {
    const PageColumns& page = kPageColumns[kind];
    std::vector<int32_t> ids{page.first};
    for (int32_t id = page.dates ? 61 : 57; id <= (page.dates ? 72 : 60); ++id)
        ids.push_back(id);
    return std::make_unique<TColumnGroup>(header, Translate(QString::fromLatin1(page.name)), ids,
                                          static_cast<int32_t>(ids.size()));
}

// The separator row: a line across its cells at the middle, over the plain background.
class TAnalyzerCellDelegate : public TListCellDelegate {
  public:
    using TListCellDelegate::TListCellDelegate;
    // A separator row gets only the base style's background, selection highlight included, plus a
    // horizontal line. Every other row is painted by the list delegate.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!index.data(kSeparatorRole).toBool()) {
            TListCellDelegate::paint(painter, option, index);
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        // White on a selected row so the line stays visible on the highlight.
        painter->setPen(selected ? Qt::white : Qt::black);
        // With a cell top of 20 and a height of 18, the line is drawn at y = 20 + 9 + 1 = 30.
        const int y = option.rect.top() + option.rect.height() / 2 + 1;
        painter->drawLine(option.rect.left(), y, option.rect.right(), y);
        painter->restore();
    }
};

// The icon the type table keeps for a type name (an extension's entry made before icons were
// available learns it now); -1 when the table knows no such type (a custom report may name
// one), which is never added to the table for it.
int IconOfTypeName(const QString& typeName) {
    // The scan runs from the last entry down, so when several entries share the name, the latest
    // one wins. Without a type table the loop does not run and the result is -1.
    for (int i = TypeList ? TypeList->GetCount() - 1 : -1; i >= 0; --i) {
        const TTypeItem* type = TypeList->GetItem(i);
        if (type->TypeName != typeName) continue;
        // Name-only entries return their stored index even when it is -1, since they have no
        // extension to look the icon up by.
        if (type->Icon != -1 || type->Extension == QLatin1String(TTypeList::kNameOnlyKey)) return type->Icon;
        return TypeList->GetIconOfExtension(type->Extension);
    }
    return -1;
}

} // namespace

// The model calls back for row icons through RowIcon, the header adapter feeds column changes into
// the model, and the viewport filter routes mouse releases to eventFilter.
TAnalyzerListForm::TAnalyzerListForm(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FTree = new QTreeView(this);
    FTree->setObjectName(QStringLiteral("VST"));
    FTree->setRootIsDecorated(false);
    FTree->setUniformRowHeights(true);
    FTree->setAllColumnsShowFocus(true);
    FTree->setSelectionMode(QAbstractItemView::SingleSelection);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    FModel = new TAnalyzerListModel(this);
    FModel->RowIcon = [this](const TAnalyzerBaseData* row) { return RowIcon(row); };
    FTree->setModel(FModel);
    FTree->setItemDelegate(new TAnalyzerCellDelegate(FTree));
    FTree->header()->setSectionsClickable(true);
    FTree->header()->setSectionsMovable(true);
    FTree->header()->setFirstSectionMovable(false);
    FTree->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    FTree->viewport()->installEventFilter(this);
    layout->addWidget(FTree);
    // Whoever focuses the list (the analyzer on a tab change) means its rows: keys go there.
    setFocusProxy(FTree);
    // Each column list the adapter produces is forwarded to SetColumns, which resets the model.
    FHeader = std::make_unique<TListHeaderAdapter>(
        [this](std::vector<TItemListModel::Column> columns) { FModel->SetColumns(std::move(columns)); },
        FTree->header());
    connect(FTree->header(), &QHeaderView::sectionClicked, this, &TAnalyzerListForm::HeaderClicked);
    connect(FTree->header(), &QHeaderView::customContextMenuRequested, this, &TAnalyzerListForm::HeaderMenu);
    connect(FTree, &QTreeView::activated, this, [this](const QModelIndex& index) { OpenRow(index.row()); });
    auto* customize = new QAction(Translate(QStringLiteral("&Customize Columns...")), this);
    customize->setShortcut(QKeySequence(Qt::Key_F9));
    // The shortcut fires only while the focus is inside this form, so each analyzer page can hold
    // its own F9 action.
    customize->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(customize, &QAction::triggered, this, &TAnalyzerListForm::CustomizeColumns);
    addAction(customize);
}

// The folders report shows each folder's icon, faded for a hidden folder; the extension and
// type reports the icon of their extension or type; the other reports none.
QIcon TAnalyzerListForm::RowIcon(const TAnalyzerBaseData* row) const {
    TMimeIconProvider* table = TMimeIconProvider::Installed();
    if (!table) return {};
    switch (FPageKind) {
    case AnalyzerPage::Folders: {
        // FolderOfRow maps the row id back to a folder under FItem; a row it cannot map gets no
        // icon.
        TFolderItem* folder = FolderOfRow(FGroup, row->GetId(), FItem);
        if (!folder) return {};
        // The folder's icon index is filled in on demand, the first time a row needs it.
        if (folder->GetIconIndex() == -1) folder->UpdateIcon();
        const QIcon icon = table->Icon(folder->GetIconIndex());
        // A null icon is returned as is rather than ghosted.
        return (folder->GetAttributes() & kAttrHidden) && !icon.isNull() ? GhostedIcon(icon) : icon;
    }
    case AnalyzerPage::Extension:
    case AnalyzerPage::CustomExt: {
        // Captions are upper-cased extensions with their dot; the "none" row has no dot.
        const QString& caption = row->GetCaption();
        // For a caption ".TXT" the provider is asked for "TXT"; the "none" row asks with an empty
        // extension.
        return table->Icon(table->ExtensionIcon(caption.startsWith(u'.') ? caption.mid(1) : QString(), nullptr));
    }
    case AnalyzerPage::Type:
    case AnalyzerPage::CustomType:
        return table->Icon(IconOfTypeName(row->GetCaption()));
    default:
        return {};
    }
}

TAnalyzerListForm::~TAnalyzerListForm() {
    // The column set must not reach the header after the view has gone.
    if (FColumns) FColumns->SetTree(nullptr);
}

// Kinds outside 0..Count-1 are ignored and the current column set stays. Otherwise the new set
// replaces and destroys the old one, so a pointer from an earlier Columns() call must not be used
// afterwards.
void TAnalyzerListForm::SetPageKind(int32_t kind) {
    if (kind < 0 || kind >= AnalyzerPage::Count) return;
    FPageKind = kind;
    FColumns = ColumnsOfPage(kind, FHeader.get());
    ReadPageColumns(kind, *FColumns);
    ApplyColumns();
}

// The column set goes to the header, which passes it on to the model. The rows are then sorted
// again, because the sorted column may have moved or vanished.
void TAnalyzerListForm::ApplyColumns() {
    if (!FColumns) return;
    FColumns->UpdateTree();
    SortBy(FColumns->SortKey);
}

bool TAnalyzerListForm::WithTotals() const {
    return FPageKind != AnalyzerPage::Attributes;
}

// All pointers are borrowed. The caller keeps group, item and root alive until the next SetData or
// DropData.
void TAnalyzerListForm::SetData(TAnalyzerDataGroup* group, TItem* item, SharedSearchForm searchForm,
                                bool modeless, TItem* root) {
    FGroup = group;
    FItem = item;
    FSearchForm = std::move(searchForm);
    FModeless = modeless;
    FRoot = root;
    FillRows();
}

// Only the group is forgotten; item, root and search form stay until the next SetData.
void TAnalyzerListForm::DropData() {
    FGroup = nullptr;
    FModel->Clear();
}

void TAnalyzerListForm::FillRows() {
    // The selection is cleared before the model reset. SetRows leaves the rows in group order,
    // hence the re-sort by the stored key.
    FTree->clearSelection();
    FModel->SetRows(FGroup, WithTotals());
    if (FColumns) SortBy(FColumns->SortKey);
}

// The code splits into a column id (sortCode / 2) and a direction (sortCode % 2), so code 107
// sorts column 53 descending. When that column is not in the model, the rows are still sorted but
// the header is given column -1.
void TAnalyzerListForm::SortBy(int32_t sortCode) {
    if (!FColumns) return;
    FColumns->SortKey = sortCode;
    FTree->clearSelection();
    FModel->Sort(sortCode);
    int sortColumn = -1;
    for (int i = 0; i < FModel->columnCount(); ++i)
        if (FModel->ColumnId(i) == sortCode / 2) sortColumn = i;
    FHeader->SetSortColumn(sortColumn);
    FHeader->SetSortDescending(sortCode % 2 == 1);
}

// The first click on a column sorts ascending, the next one descending.
void TAnalyzerListForm::HeaderClicked(int section) {
    if (!FColumns) return;
    const int32_t id = FModel->ColumnId(section);
    if (id < 0) return;
    // For column 54, the first click gives code 108. A second click sees 108 and gives 109, and a
    // third gives 108 again, because 109 is not 108.
    SortBy(FColumns->SortKey == id * 2 ? id * 2 + 1 : id * 2);
}

void TAnalyzerListForm::HeaderMenu(const QPoint& pos) {
    if (!FColumns) return;
    // A click beside the sections gives logical index -1, which ColumnId also maps to -1. The sort
    // items are then unchecked and disabled, while Customize stays usable.
    const int32_t id = FModel->ColumnId(FTree->header()->logicalIndexAt(pos));
    QMenu menu(this);
    QAction* ascending = menu.addAction(Translate(QStringLiteral("Sort &Ascending")));
    QAction* descending = menu.addAction(Translate(QStringLiteral("Sort &Descending")));
    menu.addSeparator();
    QAction* customize = menu.addAction(Translate(QStringLiteral("&Customize Columns...")));
    ascending->setCheckable(true);
    descending->setCheckable(true);
    ascending->setChecked(id >= 0 && FColumns->SortKey == id * 2);
    descending->setChecked(id >= 0 && FColumns->SortKey == id * 2 + 1);
    ascending->setEnabled(id >= 0);
    descending->setEnabled(id >= 0);
    QAction* chosen = menu.exec(FTree->header()->mapToGlobal(pos));
    // Choosing the sort already in force does nothing, so the selection is not cleared for no
    // reason.
    if (chosen == ascending && FColumns->SortKey != id * 2) SortBy(id * 2);
    if (chosen == descending && FColumns->SortKey != id * 2 + 1) SortBy(id * 2 + 1);
    if (chosen == customize) CustomizeColumns();
}

void TAnalyzerListForm::CustomizeColumns() {
    if (!FColumns) return;
    // The header's current order and widths are read into the set first, so the dialog starts from
    // what the user sees.
    FColumns->UpdateFromTree();
    TColumnsForm dialog(window());
    TShellUtilUi::CenterForm(&dialog, window());
    // The set is applied only after OK with a real change. ClearModified after applying keeps the
    // next dialog run from seeing this change again.
    if (dialog.Execute(0, {FColumns.get()}) != TColumnsForm::ResultOK || !FColumns->IsModified()) return;
    ApplyColumns();
    FColumns->ClearModified();
}

void TAnalyzerListForm::SaveColumns() {
    if (!FColumns) return;
    // Header edits reach the stored columns only if they are read back first, as in
    // CustomizeColumns.
    FColumns->UpdateFromTree();
    WritePageColumns(FPageKind, *FColumns);
}

// Walks logical columns, so ids come out in model order, not screen order. The column shown first
// on screen is left out, and so is any hidden column.
std::vector<int32_t> TAnalyzerListForm::ShownIdsAfterFirst() const {
    std::vector<int32_t> ids;
    for (int i = 0; i < FModel->columnCount(); ++i) {
        const int32_t id = FModel->ColumnId(i);
        if (FTree->header()->visualIndex(i) > 0 && !FTree->isColumnHidden(i)) ids.push_back(id);
    }
    return ids;
}

void TAnalyzerListForm::RunListerFor(TAnalyzerListerRun run) {
    if (!RunLister) return;
    run.Root = FRoot;
    run.Modeless = FModeless;
    run.SearchForm = FSearchForm;
    // -1 means the lister changed files, so the page is asked to run the analysis again.
    if (RunLister(window(), run) == -1) emit NeedDataRefresh();
}

void TAnalyzerListForm::OpenRow(int row) {
    TAnalyzerBaseData* data = FModel->Row(row);
    // Separator rows open nothing, and neither does any row while no group is set.
    if (!data || data->IsSeparator() || !FGroup) return;
    if (data->IsTotal()) {
        OpenTotal();
        return;
    }
    if (FPageKind == AnalyzerPage::Folders) {
        // The row of the folder's own files is already what the window shows.
        const auto* folders = dynamic_cast<const TAnalyzerFoldGroup*>(FGroup);
        if (folders && data->GetId() == folders->CurrentFolderId()) return;
        // Other folder rows switch the window to that folder instead of opening a lister; a row
        // that maps to no folder does nothing.
        if (TFolderItem* folder = FolderOfRow(FGroup, data->GetId(), FItem)) emit ChangeNode(folder);
        return;
    }
    // Any other report opens the lister on this one row id within the group. The mode is derived
    // from the visible columns beyond the first.
    RunListerFor({FItem, nullptr, DrillDownMode(ShownIdsAfterFirst()), FGroup, {data->GetId()}});
}

void TAnalyzerListForm::OpenFolderRow(int row) {
    TAnalyzerBaseData* data = FModel->Row(row);
    // Only the folders report has folder rows; its total and separator rows map to no folder.
    if (FPageKind != AnalyzerPage::Folders || !data || data->IsSeparator() || data->IsTotal()) return;
    if (TFolderItem* folder = FolderOfRow(FGroup, data->GetId(), FItem))
        RunListerFor({folder, nullptr, 0, nullptr, {}});
}

void TAnalyzerListForm::OpenTotal() {
    // The custom reports pass the ids of all their data rows, so the lister gets exactly the rows
    // those reports group. The other reports list FItem's files in mode 0 with no group.
    if (FPageKind == AnalyzerPage::CustomExt || FPageKind == AnalyzerPage::CustomType) {
        std::vector<int32_t> ids;
        for (TAnalyzerBaseData* row : FModel->Rows())
            if (!row->IsSeparator() && !row->IsTotal()) ids.push_back(row->GetId());
        RunListerFor({FItem, nullptr, 10, FGroup, ids});
        return;
    }
    RunListerFor({FItem, nullptr, 0, nullptr, {}});
}

// A right click on a folders-report row lists that folder's files.
bool TAnalyzerListForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FTree->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = FTree->indexAt(mouse->position().toPoint());
        // A click on empty space below the rows drops both the selection and the current row.
        if (!index.isValid()) {
            FTree->clearSelection();
            FTree->setCurrentIndex({});
        } else if (mouse->button() == Qt::RightButton) {
            OpenFolderRow(index.row());
        }
    }
    // The event is always passed on, so the view still handles the click itself.
    return QWidget::eventFilter(watched, event);
}

QString TAnalyzerListForm::SubtitleSuffix() const {
    QString suffix;
    const auto* folder = dynamic_cast<const TFolderItem*>(FItem);
    // " **" marks a folder whose exploration is unfinished but already has some data.
    if (folder && !folder->IsComplete() && folder->HasData()) suffix += QStringLiteral(" **");
    if (FSearchForm) suffix += QLatin1Char(' ') + Translate(QStringLiteral("(Search Results)"));
    if (const auto* dates = dynamic_cast<const TAnalyzerDateTimeGroup*>(FGroup);
        dates && FPageKind == AnalyzerPage::Date) {
        // The reference date is a day count from a fixed base day, the same base that the option
        // form uses for its day numbers; a count of 0 prints the base day itself.
        const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(dates->GetReferenceDate()));
        suffix += QStringLiteral("  (") + Translate(QStringLiteral("Age from")) + QLatin1Char(' ') +
                  day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(')');
    }
    return suffix;
}

void TAnalyzerListForm::PrintList() {
    if (!FColumns || !FGroup) return;
    // The header is read back first so the printout follows the current column order and widths.
    FColumns->UpdateFromTree();
    TPrintRequest request;
    request.Mode = 1;
    // Rows go in displayed order, with the separator and TOTAL included when the report has them.
    // AnalyzerRows carries the WithTotals answer along.
    for (TAnalyzerBaseData* row : FModel->Rows())
        request.Rows.emplace_back(static_cast<TColumnRow*>(row));
    request.Columns = FColumns.get();
    request.Title = FGroup->GetTitle();
    request.Subtitle = (FItem ? FItem->GetFullPath() : QString()) + SubtitleSuffix();
    request.AnalyzerRows = WithTotals();
    RunPrintDialog(window(), request);
}

void TAnalyzerListForm::ExportList() {
    if (!FColumns || !FGroup) return;
    // As in PrintList, the header is read back first and the rows go out in displayed order.
    FColumns->UpdateFromTree();
    TExportRequest request;
    request.Mode = TExportDataForm::ModeAnalyzer;
    for (TAnalyzerBaseData* row : FModel->Rows())
        request.Rows.emplace_back(static_cast<TColumnRow*>(row));
    request.Columns = FColumns.get();
    request.Title = FGroup->GetTitle();
    request.Subtitle = (FItem ? FItem->GetFullPath() : QString()) + SubtitleSuffix();
    request.AnalyzerRows = WithTotals();
    RunExportDialog(window(), request);
}

} // namespace qm
