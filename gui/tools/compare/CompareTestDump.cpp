/*
 * Writes test records when the QM_TEST_COMPARE_ROWS variable names a file. Each record is a run of
 * NUL-terminated fields, appended to that file in one write. The window record lists every node
 * below the root, then the shown rows, then the views. The lister record gives a mode, a row count
 * and the rows.
 */
#include "gui/tools/compare/CompareTestDump.h"

#include "engine/compare/CompareItem2.h"

#include <QFile>

namespace qm {

namespace {

void AddField(QByteArray& record, const QByteArray& field) {
    record += field;
    record += '\0';
}

QByteArray PathOf(const TCompareItem* node) {
    const std::string path = node->GetFullPathUTF8();
    return QByteArray(path.data(), static_cast<qsizetype>(path.size()));
}

void Append(const QByteArray& record) {
    QFile file(qEnvironmentVariable("QM_TEST_COMPARE_ROWS"));
    // A file that cannot be opened drops the record without notice.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) file.write(record);
}

} // namespace

bool CompareDumpAsked() {
    return !qEnvironmentVariable("QM_TEST_COMPARE_ROWS").isEmpty();
}

void WriteCompareWindow(TCompareRootItem* root, const std::vector<TCompareRowDump>& rows,
                        const std::vector<TCompareViewDump>& views) {
    if (!root) return;
    QByteArray record;
    std::vector<TCompareFolderItem*> folders{root};
    // A stack walks the tree depth first without recursion. The root itself gets no NODE record,
    // and of sibling folders the last one pushed is entered first.
    while (!folders.empty()) {
        TCompareFolderItem* folder = folders.back();
        folders.pop_back();
        for (TCompareItem* child : folder->Children().Items()) {
            AddField(record, "NODE");
            AddField(record, child->IsFolder() ? "D" : "F");
            AddField(record, QByteArray::number(child->GetNodeStatus()));
            AddField(record, PathOf(child));
            if (child->IsFolder()) folders.push_back(static_cast<TCompareFolderItem*>(child));
        }
    }
    for (const TCompareRowDump& row : rows) {
        AddField(record, "ROW");
        AddField(record, QByteArray::number(row.Node->GetStatus()));
        // A row with no valid colour is written as default; otherwise it is written as the
        // colour's name.
        AddField(record, row.Color.isValid() ? row.Color.name().toLatin1() : QByteArray("default"));
        AddField(record, PathOf(row.Node));
    }
    for (const TCompareViewDump& view : views) {
        AddField(record, "VIEW");
        AddField(record, QByteArray::number(view.View));
        AddField(record, QByteArray::number(view.SortKey));
        QByteArray ids;
        // This takes every second entry from index 2 up and leaves out the last entry: seven
        // entries give indices 2 and 4, joined with one comma and none trailing.
        for (size_t i = 2; i + 1 < view.Columns.size(); i += 2)
            ids += QByteArray::number(view.Columns[i]) + (i + 3 < view.Columns.size() ? "," : "");
        AddField(record, ids);
    }
    Append(record);
}

void WriteCompareListerRows(int32_t mode, const std::vector<TCompareItem*>& rows) {
    QByteArray record;
    AddField(record, "LISTER");
    AddField(record, QByteArray::number(mode));
    // The count comes before the rows, so a reader knows how many status and path pairs follow.
    AddField(record, QByteArray::number(static_cast<qulonglong>(rows.size())));
    for (const TCompareItem* row : rows) {
        AddField(record, QByteArray::number(row->GetNodeStatus()));
        AddField(record, PathOf(row));
    }
    Append(record);
}

} // namespace qm
