#include "core/formatting/ConvertHelp.h"

#include "core/language/KZRWLang.h"
#include "platform/LocaleFormats.h"

#include <algorithm>

namespace qm {

namespace {

constexpr int64_t kKB = 1024;
constexpr int64_t kMB = 1024 * kKB;
constexpr int64_t kGB = 1024 * kMB;

uint64_t Magnitude(int64_t value) {
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

enum class Rounding { Up, Nearest };

// size / divisor rounded to a step of 1 / 10^decimals and formatted with that many decimals:
// up, as every size shows (one byte is 1 KB), or to the nearest step, never to 0 when the size
// is not 0. Counting steps in integers keeps the rounding exact: 1.5 MB never becomes 1.9999
// steps nor 10.0 GB 100.00001 tenths.
QString FormatRounded(int64_t size, uint64_t divisor, int decimals, Rounding rounding) {
    const uint64_t scale = decimals == 0 ? 1 : decimals == 1 ? 10 : 100;
    const uint64_t magnitude = Magnitude(size);
    const uint64_t whole = magnitude / divisor;
    const uint64_t rest = magnitude % divisor;
    const uint64_t add = rounding == Rounding::Up ? divisor - 1 : divisor / 2;
    const uint64_t steps = std::max<uint64_t>(whole * scale + (rest * scale + add) / divisor, magnitude ? 1 : 0);
    const double value = static_cast<double>(steps) / static_cast<double>(scale);
    return FormatNumberN(size < 0 ? -value : value, decimals);
}

// Whole units from one unit on, hundredths below; gigabytes keep hundredths below 10 GB and
// tenths below 100 GB.
QString FormatInUnit(int64_t size, int64_t unit, Rounding rounding = Rounding::Up) {
    if (size == 0) return QStringLiteral("0");
    const uint64_t magnitude = Magnitude(size);
    const auto units = [&](int64_t count) { return magnitude >= static_cast<uint64_t>(count * unit); };
    const int decimals = unit == kGB ? (units(100) ? 0 : units(10) ? 1 : 2) : (units(1) ? 0 : 2);
    return FormatRounded(size, static_cast<uint64_t>(unit), decimals, rounding);
}

QString SizeInUnit(int unit, int64_t size, Rounding rounding) {
    switch (unit) {
    case kUnitBytes:
        return FormatBytes(size);
    case kUnitKB:
        return FormatInUnit(size, kKB, rounding) + QLatin1Char(' ') + Translate(QStringLiteral("KB"));
    case kUnitMB:
        return FormatInUnit(size, kMB, rounding) + QLatin1Char(' ') + Translate(QStringLiteral("MB"));
    default:
        return FormatInUnit(size, kGB, rounding) + QLatin1Char(' ') + Translate(QStringLiteral("GB"));
    }
}

// The first characters of the path and "...", never splitting a surrogate pair.
QString CutWithEllipsis(const QString& path, int maximum) {
    qsizetype keep = std::clamp<qsizetype>(maximum - 3, 0, path.size());
    if (keep > 0 && keep < path.size() && path.at(keep - 1).isHighSurrogate() &&
        path.at(keep).isLowSurrogate())
        --keep;
    return path.left(keep) + QStringLiteral("...");
}

} // namespace

int64_t ConvertSize(int unit, int64_t size) {
    int64_t divisor;
    switch (unit) {
    case kUnitKB:
        divisor = kKB;
        break;
    case kUnitMB:
        divisor = kMB;
        break;
    case kUnitGB:
        divisor = kGB;
        break;
    default:
        return size;
    }
    // Integer division truncates towards zero, which is already the ceiling below zero.
    return size / divisor + (size % divisor > 0 ? 1 : 0);
}

QString FormatSizeUnit(int unit, int64_t size) {
    return SizeInUnit(unit, size, Rounding::Up);
}

QString FormatSizeDifference(int unit, int64_t difference) {
    return SizeInUnit(unit, difference, Rounding::Nearest);
}

QString FormatBytes(int64_t value) {
    return FormatIntegerN(value);
}

QString FormatKB(int64_t size) {
    return FormatInUnit(size, kKB);
}

QString FormatMB(int64_t size) {
    return FormatInUnit(size, kMB);
}

QString FormatGB(int64_t size) {
    return FormatInUnit(size, kGB);
}

QString ShortenPath(const QString& path, int maximum) {
    const QChar separator = path.startsWith(QLatin1Char('/')) || !path.contains(QLatin1Char('\\'))
                                ? QLatin1Char('/')
                                : QLatin1Char('\\');
    // A Windows path needs something (a drive, a server) before the separator it is split
    // at; a Linux path's root is the separator itself.
    const qsizetype firstSplit = separator == QLatin1Char('/') ? 0 : 1;

    // A trailing separator of a folder path belongs to the last name.
    const qsizetype last = path.size() >= 2 ? path.lastIndexOf(separator, path.size() - 2) : -1;
    if (last < firstSplit) return CutWithEllipsis(path, maximum);

    QString head = path.left(last);
    const QString tail = path.mid(last + 1);
    const QString marker = separator + QStringLiteral("...") + separator;
    QString text = path;
    while (text.size() > maximum) {
        const qsizetype cut = head.lastIndexOf(separator);
        if (cut < firstSplit) return CutWithEllipsis(path, maximum);
        head.truncate(cut);
        text = head + marker + tail;
    }
    return text;
}

} // namespace qm
