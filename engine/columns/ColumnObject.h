// The row object a list hands to the column catalogue and to the comparators: a tree item or
// one of the other rows lists show (analyzer report rows, compare nodes), which derive from
// TColumnRow. Neither is owned.
#pragma once

#include <cstddef>

namespace qm {

class TItem;

class TColumnRow {
  public:
    virtual ~TColumnRow() = default;
};

struct TColumnObject {
    TColumnObject() = default;
    TColumnObject(TItem* item) : Item(item) {}
    TColumnObject(TColumnRow* row) : Row(row) {}
    TColumnObject(std::nullptr_t) {}

    bool IsEmpty() const { return !Item && !Row; }

    TItem* Item = nullptr;
    TColumnRow* Row = nullptr;
};

} // namespace qm
