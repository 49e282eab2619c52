// A file-name wildcard mask: '*' any run of characters, '?' one character, '[abc]' one of a
// set, '[a-z]' a range, '[!a-z]' anything outside the set. There is no escape character, so
// '\' in owner texts and Windows paths is an ordinary character. Characters are compared
// exactly (by code point); callers that ignore letter case upper-case both sides first.
#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace qm {

class TMask {
  public:
    // Compiles the mask once. A mask with an unclosed or empty set, or a range whose end
    // comes before its start, is invalid: it matches nothing.
    explicit TMask(QStringView mask);

    bool IsValid() const { return FValid; }
    // Whether the mask matches the whole text.
    bool Matches(QStringView text) const;

  private:
    struct Range {
        char32_t First;
        char32_t Last;
    };
    struct Token {
        enum Kind { kLiteral, kAnyOne, kAnyRun, kSet } Kind;
        char32_t Char = 0;
        bool Negated = false;
        std::vector<Range> Ranges;
    };

    bool ParseSet(QStringView mask, qsizetype& pos, Token& token);
    static bool MatchesOne(const Token& token, char32_t c);

    std::vector<Token> FTokens;
    bool FValid = true;
};

} // namespace qm
