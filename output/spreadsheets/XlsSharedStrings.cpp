#include "output/spreadsheets/XlsSharedStrings.h"
#include "output/spreadsheets/XlsRecordIds.h"

namespace qm {

namespace {

constexpr size_t StringHeadSize = 3; // 16-bit length and the option byte

bool IsLeadingSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

} // namespace

uint32_t XlsSharedStrings::Add(const QString& text) {
    auto found = FIndex.constFind(text);
    if (found != FIndex.constEnd()) return found.value();
    const auto index = static_cast<uint32_t>(FTexts.size());
    FTexts.push_back(text);
    FIndex.insert(text, index);
    return index;
}

void XlsSharedStrings::EncodeStrings(BiffBuffer& out, size_t streamOffset, size_t bucketSize,
                                     std::vector<Bucket>* buckets) const {
    for (size_t index = 0; index < FTexts.size(); ++index) {
        const QString& text = FTexts[index];
        const bool compressed = FitsCompressed(text);
        const size_t charSize = compressed ? 1 : 2;
        const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
        const size_t length = static_cast<size_t>(text.size());

        // A string's head and its first character are never split from each other.
        if (out.Room() < StringHeadSize + (length > 0 ? charSize : 0)) {
            out.End();
            out.Begin(RecContinue);
        }
        if (buckets && index % bucketSize == 0)
            buckets->push_back({static_cast<uint32_t>(streamOffset + out.Size()),
                                static_cast<uint16_t>(BiffMaxData - out.Room() + 4)});
        const uint8_t option = compressed ? 0 : 1;
        out.U16(static_cast<uint16_t>(length));
        out.U8(option);

        size_t pos = 0;
        while (pos < length) {
            size_t chunk = std::min(length - pos, out.Room() / charSize);
            // Each piece must decode on its own: a surrogate pair stays in one record.
            if (!compressed && chunk > 0 && pos + chunk < length &&
                IsLeadingSurrogate(units[pos + chunk - 1]))
                --chunk;
            for (size_t i = pos; i < pos + chunk; ++i) {
                if (compressed)
                    out.U8(static_cast<uint8_t>(units[i]));
                else
                    out.U16(units[i]);
            }
            pos += chunk;
            if (pos < length) {
                // The characters go on in a CONTINUE record that repeats the option byte.
                out.End();
                out.Begin(RecContinue);
                out.U8(option);
            }
        }
    }
}

void XlsSharedStrings::EncodeTable(BiffBuffer& out, size_t streamOffset, uint32_t references) const {
    // Buckets of at least 8 strings, few enough for EXTSST to fit one record.
    const size_t bucketSize = std::max<size_t>(8, FTexts.size() / 1000 + 1);
    std::vector<Bucket> buckets;
    out.Begin(RecSst);
    out.U32(references);
    out.U32(static_cast<uint32_t>(FTexts.size()));
    EncodeStrings(out, streamOffset, bucketSize, &buckets);
    out.End();

    out.Begin(RecExtSst);
    out.U16(static_cast<uint16_t>(bucketSize));
    for (const Bucket& bucket : buckets) {
        out.U32(bucket.StreamPos);
        out.U16(bucket.RecordOffset);
        out.U16(0);
    }
    out.End();
}

void XlsSharedStrings::EncodeContinuation(BiffBuffer& out) const {
    if (FTexts.empty()) return;
    out.Begin(RecContinue);
    EncodeStrings(out, 0, 1, nullptr);
    out.End();
}

} // namespace qm
