/*
 * Turns the text of /proc/self/mountinfo into MountEntry records. ParseMountInfo cuts the text
 * into lines and hands each to ParseLine, which splits it at single spaces, finds the "-" that
 * ends the optional fields, parses the ids and the major:minor device, and undoes escapes in the
 * path and name fields with UnescapeMountField. A line that does not fit is dropped, not the whole
 * table. ReadMountPoints reads the file whole and keeps only the mount points.
 */
#include "platform/MountInfo.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>

namespace qm {

namespace {

// Each single space ends a field, so "a  b" gives "a", "", "b" and field positions stay fixed.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(' ', start);
        // With npos the substr takes the rest of the line.
        fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

template <typename Number> bool ParseNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool IsOctal(char c) {
    return c >= '0' && c <= '7';
}

// The kernel separates fields by one space and escapes spaces inside them, so an empty
// field (a mount without a source) shows as two spaces in a row.
// "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw,errors=continue"
std::optional<MountEntry> ParseLine(std::string_view line) {
    const std::vector<std::string_view> fields = SplitFields(line);
    // Fields 0 to 5 are fixed: the two ids, the device, the root, the mount point and the options.
    size_t dash = 6; // optional fields ("shared:1"...) stand between the options and "-"
    while (dash < fields.size() && fields[dash] != "-")
        ++dash;
    // The type and source must follow the dash. In the example line, dash is 7 of 10 fields and 9
    // < 10 passes. With no dash, dash equals the size and the line is dropped.
    if (dash + 2 >= fields.size()) return std::nullopt;
    MountEntry entry;
    const std::string_view device = fields[2];
    const size_t colon = device.find(':');
    if (!ParseNumber(fields[0], entry.mountId) || !ParseNumber(fields[1], entry.parentId) ||
        colon == std::string_view::npos || !ParseNumber(device.substr(0, colon), entry.major) ||
        !ParseNumber(device.substr(colon + 1), entry.minor))
        return std::nullopt;
    entry.root = UnescapeMountField(fields[3]);
    entry.mountPoint = UnescapeMountField(fields[4]);
    entry.fsType = UnescapeMountField(fields[dash + 1]);
    entry.source = UnescapeMountField(fields[dash + 2]);
    return entry;
}

} // namespace

std::string UnescapeMountField(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // Only a first digit 0-3 is decoded, so the value fits a byte (\377 is 255). For example,
        // "\040" gives 4*8 = 32, a space.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] <= '3' && IsOctal(field[i + 1]) &&
            IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
    std::vector<MountEntry> entries;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // When the text ends in '\n', start then reaches the size and the loop ends without an
        // empty line.
        if (auto entry = ParseLine(text.substr(start, end - start))) entries.push_back(std::move(*entry));
        start = end + 1;
    }
    return entries;
}

std::vector<std::string> ReadMountPoints() {
    // A file that cannot be opened reads as empty text, giving no mount points.
    std::ifstream in("/proc/self/mountinfo", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> points;
    for (MountEntry& entry : ParseMountInfo(text))
        points.push_back(std::move(entry.mountPoint));
    return points;
}

} // namespace qm
