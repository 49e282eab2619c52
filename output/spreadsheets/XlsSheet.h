// One worksheet of a BIFF8 workbook being built: its cells and column settings, kept compact
// (16 bytes a cell) until the workbook is saved. Rows 0 to 65535, columns 0 to 255.
#pragma once

#include "output/spreadsheets/BiffBuffer.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace qm {

class XlsSheet {
  public:
    static constexpr uint32_t RowCount = 65536;
    static constexpr uint32_t ColumnCount = 256;

    explicit XlsSheet(const QString& name) : FName(name) {}
    const QString& Name() const { return FName; }

    // Style is the workbook's style id; a text cell holds its shared-string index.
    void SetString(uint16_t row, uint8_t column, uint32_t sstIndex, uint16_t style);
    void SetNumber(uint16_t row, uint8_t column, double value, uint16_t style);
    // Width in 1/256 of a character (0: the default width).
    void SetColumn(uint8_t column, uint16_t width, uint16_t style);

    size_t CellCount() const { return FCells.size(); }
    // Text cells of the encoded sheet (what the shared string table counts as references).
    uint32_t StringReferences() const { return FStringReferences; }

    // The sheet's substream (BOF to EOF). The cells are released: a sheet is encoded once.
    std::string Encode(uint16_t xfBase, uint32_t sstBase, bool selected);

  private:
    enum class Kind : uint8_t { String, Number };
    struct Cell {
        uint16_t Row;
        uint8_t Column;
        Kind Type;
        uint16_t Style;
        union {
            double Number;
            uint32_t Sst;
        };
        uint32_t Key() const { return (static_cast<uint32_t>(Row) << 8) | Column; }
    };
    struct ColumnSpec {
        bool Used = false;
        uint16_t Width = 0;
        uint16_t Style = 0;
    };

    void Push(const Cell& cell);
    void SortCells();

    QString FName;
    std::vector<Cell> FCells;
    std::array<ColumnSpec, ColumnCount> FColumns{};
    bool FOrdered = true;
    uint32_t FStringReferences = 0;
};

} // namespace qm
