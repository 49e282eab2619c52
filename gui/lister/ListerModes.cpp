/*
 * Maps a lister mode number to what depends on it: the mode's family, the registry value and
 * default columns of its column set, and its translated caption and report titles. Duplicates
 * modes hold their criteria mask as mode minus 600, so one number carries both the family and the
 * mask.
 */
#include "gui/lister/ListerModes.h"

#include "core/language/KZRWLang.h"
#include "engine/duplicates/DuplicatesList.h"

namespace qm::ListerModes {

namespace {

const std::vector<int32_t> kFolderIds = {0, 7, 1,  9,  10, 26, 2,  3,  6,  22, 23, 24, 4,
                                         5, 8, 16, 25, 27, 28, 30, 31, 19, 20, 21, 35};
const std::vector<int32_t> kDuplicateIds = {0, 32, 7, 1,  26, 2,  3,  6,  34, 33, 22, 23, 24,
                                            4, 5,  8, 16, 25, 27, 28, 30, 31, 19, 20, 21};
const std::vector<int32_t> kFileIds = {0,  7,  1,  26, 2,  3,  6,  22, 23, 24, 4,  5, 8,
                                       16, 25, 27, 28, 30, 31, 33, 34, 19, 20, 21, 35};

// Masks 1 and 5 get 0, mask 4 gets 6, and every other mask gets 3.
int32_t DuplicateSortKey(int32_t mode) {
    switch (mode) {
    case 601:
    case 605:
        return 0;
    case 604:
        return 6;
    default:
        return 3;
    }
}

} // namespace

bool IsAnalyzer(int32_t mode) {
    return mode >= 2 && mode <= 10;
}

bool IsDuplicates(int32_t mode) {
    // 601 to 615 are the 15 non-empty masks over four criteria bits; 600, a mask of 0, is not a
    // duplicates mode.
    return mode >= 601 && mode <= 615;
}

bool IsFolderMode(int32_t mode) {
    return mode == 200 || mode == 400;
}

bool IsSearchMode(int32_t mode) {
    return mode == 300 || mode == 400;
}

int32_t Criteria(int32_t mode) {
    return IsDuplicates(mode) ? mode - 600 : 0;
}

// Top 100 and duplicates lists offer no level choice.
bool HasLevels(int32_t mode) {
    return mode != 100 && !IsDuplicates(mode);
}

TListerModeFacts FactsOf(int32_t mode) {
    // Each mask keeps its own column set: mode 601 uses ColumnsDup0 and 615 uses ColumnsDup14.
    if (IsDuplicates(mode))
        return {"&Duplicates", QStringLiteral("ColumnsDup%1").arg(mode - 601),
                true,          DuplicateSortKey(mode),
                kDuplicateIds, 8};
    switch (mode) {
    case 200:
        return {"&FolderLister", QStringLiteral("ColumnsFolder"), true, 3, kFolderIds, 9};
    case 300:
        return {"&SearchResult", QStringLiteral("ColumnsSearch"), true, 0, kFileIds, 7};
    case 400:
        return {"&SearchResult", QStringLiteral("ColumnsSearchFolder"), true, 0, kFolderIds, 9};
    case 500:
        return {"&ZeroReport", QStringLiteral("ColumnsZero"), true, 0, kFileIds, 7};
    // Modes 0, 100 and the analyzer modes land here and share "Columns", but only mode 0 writes it
    // back.
    default:
        return {"&FileLister", QStringLiteral("Columns"), mode == 0, 3, kFileIds, 7};
    }
}

QString CriteriaNames(int32_t criteria) {
    // Names come in this fixed order; a mask with no known bit gives an empty string.
    QStringList names;
    if (criteria & kDupContent) names << Translate(QStringLiteral("Content"));
    if (criteria & kDupName) names << Translate(QStringLiteral("Name"));
    if (criteria & kDupSize) names << Translate(QStringLiteral("Size"));
    if (criteria & kDupDate) names << Translate(QStringLiteral("Date"));
    return names.join(QStringLiteral(", "));
}

namespace {

QString Prefix(int32_t mode, const char* duplicatesFormat) {
    // The format's %s takes the joined names; mode 603, mask 3, fills in two names.
    if (IsDuplicates(mode))
        return TranslateFormat(QString::fromLatin1(duplicatesFormat), {CriteriaNames(Criteria(mode))});
    switch (mode) {
    case 200:
        return Translate(QStringLiteral("Folder Lister"));
    case 300:
    case 400:
        return Translate(QStringLiteral("Search Results"));
    case 500:
        return Translate(QStringLiteral("Size at Zero Report"));
    default:
        return Translate(QStringLiteral("File Lister"));
    }
}

} // namespace

QString CaptionPrefix(int32_t mode) {
    return Prefix(mode, "Duplicates Report (Same %s)");
}

QString ReportPrefix(int32_t mode) {
    return Prefix(mode, "Duplicates (Same %s)");
}

} // namespace qm::ListerModes
