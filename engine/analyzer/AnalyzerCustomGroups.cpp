/*
 * Reads and writes custom report definitions and builds their groups from them. SplitReportSpec
 * and JoinReportSpec share the U+0001 ending and the kCustomReportMaxItems limit, so a definition
 * written by one reads back the same through the other. The group's constructor makes one row per
 * item, and files then count through AddItem, or a finished report through FillFrom.
 */
#include "engine/analyzer/AnalyzerCustomGroups.h"

#include "core/items/Item.h"
#include "core/language/KZRWLang.h"

namespace qm {
namespace {

constexpr QChar kPieceEnd(0x0001);

int32_t RowIdOf(const TAnalyzerDataGroup& group, int kind, const QString& caption) {
    if (kind != kKindCreated) return -1;
    const TAnalyzerData* row = group.FindCaption(caption);
    return row ? row->GetId() : -1;
}

} // namespace

TCustomReportParts SplitReportSpec(const QString& spec) {
    TCustomReportParts parts;
    qsizetype start = 0;
    // Each pass takes the text from start up to the next U+0001. Trace:
    // "Docs<U+0001>PDF<U+0001>TXT" gives name Docs and the single item PDF, since TXT has no
    // ending.
    for (qsizetype end = spec.indexOf(kPieceEnd); end >= 0; end = spec.indexOf(kPieceEnd, start)) {
        const QString piece = spec.mid(start, end - start);
        start = end + 1;
        if (!parts.Delimited) {
            parts.Name = piece;
            parts.Delimited = true;
        } else {
            parts.Items << piece;
            // Further pieces are ignored once the list holds the limit.
            if (parts.Items.size() == kCustomReportMaxItems) break;
        }
    }
    return parts;
}

// An empty item list still yields the name plus U+0001, so it reads back as Delimited with no
// items.
QString JoinReportSpec(const QString& name, const QStringList& items) {
    QString spec = name + kPieceEnd;
    for (const QString& item : items.mid(0, kCustomReportMaxItems))
        spec += item + kPieceEnd;
    return spec;
}

TAnalyzerCusGroup::TAnalyzerCusGroup(const QString& name, const QString& title, const QString& spec)
    : TAnalyzerDataGroup(name, title), FSpec(spec) {
    const TCustomReportParts parts = SplitReportSpec(spec);
    // Without any U+0001 the group keeps the name it was given and has no rows.
    if (!parts.Delimited) return;
    SetName(parts.Name);
    for (int32_t id = 0; id < parts.Items.size(); ++id)
        AddRow(id, parts.Items[id]);
}

void TAnalyzerCusGroup::AddItem(TItem* file) {
    const int64_t size = file->GetSize();
    const int32_t id = GetRowId(kKindCreated, file);
    if (id != -1) AddToRow(kKindCreated, id, size);
    Total()->Add(kKindCreated, size);
}

// Resets first, so a repeated fill does not count twice. It walks the source from last to first,
// and clears TOTAL's dirty flag because TOTAL was summed from the matched rows only.
void TAnalyzerCusGroup::FillFrom(const TAnalyzerDataGroup& group) {
    Reset();
    for (int i = group.Count() - 1; i >= 0; --i) {
        const TAnalyzerData* source = group.Row(i);
        TAnalyzerData* target = FindCaption(source->GetCaption());
        if (!target) continue;
        target->AddCount(kKindCreated, source->GetCount(kKindCreated), source->GetSize(kKindCreated));
        Total()->AddCount(kKindCreated, source->GetCount(kKindCreated), source->GetSize(kKindCreated));
    }
    ClearTotalDirty();
}

TAnalyzerCusExtGroup::TAnalyzerCusExtGroup(const QString& spec)
    : TAnalyzerCusGroup(Translate(QStringLiteral("Extension")),
                        Translate(QStringLiteral("File Extension Distribution")), spec) {
    SetRestrictionTitle(0, Translate(QStringLiteral("File Extension Restriction")));
    SetRestrictionColumn(0, 16);
}

int32_t TAnalyzerCusExtGroup::GetRowId(int kind, TItem* file) {
    return kind == kKindCreated ? RowIdOf(*this, kind, file->GetTypeExtension().toUpper()) : -1;
}

TAnalyzerCusTypeGroup::TAnalyzerCusTypeGroup(const QString& spec)
    : TAnalyzerCusGroup(Translate(QStringLiteral("Type")),
                        Translate(QStringLiteral("File Type Distribution")), spec) {
    SetRestrictionTitle(0, Translate(QStringLiteral("File Type Restriction")));
    SetRestrictionColumn(0, 2);
}

int32_t TAnalyzerCusTypeGroup::GetRowId(int kind, TItem* file) {
    return kind == kKindCreated ? RowIdOf(*this, kind, file->GetTypeName()) : -1;
}

} // namespace qm
