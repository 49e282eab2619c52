// What the column catalogue reads of an analyzer report row (columns 50 to 73). The analyzer's
// row classes implement it; a report list hands its rows to the catalogue as TColumnRow.
// Date kinds: 1 creation, 2 last write, 3 last access.
#pragma once

#include "engine/columns/ColumnObject.h"

#include <QString>

#include <cstdint>

namespace qm {

class TAnalyzerRowView : public TColumnRow {
  public:
    // The separator row shows only hyphens.
    virtual bool IsSeparatorRow() const = 0;
    // The TOTAL row (id -1) writes its caption with the number of rows of its group in the
    // extension and type columns.
    virtual bool IsTotalRow() const = 0;
    virtual QString RowCaption() const = 0;
    virtual int GroupRowCount() = 0;
    // Non-const: the TOTAL row recomputes its figures on first read after a change.
    virtual int64_t RowCount(int kind) = 0;
    virtual int64_t RowSize(int kind) = 0;
    virtual double RowCountPercent(int kind) = 0;
    virtual double RowSizePercent(int kind) = 0;
};

} // namespace qm
