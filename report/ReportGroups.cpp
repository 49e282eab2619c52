/*
 * Distribution groups whose rows are keyed by one text of each file: extension, type name, owner
 * name, owner domain or owner full name. TAnalyzerCaptionGroup turns a file into a row id through
 * its subclass's CaptionOf and RowIdForCaption; each subclass supplies only its titles, its
 * restriction column and that text.
 */
#include "report/ReportGroups.h"

#include "core/items/Item.h"
#include "core/language/KZRWLang.h"

namespace qm {

// Titles are translated with Tr; the restriction title and column go into restriction slot 0.
TAnalyzerCaptionGroup::TAnalyzerCaptionGroup(const char* title, const char* keyCaption,
                                             const char* restrictionTitle, int32_t restrictionColumn)
    : TAnalyzerSortedGroup(Tr(keyCaption), Tr(title)) {
    SetRestrictionTitle(0, Tr(restrictionTitle));
    SetRestrictionColumn(0, restrictionColumn);
}

int32_t TAnalyzerCaptionGroup::GetRowId(int kind, TItem* file) {
    // Files are counted only for kKindCreated; every other kind gets -1.
    if (kind != kKindCreated) return -1;
    return RowIdForCaption(CaptionOf(file));
}

TAnalyzerExtGroup2::TAnalyzerExtGroup2()
    : TAnalyzerCaptionGroup("File Extension Distribution", "Extension", "File Extension Restriction", 16) {}

QString TAnalyzerExtGroup2::CaptionOf(TItem* file) const {
    // An empty extension becomes the translated "none", and upper-casing puts extensions that
    // differ only in case into one row.
    const QString extension = file->GetTypeExtension();
    return (extension.isEmpty() ? Tr("none") : extension).toUpper();
}

TAnalyzerTypeGroup2::TAnalyzerTypeGroup2()
    : TAnalyzerCaptionGroup("File Type Distribution", "Type", "File Type Restriction", 2) {}

QString TAnalyzerTypeGroup2::CaptionOf(TItem* file) const {
    return file->GetTypeName();
}

TAnalyzerOwner0Group2::TAnalyzerOwner0Group2()
    : TAnalyzerCaptionGroup("Owner Name Distribution", "Owner Name", "Owner Name Restriction", 22) {}

QString TAnalyzerOwner0Group2::CaptionOf(TItem* file) const {
    return file->GetOwnerName();
}

TAnalyzerOwner1Group2::TAnalyzerOwner1Group2()
    : TAnalyzerCaptionGroup("Owner Domain Distribution", "Owner Domain", "Owner Domain Restriction", 23) {}

QString TAnalyzerOwner1Group2::CaptionOf(TItem* file) const {
    return file->GetOwnerDomain();
}

TAnalyzerOwner2Group2::TAnalyzerOwner2Group2()
    : TAnalyzerCaptionGroup("Owner Distribution", "Owner", "Owner Restriction", 24) {}

QString TAnalyzerOwner2Group2::CaptionOf(TItem* file) const {
    return file->GetOwnerFullName();
}

} // namespace qm
