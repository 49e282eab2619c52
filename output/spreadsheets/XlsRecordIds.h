// The record numbers of the Excel 97 workbook stream (BIFF8) that the writer emits.
#pragma once

#include <cstdint>

namespace qm {

inline constexpr uint16_t RecEof = 0x000A;
inline constexpr uint16_t RecExternSheet = 0x0017;
inline constexpr uint16_t RecName = 0x0018;
inline constexpr uint16_t RecDateMode = 0x0022;
inline constexpr uint16_t RecFilePass = 0x002F;
inline constexpr uint16_t RecFont = 0x0031;
// EncodeStrings opens a record of this number whenever the current one has no room left, both
// inside the SST and for a continuation of the table.
inline constexpr uint16_t RecContinue = 0x003C;
inline constexpr uint16_t RecWindow1 = 0x003D;
inline constexpr uint16_t RecCodePage = 0x0042;
inline constexpr uint16_t RecDefColWidth = 0x0055;
inline constexpr uint16_t RecColInfo = 0x007D;
inline constexpr uint16_t RecBoundSheet = 0x0085;
inline constexpr uint16_t RecCountry = 0x008C;
inline constexpr uint16_t RecXf = 0x00E0;
inline constexpr uint16_t RecSst = 0x00FC;
// Text cells are written with this number and refer to the shared string table by index.
inline constexpr uint16_t RecLabelSst = 0x00FD;
inline constexpr uint16_t RecExtSst = 0x00FF;
inline constexpr uint16_t RecSupBook = 0x01AE;
inline constexpr uint16_t RecDimensions = 0x0200;
// Numeric cells are written with this number and carry an 8-byte double.
inline constexpr uint16_t RecNumber = 0x0203;
inline constexpr uint16_t RecIndex = 0x020B;
inline constexpr uint16_t RecWindow2 = 0x023E;
inline constexpr uint16_t RecStyle = 0x0293;
inline constexpr uint16_t RecFormat = 0x041E;
// Each sheet's stream opens with this record, and RecEof closes it.
inline constexpr uint16_t RecBof = 0x0809;

} // namespace qm
