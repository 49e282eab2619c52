/*
 * Checks TMask against a table of mask and text pairs, where a match must cover the whole text,
 * and checks which masks IsValid accepts. The table also fixes that '?' takes one character even
 * outside the basic plane, that sets take ranges and '!' negation, that case matters, and that a
 * mask IsValid rejects matches nothing.
 */
#include "platform/Mask.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct MaskCase {
    const char* mask;
    const char* text;
    bool matches;
};

TEST(Mask, MatchesWholeTextByTable) {
    // The emoji case is four UTF-8 bytes and a surrogate pair in QString, yet '?' takes it as one
    // character.
    const MaskCase cases[] = {
        {"*", "", true},
        {"*", "anything at all", true},
        {"*.txt", "notes.txt", true},
        {"*.txt", "notes.txt.bak", false},
        {"*.*", "noextension", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"**a", "bba", true},
        {"?", "x", true},
        {"?", "", false},
        {"?", "xy", false},
        {"?", "\xF0\x9F\x98\x80", true}, // one character outside the basic plane
        {"r?port", "report", true},
        {"[abc]x", "bx", true},
        {"[abc]x", "dx", false},
        {"[a-c]*", "cat", true},
        {"[a-c]*", "dog", false},
        {"[!a-c]*", "dog", true},
        {"[!a-c]*", "cat", false},
        {"[-_]x", "-x", true},
        {"[a-]", "-", true},
        {"Case", "case", false},
        {"C:\\*", "C:\\DATA\\FILE", true}, // no escape character: '\' is itself
        {"a\\?", "a\\b", true},
        {"a\\?", "a?", false},
        {"[!]x", "x", false}, // invalid masks match nothing
        {"[abc", "a", false},
        {"[z-a]", "m", false},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(TMask(QString::fromUtf8(c.mask)).Matches(QString::fromUtf8(c.text)), c.matches)
            << c.mask << " / " << c.text;
}

TEST(Mask, RejectsUnclosedAndEmptySetsAndReversedRanges) {
    for (const char* invalid : {"[", "[abc", "*.[tx", "[]", "[!]", "[z-a]"})
        EXPECT_FALSE(TMask(QString::fromUtf8(invalid)).IsValid()) << invalid;
    // ']' outside a set is literal, and '-' alone in a set is a member of it.
    for (const char* valid : {"", "*", "a]b", "[a-z]", "[!0-9]*", "x[-]"})
        EXPECT_TRUE(TMask(QString::fromUtf8(valid)).IsValid()) << valid;
}

} // namespace
} // namespace qm
