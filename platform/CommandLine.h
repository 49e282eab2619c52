// A command line as one text and its argument vector. Blanks (space, tab) separate
// arguments; double quotes group blanks into an argument and may start or end anywhere in
// it; inside quotes, two double quotes in a row stand for one. Every other byte, backslash
// included, is itself: there is no escape character and nothing expands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The arguments of `commandLine`. An unclosed quote runs to the end of the text; "" makes an
// empty argument.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// `argument` quoted so that SplitCommandLine gives it back unchanged, whatever it holds.
std::string QuoteCommandArgument(std::string_view argument);

// The arguments quoted and joined by spaces.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

} // namespace qm
