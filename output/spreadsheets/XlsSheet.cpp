/*
 * Implements XlsSheet, which collects a worksheet's cells and column settings in memory and turns
 * them into the BIFF8 records of one sheet in Encode. The set calls append cells in any order and
 * note whether the cells are still sorted. Encode sorts once, keeps the last write of a duplicated
 * address, then writes BOF, column info, dimensions, the cells, the window settings and EOF. Style
 * and string indexes are stored local to the sheet and offset by the xfBase and sstBase that
 * Encode receives. Encode empties the cell list, so a second call writes no cells.
 */
#include "output/spreadsheets/XlsSheet.h"
#include "output/spreadsheets/XlsRecordIds.h"

#include <algorithm>

namespace qm {

namespace {

constexpr uint16_t DefaultColumnWidth = 2340;  // 8.43 characters, the usual default
constexpr uint16_t SheetDisplayFlags = 0x00B6; // grid, headers, zeros, default colours, outline
constexpr uint16_t SelectedFlags = 0x0600;     // selected and shown

} // namespace

void XlsSheet::Push(const Cell& cell) {
    // An equal key also clears the flag, so a cell written twice makes Encode run SortCells, which
    // drops the earlier value.
    if (!FCells.empty() && FCells.back().Key() >= cell.Key()) FOrdered = false;
    FCells.push_back(cell);
}

void XlsSheet::SetString(uint16_t row, uint8_t column, uint32_t sstIndex, uint16_t style) {
    Cell cell{row, column, Kind::String, style, {}};
    cell.Sst = sstIndex;
    Push(cell);
}

void XlsSheet::SetNumber(uint16_t row, uint8_t column, double value, uint16_t style) {
    Cell cell{row, column, Kind::Number, style, {}};
    cell.Number = value;
    Push(cell);
}

void XlsSheet::SetColumn(uint8_t column, uint16_t width, uint16_t style) {
    ColumnSpec& spec = FColumns[column];
    spec.Used = true;
    // A zero width keeps any width set before, so a change of style alone does not reset the
    // column width.
    if (width != 0) spec.Width = width;
    spec.Style = style;
}

void XlsSheet::SortCells() {
    // Cells go out in row order; a cell written twice keeps its last value.
    std::stable_sort(FCells.begin(), FCells.end(),
                     [](const Cell& a, const Cell& b) { return a.Key() < b.Key(); });
    std::vector<Cell> unique;
    unique.reserve(FCells.size());
    for (size_t i = 0; i < FCells.size(); ++i)
        if (i + 1 == FCells.size() || FCells[i + 1].Key() != FCells[i].Key()) unique.push_back(FCells[i]);
    FCells.swap(unique);
    FOrdered = true;
}

std::string XlsSheet::Encode(uint16_t xfBase, uint32_t sstBase, bool selected) {
    if (!FOrdered) SortCells();

    BiffBuffer out;
    out.Bytes.reserve(64 + FColumns.size() * 16 + FCells.size() * 18);
    out.Begin(RecBof);
    out.U16(0x0600);
    out.U16(0x0010); // worksheet
    out.U16(0x0DBB);
    out.U16(0x07CC);
    out.U32(0);
    out.U32(0x06);
    out.End();

    out.Begin(RecDefColWidth);
    out.U16(8);
    out.End();

    for (uint32_t column = 0; column < ColumnCount; ++column) {
        const ColumnSpec& spec = FColumns[column];
        if (!spec.Used) continue;
        out.Begin(RecColInfo);
        out.U16(static_cast<uint16_t>(column));
        out.U16(static_cast<uint16_t>(column));
        out.U16(spec.Width != 0 ? spec.Width : DefaultColumnWidth);
        out.U16(static_cast<uint16_t>(xfBase + spec.Style));
        out.U16(spec.Width != 0 ? 0x0002 : 0); // user-set width
        out.U16(0);
        out.End();
    }

    // The last row and last column are one past the used ones: cells at rows 4 to 9 and columns 2
    // to 5 give 4, 10, 2, 6. An empty sheet writes all zeros.
    uint32_t firstRow = 0, lastRow = 0;
    uint16_t firstColumn = 0, lastColumn = 0;
    if (!FCells.empty()) {
        firstRow = FCells.front().Row;
        // The cells are sorted by this point, so the first and last cells bound the rows.
        lastRow = FCells.back().Row + 1u;
        firstColumn = 255;
        for (const Cell& cell : FCells) {
            firstColumn = std::min<uint16_t>(firstColumn, cell.Column);
            lastColumn = std::max<uint16_t>(lastColumn, cell.Column + 1);
        }
    }
    out.Begin(RecDimensions);
    out.U32(firstRow);
    out.U32(lastRow);
    out.U16(firstColumn);
    out.U16(lastColumn);
    out.U16(0);
    out.End();

    for (const Cell& cell : FCells) {
        out.Begin(cell.Type == Kind::String ? RecLabelSst : RecNumber);
        out.U16(cell.Row);
        out.U16(cell.Column);
        out.U16(static_cast<uint16_t>(xfBase + cell.Style));
        if (cell.Type == Kind::String) {
            out.U32(sstBase + cell.Sst);
            // Each string cell written adds to FStringReferences.
            ++FStringReferences;
        } else
            out.F64(cell.Number);
        out.End();
    }
    // Swapping with an empty vector frees the cell memory once the records are built.
    std::vector<Cell>().swap(FCells);

    out.Begin(RecWindow2);
    out.U16(selected ? SheetDisplayFlags | SelectedFlags : SheetDisplayFlags);
    out.U16(0);  // top row
    out.U16(0);  // left column
    out.U16(64); // grid line colour: automatic
    out.U16(0);
    out.U16(0);
    out.U16(0);
    out.U16(0);
    out.U16(0);
    out.End();

    out.Begin(RecEof);
    out.End();
    return std::move(out.Bytes);
}

} // namespace qm
