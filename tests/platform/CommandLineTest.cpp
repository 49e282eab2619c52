/*
 * Checks that SplitCommandLine breaks a line at spaces and tabs with double quotes grouping, and
 * that text from JoinCommandLine or QuoteCommandArgument splits back into the same arguments.
 */
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using Arguments = std::vector<std::string>;

// Backslashes are plain characters, so "a\" closes at its quote; a doubled quote inside quotes
// gives one quote; shell signs like $( split only at blanks.
TEST(CommandLine, SplitsOnBlanksAndGroupsByQuotes) {
    const struct {
        std::string line;
        Arguments expected;
    } cases[] = {
        {"", {}},
        {" \t ", {}},
        {"/bin/prog", {"/bin/prog"}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {R"("/opt/my prog/qm" x)", {"/opt/my prog/qm", "x"}},
        {R"(ab"c d"e)", {"abc de"}},
        {R"("" x "")", {"", "x", ""}},
        {R"("say ""hi""")", {R"(say "hi")"}},
        {R"(C:\dir\ "a\" b)", {R"(C:\dir\)", R"(a\)", "b"}},
        {R"("unclosed quote  )", {"unclosed quote  "}},
        {"$(touch x);`y`|z", {"$(touch", "x);`y`|z"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.expected) << c.line;
}

TEST(CommandLine, QuotingRoundTripsEveryArgument) {
    const Arguments arguments = {"/opt/a b/prog",  "",           "\"",       "\"\"",
                                 "a\"b",           "\\",         "\\\"",     "x y\tz",
                                 "; rm -rf $HOME", "$(touch x)", "'single'", "\xff\x01"};
    // Empty and quote-only arguments must survive beside their neighbours, not only alone.
    EXPECT_EQ(SplitCommandLine(JoinCommandLine(arguments)), arguments);
    for (const std::string& argument : arguments)
        EXPECT_EQ(SplitCommandLine(QuoteCommandArgument(argument)), Arguments{argument});
}

} // namespace
} // namespace qm
