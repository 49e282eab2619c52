// Which tip of the day is shown, and where the next showing starts. Positions count from 1;
// a position outside the table (a damaged setting, or one left by a longer table) stands for
// the first tip, so that paging through the tips wraps around.
#pragma once

#include <cstdint>

namespace qm {

class TipCursor {
  public:
    // A cursor on the first of `count` tips (at least one).
    explicit TipCursor(int count);

    int Count() const { return FCount; }
    int Position() const { return FPosition; }
    // Moves to `position`, or to the first tip when it is outside the table.
    void MoveTo(int64_t position);
    void Next() { MoveTo(int64_t(FPosition) + 1); }
    // The position after this one, wrapped: where the next showing starts.
    int NextPosition() const;

  private:
    int FCount;
    int FPosition = 1;
};

// The stored position of the next tip ("TipPos" under the running edition's settings key): 1 when
// the key or value is missing or unreadable. Reading never creates the key.
int32_t ReadTipPos();
// Stores it, creating the key when missing; a settings error is ignored.
void WriteTipPos(int32_t position);

} // namespace qm
