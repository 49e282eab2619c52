/*
 * Builds one shared collator for the user's locale, case-insensitive and without numeric ordering.
 * QString texts go straight to the collator. UTF-8 names take a rank-table path when both are
 * printable ASCII and the table passed its self-check; otherwise both are converted to UTF-16 and
 * passed to the collator. The table is built and checked once, in the constructor, on the first
 * call to TheCollation.
 */
#include "core/NameCollation.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <vector>

namespace qm {
namespace {

// The table covers the 95 characters from space to tilde.
constexpr int kFirst = 0x20;
constexpr int kLast = 0x7E;
constexpr int kCount = kLast - kFirst + 1;

class Collation {
  public:
    Collation() : FCollator(QLocale()) {
        FCollator.setCaseSensitivity(Qt::CaseInsensitive);
        FCollator.setNumericMode(false);
        FFast = BuildAsciiTable();
    }

    int Compare(const QString& a, const QString& b) const { return FCollator.compare(a, b); }

    int CompareBytes(std::string_view a, std::string_view b) const {
        // The fast path applies only when both names are entirely within the table's range. A
        // single byte outside it sends the whole comparison to the collator.
        if (FFast && IsPrintableAscii(a) && IsPrintableAscii(b)) return CompareAscii(a, b);
        return FCollator.compare(QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())),
                                 QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())));
    }

  private:
    static bool IsPrintableAscii(std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= kFirst && c <= kLast; });
    }

    int CompareAscii(std::string_view a, std::string_view b) const {
        const size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            // Characters are compared by rank. Characters the collator treats as equal share a
            // rank, so 'a' against 'A' gives 0 and the loop moves on.
            const int d = FRank[static_cast<unsigned char>(a[i]) - kFirst] -
                          FRank[static_cast<unsigned char>(b[i]) - kFirst];
            if (d != 0) return d;
        }
        // When one name is a prefix of the other, the shorter sorts first, so "ab" comes before
        // "abc".
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    }

    // Ranks the printable ASCII characters by the collator, then checks that every pair of
    // them sorts as the ranks predict; a locale with contractions (such as "ch") fails the
    // check and every comparison goes to the collator.
    bool BuildAsciiTable() {
        std::vector<QString> chars;
        for (int c = kFirst; c <= kLast; ++c)
            chars.push_back(QString(QChar(c)));
        std::vector<int> order(kCount);
        std::iota(order.begin(), order.end(), 0);
        // After sorting the indices by the collator, neighbours that compare equal keep the same
        // rank and each difference adds one. For example, 'A' and 'a' end up with the same rank.
        std::stable_sort(order.begin(), order.end(),
                         [&](int x, int y) { return FCollator.compare(chars[x], chars[y]) < 0; });
        int rank = 0;
        for (int i = 0; i < kCount; ++i) {
            if (i > 0 && FCollator.compare(chars[order[i - 1]], chars[order[i]]) != 0) ++rank;
            FRank[order[i]] = rank;
        }
        // All 9,025 two-character strings are sorted by the table. The collator must then agree on
        // every equality between neighbours and must never place an earlier string after a later
        // one; otherwise the fast path stays off.
        std::vector<std::string> pairs;
        pairs.reserve(kCount * kCount);
        for (int x = kFirst; x <= kLast; ++x)
            for (int y = kFirst; y <= kLast; ++y)
                pairs.push_back({static_cast<char>(x), static_cast<char>(y)});
        std::sort(pairs.begin(), pairs.end(),
                  [&](const std::string& p, const std::string& q) { return CompareAscii(p, q) < 0; });
        for (size_t i = 1; i < pairs.size(); ++i) {
            const int expected = CompareAscii(pairs[i - 1], pairs[i]);
            const int actual =
                FCollator.compare(QString::fromLatin1(pairs[i - 1]), QString::fromLatin1(pairs[i]));
            if ((expected == 0) != (actual == 0) || actual > 0) return false;
        }
        return true;
    }

    QCollator FCollator;
    std::array<int, kCount> FRank{};
    // Stays false unless BuildAsciiTable's check passes, which keeps every comparison on the
    // collator.
    bool FFast = false;
};

const Collation& TheCollation() {
    // The static is built once, on the first call, so the locale in effect at that moment is used
    // for the rest of the process.
    static const Collation collation;
    return collation;
}

} // namespace

int CompareTextsNoCase(const QString& a, const QString& b) {
    return TheCollation().Compare(a, b);
}

int CompareNamesNoCase(std::string_view a, std::string_view b) {
    return TheCollation().CompareBytes(a, b);
}

} // namespace qm
