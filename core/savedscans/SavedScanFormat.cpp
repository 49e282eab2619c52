/*
 * Picks the byte widths that saved-scan records use for sizes and owner indexes, clamps sizes to
 * the format's range, and turns load results into translated messages. Each width flag pairs with
 * a byte count: writers take the smallest flag that holds the value, and readers get the count
 * back from the flag.
 */
#include "core/savedscans/SavedScanFormat.h"

#include "core/language/KZRWLang.h"
#include "platform/FileKindReason.h"

#include <sys/stat.h>

namespace qm {

namespace qmf {

int64_t SavedSize(int64_t size) {
    // Negative sizes are saved as 0 and sizes above kMaxSavedSize as that bound.
    return size < 0 ? 0 : size > kMaxSavedSize ? kMaxSavedSize : size;
}

// 255 takes 1 byte and 256 takes 2. 0x1000000 and every negative index take 8, so a negative index
// is written with all its sign bytes.
uint8_t OwnerWidthFlag(int64_t ownerIndex) {
    if (ownerIndex < 0) return kOwner8;
    if (ownerIndex < 0x100) return kOwner1;
    if (ownerIndex < 0x10000) return kOwner2;
    if (ownerIndex < 0x1000000) return kOwner3;
    return kOwner8;
}

int OwnerWidthBytes(uint8_t flags) {
    switch (flags & kOwnerWidthMask) {
    case kOwner1:
        return 1;
    case kOwner2:
        return 2;
    case kOwner3:
        return 3;
    // Any other flag value reads as 8 bytes, matching OwnerWidthFlag's fallback.
    default:
        return 8;
    }
}

uint8_t SizeWidthFlag(int64_t size) {
    if (size < 0) return kSize8;
    if (size < 0x100) return kSize1;
    if (size < 0x10000) return kSize2;
    if (size < 0x1000000) return kSize3;
    return kSize8;
}

int SizeWidthBytes(uint8_t flags) {
    switch (flags & kSizeWidthMask) {
    case kSize1:
        return 1;
    case kSize2:
        return 2;
    case kSize3:
        return 3;
    // Any other flag value reads as 8 bytes, matching SizeWidthFlag's fallback.
    default:
        return 8;
    }
}

} // namespace qmf

QString LoadResultMessage(int result, mode_t foundKind) {
    switch (result) {
    case kLoadCannotOpen:
        // A kind of 0 means none was found; any kind but a regular file adds the reason that kind
        // cannot be opened.
        if (foundKind != 0 && foundKind != S_IFREG)
            return Translate(QStringLiteral("Unable to open the file")) + QStringLiteral(": ") +
                   NotRegularFileReason(foundKind);
        return Translate(QStringLiteral("Unable to open the file"));
    case kLoadBadMagic:
        return Translate(QStringLiteral("Invalid Quarrymapper file"));
    case kLoadBadFormat:
        return Translate(QStringLiteral("Unsupported file version"));
    case kLoadCorrupted:
        return Translate(QStringLiteral("This file is corrupted"));
    case kLoadBadVersionCode:
        return Translate(QStringLiteral("Unsupported version"));
    // kLoadOK and unknown codes give an empty message.
    default:
        return {};
    }
}

QString LoadFailureMessage(int result, const QString& fileName, mode_t foundKind) {
    const QString reason = LoadResultMessage(result, foundKind);
    // An empty reason gives an empty message, so callers have nothing to show.
    if (reason.isEmpty()) return {};
    return TranslateFormat(
               QStringLiteral("An error has occurred and the file could not be loaded.\\n\\nError: %s"),
               {reason}) +
           Translate(QStringLiteral("\\n")) + TranslateFormat(QStringLiteral("File: %s"), {fileName});
}

} // namespace qm
