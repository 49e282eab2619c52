// File hashing throughput against md5sum on the same warm file. The file is
// $QM_BENCH_FILE when set, else a generated 384 MB file in the temp folder, removed after.
#include "core/streams/CRC32.h"
#include "core/streams/MD5.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Path of the file every benchmark hashes, set once in main() before any benchmark runs.
std::string gPath;
// Size of that file in bytes as read back from disk, so the throughput figures use the real size
// whether the file was given or generated.
int64_t gSize = 0;

// Writes whole 1 MiB blocks until at least size bytes are out, so the file grows to size rounded
// up to a multiple of 1 MiB; 384 MiB is exactly 384 blocks.
void MakeFile(const std::string& path, int64_t size) {
    std::vector<char> block(1 << 20);
    uint32_t seed = 12345;
    std::ofstream out(path, std::ios::binary);
    for (int64_t written = 0; written < size; written += static_cast<int64_t>(block.size())) {
        for (char& c : block) {
            // A linear congruential step with a fixed seed, so every generated file has the same
            // contents from run to run.
            seed = seed * 1664525u + 1013904223u;
            // Only the top byte of the state is kept, since the high bits of this generator vary
            // more than the low ones.
            c = static_cast<char>(seed >> 24);
        }
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
}

void BM_FileMD5(benchmark::State& state) {
    qm::MD5Digest digest;
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::TMD5::FileMD5(gPath, digest));
    // Each iteration reads the whole file once, so bytes processed are iterations times the file
    // size.
    state.SetBytesProcessed(state.iterations() * gSize);
}

void BM_FileMD5AndCRC(benchmark::State& state) {
    qm::MD5Digest digest;
    uint32_t crc;
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::TMD5::FileMD5AndCRC(gPath, crc, digest));
    state.SetBytesProcessed(state.iterations() * gSize);
}

void BM_FileCRC32(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(qm::FileCRC32(gPath));
    state.SetBytesProcessed(state.iterations() * gSize);
}

// The reference: md5sum over the same file, output discarded.
void BM_Md5sum(benchmark::State& state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // md5sum's digest line goes to /dev/null so printing stays out of the timing.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "/usr/bin/md5sum";
    // argv[0] is both the program posix_spawn runs and the name the child sees.
    char* argv[] = {program.data(), gPath.data(), nullptr};
    for (auto _ : state) {
        pid_t pid;
        int status = 0;
        // A spawn error, a failed wait or a nonzero exit status stops the benchmark with an error.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) < 0 || status != 0) {
            state.SkipWithError("md5sum failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    state.SetBytesProcessed(state.iterations() * gSize);
}

// Each benchmark runs for at least three seconds of real time, which takes several passes over a
// 384 MB file.
constexpr double kMinSeconds = 3.0;
BENCHMARK(BM_Md5sum)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds)->UseRealTime();
BENCHMARK(BM_FileMD5)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds)->UseRealTime();
BENCHMARK(BM_FileMD5AndCRC)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds)->UseRealTime();
BENCHMARK(BM_FileCRC32)->Unit(benchmark::kMillisecond)->MinTime(kMinSeconds)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* given = std::getenv("QM_BENCH_FILE");
    const bool generated = !given;
    gPath = given ? given : (std::filesystem::temp_directory_path() / "qm-bench-checksum.bin").string();
    // 384 << 20 is 384 MiB, generated only when no file was given.
    if (generated) MakeFile(gPath, int64_t(384) << 20);
    gSize = static_cast<int64_t>(std::filesystem::file_size(gPath));
    qm::FileCRC32(gPath); // warm the page cache for everyone alike
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Only the generated file is removed; a given file is left in place.
    if (generated) std::filesystem::remove(gPath);
    return 0;
}
