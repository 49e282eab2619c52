#include "engine/duplicates/DuplicatesList.h"

#include "core/streams/CRC32.h"
#include "core/formatting/ConvertHelp.h"
#include "core/items/FolderItem.h"
#include "core/items/Item.h"
#include "core/items/ItemFreeNotifier.h"
#include "core/language/KZRWLang.h"
#include "core/streams/MD5.h"
#include "core/items/NameCollation.h"
#include "core/scanning/ProgressManager.h"
#include "engine/duplicates/DuplicateKeys.h"
#include "engine/search/TreeWalk.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <unordered_map>

namespace qm {
namespace {

void ShowTexts(const char* line1) {
    if (ProgressManager)
        ProgressManager->SetTexts(Translate(QStringLiteral("Finding duplicates...")),
                                  Translate(QString::fromLatin1(line1)),
                                  Translate(QStringLiteral("Please wait...")));
}

void ShowCheckedFile(const TItem* item) {
    if (!ProgressManager) return;
    ProgressManager->SetTexts(
        Translate(QStringLiteral("Finding duplicates...")),
        TranslateFormat(QStringLiteral("Checking file %s..."), {ShortenPath(item->GetFullPath(), 55)}),
        Translate(QStringLiteral("Please wait...")));
}

void StepProgress() {
    if (ProgressManager) ProgressManager->StepIt();
}

// The item's MD5 duplicate extension, attached (keeping the group number) when missing.
TDupMD5ItemExtension* EnsureMD5Extension(TItem* item) {
    if (TDupMD5ItemExtension* ext = DupMD5Extension(item)) return ext;
    const TDupItemExtension* old = DupExtension(item);
    auto* ext = new TDupMD5ItemExtension;
    ext->DupGroup = old ? old->DupGroup : -1;
    item->AttachExtension(ext); // the item owns it from here
    return ext;
}

// Keeps the entries that share their key with a neighbour, in order; the others go to
// `dropped`. equal(a, b) compares the keys of two entries.
template <class T, class Equal> void KeepRuns(std::vector<T>& list, std::vector<T>& dropped, Equal equal) {
    // Decide for every entry before moving any, since a moved entry has lost its key.
    std::vector<char> keep(list.size(), 0);
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (equal(list[i], list[i + 1])) keep[i] = keep[i + 1] = 1;
    std::vector<T> kept;
    kept.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) (keep[i] ? kept : dropped).push_back(std::move(list[i]));
    list.swap(kept);
}

// Parent folder paths, each built once per sort.
class ParentPaths {
  public:
    int Compare(const TItem* a, const TItem* b) {
        if (a->GetParent() == b->GetParent()) return 0;
        return CompareNamesNoCase(Path(a), Path(b));
    }

  private:
    const std::string& Path(const TItem* item) {
        const TFolderItem* parent = item->GetParent();
        auto [it, added] = FPaths.try_emplace(parent);
        if (added && parent) it->second = parent->GetFullPathUTF8();
        return it->second;
    }
    std::unordered_map<const TFolderItem*, std::string> FPaths;
};

} // namespace

// One collected file with the keys of the grouping pass.
struct TDuplicatesList::Entry {
    TItem* item;
    std::string name;
    int64_t size;
    TDateTime date;
};

// One file of a group during the content pass. head holds the MD5 state after the first
// kHeadCRCLength bytes when this search read them, so the digest continues from there.
struct TDuplicatesList::WorkEntry {
    TItem* item;
    TDupMD5ItemExtension* ext;
    std::optional<TMD5> head;
};

// The grouping pass's sort order for a mask, and its key equality.
class TDuplicatesList::KeyOrder {
  public:
    explicit KeyOrder(int32_t mask) : FMask(mask) {
        switch (mask) {
        case 2:
            FFields = {kSizeDesc, kName, kDate};
            break;
        case 4:
            FFields = {kDate, kName, kSizeDesc};
            break;
        case 5:
            FFields = {kName, kDate, kSizeDesc};
            break;
        case 6:
            FFields = {kSizeDesc, kDate, kName};
            break;
        default:
            FFields = {kName, kSizeDesc, kDate};
            break; // 1, 3, 7
        }
    }

    bool Less(const Entry& a, const Entry& b) {
        for (const Field field : FFields) {
            int order = 0;
            switch (field) {
            case kName:
                order = CompareNameKeys(a.name, b.name);
                break;
            case kSizeDesc:
                order = CompareValues(b.size, a.size);
                break;
            case kDate:
                order = CompareValues(a.date, b.date);
                break;
            }
            if (order != 0) return order < 0;
        }
        return FParents.Compare(a.item, b.item) < 0;
    }

    bool SameKey(const Entry& a, const Entry& b) const {
        return (!(FMask & kDupName) || a.name == b.name) && (!(FMask & kDupSize) || a.size == b.size) &&
               (!(FMask & kDupDate) || a.date == b.date);
    }

  private:
    enum Field { kName, kSizeDesc, kDate };
    int32_t FMask;
    std::array<Field, 3> FFields{};
    ParentPaths FParents;
};

TDuplicatesList::TDuplicatesList(int32_t criteria, bool ownsItems)
    : FCriteria(NormalizeCriteria(criteria)), FOwnsItems(ownsItems) {
    FSubscription = ItemFreeNotifier::Subscribe([this](const TFreedItems& freed) { Forget(freed); });
}

TDuplicatesList::~TDuplicatesList() {
    ItemFreeNotifier::Unsubscribe(FSubscription);
    Clear();
}

int32_t TDuplicatesList::NormalizeCriteria(int32_t criteria) {
    // Without a criterion every file would match every other; content works inside the
    // groups of another criterion, so alone it takes size with it.
    criteria &= kDupName | kDupSize | kDupDate | kDupContent;
    if (criteria == 0) return kDupName;
    if (criteria == kDupContent) return kDupSize | kDupContent;
    return criteria;
}

void TDuplicatesList::Add(TItem* item) {
    if ((FCriteria & kDupContent) && item->IsInLoadedRoot()) return;
    if (FFilter && !FFilter(item)) return;
    FItems.push_back(item);
}

void TDuplicatesList::AddTree(TFolderItem* folder) {
    ForEachFile(folder, [this](TItem* file) { Add(file); });
}

TItem* TDuplicatesList::Item(int index) const {
    return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)] : nullptr;
}

void TDuplicatesList::Clear() {
    std::vector<TItem*> items;
    items.swap(FItems);
    if (FOwnsItems) FreeItems(items);
}

void TDuplicatesList::Forget(const TFreedItems& freed) {
    std::erase_if(FItems, [&](const TItem* item) { return freed.Covers(item); });
}

void TDuplicatesList::Find() {
    if (FItems.empty()) return;
    GroupingPass(FCriteria & (kDupName | kDupSize | kDupDate));
    if (!(FCriteria & kDupContent) || FItems.empty()) return;
    if (!ContentPass()) {
        Clear(); // a cancelled content search has no result
        return;
    }
    FinalGrouping();
}

void TDuplicatesList::GroupingPass(int32_t mask) {
    ShowTexts("Sorting duplicates...");
    std::vector<Entry> entries;
    entries.reserve(FItems.size());
    for (TItem* item : FItems)
        entries.push_back(Entry{item, (mask & kDupName) ? DuplicateNameKey(item) : std::string(),
                                item->GetSize(), item->GetModified()});
    FItems.clear();

    KeyOrder order(mask);
    std::stable_sort(entries.begin(), entries.end(),
                     [&order](const Entry& a, const Entry& b) { return order.Less(a, b); });
    for (size_t i = 0; i < entries.size(); ++i)
        StepProgress();
    std::vector<Entry> unique;
    KeepRuns(entries, unique, [&order](const Entry& a, const Entry& b) { return order.SameKey(a, b); });
    if (FOwnsItems) {
        std::vector<TItem*> gone;
        gone.reserve(unique.size());
        for (const Entry& e : unique)
            gone.push_back(e.item);
        FreeItems(gone);
    }

    const bool content = FCriteria & kDupContent;
    int32_t group = 0;
    FItems.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0 && !order.SameKey(entries[i - 1], entries[i])) ++group;
        TItem* item = entries[i].item;
        TDupItemExtension* ext = DupExtension(item);
        if (!ext || (content && !DupMD5Extension(item))) {
            ext = content ? new TDupMD5ItemExtension : new TDupItemExtension;
            item->AttachExtension(ext); // the item owns it from here
        }
        ext->DupGroup = group;
        FItems.push_back(item);
    }
}

bool TDuplicatesList::ContentPass() {
    ShowTexts("Checking files...");
    if (ProgressManager) {
        ProgressManager->SetMax(2 * static_cast<int64_t>(FItems.size()));
        ProgressManager->SetPosition(0);
    }
    // The grouping pass left each group's files next to each other; groups are taken from
    // the end of the list.
    size_t end = FItems.size();
    while (end > 0) {
        const int32_t group = DupExtension(FItems[end - 1])->DupGroup;
        size_t begin = end - 1;
        while (begin > 0 && DupExtension(FItems[begin - 1])->DupGroup == group)
            --begin;
        std::vector<WorkEntry> work;
        work.reserve(end - begin);
        for (size_t i = end; i-- > begin;)
            work.push_back(WorkEntry{FItems[i], EnsureMD5Extension(FItems[i]), {}});
        if (!CheckGroup(work)) return false;
        end = begin;
    }
    return true;
}

bool TDuplicatesList::CheckGroup(std::vector<WorkEntry>& work) {
    // a. Head CRCs.
    for (WorkEntry& e : work) {
        ShowCheckedFile(e.item);
        if (e.ext->HeadCRC == 0) ReadHead(e);
        StepProgress();
        if (ProgressCancelled()) return false;
    }
    // b. Files without a head CRC, then those whose head CRC no other file shares, leave.
    std::vector<WorkEntry> dropped;
    ParentPaths parents;
    const auto leave = [&](std::vector<WorkEntry>& out) {
        for (WorkEntry& e : out)
            e.ext->DupGroup = -1;
        std::move(out.begin(), out.end(), std::back_inserter(dropped));
        out.clear();
    };
    std::vector<WorkEntry> out;
    std::erase_if(work, [&](WorkEntry& e) {
        if (e.ext->HeadCRC != 0) return false;
        out.push_back(std::move(e));
        return true;
    });
    std::stable_sort(work.begin(), work.end(), [&](const WorkEntry& a, const WorkEntry& b) {
        if (a.ext->HeadCRC != b.ext->HeadCRC) return a.ext->HeadCRC > b.ext->HeadCRC;
        if (const int name = CompareItemNames(a.item, b.item)) return name < 0;
        return parents.Compare(a.item, b.item) < 0;
    });
    KeepRuns(work, out,
             [](const WorkEntry& a, const WorkEntry& b) { return a.ext->HeadCRC == b.ext->HeadCRC; });
    leave(out);
    if (ProgressCancelled()) return false;
    // c. Digests of the files that are left.
    for (WorkEntry& e : work) {
        ShowCheckedFile(e.item);
        if (TMD5::IsEmptyDigest(e.ext->MD5)) ReadDigest(e);
        StepProgress();
        if (ProgressCancelled()) return false;
    }
    for (size_t i = 0; i < dropped.size(); ++i)
        StepProgress();
    // d. Files without a digest, then those whose digest no other file shares, leave.
    std::erase_if(work, [&](WorkEntry& e) {
        if (!TMD5::IsEmptyDigest(e.ext->MD5)) return false;
        out.push_back(std::move(e));
        return true;
    });
    std::stable_sort(work.begin(), work.end(), [&](const WorkEntry& a, const WorkEntry& b) {
        if (const int digest = TMD5::CompareDigest(a.ext->MD5, b.ext->MD5)) return digest < 0;
        if (const int name = CompareItemNames(a.item, b.item)) return name < 0;
        return parents.Compare(a.item, b.item) < 0;
    });
    KeepRuns(work, out, [](const WorkEntry& a, const WorkEntry& b) { return a.ext->MD5 == b.ext->MD5; });
    leave(out);
    return !ProgressCancelled();
}

void TDuplicatesList::ReadHead(WorkEntry& e) {
    uint32_t crc = 0xFFFFFFFFu;
    uint64_t got = 0;
    TMD5 md5;
    ++FStats.FilesOpened;
    const bool read = ReadRegularFile(
        e.item->GetFullPathUTF8(),
        [&](const uint8_t* data, size_t length) {
            crc = UpdateCRC32(crc, data, length);
            md5.Update(data, length);
            got += length;
        },
        kHeadCRCLength);
    FStats.BytesRead += static_cast<int64_t>(got);
    if (!read) return; // not a regular file, or unreadable: no head CRC, never a duplicate
    e.ext->HeadCRC = ~crc;
    if (got < kHeadCRCLength) {
        // The whole file has been read: its digest costs nothing more.
        if (got > 0 && TMD5::IsEmptyDigest(e.ext->MD5)) md5.Final(e.ext->MD5);
    } else {
        e.head = md5;
    }
}

void TDuplicatesList::ReadDigest(WorkEntry& e) {
    TMD5 md5 = e.head.value_or(TMD5());
    const uint64_t offset = e.head ? kHeadCRCLength : 0;
    ++FStats.FilesOpened;
    const bool read =
        ReadRegularFileFrom(e.item->GetFullPathUTF8(), offset, [&](const uint8_t* data, size_t length) {
            if (!ProgressKeepGoing()) return false;
            md5.Update(data, length);
            FStats.BytesRead += static_cast<int64_t>(length);
            return true;
        });
    // A file that fails or is cancelled half-way keeps no digest.
    if (read) md5.Final(e.ext->MD5);
}

void TDuplicatesList::FinalGrouping() {
    ShowTexts("Sorting duplicates...");
    std::vector<TItem*> gone;
    std::erase_if(FItems, [&](TItem* item) {
        if (DupExtension(item)->DupGroup != -1) return false;
        gone.push_back(item);
        return true;
    });
    if (FOwnsItems) FreeItems(gone);
    ParentPaths parents;
    std::stable_sort(FItems.begin(), FItems.end(), [&](const TItem* a, const TItem* b) {
        const TDupMD5ItemExtension* x = DupMD5Extension(a);
        const TDupMD5ItemExtension* y = DupMD5Extension(b);
        if (x->DupGroup != y->DupGroup) return x->DupGroup < y->DupGroup;
        if (const int digest = TMD5::CompareDigest(x->MD5, y->MD5)) return digest < 0;
        if (const int name = CompareItemNames(a, b)) return name < 0;
        return parents.Compare(a, b) < 0;
    });
    int32_t group = -1;
    const TDupMD5ItemExtension* previous = nullptr;
    // New numbers are written only after the comparison with the previous stored number.
    std::vector<int32_t> numbers(FItems.size());
    for (size_t i = 0; i < FItems.size(); ++i) {
        const TDupMD5ItemExtension* ext = DupMD5Extension(FItems[i]);
        if (!previous || previous->DupGroup != ext->DupGroup || previous->MD5 != ext->MD5) ++group;
        numbers[i] = group;
        previous = ext;
    }
    for (size_t i = 0; i < FItems.size(); ++i)
        DupMD5Extension(FItems[i])->DupGroup = numbers[i];
}

} // namespace qm
