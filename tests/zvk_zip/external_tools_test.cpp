// Archives written here are checked by tools we did not write: 7-Zip, libarchive's bsdtar and
// Python's zipfile (with zlib's CRC-32 and the zstd command for the data). The entries are
// streamed, or added from buffer and file sources and given Zstandard afterwards.
#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zip_test_support.h"
#include "zvk_zip/archive.h"
#include "zvk_zip/sources.h"

namespace zvk_zip::test {
namespace {

using ::testing::HasSubstr;

constexpr std::size_t kMiB = 1024 * 1024;

struct Entry {
    std::string name;
    std::string bytes;
};

class ExternalToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<std::size_t> sizes = {0, 1, 1000, 65536, 300001, 16 * kMiB + 1};
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            entries_.push_back({"scene/part" + std::to_string(i) + ".bin", sampleBytes(sizes[i], 100 + i)});
        }
        Archive archive(path_, ZIP_CREATE | ZIP_TRUNCATE);
        for (const auto& entry : entries_) {
            archive.add(entry.name, writerOf(entry.bytes), CompressionMethod::Zstd);
        }
        // Entries from buffer and file sources, given Zstandard afterwards.
        const std::vector<std::size_t> sourcedSizes = {0, 1, 1000, 65536, 300001, 4 * kMiB + 3};
        for (std::size_t i = 0; i < sourcedSizes.size(); ++i) {
            const std::string bytes = sampleBytes(sourcedSizes[i], 200 + i);
            entries_.push_back({"sourced/buffer" + std::to_string(i) + ".bin", bytes});
            const auto fromBuffer = archive.add(source::buffer(bytes), entries_.back().name, ZIP_FL_ENC_UTF_8);
            archive.setFileCompression(static_cast<std::uint64_t>(fromBuffer), CompressionMethod::Zstd, 9);
            const auto input = dir_ / ("input" + std::to_string(i) + ".bin");
            writeFile(input, "head" + bytes);
            entries_.push_back({"sourced/file" + std::to_string(i) + ".bin", bytes});
            const auto fromFile = archive.add(source::file(input, 4, -1), entries_.back().name, ZIP_FL_ENC_UTF_8);
            archive.setFileCompression(static_cast<std::uint64_t>(fromFile), CompressionMethod::Zstd, 3);
        }
        archive.apply();
    }

    static std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

    TempDir dir_;
    std::filesystem::path path_ = dir_ / "checked.zvk";
    std::vector<Entry> entries_;
};

TEST_F(ExternalToolsTest, SevenZipVerifiesTheCrcOfEveryEntry) {
    const auto [status, output] = run("7zz t " + quoted(path_) + " 2>&1");
    EXPECT_EQ(status, 0) << output;
    EXPECT_THAT(output, HasSubstr("Everything is Ok"));
    EXPECT_THAT(output, HasSubstr("Files: " + std::to_string(entries_.size())));

    // 7-Zip really decodes and checks: a CRC-32 changed alike in both headers of the last entry is reported.
    std::string bytes = readFile(path_);
    const auto central = bytes.rfind(std::string("PK\x01\x02", 4));
    ASSERT_NE(central, std::string::npos);
    std::uint32_t local = 0;
    std::memcpy(&local, bytes.data() + central + 42, 4);
    ASSERT_EQ(bytes.compare(local, 4, std::string("PK\x03\x04", 4)), 0);
    bytes[central + 16] = static_cast<char>(bytes[central + 16] ^ 0x55);
    bytes[local + 14] = static_cast<char>(bytes[local + 14] ^ 0x55);
    const auto broken = dir_ / "broken.zvk";
    writeFile(broken, bytes);
    const auto [brokenStatus, brokenOutput] = run("7zz t " + quoted(broken) + " 2>&1");
    EXPECT_NE(brokenStatus, 0) << brokenOutput;
    EXPECT_THAT(brokenOutput, HasSubstr("CRC Failed"));
}

TEST_F(ExternalToolsTest, BsdtarExtractsEveryEntryByteExact) {
    for (const auto& entry : entries_) {
        const auto [status, output] = run("bsdtar -xOf " + quoted(path_) + " '" + entry.name + "'");
        EXPECT_EQ(status, 0) << entry.name;
        EXPECT_EQ(output.size(), entry.bytes.size()) << entry.name;
        EXPECT_TRUE(output == entry.bytes) << entry.name;
    }
}

TEST_F(ExternalToolsTest, PythonZipfileListsZstandardEntriesWhoseDataDecodes) {
    // zipfile gives the directory; zstd decodes each entry's stored bytes; zlib recomputes the CRC-32.
    const auto script = dir_ / "check.py";
    writeFile(script, R"PY(
import struct, subprocess, sys, zipfile, zlib
with zipfile.ZipFile(sys.argv[1]) as archive, open(sys.argv[1], "rb") as raw:
    for info in archive.infolist():
        raw.seek(info.header_offset)
        header = raw.read(30)
        name_length, extra_length = struct.unpack("<HH", header[26:30])
        raw.seek(info.header_offset + 30 + name_length + extra_length)
        data = subprocess.run(["zstd", "-dc"], input=raw.read(info.compress_size),
                              capture_output=True, check=True).stdout
        ok = len(data) == info.file_size and zlib.crc32(data) == info.CRC
        print(info.filename, info.compress_type, info.file_size, "ok" if ok else "bad")
)PY");
    const auto [status, output] = run(std::string(VK_PYTHON) + " " + quoted(script) + " " + quoted(path_) + " 2>&1");
    ASSERT_EQ(status, 0) << output;
    std::string expected;
    for (const auto& entry : entries_) {
        expected += entry.name + " 93 " + std::to_string(entry.bytes.size()) + " ok\n";
    }
    EXPECT_EQ(output, expected);
}

}  // namespace
}  // namespace zvk_zip::test
