/*
 * Writes the lister's rows as one record of NUL-terminated fields, but only when
 * QM_TEST_LISTER_ROWS names a file. Each row adds its path, size, MD5, CRC and group, taken from
 * the item's extension by ChecksumsOf.
 */
#include "gui/lister/ListerTestDump.h"

#include "core/items/Item.h"
#include "core/items/ItemExtension.h"
#include "engine/duplicates/DupGroups.h"
#include "gui/list/ItemFileSteps.h"

#include <QFile>
#include <QString>

namespace qm {

namespace {

struct Checksums {
    QString MD5;
    QString CRC;
    QByteArray Group;
};

// The extension families keep the values in different classes; a duplicate extension without
// a digest leaves the MD5 empty, as the column shows it.
Checksums ChecksumsOf(const TItem* item, const TDupGroups* groups) {
    // An item without an extension gets all three fields empty, even when it belongs to a group.
    Checksums sums;
    const TItemExtension* extension = item->GetExtension();
    if (!extension) return sums;
    // The group is set only when DupGroupOf gives a non-negative number; otherwise the field stays
    // empty.
    if (const int32_t group = DupGroupOf(item, groups); group >= 0) sums.Group = QByteArray::number(group);
    // The casts are independent, so an extension matching several classes keeps the value of the
    // last match.
    if (const auto* md5 = dynamic_cast<const TDupMD5ItemExtension*>(extension))
        sums.MD5 = md5->GetMD5String();
    if (const auto* md5 = dynamic_cast<const TMD5ItemExtension*>(extension)) sums.MD5 = md5->GetMD5String();
    if (const auto* crc = dynamic_cast<const TDupMD5CRCItemExtension*>(extension))
        sums.CRC = crc->GetCRCString();
    if (const auto* crc = dynamic_cast<const TCRCItemExtension*>(extension)) sums.CRC = crc->GetCRCString();
    if (const auto* crc = dynamic_cast<const TMD5CRCItemExtension*>(extension))
        sums.CRC = crc->GetCRCString();
    return sums;
}

// The NUL is written after empty fields too, so a row always has five fields.
void AddListerField(QByteArray& record, const QByteArray& field) {
    record += field;
    record += '\0';
}

} // namespace

void WriteListerRowsIfAsked(int32_t mode, const std::vector<TItem*>& rows, const TDupGroups* groups) {
    const QString target = qEnvironmentVariable("QM_TEST_LISTER_ROWS");
    if (target.isEmpty()) return;
    QByteArray record;
    AddListerField(record, "LISTER");
    AddListerField(record, QByteArray::number(mode));
    // The row count comes before the rows, so a reader can tell where the next record starts.
    AddListerField(record, QByteArray::number(static_cast<qulonglong>(rows.size())));
    for (const TItem* row : rows) {
        const Checksums sums = ChecksumsOf(row, groups);
        AddListerField(record, ItemPath(row));
        AddListerField(record, QByteArray::number(static_cast<qlonglong>(row->GetSize())));
        AddListerField(record, sums.MD5.toLatin1());
        AddListerField(record, sums.CRC.toLatin1());
        AddListerField(record, sums.Group);
    }
    // One write of the whole record, so a reader never sees half of one.
    QFile file(target);
    // When the file cannot be opened, nothing is written. Append mode lets the records of several
    // listers build up in one file.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) file.write(record);
}

} // namespace qm
