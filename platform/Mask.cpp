#include "platform/Mask.h"

namespace qm {
namespace {

// The code point at pos (a lone surrogate stands for itself); pos moves past it.
char32_t NextCodePoint(QStringView text, qsizetype& pos) {
    const QChar first = text[pos++];
    if (first.isHighSurrogate() && pos < text.size() && text[pos].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[pos++]);
    return first.unicode();
}

} // namespace

TMask::TMask(QStringView mask) {
    qsizetype pos = 0;
    while (pos < mask.size() && FValid) {
        const char32_t c = NextCodePoint(mask, pos);
        Token token{Token::kLiteral, c, false, {}};
        if (c == U'*') {
            // A run of stars matches what one star matches.
            if (!FTokens.empty() && FTokens.back().Kind == Token::kAnyRun) continue;
            token.Kind = Token::kAnyRun;
        } else if (c == U'?') {
            token.Kind = Token::kAnyOne;
        } else if (c == U'[') {
            FValid = ParseSet(mask, pos, token);
        }
        FTokens.push_back(std::move(token));
    }
    if (!FValid) FTokens.clear();
}

// Reads a set after its '['. A '-' that ends no range (first, or before ']') is itself a member.
bool TMask::ParseSet(QStringView mask, qsizetype& pos, Token& token) {
    token.Kind = Token::kSet;
    if (pos < mask.size() && mask[pos] == u'!') {
        token.Negated = true;
        ++pos;
    }
    while (pos < mask.size()) {
        const char32_t first = NextCodePoint(mask, pos);
        if (first == U']') return !token.Ranges.empty();
        char32_t last = first;
        if (pos + 1 < mask.size() && mask[pos] == u'-' && mask[pos + 1] != u']') {
            ++pos;
            last = NextCodePoint(mask, pos);
            if (last < first) return false;
        }
        token.Ranges.push_back({first, last});
    }
    return false; // no closing ']'
}

bool TMask::MatchesOne(const Token& token, char32_t c) {
    switch (token.Kind) {
    case Token::kLiteral:
        return c == token.Char;
    case Token::kAnyOne:
        return true;
    case Token::kSet:
        for (const Range& range : token.Ranges)
            if (c >= range.First && c <= range.Last) return !token.Negated;
        return token.Negated;
    case Token::kAnyRun:
        break;
    }
    return false;
}

// Every token but '*' takes exactly one character, so on a mismatch it is enough to let the
// latest '*' take one more character and retry: no recursion, at worst text × mask steps.
bool TMask::Matches(QStringView text) const {
    if (!FValid) return false;
    const size_t count = FTokens.size();
    size_t token = 0;
    qsizetype pos = 0;
    size_t starToken = count; // none yet
    qsizetype starPos = 0;
    while (pos < text.size()) {
        if (token < count && FTokens[token].Kind == Token::kAnyRun) {
            starToken = token++;
            starPos = pos;
            continue;
        }
        if (token < count) {
            qsizetype next = pos;
            if (MatchesOne(FTokens[token], NextCodePoint(text, next))) {
                ++token;
                pos = next;
                continue;
            }
        }
        if (starToken == count) return false;
        token = starToken + 1;
        NextCodePoint(text, starPos);
        pos = starPos;
    }
    while (token < count && FTokens[token].Kind == Token::kAnyRun)
        ++token;
    return token == count;
}

} // namespace qm
