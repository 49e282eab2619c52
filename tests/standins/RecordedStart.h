// Reading what the argv recorder (tests/standins/ArgvRecorder.cpp) wrote about its start.
#pragma once

#include "Patience.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace qm::test {

struct RecordedStart {
    std::vector<std::string> Arguments; // argv[0] first
    std::vector<std::string> Descriptors;
};

inline std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The recorded start, once the recorder has written `path`; nothing when the wait limit
// passes first (a program started in the background may take long on a loaded machine).
inline std::optional<RecordedStart> WaitForRecordedStart(const std::string& path) {
    if (!WaitUntil([&] { return std::filesystem::exists(path); }, std::chrono::milliseconds(100)))
        return std::nullopt;
    RecordedStart start;
    const std::string arguments = FileBytes(path);
    for (size_t at = 0; at < arguments.size();) {
        const size_t end = arguments.find('\0', at);
        start.Arguments.push_back(arguments.substr(at, end - at));
        at = end + 1;
    }
    std::istringstream descriptors(FileBytes(path + ".fds"));
    for (std::string line; std::getline(descriptors, line);)
        start.Descriptors.push_back(line);
    return start;
}

} // namespace qm::test
