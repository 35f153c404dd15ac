// Writing and reading an archive of mixed entries, against the zstd command on the same bytes in the
// same run: "ratio" is our time over the command's (goals: writing 1.3, reading 1.5).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "zvk_zip/archive.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kMiB = 1024 * 1024;

bool smoke() {
    const char* value = std::getenv("VK_BENCH_SMOKE");
    return value != nullptr && std::string(value) == "1";
}

struct Entry {
    std::string name;
    std::string bytes;
};

// Vertex-like floats, JSON-like text and incompressible noise, in sizes from a few bytes to several spills.
std::string entryBytes(std::size_t size, int kind, std::mt19937& random) {
    std::string bytes;
    bytes.reserve(size + 64);
    switch (kind) {
        case 0: {  // smooth float positions
            float x = 0.0F;
            while (bytes.size() < size) {
                x += 0.01F * static_cast<float>(random() % 100);
                const float v[3] = {std::sin(x), std::cos(x * 0.7F), x * 0.001F};
                bytes.append(reinterpret_cast<const char*>(v), sizeof v);
            }
            break;
        }
        case 1: {  // behaviour and description text
            static const char* const words[] = {
                "\"joint\"", "\"visibility\"", "true", "false", "\"parent\"", "{", "}", "[", "]", ":",
                ",",         "\"layer\""};
            while (bytes.size() < size) {
                bytes += words[random() % 12];
                bytes += std::to_string(random() % 100000);
                bytes.push_back(random() % 8 == 0 ? '\n' : ' ');
            }
            break;
        }
        default:  // already compressed payloads
            while (bytes.size() < size) {
                const auto value = random();
                bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
            }
            break;
    }
    bytes.resize(size);
    return bytes;
}

struct Fixture {
    std::filesystem::path dir;
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    std::filesystem::path raw;      // the same bytes, concatenated, for the zstd command
    std::filesystem::path archive;  // written by the write benchmark, read by the read benchmark

    Fixture() {
        dir = std::filesystem::temp_directory_path() / ("zvk_zip_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const std::uint64_t target = smoke() ? 4 * kMiB : 256 * kMiB;
        std::mt19937 random(20261217);
        std::vector<std::size_t> sizes;
        if (!smoke()) {
            sizes = {40 * kMiB, 20 * kMiB, 17 * kMiB};
        }
        std::uint64_t sum = 0;
        for (auto s : sizes) {
            sum += s;
        }
        while (sum < target) {
            // Log-uniform from 64 bytes to 4 MiB.
            const double exponent = 6.0 + 16.0 * static_cast<double>(random()) / 4294967295.0;
            const auto size = std::min<std::uint64_t>(static_cast<std::uint64_t>(std::exp2(exponent)), target - sum);
            sizes.push_back(static_cast<std::size_t>(size));
            sum += size;
        }
        std::ofstream out(raw = dir / "raw.bin", std::ios::binary);
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            // Mostly compressible, as scene files are; every fifth entry is noise.
            const int kind = i % 5 == 4 ? 2 : static_cast<int>(i % 2);
            entries.push_back({"scene/entry" + std::to_string(i), entryBytes(sizes[i], kind, random)});
            out.write(entries.back().bytes.data(), static_cast<std::streamsize>(entries.back().bytes.size()));
            total += sizes[i];
        }
        archive = dir / "bench.zvk";
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

double secondsOf(const std::string& command) {
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("failed: " + command);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void writeArchive(const Fixture& f) {
    zvk_zip::Archive archive(f.archive, ZIP_CREATE | ZIP_TRUNCATE);
    for (const auto& entry : f.entries) {
        archive.add(
            entry.name,
            [&entry](std::ostream& out) {
                out.write(entry.bytes.data(), static_cast<std::streamsize>(entry.bytes.size()));
            },
            zvk_zip::CompressionMethod::Zstd);
    }
    archive.apply();
}

std::uint64_t readArchive(const Fixture& f, std::string& buffer) {
    zvk_zip::Archive archive(f.archive, 0);
    std::uint64_t bytes = 0;
    const auto count = archive.numEntries(0);
    for (std::int64_t i = 0; i < count; ++i) {
        auto stream = archive.open(static_cast<std::uint64_t>(i), 0);
        const zip_stat_t info = archive.stat(static_cast<std::uint64_t>(i), 0);
        buffer.resize(std::max<std::size_t>(buffer.size(), info.size));
        stream.read(buffer.data(), static_cast<std::streamsize>(info.size));
        bytes += static_cast<std::uint64_t>(stream.gcount());
    }
    return bytes;
}

void report(benchmark::State& state, const Fixture& f, double ours, double zstd) {
    state.counters["MiB"] = static_cast<double>(f.total) / kMiB;
    state.counters["entries"] = static_cast<double>(f.entries.size());
    state.counters["ours_s"] = ours;
    state.counters["zstd_s"] = zstd;
    state.counters["ratio"] = ours / zstd;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.total));
}

void BM_WriteArchive(benchmark::State& state) {
    const Fixture& f = fixture();
    const std::string command =
        "zstd -9 --single-thread -q -f -c '" + f.raw.string() + "' > '" + (f.dir / "raw.bin.zst").string() + "'";
    double ours = std::numeric_limits<double>::max();
    double zstd = std::numeric_limits<double>::max();
    for (auto _ : state) {
        const auto start = Clock::now();
        writeArchive(f);
        ours = std::min(ours, std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        zstd = std::min(zstd, secondsOf(command));
        state.ResumeTiming();
    }
    report(state, f, ours, zstd);
}

void BM_ReadArchive(benchmark::State& state) {
    const Fixture& f = fixture();
    if (!std::filesystem::exists(f.archive)) {
        writeArchive(f);
    }
    const std::string compressed = (f.dir / "raw.bin.zst").string();
    if (!std::filesystem::exists(compressed)) {
        secondsOf("zstd -9 --single-thread -q -f -c '" + f.raw.string() + "' > '" + compressed + "'");
    }
    const std::string command = "zstd -d -q -c '" + compressed + "' > /dev/null";
    std::string buffer;
    double ours = std::numeric_limits<double>::max();
    double zstd = std::numeric_limits<double>::max();
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::uint64_t bytes = readArchive(f, buffer);
        ours = std::min(ours, std::chrono::duration<double>(Clock::now() - start).count());
        if (bytes != f.total) {
            state.SkipWithError("short read");
            return;
        }
        state.PauseTiming();
        zstd = std::min(zstd, secondsOf(command));
        state.ResumeTiming();
    }
    report(state, f, ours, zstd);
}

BENCHMARK(BM_WriteArchive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(smoke() ? 1 : 3);
BENCHMARK(BM_ReadArchive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(smoke() ? 1 : 5);

}  // namespace
