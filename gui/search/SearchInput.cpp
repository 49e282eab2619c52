/*
 * Parses search-dialog input and turns dates into whole-day numbers counted from DayZero.
 * ReadWholeNumber and SizeFitsInBytes together refuse a size that would overflow once scaled to
 * bytes. DayValue and both date bounds share DayZero, so all three count days from the same start.
 */
#include "gui/search/SearchInput.h"

#include "core/formatting/DateTime.h"
#include "platform/Mask.h"

#include <QStringView>

#include <limits>

namespace qm {

namespace {

// Day number zero for DayValue, FirstSearchDate and LastSearchDate.
const QDate DayZero(1899, 12, 30);

} // namespace

std::optional<int64_t> ReadWholeNumber(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    // The digit check comes first because toLongLong also accepts signs and surrounding blanks;
    // after it, toLongLong fails only on numbers above 2^63-1.
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

bool SizeFitsInBytes(int64_t value, int32_t unit) {
    if (value < 0 || unit < 0 || unit > 3) return false;
    // Example: unit 2 gives 1<<20 bytes per unit, so values up to max/1048576 pass; dividing the
    // limit keeps the check from overflowing.
    const int64_t unitBytes = int64_t(1) << (10 * unit);
    return value <= std::numeric_limits<int64_t>::max() / unitBytes;
}

bool MasksReadable(const QString& masks) {
    const QString upper = masks.toUpper();
    const QList<QStringView> parts = QStringView(upper).split(u';');
    // Empty parts at the end lose nothing; anywhere else one hides the masks after it.
    qsizetype used = parts.size();
    while (used > 0 && parts[used - 1].isEmpty())
        --used;
    if (used == 0) return false;
    for (qsizetype i = 0; i < used; ++i)
        if (parts[i].isEmpty() || !TMask(parts[i]).IsValid()) return false;
    return true;
}

double DayValue(const QDate& date) {
    return static_cast<double>(DayZero.daysTo(date));
}

QDate FirstSearchDate() {
    return DayZero.addDays(static_cast<qint64>(kFirstDateDay));
}

QDate LastSearchDate() {
    return DayZero.addDays(static_cast<qint64>(kLastDateDay));
}

} // namespace qm
