/*
 * Builds the table-driven reports. Fill rebuilds the rows from the current TypeList or OwnerList,
 * with row i the distinct value of rank i, and GetRowId returns the file's stored rank as its row.
 * Rows and ranks must therefore come from the same table state; Reset refills, so each analysis
 * rereads the table.
 */
#include "engine/analyzer/AnalyzerListGroups.h"

#include "core/items/Item.h"
#include "core/language/KZRWLang.h"
#include "core/items/OwnerList.h"
#include "core/items/TypeList.h"

namespace qm {
namespace {

int32_t KindOneRank(int kind, int rank) {
    // Any other kind gets -1, so these reports count each file once, under the created kind, and
    // never under the write or access kinds.
    return kind == kKindCreated ? rank : -1;
}

} // namespace

TAnalyzerSortedByIDGroup::TAnalyzerSortedByIDGroup(const QString& name, const QString& title,
                                                   const QString& restrictionTitle, int32_t restrictionColumn)
    : TAnalyzerDataGroup(name, title) {
    SetRestrictionTitle(0, restrictionTitle);
    SetRestrictionColumn(0, restrictionColumn);
}

void TAnalyzerSortedByIDGroup::Fill() {
    // Without a table the count is 0, leaving no rows and a zeroed total.
    ClearRows();
    const int count = DistinctCount();
    for (int i = 0; i < count; ++i)
        AddRow(i, DistinctCaption(i));
    Total()->Reset();
}

TAnalyzerExtGroup::TAnalyzerExtGroup()
    : TAnalyzerSortedByIDGroup(Tr("File Extension"), Tr("File Extension Distribution"),
                               Tr("File Extension Restriction"), 16) {
    // Fill runs in each concrete constructor body and not in the base constructor, because
    // DistinctCount and DistinctCaption are pure virtual there and only resolve to these overrides
    // once the derived object is being built.
    Fill();
}

int TAnalyzerExtGroup::DistinctCount() const {
    return TypeList ? TypeList->GetDistinctExtensionCount() : 0;
}

QString TAnalyzerExtGroup::DistinctCaption(int position) const {
    // Fill calls this only for positions below DistinctCount, which is 0 without a table, so
    // TypeList is set whenever this runs.
    return TypeList->GetDistinctExtension(position).toUpper();
}

int32_t TAnalyzerExtGroup::GetRowId(int kind, TItem* file) {
    return KindOneRank(kind, file->GetExtensionRank());
}

TAnalyzerTypeGroup::TAnalyzerTypeGroup()
    : TAnalyzerSortedByIDGroup(Tr("File Type"), Tr("File Type Distribution"), Tr("File Type Restriction"),
                               2) {
    Fill();
}

int TAnalyzerTypeGroup::DistinctCount() const {
    return TypeList ? TypeList->GetDistinctTypeNameCount() : 0;
}

QString TAnalyzerTypeGroup::DistinctCaption(int position) const {
    return TypeList->GetDistinctTypeName(position);
}

int32_t TAnalyzerTypeGroup::GetRowId(int kind, TItem* file) {
    return KindOneRank(kind, file->GetTypeNameRank());
}

TAnalyzerOwner0Group::TAnalyzerOwner0Group()
    : TAnalyzerSortedByIDGroup(Tr("Owner Name"), Tr("Owner Name Distribution"), Tr("Owner Name Restriction"),
                               22) {
    Fill();
}

int TAnalyzerOwner0Group::DistinctCount() const {
    return OwnerList ? OwnerList->GetDistinctNameCount() : 0;
}

QString TAnalyzerOwner0Group::DistinctCaption(int position) const {
    return OwnerList->GetDistinctName(position);
}

int32_t TAnalyzerOwner0Group::GetRowId(int kind, TItem* file) {
    return KindOneRank(kind, file->GetOwnerNameRank());
}

TAnalyzerOwner1Group::TAnalyzerOwner1Group()
    : TAnalyzerSortedByIDGroup(Tr("Owner Domain"), Tr("Owner Domain Distribution"),
                               Tr("Owner Domain Restriction"), 23) {
    Fill();
}

int TAnalyzerOwner1Group::DistinctCount() const {
    return OwnerList ? OwnerList->GetDistinctDomainCount() : 0;
}

QString TAnalyzerOwner1Group::DistinctCaption(int position) const {
    return OwnerList->GetDistinctDomain(position);
}

int32_t TAnalyzerOwner1Group::GetRowId(int kind, TItem* file) {
    return KindOneRank(kind, file->GetOwnerDomainRank());
}

TAnalyzerOwner2Group::TAnalyzerOwner2Group()
    : TAnalyzerSortedByIDGroup(Tr("Owner"), Tr("Owner Distribution"), Tr("Owner Restriction"), 24) {
    Fill();
}

int TAnalyzerOwner2Group::DistinctCount() const {
    return OwnerList ? OwnerList->GetDistinctFullNameCount() : 0;
}

QString TAnalyzerOwner2Group::DistinctCaption(int position) const {
    return OwnerList->GetDistinctFullName(position);
}

int32_t TAnalyzerOwner2Group::GetRowId(int kind, TItem* file) {
    return KindOneRank(kind, file->GetOwnerFullNameRank());
}

} // namespace qm
