/*
 * Builds custom reports from a spec text. The constructor cuts the text at U+0001 into the report
 * name and up to kMaxRows item rows, and each row's caption is indexed for lookup. Files then
 * arrive one at a time through AddItem, which finds a row by caption through the subclass's
 * GetRowId. A finished report can instead be copied in through FillFrom.
 */
#include "engine/AnalyzerCustomGroups.h"

#include "core/items/Item.h"
#include "core/language/KZRWLang.h"

namespace qm {
namespace {

constexpr QChar kPieceEnd(0x0001);

// Only the creation kind has rows. A caption that is no item gives -1, so the file is counted in
// TOTAL alone.
int32_t RowIdOf(const TAnalyzerDataGroup& group, int kind, const QString& caption) {
    if (kind != kKindCreated) return -1;
    const TAnalyzerData* row = group.FindCaption(caption);
    return row ? row->GetId() : -1;
}

} // namespace

TAnalyzerCusGroup::TAnalyzerCusGroup(const QString& name, const QString& title, const QString& spec)
    : TAnalyzerDataGroup(name, title), FSpec(spec) {
    QString piece;
    bool named = false;
    int32_t id = 0;
    // Trace: "Docs<U+0001>PDF<U+0001>TXT<U+0001>" names the report Docs, with row 0 PDF and row 1
    // TXT. Text after the last U+0001 never becomes a row, and a spec without any U+0001 keeps the
    // name passed in.
    for (const QChar c : spec) {
        if (c != kPieceEnd) {
            piece += c;
            continue;
        }
        if (!named) {
            SetName(piece);
            named = true;
        } else {
            AddRow(id++, piece);
            if (id == kMaxRows) break;
        }
        piece.clear();
    }
}

void TAnalyzerCusGroup::AddItem(TItem* file) {
    const int64_t size = file->GetSize();
    const int32_t id = GetRowId(kKindCreated, file);
    if (id != -1) AddToRow(kKindCreated, id, size);
    Total()->Add(kKindCreated, size);
}

void TAnalyzerCusGroup::FillFrom(const TAnalyzerDataGroup& group) {
    Reset();
    // Source rows whose caption is no item are skipped. Items missing from the source stay at 0
    // after Reset.
    for (int i = group.Count() - 1; i >= 0; --i) {
        const TAnalyzerData* source = group.Row(i);
        TAnalyzerData* target = FindCaption(source->GetCaption());
        if (!target) continue;
        target->AddCount(kKindCreated, source->GetCount(kKindCreated), source->GetSize(kKindCreated));
        Total()->AddCount(kKindCreated, source->GetCount(kKindCreated), source->GetSize(kKindCreated));
    }
    // TOTAL was just summed from the matched rows, so it must not be recomputed.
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
