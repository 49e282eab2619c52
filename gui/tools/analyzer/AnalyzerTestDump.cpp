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

void AddField(QByteArray& record, const QByteArray& field) {
    record += field;
    record += '\0';
}

QByteArray Number(int64_t value) {
    return QByteArray::number(static_cast<qlonglong>(value));
}

QByteArray RowDetail(TAnalyzerDataGroup* group, const TAnalyzerBaseData& row) {
    const int32_t id = row.GetId();
    if (auto* folders = dynamic_cast<TAnalyzerFoldGroup*>(group)) {
        if (id == folders->CurrentFolderId()) return ".";
        const TFolderItem* folder = folders->Folder(id);
        if (!folder) return QByteArray();
        const std::string_view name = folder->GetNameUTF8();
        return QByteArray(name.data(), static_cast<qsizetype>(name.size()));
    }
    if (auto* sizes = dynamic_cast<TAnalyzerSizeBaseGroup*>(group); sizes && id >= 0) {
        const std::vector<int64_t>& bounds = sizes->Bounds();
        const QByteArray low = id == 0 ? "0" : Number(bounds[static_cast<size_t>(id - 1)]);
        return low + '-' +
               (static_cast<size_t>(id) < bounds.size() ? Number(bounds[static_cast<size_t>(id)]) : "");
    }
    if (dynamic_cast<TAnalyzerAttrGroup*>(group) && id >= 0) return Number(TAnalyzerAttrGroup::RowBit(id));
    return {};
}

void AddReport(QByteArray& record, TAnalyzerListForm& list) {
    TAnalyzerListModel& model = *list.Model();
    AddField(record, "GROUP");
    AddField(record, model.Group() ? model.Group()->GetName().toUtf8() : QByteArray());
    AddField(record, Number(model.rowCount()));
    for (TAnalyzerBaseData* row : model.Rows()) {
        AddField(record, Number(row->GetId()));
        AddField(record, row->GetCaption().toUtf8());
        for (int kind = 1; kind <= 3; ++kind) {
            AddField(record, Number(row->RowCount(kind)));
            AddField(record, Number(row->RowSize(kind)));
        }
        AddField(record, RowDetail(model.Group(), *row));
    }
    const int32_t sortKey = list.Columns() ? list.Columns()->SortKey : 0;
    AddField(record, Number(model.columnCount() * 2));
    for (int column = 0; column < model.columnCount(); ++column) {
        for (int descending = 0; descending < 2; ++descending) {
            const int32_t code = model.ColumnId(column) * 2 + descending;
            list.SortBy(code);
            QByteArray ids;
            for (const TAnalyzerBaseData* row : model.Rows())
                ids += (ids.isEmpty() ? "" : ",") + Number(row->GetId());
            AddField(record, Number(code));
            AddField(record, ids);
        }
    }
    list.SortBy(sortKey);
}

} // namespace

void WriteAnalyzerRowsIfAsked(TAnalyzerForm& form) {
    const QString target = qEnvironmentVariable("QM_TEST_ANALYZER_ROWS");
    if (target.isEmpty()) return;
    QByteArray record;
    AddField(record, "ANALYZER");
    AddField(record, form.Item() ? ItemPath(form.Item()) : QByteArray());
    AddField(record, Number(TAnalyzerForm::TabCount));
    for (int tab = 0; tab < TAnalyzerForm::TabCount; ++tab) {
        TAnalyzerChartListForm& page = *form.Page(tab);
        TAnalyzerListForm& list = *page.List();
        const TAnalyzerBaseData* current = list.Model()->Row(list.Tree()->currentIndex().row());
        AddField(record, "PAGE");
        AddField(record, Number(page.PageKind()));
        AddField(record, current ? Number(current->GetId()) : QByteArray());
        const std::vector<TAnalyzerDataGroup*> groups = page.Groups();
        if (groups.empty()) {
            AddField(record, Number(page.Group() ? 1 : 0));
            if (page.Group()) AddReport(record, list);
            continue;
        }
        const int shown = page.ComboPos();
        AddField(record, Number(static_cast<int64_t>(groups.size())));
        for (size_t i = 0; i < groups.size(); ++i) {
            page.ChooseReport(static_cast<int>(i));
            AddReport(record, list);
        }
        page.ChooseReport(shown);
    }
    // One write of the whole record, so a reader never sees half of one.
    QFile file(target);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) file.write(record);
}

} // namespace qm
