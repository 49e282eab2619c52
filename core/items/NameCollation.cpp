/*
 * Orders names and texts case-insensitively for one locale by three routes. Pairs of
 * printable-ASCII strings go through a rank table, which is built from the collator and checked
 * against all two-character strings. Other text goes to an ICU collator, or, when there is none,
 * to case-folded UTF-16 units. Sort keys follow the same routes, so comparing keys byte by byte
 * agrees with comparing the texts. UserNameCollation builds one instance for the user's locale.
 */
#include "core/items/NameCollation.h"

#include <QLocale>

#include <unicode/ucol.h>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <vector>

namespace qm {
namespace {

// The printable ASCII range, space through tilde. Only these characters get ranks in FRank.
constexpr char16_t kFirst = 0x20;
constexpr char16_t kLast = 0x7E;

// These overloads let one template read both the bytes of a std::string_view and the units of a
// QStringView.
char16_t Unit(char c) {
    return static_cast<unsigned char>(c);
}
char16_t Unit(QChar c) {
    return c.unicode();
}

template <class Chars> bool IsPrintableAscii(const Chars& s) {
    return std::all_of(s.begin(), s.end(), [](auto c) { return Unit(c) >= kFirst && Unit(c) <= kLast; });
}

// Unlike IsPrintableAscii, this admits control characters too. It decides whether name bytes can
// be widened one byte to one UTF-16 unit.
bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The case-folded UTF-16 code units of a text: each code point folded on its own, a lone
// surrogate kept as it is.
void AppendFoldedUnits(std::u16string& out, QStringView text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t code = text[i].unicode();
        // A valid surrogate pair is joined into one code point first, so that folding sees the
        // whole character.
        if (QChar::isHighSurrogate(code) && i + 1 < n && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(static_cast<char16_t>(code), text[++i].unicode());
        const char32_t folded = QChar::toCaseFolded(code);
        // A folded code point above 0xFFFF goes back out as a surrogate pair.
        if (QChar::requiresSurrogates(folded)) {
            out.push_back(QChar::highSurrogate(folded));
            out.push_back(QChar::lowSurrogate(folded));
        } else {
            out.push_back(static_cast<char16_t>(folded));
        }
    }
}

// Code units written so that byte order is code unit order: one byte below 0x80, else two
// or three bytes laid out as UTF-8 lays out a code point of that value.
void AppendUnitBytes(std::string& keys, const std::u16string& units) {
    for (const char16_t u : units) {
        // The lead-byte ranges grow with the value, so byte order matches unit order. For example,
        // 0x61 gives 61, 0xE9 gives C3 A9, and 0x4E2D gives E4 B8 AD.
        if (u < 0x80) {
            keys.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            keys.push_back(static_cast<char>(0xC0 | (u >> 6)));
            keys.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            keys.push_back(static_cast<char>(0xE0 | (u >> 12)));
            keys.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            keys.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
}

UCollator* OpenCollator(const QLocale& locale) {
    // The C locale gets no collator, so every comparison falls back to folded code units.
    if (locale.language() == QLocale::C) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(locale.name().toLatin1().constData(), &status);
    if (U_FAILURE(status)) return nullptr;
    // With normalization on, a precomposed accented letter and its base-plus-combining-mark form
    // compare equal.
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    // Secondary strength: accents count, case does not.
    ucol_setStrength(collator, UCOL_SECONDARY);
    // Only ucol_open and ucol_setAttribute report through status. ucol_setStrength takes none.
    if (U_FAILURE(status)) {
        ucol_close(collator);
        return nullptr;
    }
    return collator;
}

const char16_t* Utf16(QStringView text) {
    return reinterpret_cast<const char16_t*>(text.utf16());
}

} // namespace

// FFast is still false while BuildAsciiTable runs, so its CompareTexts calls reach the collator
// instead of the table they are building.
NameCollation::NameCollation(const QLocale& locale) : FCollator(OpenCollator(locale)) {
    FFast = BuildAsciiTable();
}

NameCollation::~NameCollation() {
    if (FCollator) ucol_close(FCollator);
}

int NameCollation::CompareTexts(QStringView a, QStringView b) const {
    // FRank is indexed by unit, so the fast path must be limited to characters 0x20 through 0x7E.
    if (FFast && IsPrintableAscii(a) && IsPrintableAscii(b)) return CompareAsciiChars(a, b);
    if (FCollator)
        return ucol_strcoll(FCollator, Utf16(a), static_cast<int32_t>(a.size()), Utf16(b),
                            static_cast<int32_t>(b.size()));
    // Without a collator, "ABC" against "abd" compares folded "abc" with "abd" and gives a
    // negative result.
    std::u16string foldedA, foldedB;
    AppendFoldedUnits(foldedA, a);
    AppendFoldedUnits(foldedB, b);
    return foldedA.compare(foldedB);
}

// The fast path skips UTF-8 decoding entirely. Otherwise both names are decoded before comparing.
int NameCollation::CompareNames(std::string_view a, std::string_view b) const {
    if (FFast && IsPrintableAscii(a) && IsPrintableAscii(b)) return CompareAsciiChars(a, b);
    return CompareTexts(QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())),
                        QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())));
}

void NameCollation::AppendTextKey(std::string& keys, QStringView text) const {
    if (FCollator) {
        AppendCollatorKey(keys, Utf16(text), static_cast<int>(text.size()));
        return;
    }
    std::u16string folded;
    AppendFoldedUnits(folded, text);
    AppendUnitBytes(keys, folded);
}

void NameCollation::AppendNameKey(std::string& keys, std::string_view name) const {
    // A name with any byte of 0x80 or above is decoded from UTF-8 and keyed as text.
    if (!IsAscii(name)) {
        AppendTextKey(keys, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        return;
    }
    // This gives the same bytes that AppendUnitBytes would give for the folded units, because
    // ASCII folds to lower case and every unit below 0x80 is one byte.
    if (!FCollator) {
        // ASCII folds to lower case, one byte a unit.
        for (const char c : name)
            keys.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c);
        return;
    }
    // Names of up to 256 bytes are widened into a stack buffer, which saves a heap allocation per
    // key.
    char16_t buffer[256];
    if (name.size() <= std::size(buffer)) {
        std::copy(name.begin(), name.end(), buffer);
        AppendCollatorKey(keys, buffer, static_cast<int>(name.size()));
        return;
    }
    const std::u16string wide(name.begin(), name.end());
    AppendCollatorKey(keys, wide.data(), static_cast<int>(wide.size()));
}

// The collator's key without its closing zero byte: the zero is below every other byte, so
// keys without it still order the same, a prefix first.
void NameCollation::AppendCollatorKey(std::string& keys, const char16_t* text, int length) const {
    const size_t start = keys.size();
    // The first guess is 3 bytes per unit plus 16. If ucol_getSortKey reports a larger size, the
    // second call gets exactly that size.
    int room = 3 * length + 16;
    keys.resize(start + static_cast<size_t>(room));
    const auto* source = reinterpret_cast<const UChar*>(text);
    int size =
        ucol_getSortKey(FCollator, source, length, reinterpret_cast<uint8_t*>(keys.data() + start), room);
    if (size > room) {
        room = size;
        keys.resize(start + static_cast<size_t>(room));
        size =
            ucol_getSortKey(FCollator, source, length, reinterpret_cast<uint8_t*>(keys.data() + start), room);
    }
    // A reported size of 12 includes the closing zero, so 11 bytes are kept. A size of 0 keeps
    // nothing.
    keys.resize(start + static_cast<size_t>(std::max(size - 1, 0)));
}

// Ranks are compared character by character. Equal ranks continue to the next character, so at
// secondary strength "ab" against "AB" gives 0. When one string is a prefix of the other, the
// shorter comes first.
template <class Chars> int NameCollation::CompareAsciiChars(const Chars& a, const Chars& b) const {
    const size_t n = std::min<size_t>(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int d = FRank[Unit(a[i])] - FRank[Unit(b[i])];
        if (d != 0) return d;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int NameCollation::CompareAscii(std::string_view a, std::string_view b) const {
    return CompareAsciiChars(a, b);
}

// Ranks the printable ASCII characters by the collation, then checks that every pair of
// them sorts as the ranks predict; a locale with contractions (such as "ch") fails the
// check and every comparison goes to the collation.
bool NameCollation::BuildAsciiTable() {
    std::vector<QString> chars;
    for (char16_t c = kFirst; c <= kLast; ++c)
        chars.push_back(QString(QChar(c)));
    std::vector<int> order(chars.size());
    std::iota(order.begin(), order.end(), 0);
    // stable_sort orders the 95 characters by the collator.
    std::stable_sort(order.begin(), order.end(),
                     [&](int x, int y) { return CompareTexts(chars[x], chars[y]) < 0; });
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // Neighbours that the collator calls equal share a rank. For example, 'A' and 'a' can
        // share one.
        if (i > 0 && CompareTexts(chars[order[i - 1]], chars[order[i]]) != 0) ++rank;
        FRank[kFirst + order[i]] = rank;
    }
    // There are 95 × 95 = 9025 two-character strings. They are sorted by the rank table and then
    // checked against the collator in that order.
    std::vector<std::string> pairs;
    pairs.reserve(chars.size() * chars.size());
    for (int x = kFirst; x <= kLast; ++x)
        for (int y = kFirst; y <= kLast; ++y)
            pairs.push_back({static_cast<char>(x), static_cast<char>(y)});
    std::sort(pairs.begin(), pairs.end(),
              [&](const std::string& p, const std::string& q) { return CompareAscii(p, q) < 0; });
    for (size_t i = 1; i < pairs.size(); ++i) {
        const int expected = CompareAscii(pairs[i - 1], pairs[i]);
        const int actual = CompareTexts(QString::fromLatin1(pairs[i - 1]), QString::fromLatin1(pairs[i]));
        // Each neighbouring pair must tie under the collator exactly when it ties under the ranks,
        // and must never be out of order. Any mismatch leaves FFast false.
        if ((expected == 0) != (actual == 0) || actual > 0) return false;
    }
    return true;
}

const NameCollation& UserNameCollation() {
    // The locale is read once, on first call, and later changes to the default QLocale do not
    // reach this instance. C++ makes this initialization thread-safe.
    static const NameCollation collation{QLocale()};
    return collation;
}

int CompareTextsNoCase(const QString& a, const QString& b) {
    return UserNameCollation().CompareTexts(a, b);
}

int CompareNamesNoCase(std::string_view a, std::string_view b) {
    return UserNameCollation().CompareNames(a, b);
}

} // namespace qm
