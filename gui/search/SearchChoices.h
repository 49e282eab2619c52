// The choices the search dialog offers and what each stands for in the filters: the size
// operators and units in the order of their boxes, the attribute conditions and the attribute
// boxes with their bits. Texts are the English ones; the dialog translates them.
#pragma once

#include "engine/search/SearchFilter.h"

#include <cstdint>

namespace qm::search_choices {

struct SizeOperator {
    const char* Text;
    uint8_t Operator;
};
inline constexpr SizeOperator SizeOperators[] = {
    {"greater than", kOpGreater}, {"greater than or equal to", kOpGreaterOrEqual},
    {"less than", kOpLess},       {"less than or equal to", kOpLessOrEqual},
    {"equal to", kOpEqual},       {"between", kOpBetween}};
inline constexpr int SizeOperatorBetween = 5;

// 0 bytes, 1 KB, 2 MB, 3 GB: the unit numbers of the number filter.
inline constexpr const char* Units[] = {"B", "KB", "MB", "GB"};
inline constexpr int UnitKB = 1;

struct AttributeChoice {
    const char* Text;
    uint8_t Operator; // unused for "Any attributes"
};
inline constexpr AttributeChoice AttributeChoices[] = {
    {"Any attributes", 0},
    {"Must have at least one of checked attributes:", kOpAnyBit},
    {"Must have all checked attributes:", kOpAllBits},
    {"Must have only checked attributes:", kOpExactBits}};

struct AttributeBox {
    const char* Text;
    uint32_t Bit;
};
inline constexpr AttributeBox AttributeBoxes[] = {{"Archive", 0x20}, {"Compressed", 0x800}, {"Hidden", 0x2},
                                                  {"Normal", 0x80},  {"Offline", 0x1000},   {"Readonly", 0x1},
                                                  {"System", 0x4},   {"Temporary", 0x100}};

} // namespace qm::search_choices
