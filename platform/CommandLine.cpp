/*
 * Splits a command line into arguments, and quotes and joins them back, using the rules the header
 * states. Each argument is quoted whole, so splitting a joined line returns the same vector.
 */
#include "platform/CommandLine.h"

namespace qm {

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false; // an argument has begun, even if it is still empty
    bool quoted = false;
    for (size_t i = 0; i < commandLine.size(); ++i) {
        const char c = commandLine[i];
        if (quoted) {
            if (c != '"') {
                current += c;
            } else if (i + 1 < commandLine.size() && commandLine[i + 1] == '"') {
                // Inside quotes, a doubled quote adds one '"' and skips the second. For example,
                // "say ""hi""" traces to say "hi": the third of the closing three quotes ends the
                // group.
                current += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == ' ' || c == '\t') {
            if (inArgument) arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
        } else {
            // A quote marks the argument as begun even if nothing follows it, which is how ""
            // yields an empty argument.
            inArgument = true;
            if (c == '"')
                quoted = true;
            else
                current += c;
        }
    }
    if (inArgument) arguments.push_back(std::move(current));
    return arguments;
}

std::string QuoteCommandArgument(std::string_view argument) {
    std::string quoted;
    quoted.reserve(argument.size() + 2);
    quoted += '"';
    for (const char c : argument) {
        // Each quote is doubled, so a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string JoinCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += ' ';
        line += QuoteCommandArgument(argument);
    }
    return line;
}

} // namespace qm
