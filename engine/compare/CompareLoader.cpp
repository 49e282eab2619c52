// The compare loader: reads two saved scans into one compare tree. Side 0 creates a node for
// every record (status Removed); side 1 finds each record's node (or creates it, Added),
// stores its values beside side 0's and compares the two. The file checks, bounds-checked
// reads and nesting cap are the saved-scan reader's own (core/SavedScanReader.h).
//
// Matching on side 1: names are matched by their exact bytes while the records are read, with
// a hash map per folder, so a flat folder of a million files costs no more than a sorted
// list. A name that only matches ignoring case is paired afterwards, when the folder's
// records are all read, and only with a node that no record matched exactly: Makefile and
// makefile stay two files when both scans hold both.
#include "engine/compare/CompareItem2.h"

#include "core/settings/Options.h"
#include "core/scanning/ProgressManager.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/savedscans/SavedScanInput.h"
#include "core/savedscans/SavedScanReader.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace qm {

namespace {

using namespace qmf;

bool IsWideRecord(uint8_t flags) {
    return (flags & kSizeWidthMask) == kSize8;
}

TCompareFileItem* NewFileNode(std::string_view name, bool compressed, bool wide) {
    if (compressed)
        return wide ? static_cast<TCompareFileItem*>(new TCompareCompressedFileItem8(name))
                    : new TCompareCompressedFileItem4(name);
    return wide ? static_cast<TCompareFileItem*>(new TCompareFileItem8(name)) : new TCompareFileItem4(name);
}

// Copies one side's values of a file node (sizes widened as the target keeps them).
void CopyFileSide(const TCompareFileItem& from, TCompareFileItem& to, int side) {
    to.Side(side) = from.Side(side);
    to.SetSize(side, from.GetSize(side));
    to.SetCompressedSize(side, from.GetCompressedSize(side));
}

// A node of the class that holds both old's side 0 and what is coming for side 1; takes
// old's place in the folder (old is freed). Returns the node to use.
TCompareFileItem* Widened(TCompareFolderItem& folder, size_t index, bool compressed, bool wide) {
    auto* old = static_cast<TCompareFileItem*>(folder.Children().Items()[index]);
    compressed = compressed || old->IsCompressed();
    wide = wide || old->IsWide();
    if (compressed == old->IsCompressed() && wide == old->IsWide()) return old;
    // Any change of class ends in the widest form, which holds every value.
    TCompareFileItem* node = NewFileNode(old->GetNameUTF8(), compressed, true);
    node->SetIconIndex(old->GetIconIndex());
    node->SetTypeIndex(old->GetTypeIndex());
    CopyFileSide(*old, *node, 0);
    node->SetParent(&folder);
    node->SetNodeStatus(old->GetNodeStatus());
    folder.Children().Items()[index] = node;
    delete old;
    return node;
}

bool IsPlainFolder(const TCompareItem* node) {
    return node->IsFolder() && !node->IsTopItem();
}

// The full path a top record's node has: a drive by its letter (a Linux drive, without
// one, by its mount point), a folder root by its path.
std::string DrivePath(std::string_view name, char letter) {
    if (letter != ' ') return std::string{letter, ':', '\\'};
    std::string path(name);
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string WithSeparator(std::string path) {
    const char separator = !path.empty() && path.front() == '/' ? '/' : '\\';
    if (path.empty() || path.back() != separator) path += separator;
    return path;
}

// The positions of a folder's children by their exact names: open addressing over one
// vector of positions, so indexing a folder costs no allocation per child.
class NameIndex {
  public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    explicit NameIndex(const std::vector<TCompareItem*>& items) : FItems(items) { Rebuild(items.size()); }

    // The first child of that name, or npos.
    size_t Find(std::string_view name) const {
        const size_t mask = FSlots.size() - 1;
        for (size_t slot = std::hash<std::string_view>()(name) & mask;; slot = (slot + 1) & mask) {
            const uint32_t entry = FSlots[slot];
            if (entry == 0) return npos;
            if (FItems[entry - 1]->GetNameUTF8() == name) return entry - 1;
        }
    }

    // Indexes the child at position (appended after all those indexed).
    void Add(size_t position) {
        if ((FCount + 1) * 2 > FSlots.size()) Rebuild(position);
        Insert(position);
    }

  private:
    void Rebuild(size_t count) {
        size_t size = 16;
        while (size < count * 4)
            size *= 2;
        FSlots.assign(size, 0);
        FCount = 0;
        for (size_t i = 0; i < count; ++i)
            Insert(i);
    }

    void Insert(size_t position) {
        const size_t mask = FSlots.size() - 1;
        size_t slot = std::hash<std::string_view>()(FItems[position]->GetNameUTF8()) & mask;
        while (FSlots[slot] != 0)
            slot = (slot + 1) & mask;
        FSlots[slot] = static_cast<uint32_t>(position + 1);
        ++FCount;
    }

    const std::vector<TCompareItem*>& FItems;
    std::vector<uint32_t> FSlots;
    size_t FCount = 0;
};

// Reads the child records of one folder for one side.
class ChildReader {
  public:
    ChildReader(TCompareFolderItem& folder, TCompareSideReader& reader)
        : FFolder(folder), FReader(reader), FInput(reader.Input), FSideOne(reader.Side == 1) {
        if (FSideOne) FByName = std::make_unique<NameIndex>(folder.Children().Items());
    }

    // False at the end of the list (or a record kind that ends it).
    bool ReadOne() {
        const uint8_t flags = FInput.Byte();
        if ((flags & kEndMask) == kEndOfList) return false;
        std::string name(FInput.String());
        TCompareItem* node = nullptr;
        switch (flags & kKindMask) {
        case kRecDrive: {
            char letter = static_cast<char>(FInput.Byte());
            if (FReader.Mode & kCompareAnyBasePath) letter = 'X';
            node = TopNode(name, letter, DrivePath(name, letter));
            break;
        }
        case kRecFolderRoot: {
            std::string path = WithSeparator(std::string(FInput.String()));
            if (FReader.Mode & kCompareAnyBasePath) path = "X:\\";
            node = TopNode(path, 0, path);
            break;
        }
        case kRecFolder:
        case kRecFile:
        case kRecCompressedFile:
            node = NamedNode(name, flags);
            break;
        default:
            return false;
        }
        node->LoadFromStream(FReader, flags);
        if (FSideOne) node->Compare(FReader.Mode);
        return true;
    }

  private:
    TCompareItem* Append(TCompareItem* node) {
        node->SetParent(&FFolder);
        node->SetNodeStatus(FSideOne ? kStatusAdded : kStatusRemoved);
        if (node->IsFolder())
            static_cast<TCompareFolderItem*>(node)->SetAggregateStatus(node->GetNodeStatus());
        auto& children = FFolder.Children().Items();
        children.push_back(node);
        if (FSideOne) FByName->Add(children.size() - 1);
        if (FPathsBuilt) IndexPath(children.size() - 1);
        return node;
    }

    // A name no child has (exactly): "~" appended as often as needed. Children are only
    // added while a folder is read, so the names with fewer tildes than the last one given
    // for a base name are still taken and the search goes on from there: a folder of N equal
    // names costs N lookups, not N squared.
    std::string FreeName(const std::string& name) {
        return FreeOf(FTildes[name], name,
                      [this](const std::string& n) { return FByName->Find(n) != NameIndex::npos; });
    }
    // The same for the full path of a top node.
    std::string FreePath(const std::string& path) {
        return FreeOf(FPathTildes[path], path + '~',
                      [this](const std::string& p) { return FindTop(p) != nullptr; });
    }
    template <typename Taken>
    static std::string FreeOf(size_t& tildes, const std::string& base, Taken taken) {
        std::string free = base + std::string(tildes, '~');
        while (taken(free)) {
            free += '~';
            ++tildes;
        }
        return free;
    }

    TCompareItem* TopNode(const std::string& name, char letter, const std::string& path) {
        auto create = [&](const std::string& nodeName) -> TCompareItem* {
            if (letter) return Append(new TCompareDriveItem(nodeName, letter));
            return Append(new TCompareFolderRootItem(nodeName));
        };
        if (!FSideOne) return create(name);
        if (TCompareItem* found = FindTop(path)) {
            if (found->IsTopItem() && found->GetNodeStatus() == kStatusRemoved) {
                found->SetNodeStatus(kStatusNotChanged);
                return found;
            }
            // Another kind of node holds the path: this record gets a node of its own.
            if (letter) return create(name + '~');
            return create(FreePath(path));
        }
        return create(name);
    }

    // The child with that full path: exactly, else ignoring case among the unmatched ones.
    TCompareItem* FindTop(const std::string& path) {
        const auto& children = FFolder.Children().Items();
        if (!FPathsBuilt) {
            FPathsBuilt = true;
            for (size_t i = 0; i < children.size(); ++i)
                IndexPath(i);
        }
        if (const auto it = FPaths.find(path); it != FPaths.end()) return children[it->second];
        for (const size_t i : FFoldedPaths.values(QString::fromStdString(path).toUpper()))
            if (children[i]->GetNodeStatus() == kStatusRemoved) return children[i];
        return nullptr;
    }

    void IndexPath(size_t index) {
        const std::string path = FFolder.Children().Items()[index]->GetFullPathUTF8();
        FFoldedPaths.insert(QString::fromStdString(path).toUpper(), index);
        FPaths.emplace(path, index);
    }

    TCompareItem* NamedNode(const std::string& name, uint8_t flags) {
        const uint8_t kind = flags & kKindMask;
        const bool wide = IsWideRecord(flags);
        auto create = [&](const std::string& nodeName) -> TCompareItem* {
            if (kind == kRecFolder) return Append(new TCompareFileFolderItem(nodeName));
            return Append(NewFileNode(nodeName, kind == kRecCompressedFile, wide));
        };
        if (!FSideOne) return create(name);
        const size_t index = FByName->Find(name);
        if (index == NameIndex::npos) return create(name);
        TCompareItem* found = FFolder.Children().Items()[index];
        const bool usable = found->GetNodeStatus() == kStatusRemoved &&
                            (kind == kRecFolder ? IsPlainFolder(found) : found->IsFile());
        if (!usable) return create(FreeName(name));
        // A replacement takes the same place, so the index stays right.
        if (kind != kRecFolder) found = Widened(FFolder, index, kind == kRecCompressedFile, wide);
        found->SetNodeStatus(kStatusNotChanged);
        return found;
    }

    TCompareFolderItem& FFolder;
    TCompareSideReader& FReader;
    TSavedScanInput& FInput;
    const bool FSideOne;
    std::unique_ptr<NameIndex> FByName;
    std::unordered_map<std::string, size_t> FTildes;     // per base name: tildes already taken
    std::unordered_map<std::string, size_t> FPathTildes; // the same per top node's path
    bool FPathsBuilt = false;
    std::unordered_map<std::string, size_t> FPaths;
    QMultiHash<QString, size_t> FFoldedPaths;
};

QString Folded(const TCompareItem* node) {
    return node->GetName().toCaseFolded();
}

// Takes the side 1 values of `added` (found only on side 1) into `removed` (found only on
// side 0), which stands for both from now on; returns the node that holds both (removed or
// its widened replacement). `added` is left for the caller to free.
TCompareItem* Absorb(TCompareFolderItem& folder, size_t removedIndex, TCompareItem* added, int32_t mode) {
    TCompareItem* removed = folder.Children().Items()[removedIndex];
    if (removed->IsFile()) {
        auto* file = static_cast<TCompareFileItem*>(added);
        TCompareFileItem* node = Widened(folder, removedIndex, file->IsCompressed(), file->IsWide());
        CopyFileSide(*file, *node, 1);
        node->SetNodeStatus(kStatusNotChanged);
        node->Compare(mode);
        return node;
    }
    auto* target = static_cast<TCompareFolderItem*>(removed);
    auto* source = static_cast<TCompareFolderItem*>(added);
    target->Side(1) = source->Side(1);
    target->SetComplete(1, source->IsComplete(1));
    for (TCompareItem* child : source->Children().Items()) {
        child->SetParent(target);
        target->Children().Append(child);
    }
    source->Children().Items().clear();
    target->SetNodeStatus(kStatusNotChanged);
    target->Compare(mode);
    target->FinishSideOne(mode);
    return target;
}

} // namespace

// --- record reading ---

void TCompareItem::ReadKindFields(TCompareSideReader& reader, uint8_t flags) {
    TSavedScanInput& input = reader.Input;
    const int side = reader.Side;
    switch (flags & kKindMask) {
    case kRecDrive: {
        const int64_t freeSpace = input.Space();
        const int64_t totalSpace = input.Space();
        SetSpace(side, freeSpace, totalSpace);
        SetClusterSize(side, input.Version() >= 7 ? static_cast<int32_t>(input.Unsigned(4)) : 1);
        break;
    }
    case kRecFolderRoot:
        SetClusterSize(side, input.Version() >= 7 ? static_cast<int32_t>(input.Unsigned(4)) : 1);
        break;
    case kRecFile:
    case kRecCompressedFile: {
        const int width = SizeWidthBytes(flags);
        if ((flags & kKindMask) == kRecCompressedFile) {
            SetCompressedSize(side, input.FileSize(width));
        }
        const int64_t size = input.FileSize(width);
        SetSize(side, size);
        // A plain record read into a compressed node: nothing of it is compressed.
        if ((flags & kKindMask) == kRecFile) SetCompressedSize(side, size);
        break;
    }
    default:
        break;
    }
}

void TCompareItem::ReadItemPart(TCompareSideReader& reader, uint8_t flags) {
    Side(reader.Side) = reader.Input.ItemPart(flags);
}

void TCompareItem::LoadFromStream(TCompareSideReader& reader, uint8_t flags) {
    ReadKindFields(reader, flags);
    ReadItemPart(reader, flags);
}

void TCompareFileItem::LoadFromStream(TCompareSideReader& reader, uint8_t flags) {
    TCompareItem::LoadFromStream(reader, flags);
    UpdateType();
    UpdateIcon();
    if (ProgressManager) ProgressManager->StepIt();
}

void TCompareFolderItem::LoadFromStream(TCompareSideReader& reader, uint8_t flags) {
    ReadKindFields(reader, flags);
    ReadFolderPart(reader, flags);
}

void TCompareFolderItem::ReadFolderPart(TCompareSideReader& reader, uint8_t flags) {
    TSavedScanInput& input = reader.Input;
    input.EnterFolder();
    SetComplete(reader.Side, input.Byte() != 0);
    ReadItemPart(reader, flags);
    UpdateType();
    UpdateIcon();
    {
        ChildReader children(*this, reader);
        while (children.ReadOne())
            if (input.CheckCancelled()) break;
    }
    if (!input.Cancelled) {
        if (reader.Side == 1)
            FinishSideOne(reader.Mode);
        else
            SortChildren();
        FAggregateStatus = GetNodeStatus() <= kStatusAdded ? GetNodeStatus() : uint8_t{kStatusNotChanged};
    }
    input.LeaveFolder();
}

void TCompareFolderItem::FinishSideOne(int32_t mode) {
    auto& children = FChildren.Items();
    // Nodes only one side has; top items are matched by their paths as they are read.
    std::vector<size_t> onlyFirst;
    std::vector<size_t> onlySecond;
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->IsTopItem()) continue;
        if (children[i]->GetNodeStatus() == kStatusRemoved) onlyFirst.push_back(i);
        if (children[i]->GetNodeStatus() == kStatusAdded) onlySecond.push_back(i);
    }
    if (!onlyFirst.empty() && !onlySecond.empty()) {
        // Exact names first (they meet when an absorbed folder brings its children), then
        // names equal ignoring case.
        for (const bool ignoreCase : {false, true}) {
            QMultiHash<QString, size_t> waiting;
            for (const size_t i : onlyFirst)
                if (children[i]->GetNodeStatus() == kStatusRemoved)
                    waiting.insert(ignoreCase ? Folded(children[i]) : children[i]->GetName(), i);
            if (waiting.isEmpty()) break;
            for (const size_t a : onlySecond) {
                TCompareItem* added = children[a];
                if (!added || added->GetNodeStatus() != kStatusAdded) continue;
                const QString key = ignoreCase ? Folded(added) : added->GetName();
                bool clash = false;
                for (const size_t r : waiting.values(key)) {
                    TCompareItem* removed = children[r];
                    if (removed->GetNodeStatus() != kStatusRemoved) continue;
                    if (removed->IsFile() != added->IsFile()) {
                        clash = true;
                        continue;
                    }
                    Absorb(*this, r, added, mode);
                    delete added;
                    children[a] = nullptr;
                    clash = false;
                    break;
                }
                if (clash && ignoreCase) {
                    // A node of another kind has this name: the side 1 node is told apart.
                    QSet<QString> taken;
                    for (const TCompareItem* child : children)
                        if (child) taken.insert(Folded(child));
                    std::string name(added->GetNameUTF8());
                    do
                        name += '~';
                    while (taken.contains(QString::fromStdString(name).toCaseFolded()));
                    added->SetNameUTF8(name);
                }
            }
        }
        children.erase(std::remove(children.begin(), children.end(), nullptr), children.end());
    }
    // Side 0 left the children sorted; only nodes of side 1 alone can be out of place.
    if (!onlySecond.empty()) SortChildren();
    FAggregateStatus = GetNodeStatus() <= kStatusAdded ? GetNodeStatus() : uint8_t{kStatusNotChanged};
}

void TCompareRootItem::LoadFromStream(TCompareSideReader& reader, uint8_t flags) {
    // A file that does not start with a root record leaves its side empty.
    if ((flags & kKindMask) != kRecRoot) return;
    TSavedScanInput& input = reader.Input;
    input.String(); // the saving program's root name
    const int64_t fileCount = input.Sized(8);
    if (input.Version() <= 2 && ProgressManager) ProgressManager->SetMax(std::max<int64_t>(fileCount, 0));
    SetNodeStatus(kStatusNotChanged);
    SetAggregateStatus(kStatusNotChanged);
    ReadFolderPart(reader, flags);
    if (!input.Cancelled) CalcTotalsFromTop();
}

int TCompareRootItem::LoadFromFile(const QString& fileName, int side, mode_t* foundKind) {
    const int32_t mode = Options ? Options->CompareMode() : 15;
    const int result = ReadSavedScan(
        fileName,
        [&](TSavedScanInput& input, uint8_t flags) {
            TCompareSideReader reader{input, side & 1, mode};
            LoadFromStream(reader, flags);
        },
        foundKind);
    if (result == kLoadOK) FFileNames[side & 1] = fileName;
    return result;
}

} // namespace qm
