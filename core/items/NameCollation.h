// Case-insensitive, locale-aware ordering of names and display texts (the user's locale).
// Sorting a million file names must not convert every name to UTF-16 for every
// comparison, so names made only of printable ASCII are compared through a table of the
// collation's own order for those characters, checked once against the collation.
// Sorting long lists can go further: a sort key made once per name orders, compared byte by
// byte, exactly as the comparison orders the names themselves.
#pragma once

#include <QString>

#include <string>
#include <string_view>

struct UCollator;
class QLocale;

namespace qm {

// The ordering of one locale. Under the C locale (and a locale the collation library does
// not know) texts are ordered by their case-folded UTF-16 code units.
class NameCollation {
  public:
    explicit NameCollation(const QLocale& locale);
    ~NameCollation();
    NameCollation(const NameCollation&) = delete;
    NameCollation& operator=(const NameCollation&) = delete;

    // < 0, 0 or > 0, ignoring case.
    int CompareTexts(QStringView a, QStringView b) const;
    // The same for UTF-8 name bytes (invalid bytes compare as replacement characters).
    int CompareNames(std::string_view a, std::string_view b) const;

    // Append the sort key of a text or name to keys. Two keys compared byte by byte as
    // unsigned, a key that is a prefix of the other first (CompareSortKeys), order exactly
    // as CompareTexts / CompareNames order the texts.
    void AppendTextKey(std::string& keys, QStringView text) const;
    void AppendNameKey(std::string& keys, std::string_view name) const;

  private:
    bool BuildAsciiTable();
    int CompareAscii(std::string_view a, std::string_view b) const;
    template <class Chars> int CompareAsciiChars(const Chars& a, const Chars& b) const;
    void AppendCollatorKey(std::string& keys, const char16_t* text, int length) const;

    UCollator* FCollator = nullptr; // null: case-folded code unit order
    int FRank[128] = {};
    bool FFast = false;
};

// The ordering of the user's locale, made on first use.
const NameCollation& UserNameCollation();

// < 0, 0 or > 0, ignoring case, in the user's collation.
int CompareTextsNoCase(const QString& a, const QString& b);
// The same for UTF-8 name bytes (invalid bytes compare as replacement characters).
int CompareNamesNoCase(std::string_view a, std::string_view b);

// Orders two sort keys: byte by byte as unsigned, a prefix of the other first.
inline int CompareSortKeys(std::string_view a, std::string_view b) {
    return a.compare(b);
}

} // namespace qm
