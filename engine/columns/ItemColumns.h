// The column values of tree items (ids 0 to 35), as the catalogue hands them out.
#pragma once

#include "core/formatting/DateTime.h"
#include "engine/columns/ColumnContext.h"

#include <QString>

#include <cstdint>

namespace qm {

class TColumnList;
class TItem;

QString ItemColumnText(const TColumnList& list, int id, TItem* item, const TColumnContext& context);
int64_t ItemColumnNumber(int id, TItem* item, TItem* context);
TDateTime ItemColumnDate(int id, const TItem* item);
double ItemColumnPercent(int id, const TItem* item);
bool ItemHasNumber(int id, const TItem* item);
bool ItemHasDate(int id, const TItem* item);
bool ItemHasPercent(int id, const TItem* item);

// The attribute letters of the Attributes column, one per bit set.
QString AttributeLetters(uint32_t attributes);
// "%0.<decimals>n %%": the number, a blank and a percent sign.
QString PercentText(double value, int decimals);

} // namespace qm
