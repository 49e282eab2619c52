// Fixtures for the archive tests: a temporary folder, files with chosen bytes and times,
// and the external ZIP readers (run by argument vector) that judge what we write.
#pragma once

#include "ChildWait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qm::ziptest {

inline std::string WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Sets the last-write time to a local date and time.
inline void SetLocalMTime(const std::string& path, int year, int month, int day, int hour, int minute,
                          int second) {
    struct tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    struct timespec times[2] = {{0, UTIME_OMIT}, {mktime(&local), 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

inline std::string ToolPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::string();
}

// Runs a program with its standard output (and error) captured; the exit code, or -1.
inline int RunTool(const std::vector<std::string>& args, std::string& output) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    output.clear();
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return -1;
    }
    output = qm::test::ReadFromChild(pipeFds[0], pid);
    ::close(pipeFds[0]);
    const int status = qm::test::WaitForChildOrKill(pid);
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One row per entry, read by Python's zipfile: name, size, compressed size, date_time,
// CRC, external attributes, flag bits, host system, method, local header offset.
inline QJsonArray ZipInfoList(const std::string& archive) {
    static const char* script =
        "import json, sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1]) as z:\n"
        "    print(json.dumps([[i.filename, i.file_size, i.compress_size, list(i.date_time), i.CRC,\n"
        "                       i.external_attr, i.flag_bits, i.create_system, i.compress_type,\n"
        "                       i.header_offset]\n"
        "                      for i in z.infolist()]))\n";
    std::string output;
    if (RunTool({ToolPath("python3"), "-c", script, archive}, output) != 0) return QJsonArray();
    return QJsonDocument::fromJson(QByteArray::fromStdString(output)).array();
}

// The readers' own integrity tests, each by its usual command; the ones not installed are
// left out of the returned list of commands.
inline std::vector<std::vector<std::string>> IntegrityCommands(const std::string& archive) {
    std::vector<std::vector<std::string>> commands;
    if (auto unzip = ToolPath("unzip"); !unzip.empty()) commands.push_back({unzip, "-t", archive});
    if (auto python = ToolPath("python3"); !python.empty())
        commands.push_back({python, "-m", "zipfile", "-t", archive});
    if (auto sevenZip = ToolPath("7z"); !sevenZip.empty()) commands.push_back({sevenZip, "t", archive});
    return commands;
}

inline bool AllReadersPresent() {
    return !ToolPath("unzip").empty() && !ToolPath("python3").empty() && !ToolPath("7z").empty() &&
           !ToolPath("bsdtar").empty();
}

} // namespace qm::ziptest
