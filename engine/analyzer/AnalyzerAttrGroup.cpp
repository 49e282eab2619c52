/*
 * Builds the attributes report from a fixed table whose positions are the row ids. Each file
 * counts in every row whose attribute bit it carries and once in TOTAL.
 */
#include "engine/analyzer/AnalyzerAttrGroup.h"

#include "core/items/Item.h"
#include "core/language/KZRWLang.h"

#include <array>

namespace qm {
namespace {

struct AttrRow {
    const char* caption;
    uint32_t bit;
};

// Position in this table is the row id. The constructor adds rows in this order, so a row's id and
// its index agree.
constexpr std::array<AttrRow, 8> kAttrRows{{
    {"ARCHIVE", kAttrArchive},
    {"COMPRESSED", kAttrCompressed},
    {"HIDDEN", kAttrHidden},
    {"NORMAL", kAttrNormal},
    {"OFFLINE", kAttrOffline},
    {"READONLY", kAttrReadOnly},
    {"SYSTEM", kAttrSystem},
    {"TEMPORARY", kAttrTemporary},
}};

} // namespace

TAnalyzerAttrGroup::TAnalyzerAttrGroup()
    : TAnalyzerDataGroup(Translate(QStringLiteral("Attribute")),
                         Translate(QStringLiteral("File Attributes Distribution"))) {
    SetRestrictionTitle(0, Translate(QStringLiteral("File Attributes Restriction")));
    SetRestrictionColumn(0, 6);
    for (int32_t id = 0; id < static_cast<int32_t>(kAttrRows.size()); ++id)
        AddRow(id, Translate(QString::fromLatin1(kAttrRows[static_cast<size_t>(id)].caption)));
}

// Matches also goes through this, so an id outside the table gives bit 0 and matches no file.
uint32_t TAnalyzerAttrGroup::RowBit(int32_t id) {
    return id >= 0 && id < static_cast<int32_t>(kAttrRows.size()) ? kAttrRows[static_cast<size_t>(id)].bit
                                                                  : 0;
}

void TAnalyzerAttrGroup::AddItem(TItem* file) {
    const uint32_t attributes = file->GetAttributes();
    const int64_t size = file->GetSize();
    for (int32_t id = 0; id < static_cast<int32_t>(kAttrRows.size()); ++id)
        if (attributes & RowBit(id)) AddToRow(kKindCreated, id, size);
    Total()->Add(kKindCreated, size);
}

// Only creation-kind rows match; every other kind gives false.
bool TAnalyzerAttrGroup::Matches(int kind, int32_t id, TItem* file) {
    return kind == kKindCreated && (file->GetAttributes() & RowBit(id)) != 0;
}

} // namespace qm
