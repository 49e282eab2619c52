/*
 * Sorts the entries that have a value with CompareTextsNoCase, folds equal values into one
 * distinct list and gives each entry the position of its value there; Add only marks this stale,
 * and each getter rebuilds it first.
 */
#include "core/items/RankedValues.h"

#include "core/items/NameCollation.h"

#include <algorithm>

namespace qm {

void TRankedValues::Add(int entryIndex, const QString& value) {
    if (entryIndex < 0) return;
    // Growing pads FPresent with 0, so skipped indices stay out of the sort and get rank -1.
    if (static_cast<size_t>(entryIndex) >= FValues.size()) {
        FValues.resize(static_cast<size_t>(entryIndex) + 1);
        FPresent.resize(FValues.size(), 0);
    }
    FValues[static_cast<size_t>(entryIndex)] = value;
    FPresent[static_cast<size_t>(entryIndex)] = 1;
    FStale = true;
}

void TRankedValues::Clear() {
    FValues.clear();
    FPresent.clear();
    FRanks.clear();
    FDistinct.clear();
    FStale = false;
}

void TRankedValues::UpdateRanks() {
    std::vector<int> order;
    for (size_t i = 0; i < FValues.size(); ++i)
        if (FPresent[i]) order.push_back(static_cast<int>(i));
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return CompareTextsNoCase(FValues[a], FValues[b]) < 0; });
    FRanks.assign(FValues.size(), -1);
    FDistinct.clear();
    for (int index : order) {
        // After the sort, equal values are adjacent, so only the last distinct value needs
        // checking. Entries "b", "A", "a" give the distinct values "A", "b" and the ranks 1, 0, 0.
        if (FDistinct.empty() || CompareTextsNoCase(FDistinct.back(), FValues[index]) != 0)
            FDistinct.push_back(FValues[index]);
        FRanks[index] = static_cast<int>(FDistinct.size()) - 1;
    }
    FStale = false;
}

int TRankedValues::GetRank(int entryIndex) {
    if (FStale) UpdateRanks();
    if (entryIndex < 0 || static_cast<size_t>(entryIndex) >= FRanks.size()) return -1;
    return FRanks[static_cast<size_t>(entryIndex)];
}

int TRankedValues::GetDistinctCount() {
    if (FStale) UpdateRanks();
    return static_cast<int>(FDistinct.size());
}

QString TRankedValues::GetDistinct(int position) {
    if (FStale) UpdateRanks();
    if (position < 0 || position >= static_cast<int>(FDistinct.size())) return {};
    return FDistinct[static_cast<size_t>(position)];
}

} // namespace qm
