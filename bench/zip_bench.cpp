// Archive throughput per level on compressible data (the text of a large listing) and on
// random data; bytes/s is source bytes per second of wall time, fsync included.
#include "output/zip/KZRZip.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>

namespace {

// The 64 MiB source size, used for both content kinds.
constexpr size_t SourceSize = 64 * 1024 * 1024;

// Seed 42 makes the text the same on every run. Lines are appended until the text reaches at least
// size bytes, and resize then trims the last line so exactly size bytes remain. The extra 200
// reserved bytes cover that last line's overshoot.
std::string ListingText(size_t size) {
    std::string text;
    text.reserve(size + 200);
    std::mt19937 random(42);
    const char* kinds[] = {"Text Document", "JPEG image", "Application", "Shared library", "Folder"};
    while (text.size() < size) {
        text += "/home/user/projects/quarry/src/module" + std::to_string(random() % 400) + "/file" +
                std::to_string(random() % 100000) + ".cpp;" + std::to_string(random() % 10000000) +
                ";2024-0" + std::to_string(1 + random() % 9) + "-1" + std::to_string(random() % 10) + ";" +
                kinds[random() % 5] + "\n";
    }
    text.resize(size);
    return text;
}

// The buffer is filled 8 bytes at a time from a 64-bit generator with seed 7. A tail shorter than
// 8 bytes would stay zero; 64 MiB divides evenly, so there is no tail.
std::string RandomBytes(size_t size) {
    std::string bytes(size, '\0');
    std::mt19937_64 random(7);
    for (size_t i = 0; i + 8 <= size; i += 8) {
        const uint64_t value = random();
        std::memcpy(&bytes[i], &value, 8);
    }
    return bytes;
}

void ArchiveOneFile(benchmark::State& state, const std::string& content) {
    QTemporaryDir folder;
    const std::string root = folder.path().toStdString();
    std::ofstream(root + "/source", std::ios::binary) << content;
    for (auto _ : state) {
        qm::TKZRZip zip;
        zip.AddFile(root + "/source", "source");
        if (zip.WriteArchive(root + "/out.zip", static_cast<int>(state.range(0))) != 0)
            state.SkipWithError("archive failed");
    }
    // Bytes processed is iterations times the source size; for example, 3 iterations give
    // 201,326,592. With real time used, this yields source bytes per wall-clock second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * content.size()));
}

void BM_ZipCompressible(benchmark::State& state) {
    // A static local builds the 64 MiB text on the first call only, and all four levels share it.
    static const std::string content = ListingText(SourceSize);
    ArchiveOneFile(state, content);
}

void BM_ZipRandom(benchmark::State& state) {
    static const std::string content = RandomBytes(SourceSize);
    ArchiveOneFile(state, content);
}

// Level codes: 0 none, 1 fastest, 2 normal (zlib default), 3 maximum.
BENCHMARK(BM_ZipCompressible)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
// DenseRange(0, 3) runs levels 0, 1, 2 and 3, each as its own benchmark.
BENCHMARK(BM_ZipRandom)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
