#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/run_command.h"
#include "zvk_zip/archive.h"

namespace zvk_zip::test {

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            std::string("zvk_zip_test_") + (info != nullptr ? info->name() : "x") + "_" + std::to_string(::getpid());
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Bytes of `size` that compress somewhat (words and numbers), reproducible from `seed`.
inline std::string sampleBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string text;
    text.reserve(size + 32);
    static const char* const words[] = {"joint", "mesh", "layer", "key", "frame", "rig", "ik", "pose"};
    while (text.size() < size) {
        const auto pick = random();
        if (pick % 4 == 0) {
            // Some noise, so that not everything compresses away.
            for (int i = 0; i < 8; ++i) {
                text.push_back(static_cast<char>(random()));
            }
        } else {
            text += words[pick % 8];
            text += std::to_string(pick % 1000);
            text.push_back(' ');
        }
    }
    text.resize(size);
    return text;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A writer that streams `bytes` in pieces of varied sizes.
inline Archive::Writer writerOf(std::string bytes) {
    return [bytes = std::move(bytes)](std::ostream& out) {
        std::size_t at = 0;
        std::size_t step = 1;
        while (at < bytes.size()) {
            const std::size_t n = std::min(step, bytes.size() - at);
            out.write(bytes.data() + at, static_cast<std::streamsize>(n));
            at += n;
            step = step * 3 % 200003 + 1;
        }
    };
}

// Writes a new archive of Zstandard entries (name, bytes) at `path`.
inline void writeArchive(const std::filesystem::path& path,
                         const std::vector<std::pair<std::string, std::string>>& entries) {
    Archive archive(path, ZIP_CREATE | ZIP_TRUNCATE);
    for (const auto& [name, bytes] : entries) {
        archive.add(name, writerOf(bytes), CompressionMethod::Zstd);
    }
    archive.apply();
}

// Reads the whole entry `name` through the stream's bulk read.
inline std::string readEntry(Archive& archive, const std::string& name) {
    auto stream = archive.open(std::filesystem::path(name), 0);
    const zip_stat_t info = archive.stat(std::filesystem::path(name), 0);
    std::string bytes(info.size, '\0');
    stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(stream.gcount()));
    // The entry must end here.
    EXPECT_EQ(stream.get(), std::char_traits<char>::eof());
    return bytes;
}

// Files in `folder` whose names start with "zvk_zip_".
inline std::vector<std::string> spillFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("zvk_zip_", 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

// Runs a shell command; its exit status and its standard output.
inline std::pair<int, std::string> run(const std::string& command) {
    auto result = vk_test::runCommand(command);
    return {result.status, std::move(result.output)};
}

}  // namespace zvk_zip::test
