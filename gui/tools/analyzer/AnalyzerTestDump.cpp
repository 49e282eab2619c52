/*
 * Appends one record describing an analyzer window's pages to the file named by
 * QM_TEST_ANALYZER_ROWS. WriteAnalyzerRowsIfAsked walks every tab. On a page with several reports
 * it shows each one in turn through ChooseReport, so that AddReport can read the list model, and
 * then switches back to the report that was shown. AddReport writes each row with a detail from
 * RowDetail that depends on the group's type. It then re-sorts the list by every column code in
 * both directions, records the row order for each, and restores the sort it found. All fields go
 * into one buffer that is written once at the end.
 */
#include "gui/tools/analyzer/AnalyzerTestDump.h"

#include "core/items/FolderItem.h"
#include "core/items/Item.h"
#include "engine/analyzer/AnalyzerAttrGroup.h"
#include "engine/analyzer/AnalyzerFoldGroup.h"
#include "engine/analyzer/AnalyzerSizeGroups.h"
#include "engine/columns/ColumnGroup.h"
#include "gui/list/ItemFileSteps.h"
#include "gui/tools/analyzer/AnalyzerChartListForm.h"
#include "gui/tools/analyzer/AnalyzerForm.h"
#include "gui/tools/analyzer/AnalyzerListForm.h"
#include "gui/tools/analyzer/AnalyzerListModel.h"

#include <QFile>
#include <QTreeView>

#include <string>

namespace qm {

namespace {

// Each field ends with a NUL, so an empty field still takes one byte and a reader can split the
// record on NUL.
void AddAnalyzerField(QByteArray& record, const QByteArray& field) {
    record += field;
    record += '\0';
}

QByteArray DumpNumber(int64_t value) {
    return QByteArray::number(static_cast<qlonglong>(value));
}

// The detail depends on the group's dynamic type, tried in order: folders, sizes, then attributes;
// any other group, or a negative id for sizes and attributes, gives an empty field.
QByteArray RowDetail(TAnalyzerDataGroup* group, const TAnalyzerBaseData& row) {
    const int32_t id = row.GetId();
    if (auto* folders = dynamic_cast<TAnalyzerFoldGroup*>(group)) {
        // The row for the analysed folder's own files carries the current folder id and is written
        // as "." instead of a name.
        if (id == folders->CurrentFolderId()) return ".";
        const TFolderItem* folder = folders->Folder(id);
        // An id with no folder behind it gives an empty detail rather than failing.
        if (!folder) return QByteArray();
        const std::string_view name = folder->GetNameUTF8();
        return QByteArray(name.data(), static_cast<qsizetype>(name.size()));
    }
    // Size row i spans bounds[i-1] to bounds[i], and row 0 starts at 0. With bounds {1024,
    // 1048576}: id 0 gives "0-1024", id 1 gives "1024-1048576", and id 2 gives "1048576-" because
    // 2 is not below the bound count.
    if (auto* sizes = dynamic_cast<TAnalyzerSizeBaseGroup*>(group); sizes && id >= 0) {
        const std::vector<int64_t>& bounds = sizes->Bounds();
        const QByteArray low = id == 0 ? "0" : DumpNumber(bounds[static_cast<size_t>(id - 1)]);
        return low + '-' +
               (static_cast<size_t>(id) < bounds.size() ? DumpNumber(bounds[static_cast<size_t>(id)]) : "");
    }
    // An attribute row is written as its bit value in decimal, taken from RowBit for that id.
    if (dynamic_cast<TAnalyzerAttrGroup*>(group) && id >= 0)
        return DumpNumber(TAnalyzerAttrGroup::RowBit(id));
    return {};
}

// Leaves the list sorted as it found it, because it sorts the list repeatedly while dumping.
void AddReport(QByteArray& record, TAnalyzerListForm& list) {
    TAnalyzerListModel& model = *list.Model();
    AddAnalyzerField(record, "GROUP");
    AddAnalyzerField(record, model.Group() ? model.Group()->GetName().toUtf8() : QByteArray());
    AddAnalyzerField(record, DumpNumber(model.rowCount()));
    for (TAnalyzerBaseData* row : model.Rows()) {
        AddAnalyzerField(record, DumpNumber(row->GetId()));
        AddAnalyzerField(record, row->GetCaption().toUtf8());
        // Date kinds 1 to 3 each add a count and a size, giving six numbers per row.
        for (int kind = 1; kind <= 3; ++kind) {
            AddAnalyzerField(record, DumpNumber(row->RowCount(kind)));
            AddAnalyzerField(record, DumpNumber(row->RowSize(kind)));
        }
        AddAnalyzerField(record, RowDetail(model.Group(), *row));
    }
    // The sort in use is saved before the loop below changes it; with no column set, 0 is
    // restored.
    const int32_t sortKey = list.Columns() ? list.Columns()->SortKey : 0;
    // Two sort codes per column, ascending and descending.
    AddAnalyzerField(record, DumpNumber(model.columnCount() * 2));
    for (int column = 0; column < model.columnCount(); ++column) {
        for (int descending = 0; descending < 2; ++descending) {
            // The code is the column id doubled plus the direction, so a column with id 5 yields
            // codes 10 and 11.
            const int32_t code = model.ColumnId(column) * 2 + descending;
            list.SortBy(code);
            QByteArray ids;
            for (const TAnalyzerBaseData* row : model.Rows())
                ids += (ids.isEmpty() ? "" : ",") + DumpNumber(row->GetId());
            AddAnalyzerField(record, DumpNumber(code));
            AddAnalyzerField(record, ids);
        }
    }
    list.SortBy(sortKey);
}

} // namespace

// The variable is read on every call, so each closing window checks it afresh.
void WriteAnalyzerRowsIfAsked(TAnalyzerForm& form) {
    const QString target = qEnvironmentVariable("QM_TEST_ANALYZER_ROWS");
    // When the variable is unset or empty, nothing is built or written.
    if (target.isEmpty()) return;
    QByteArray record;
    AddAnalyzerField(record, "ANALYZER");
    AddAnalyzerField(record, form.Item() ? ItemPath(form.Item()) : QByteArray());
    AddAnalyzerField(record, DumpNumber(TAnalyzerForm::TabCount));
    for (int tab = 0; tab < TAnalyzerForm::TabCount; ++tab) {
        TAnalyzerChartListForm& page = *form.Page(tab);
        TAnalyzerListForm& list = *page.List();
        // The current row is taken before any report is switched below.
        const TAnalyzerBaseData* current = list.Model()->Row(list.Tree()->currentIndex().row());
        AddAnalyzerField(record, "PAGE");
        AddAnalyzerField(record, DumpNumber(page.PageKind()));
        AddAnalyzerField(record, current ? DumpNumber(current->GetId()) : QByteArray());
        // A page without report groups writes a count of 1 and one report if it has a group,
        // otherwise a count of 0.
        const std::vector<TAnalyzerDataGroup*> groups = page.Groups();
        if (groups.empty()) {
            AddAnalyzerField(record, DumpNumber(page.Group() ? 1 : 0));
            if (page.Group()) AddReport(record, list);
            continue;
        }
        // The shown combo position is kept so that the page ends on the report the user had.
        const int shown = page.ComboPos();
        AddAnalyzerField(record, DumpNumber(static_cast<int64_t>(groups.size())));
        for (size_t i = 0; i < groups.size(); ++i) {
            page.ChooseReport(static_cast<int>(i));
            AddReport(record, list);
        }
        page.ChooseReport(shown);
    }
    // One write of the whole record, so a reader never sees half of one.
    QFile file(target);
    // Append mode lets records from several windows pile up in one file; if the open fails, the
    // record is dropped.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) file.write(record);
}

} // namespace qm
