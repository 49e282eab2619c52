// The shared string table of a BIFF8 workbook: each distinct text once, cells refer to it by
// index. Encoding splits the table over CONTINUE records at the record size limit.
#pragma once

#include "output/spreadsheets/BiffBuffer.h"

#include <QHash>
#include <QString>

#include <vector>

namespace qm {

class XlsSharedStrings {
  public:
    // The index of the text, adding it on first use.
    uint32_t Add(const QString& text);
    size_t Count() const { return FTexts.size(); }

    // A whole SST record (with its CONTINUE records) and the EXTSST record after it.
    // streamOffset is the position in the stream where out's bytes begin.
    void EncodeTable(BiffBuffer& out, size_t streamOffset, uint32_t references) const;
    // The strings alone, continuing an existing table: they start in a fresh CONTINUE record.
    void EncodeContinuation(BiffBuffer& out) const;

  private:
    struct Bucket {
        uint32_t StreamPos;
        uint16_t RecordOffset;
    };
    // Strings from the open record of out on; notes where every bucketSize-th string starts.
    void EncodeStrings(BiffBuffer& out, size_t streamOffset, size_t bucketSize,
                       std::vector<Bucket>* buckets) const;

    std::vector<QString> FTexts;
    QHash<QString, uint32_t> FIndex;
};

} // namespace qm
