#include "engine/columns/ItemChecksums.h"

#include "core/formatting/ConvertHelp.h"
#include "core/items/FolderItem.h"
#include "core/items/Item.h"
#include "core/items/ItemExtension.h"
#include "core/language/KZRWLang.h"
#include "core/scanning/ProgressManager.h"
#include "core/streams/CRC32.h"
#include "core/streams/MD5.h"

#include <optional>
#include <typeinfo>

namespace qm {
namespace {

// Everything an extension may hold that a replacement has to carry over.
struct HeldValues {
    int32_t group = -1;
    uint32_t headCRC = 0;
    std::optional<uint32_t> crc;
    MD5Digest md5{};
};

HeldValues ValuesOf(const TItemExtension* ext) {
    HeldValues held;
    if (auto* dup = dynamic_cast<const TDupItemExtension*>(ext)) held.group = dup->DupGroup;
    if (auto* dup = dynamic_cast<const TDupMD5ItemExtension*>(ext)) {
        held.headCRC = dup->HeadCRC;
        held.md5 = dup->MD5;
    }
    if (auto* md5 = dynamic_cast<const TMD5ItemExtension*>(ext)) held.md5 = md5->MD5;
    if (auto* crc = dynamic_cast<const TDupMD5CRCItemExtension*>(ext))
        held.crc = crc->CRC;
    else if (auto* crc = dynamic_cast<const TCRCItemExtension*>(ext))
        held.crc = crc->CRC;
    else if (auto* crc = dynamic_cast<const TMD5CRCItemExtension*>(ext))
        held.crc = crc->CRC;
    return held;
}

// The item's extension when it is exactly of class T, else a new one attached in its place
// (which frees the old one: read its values first).
template <class T> T* ExtensionOfClass(TItem* item) {
    TItemExtension* ext = item->GetExtension();
    if (ext && typeid(*ext) == typeid(T)) return static_cast<T*>(ext);
    auto* fresh = new T;
    item->AttachExtension(fresh); // the item owns it from here
    return fresh;
}

// Stores the values in the class that holds what the item had plus what was asked: a
// duplicate extension stays one (keeping its group number); otherwise MD5 and CRC-32 share
// one extension as soon as the item holds both.
void StoreValues(TItem* item, int32_t types, const HeldValues& values) {
    TItemExtension* ext = item->GetExtension();
    const bool wantCRC = types & TItemChecksums::TypeCRC32;
    const bool wantMD5 = types & TItemChecksums::TypeMD5;
    if (dynamic_cast<TDupItemExtension*>(ext)) {
        TDupMD5ItemExtension* dup;
        if (wantCRC || dynamic_cast<TDupMD5CRCItemExtension*>(ext)) {
            auto* withCRC = ExtensionOfClass<TDupMD5CRCItemExtension>(item);
            withCRC->CRC = values.crc;
            dup = withCRC;
        } else {
            dup = ExtensionOfClass<TDupMD5ItemExtension>(item);
        }
        dup->DupGroup = values.group;
        dup->HeadCRC = values.headCRC;
        dup->MD5 = values.md5;
        return;
    }
    const bool hasCRC = dynamic_cast<TCRCItemExtension*>(ext) || dynamic_cast<TMD5CRCItemExtension*>(ext);
    const bool hasMD5 = dynamic_cast<TMD5ItemExtension*>(ext);
    if ((wantMD5 || hasMD5) && (wantCRC || hasCRC)) {
        auto* both = ExtensionOfClass<TMD5CRCItemExtension>(item);
        both->MD5 = values.md5;
        both->CRC = values.crc;
    } else if (wantMD5 || hasMD5) {
        ExtensionOfClass<TMD5ItemExtension>(item)->MD5 = values.md5;
    } else {
        ExtensionOfClass<TCRCItemExtension>(item)->CRC = values.crc;
    }
}

void ShowHashedFile(const TItem* file) {
    if (!ProgressManager) return;
    ProgressManager->SetTexts(
        Translate(QStringLiteral("Calculating hash/checksum...")),
        TranslateFormat(QStringLiteral("Processing file %s..."), {ShortenPath(file->GetFullPath(), 55)}),
        Translate(QStringLiteral("Please wait...")));
}

} // namespace

int64_t TItemChecksums::CountFiles(const std::vector<TItem*>& items) {
    int64_t total = 0;
    for (const TItem* item : items)
        total += item->GetFileCount();
    return total;
}

TItemChecksums::Outcome TItemChecksums::HashFile(TItem* file) {
    if (FTypes == 0) return Outcome::Hashed; // nothing asked, nothing to attach
    if (file->IsLink()) {
        ++FLinks;
        return Outcome::Link;
    }
    HeldValues values = ValuesOf(file->GetExtension());
    const bool wantCRC = FTypes & TypeCRC32;
    const bool wantMD5 = FTypes & TypeMD5;
    // No CRC and an all-zero digest mean "not computed"; anything else is reused as it is.
    const bool needCRC = wantCRC && !values.crc;
    const bool needMD5 = wantMD5 && TMD5::IsEmptyDigest(values.md5);
    if (needCRC || needMD5) {
        const std::string path = file->GetFullPathUTF8();
        bool read;
        uint32_t crc = 0;
        MD5Digest md5{};
        if (wantCRC && wantMD5)
            read = TMD5::FileMD5AndCRC(path, crc, md5, ProgressKeepGoing); // one pass for both
        else if (wantCRC)
            crc = FileCRC32(path, &read, ProgressKeepGoing);
        else
            read = TMD5::FileMD5(path, md5, ProgressKeepGoing);
        if (!read) {
            if (ProgressCancelled()) return Outcome::Cancelled;
            ++FUnreadable;
            return Outcome::Unreadable;
        }
        if (wantCRC) values.crc = crc;
        if (wantMD5) values.md5 = md5;
    }
    StoreValues(file, FTypes, values);
    ++FHashed;
    return Outcome::Hashed;
}

bool TItemChecksums::Run(const std::vector<TItem*>& items) {
    if (ProgressManager) {
        ProgressManager->SetMax(CountFiles(items));
        ProgressManager->SetPosition(0);
    }
    // An explicit stack, so that a deep tree never exhausts the call stack; entries are pushed
    // in reverse so that they come off in order.
    std::vector<TItem*> pending(items.rbegin(), items.rend());
    while (!pending.empty()) {
        TItem* item = pending.back();
        pending.pop_back();
        if (item->IsFolder()) {
            const auto* folder = static_cast<TFolderItem*>(item);
            for (int i = folder->GetChildCount() - 1; i >= 0; --i)
                if (TItem* child = folder->GetChild(i)) pending.push_back(child);
        } else {
            ShowHashedFile(item);
            if (HashFile(item) == Outcome::Cancelled) return false;
            if (ProgressManager) ProgressManager->StepIt();
        }
        if (ProgressCancelled()) return false;
    }
    return true;
}

} // namespace qm
