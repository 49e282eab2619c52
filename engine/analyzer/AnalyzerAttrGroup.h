// The attributes report: eight fixed rows, one per attribute bit. A file counts in every
// row whose bit it has, and once in TOTAL whatever its bits.
#pragma once

#include "engine/analyzer/AnalyzerData.h"

namespace qm {

class TAnalyzerAttrGroup final : public TAnalyzerDataGroup {
  public:
    TAnalyzerAttrGroup();

    // TOTAL counts files directly, never from the rows (whose sum counts a file per bit).
    void Recalculate() override { ClearTotalDirty(); }
    void AddItem(TItem* file) override;
    bool Matches(int kind, int32_t id, TItem* file) override;

    // The attribute bit of row id 0..7 (0 outside).
    static uint32_t RowBit(int32_t id);
};

} // namespace qm
