// Random file names for ordering tests: plain ASCII, mixed case, digits, accents, CJK,
// emoji, invalid UTF-8, and names that differ from an earlier one only in case.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace qm::test {

inline std::vector<std::string> RandomNames(size_t count, unsigned seed) {
    static const char* const kPieces[] = {
        "a",
        "A",
        "b",
        "B",
        "z",
        "Z",
        "e",
        "E",
        "0",
        "1",
        "9",
        "10",
        "_",
        "-",
        ".",
        " ",
        "~",
        "\xC3\xA9",         // é
        "\xC3\x89",         // É
        "\xC3\xA4",         // ä
        "\xC3\x84",         // Ä
        "\xC3\x9F",         // ß
        "\xC5\x93",         // œ
        "\xE4\xB8\xAD",     // 中
        "\xE6\x96\x87",     // 文
        "\xEF\xBD\x81",     // fullwidth a
        "\xF0\x9F\x98\x80", // emoji
        "\xF0\x90\x90\x80", // Deseret capital letter, folds to another supplementary letter
        "\xFF",             // invalid byte
        "\xC3",             // truncated sequence
        "\xED\xA0\x80",     // encoded surrogate (invalid)
    };
    std::mt19937 random(seed);
    std::vector<std::string> names;
    while (names.size() < count) {
        if (!names.empty() && random() % 6 == 0) {
            std::string twin = names[random() % names.size()];
            for (char& c : twin)
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
                else if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            names.push_back(twin);
            continue;
        }
        std::string name;
        const size_t length = 1 + random() % 8;
        const size_t pieces = sizeof kPieces / sizeof kPieces[0];
        // Half of the names plain ASCII, the rest from every piece.
        const size_t choices = random() % 2 ? 17 : pieces;
        for (size_t i = 0; i < length; ++i)
            name += kPieces[random() % choices];
        names.push_back(name);
    }
    return names;
}

} // namespace qm::test
