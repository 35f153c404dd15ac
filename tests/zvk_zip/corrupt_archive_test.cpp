// Damaged archives end in clear errors, never in a crash and never in data that differs from what was written.
#include <cstring>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zip_test_support.h"
#include "zvk_zip/archive.h"

namespace zvk_zip::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Written {
    std::string name;
    std::string bytes;
    CompressionMethod method;
};

std::vector<Written> sampleEntries() {
    return {{"a.json", sampleBytes(2500, 1), CompressionMethod::Zstd},
            {"b.bin", sampleBytes(700, 2), CompressionMethod::Zstd},
            {"c.bin", sampleBytes(1, 3), CompressionMethod::Zstd},
            {"d.txt", sampleBytes(600, 4), CompressionMethod::Store},
            {"e.txt", sampleBytes(900, 5), CompressionMethod::Deflate}};
}

std::string archiveBytes(const TempDir& dir, const std::vector<Written>& entries) {
    const auto path = dir / "source.zvk";
    {
        Archive archive(path, ZIP_CREATE | ZIP_TRUNCATE);
        for (const auto& entry : entries) {
            archive.add(entry.name, writerOf(entry.bytes), entry.method);
        }
        archive.apply();
    }
    return readFile(path);
}

// Offsets of the central directory record and the local header of entry `index`.
struct Headers {
    std::size_t central = 0;
    std::size_t local = 0;
};

std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

std::uint16_t le16(const std::string& bytes, std::size_t at) {
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

Headers headersOf(const std::string& bytes, std::size_t index) {
    const auto end = bytes.rfind(std::string("PK\x05\x06", 4));
    std::size_t at = le32(bytes, end + 16);
    for (std::size_t i = 0; i < index; ++i) {
        at += 46 + le16(bytes, at + 28) + le16(bytes, at + 30) + le16(bytes, at + 32);
    }
    return {at, le32(bytes, at + 42)};
}

// What reading every entry by index gives: its bytes, or the error text.
struct Outcome {
    bool opened = false;
    std::string openError;
    std::vector<std::optional<std::string>> data;  // empty optional: the read failed
    std::vector<std::string> errors;
};

Outcome readAll(const std::filesystem::path& path) {
    Outcome outcome;
    try {
        Archive archive(path, 0);
        outcome.opened = true;
        const auto count = archive.numEntries(0);
        for (std::int64_t i = 0; i < count; ++i) {
            try {
                auto stream = archive.open(static_cast<std::uint64_t>(i), 0);
                outcome.data.emplace_back(stream.read(std::numeric_limits<std::uint64_t>::max()));
                outcome.errors.emplace_back();
            } catch (const std::runtime_error& e) {
                outcome.data.emplace_back();
                outcome.errors.emplace_back(e.what());
            }
        }
    } catch (const std::runtime_error& e) {
        outcome.openError = e.what();
    }
    return outcome;
}

// The error text of opening entry `index` with `password`; empty when it opens.
std::string messageOfOpen(Archive& archive, std::uint64_t index, const std::string& password) {
    try {
        archive.open(index, 0, password);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

// Every entry read without error holds exactly the bytes written at its index.
void expectNoWrongData(const Outcome& outcome, const std::vector<Written>& entries, const std::string& what) {
    for (std::size_t i = 0; i < outcome.data.size(); ++i) {
        if (outcome.data[i] && i < entries.size()) {
            EXPECT_TRUE(*outcome.data[i] == entries[i].bytes) << what << ", entry " << i;
        } else if (outcome.data[i]) {
            ADD_FAILURE() << what << ": entry " << i << " appeared";
        }
    }
}

TEST(CorruptArchiveTest, EveryFlippedByteGivesAnErrorOrTheWrittenData) {
    TempDir dir;
    const auto entries = sampleEntries();
    const std::string bytes = archiveBytes(dir, entries);
    const auto path = dir / "damaged.zvk";
    std::size_t failures = 0;
    for (const unsigned char mask : {0x01, 0x80, 0xff}) {
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ mask);
            writeFile(path, damaged);
            const Outcome outcome = readAll(path);
            expectNoWrongData(outcome, entries, "byte " + std::to_string(at) + " ^ " + std::to_string(mask));
            failures += outcome.opened ? 0 : 1;
            for (const auto& error : outcome.errors) {
                failures += error.empty() ? 0 : 1;
            }
        }
    }
    // Most damage is caught (only a few header bytes, like times and version fields, are harmless).
    EXPECT_GT(failures, bytes.size());
}

TEST(CorruptArchiveTest, TruncatedArchivesDoNotOpen) {
    TempDir dir;
    const auto entries = sampleEntries();
    const std::string bytes = archiveBytes(dir, entries);
    const auto path = dir / "cut.zvk";
    for (std::size_t length = 0; length < bytes.size(); length += length < 64 ? 1 : 37) {
        writeFile(path, bytes.substr(0, length));
        const Outcome outcome = readAll(path);
        EXPECT_FALSE(outcome.opened) << length;
        EXPECT_EQ(outcome.openError, "Sys error: 0, zip error: 19, text error: Not a zip archive") << length;
    }
}

TEST(CorruptArchiveTest, DamagedHeadersAndDataGiveTheirErrors) {
    TempDir dir;
    const auto entries = sampleEntries();
    const std::string bytes = archiveBytes(dir, entries);
    struct Case {
        std::string what;
        std::size_t entry;
        std::function<void(std::string&, const Headers&)> damage;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"CRC-32 in both headers", 0,
         [](std::string& b, const Headers& h) {
             put32(b, h.central + 16, le32(b, h.central + 16) ^ 1u);
             put32(b, h.local + 14, le32(b, h.local + 14) ^ 1u);
         },
         "CRC error\nerror in method read()\nentry: a.json: CRC-32"},
        {"declared size one larger", 0,
         [](std::string& b, const Headers& h) { put32(b, h.central + 24, le32(b, h.central + 24) + 1); },
         "Zip archive inconsistent\nerror in method read()\nentry: a.json: the data ends after 2500 bytes, "
         "the declared size is 2501 bytes"},
        {"declared size one smaller", 1,
         [](std::string& b, const Headers& h) { put32(b, h.central + 24, le32(b, h.central + 24) - 1); },
         "Zip archive inconsistent\nerror in method read()\nentry: b.bin: the data is longer than the declared size "
         "of 699 bytes"},
        {"declared size of 2 GiB", 1, [](std::string& b, const Headers& h) { put32(b, h.central + 24, 0x80000000u); },
         "Zip archive inconsistent\nerror in method read()\nentry: b.bin: the data ends after 700 bytes"},
        {"compressed size cut short", 0,
         [](std::string& b, const Headers& h) { put32(b, h.central + 20, le32(b, h.central + 20) - 5); },
         "Compressed data invalid\nerror in method read()\nentry: a.json: the compressed data ends inside a "
         "Zstandard frame"},
        {"compressed size running into the next entry", 0,
         [](std::string& b, const Headers& h) { put32(b, h.central + 20, le32(b, h.central + 20) + 40); },
         "Compressed data invalid\nerror in method read()\nentry: a.json: Zstandard: "},
        {"Zstandard frame magic", 1,
         [](std::string& b, const Headers& h) {
             const std::size_t data = h.local + 30 + le16(b, h.local + 26) + le16(b, h.local + 28);
             b[data] = static_cast<char>(b[data] ^ 0x10);
         },
         "Compressed data invalid\nerror in method read()\nentry: b.bin: Zstandard: Unknown frame descriptor"},
        {"stored data", 3,
         [](std::string& b, const Headers& h) {
             const std::size_t data = h.local + 30 + le16(b, h.local + 26) + le16(b, h.local + 28);
             b[data + 100] = static_cast<char>(b[data + 100] ^ 0x10);
         },
         "CRC error\nerror in method read()\nentry: d.txt"},
        {"unknown method", 2, [](std::string& b, const Headers& h) { b[h.central + 10] = 92; },
         "Compression method not supported\nerror in method open()\nentry: c.bin"},
    };
    const auto path = dir / "damaged.zvk";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = bytes;
        c.damage(damaged, headersOf(damaged, c.entry));
        writeFile(path, damaged);
        const Outcome outcome = readAll(path);
        ASSERT_TRUE(outcome.opened) << outcome.openError;
        ASSERT_FALSE(outcome.data[c.entry].has_value());
        EXPECT_THAT(outcome.errors[c.entry], StartsWith(c.error));
        expectNoWrongData(outcome, entries, c.what);
    }
}

TEST(CorruptArchiveTest, StreamReadersSeeTheErrorToo) {
    TempDir dir;
    const auto entries = sampleEntries();
    std::string bytes = archiveBytes(dir, entries);
    const Headers h = headersOf(bytes, 0);
    put32(bytes, h.central + 16, le32(bytes, h.central + 16) ^ 1u);
    put32(bytes, h.local + 14, le32(bytes, h.local + 14) ^ 1u);
    const auto path = dir / "crc.zvk";
    writeFile(path, bytes);
    Archive archive(path, 0);
    {
        auto stream = archive.open(std::filesystem::path("a.json"), 0);
        std::string line;
        try {
            while (std::getline(stream, line)) {}
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), StartsWith("CRC error"));
        }
        EXPECT_TRUE(stream.bad());
    }
    {
        auto stream = archive.open(std::filesystem::path("a.json"), 0);
        stream.exceptions(std::ios::goodbit);
        std::string all(2500, '\0');
        stream.read(all.data(), 2500);
        EXPECT_TRUE(stream.bad());
        EXPECT_THAT(stream.error(), StartsWith("CRC error"));
    }
    {
        auto stream = archive.open(std::filesystem::path("a.json"), 0);
        std::string all(4000, '\0');
        EXPECT_EQ(stream.read(static_cast<void*>(all.data()), std::uint64_t{4000}), -1);
        EXPECT_THAT(stream.error(), StartsWith("CRC error"));
        EXPECT_EQ(stream.read(static_cast<void*>(all.data()), std::uint64_t{1}), -1);
    }
}

TEST(CorruptArchiveTest, EmptyFileIsNoArchive) {
    TempDir dir;
    const auto path = dir / "empty.zvk";
    writeFile(path, "");
    EXPECT_EQ(readAll(path).openError, "Sys error: 0, zip error: 19, text error: Not a zip archive");
}

}  // namespace
}  // namespace zvk_zip::test

namespace zvk_zip::test {
namespace {

// An entry marked with strong encryption, which libzip cannot decrypt, is refused with
// libzip's error when opened with a password; libzip itself would leak its source
// (seen by LeakSanitizer in sanitizer builds).
TEST(CorruptArchiveTest, UnsupportedEncryptionIsRefusedWithAPassword) {
    TempDir dir;
    const auto entries = sampleEntries();
    std::string bytes = archiveBytes(dir, entries);
    const std::uint16_t encryptedStrongly = 0x0041;
    const std::size_t flags = headersOf(bytes, 3).central + 8;
    std::memcpy(bytes.data() + flags, &encryptedStrongly, 2);
    const auto path = dir / "encrypted.zvk";
    writeFile(path, bytes);
    Archive archive(path, 0);
    EXPECT_THAT(messageOfOpen(archive, 3, "password"), HasSubstr("Encryption method not supported"));
    EXPECT_THAT(messageOfOpen(archive, 3, ""), HasSubstr("No password provided"));
    EXPECT_TRUE(readEntry(archive, entries[4].name) == entries[4].bytes);
}

}  // namespace
}  // namespace zvk_zip::test
