// A stand-in for a program that another program starts (the main program, the elevation
// tool): it records how it was started and ends.
//
//   $QM_RECORD_ARGV        receives argv[0], argv[1], ... each followed by a null byte
//   $QM_RECORD_ARGV.fds    receives the numbers of its open descriptors, one a line
//   $QM_RECORD_EXIT        the exit code to end with (0 when unset)
//   $QM_RECORD_STDERR      written to standard error before it ends (what a tool says)
//
// Each file appears complete (written beside and renamed), so a test may wait for it.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool WriteWhole(const std::string& path, const std::string& bytes) {
    const std::string partial = path + ".partial";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written && std::rename(partial.c_str(), path.c_str()) == 0;
}

std::string OpenDescriptors() {
    std::string list;
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) return "unknown\n";
    const int own = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own) continue;
        list += entry->d_name;
        list += '\n';
    }
    closedir(folder);
    return list;
}

} // namespace

int main(int argc, char** argv) {
    const char* record = std::getenv("QM_RECORD_ARGV");
    const char* exitCode = std::getenv("QM_RECORD_EXIT");
    if (record != nullptr && *record != '\0') {
        // The descriptors first: recording the arguments opens files of its own.
        const std::string descriptors = OpenDescriptors();
        std::string arguments;
        for (int i = 0; i < argc; ++i) {
            arguments += argv[i];
            arguments += '\0';
        }
        if (!WriteWhole(std::string(record) + ".fds", descriptors) || !WriteWhole(record, arguments))
            return 99;
    }
    if (const char* said = std::getenv("QM_RECORD_STDERR")) std::fputs(said, stderr);
    return exitCode != nullptr ? std::atoi(exitCode) : 0;
}
