#include "zvk_zip/archive.h"

#include <memory>
#include <regex>
#include <set>
#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "zip_test_support.h"
#include "zvk_zip/sources.h"

namespace zvk_zip::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr unsigned kCreate = ZIP_CREATE | ZIP_TRUNCATE;
constexpr std::size_t kMiB = 1024 * 1024;
constexpr unsigned kUtf8Name = ZIP_FL_ENC_UTF_8;

template <typename F>
std::string messageOf(F&& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    ADD_FAILURE() << "no std::runtime_error thrown";
    return {};
}

TEST(ArchiveTest, RoundTripsEntriesOfManySizes) {
    TempDir dir;
    const auto path = dir / "scene.zvk";
    const std::vector<std::size_t> sizes = {0,     1,     2,     1023,   1024,    1025,        3000,
                                            65535, 65536, 65537, 131072, 1000003, 4 * kMiB + 7};
    {
        Archive archive(path, kCreate);
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const auto index = archive.add("data/entry" + std::to_string(i), writerOf(sampleBytes(sizes[i], i)),
                                           CompressionMethod::Zstd);
            EXPECT_EQ(index, static_cast<std::int64_t>(i));
        }
        archive.add("plain.txt", writerOf(sampleBytes(5000, 99)), CompressionMethod::Store);
        archive.add("deflated.txt", writerOf(sampleBytes(5000, 98)), CompressionMethod::Deflate);
        archive.apply();
    }
    Archive archive(path, 0);
    ASSERT_EQ(archive.numEntries(0), static_cast<std::int64_t>(sizes.size() + 2));
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::string name = "data/entry" + std::to_string(i);
        const zip_stat_t info = archive.stat(std::filesystem::path(name), 0);
        EXPECT_EQ(info.comp_method, 93) << name;
        EXPECT_EQ(info.size, sizes[i]) << name;
        EXPECT_TRUE(readEntry(archive, name) == sampleBytes(sizes[i], i)) << name;
    }
    EXPECT_EQ(archive.stat(std::filesystem::path("plain.txt"), 0).comp_method, ZIP_CM_STORE);
    EXPECT_EQ(archive.stat(std::filesystem::path("deflated.txt"), 0).comp_method, ZIP_CM_DEFLATE);
    EXPECT_TRUE(readEntry(archive, "plain.txt") == sampleBytes(5000, 99));
    EXPECT_TRUE(readEntry(archive, "deflated.txt") == sampleBytes(5000, 98));
}

TEST(ArchiveTest, SpillsOnlyPastSixteenMebibytesAndRemovesTheSpillFile) {
    const std::regex spillName("zvk_zip_[0-9a-f]{16}_[0-9]+\\.tmp");
    struct Case {
        std::size_t size;
        std::size_t spillFiles;
    };
    for (const Case& c : {Case{16 * kMiB, 0}, Case{16 * kMiB + 1, 1}}) {
        SCOPED_TRACE(c.size);
        TempDir dir;
        const auto path = dir / "big.zvk";
        const std::string bytes = sampleBytes(c.size, 7);
        {
            Archive archive(path, kCreate);
            archive.add("big.bin", writerOf(bytes), CompressionMethod::Zstd);
            const auto spilled = spillFilesIn(dir.path());
            ASSERT_EQ(spilled.size(), c.spillFiles);
            for (const auto& name : spilled) {
                EXPECT_TRUE(std::regex_match(name, spillName)) << name;
            }
            archive.apply();
            EXPECT_TRUE(spillFilesIn(dir.path()).empty());
        }
        Archive archive(path, 0);
        const zip_stat_t info = archive.stat(std::filesystem::path("big.bin"), 0);
        EXPECT_EQ(info.size, c.size);
        EXPECT_EQ(info.comp_method, 93);
        EXPECT_TRUE(readEntry(archive, "big.bin") == bytes);
    }
}

TEST(ArchiveTest, SpillFilesOfConcurrentAdditionsNeverShareANameOrCounter) {
    TempDir dir;
    constexpr int kThreads = 4;
    const std::string bytes(16 * kMiB + 1, 's');
    std::vector<std::unique_ptr<Archive>> archives;
    for (int i = 0; i < kThreads; ++i) {
        archives.push_back(std::make_unique<Archive>(dir / ("a" + std::to_string(i) + ".zvk"), kCreate));
    }
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] { archives[i]->add("big", writerOf(bytes), CompressionMethod::Store); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::set<std::string> counters;
    for (const auto& name : spillFilesIn(dir.path())) {
        counters.insert(name.substr(25, name.size() - 25 - 4));
    }
    EXPECT_EQ(counters.size(), static_cast<std::size_t>(kThreads));
    for (auto& archive : archives) {
        archive->apply();
    }
    EXPECT_TRUE(spillFilesIn(dir.path()).empty());
    Archive archive(dir / "a3.zvk", 0);
    EXPECT_TRUE(readEntry(archive, "big") == bytes);
}

TEST(ArchiveTest, DestroyingWithoutApplyRemovesSpillFilesAndWritesNothing) {
    TempDir dir;
    const auto path = dir / "never.zvk";
    {
        Archive archive(path, kCreate);
        archive.add("a.bin", writerOf(sampleBytes(16 * kMiB + 1, 1)), CompressionMethod::Zstd);
        archive.add("b.bin", writerOf(sampleBytes(16 * kMiB + 2, 2)), CompressionMethod::Zstd);
        const auto spilled = spillFilesIn(dir.path());
        ASSERT_EQ(spilled.size(), 2u);
        EXPECT_NE(spilled[0], spilled[1]);
    }
    EXPECT_TRUE(spillFilesIn(dir.path()).empty());
    EXPECT_FALSE(std::filesystem::exists(path));

    // Assigning over an archive discards it the same way.
    {
        Archive archive(path, kCreate);
        archive.add("c.bin", writerOf(std::string(16 * kMiB + 1, 'c')), CompressionMethod::Store);
        ASSERT_EQ(spillFilesIn(dir.path()).size(), 1u);
        archive = Archive(dir / "other.zvk", kCreate);
        EXPECT_TRUE(spillFilesIn(dir.path()).empty());
    }
    EXPECT_FALSE(std::filesystem::exists(path));

    // An existing archive opened with create and truncate stays as it was.
    writeArchive(path, {{"kept.txt", "kept"}});
    const std::string before = readFile(path);
    {
        Archive archive(path, kCreate);
        archive.add("other.txt", writerOf("other"), CompressionMethod::Zstd);
    }
    EXPECT_EQ(readFile(path), before);
}

TEST(ArchiveTest, ChangesTakeEffectOnlyInApply) {
    TempDir dir;
    const auto path = dir / "scene.zvk";
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 5; ++i) {
        entries.emplace_back("e" + std::to_string(i), sampleBytes(10000 + i, i));
    }
    writeArchive(path, entries);
    const std::string original = readFile(path);
    Archive archive(path, 0);
    archive.add("new.bin", writerOf(sampleBytes(70000, 50)), CompressionMethod::Zstd);
    archive.replace(archive.find("e1", 0), writerOf(sampleBytes(3000, 51)), CompressionMethod::Zstd);
    archive.replace(source::buffer("replaced by a buffer"), static_cast<std::uint64_t>(archive.find("e2", 0)), 0);
    archive.rename(static_cast<std::uint64_t>(archive.find("e3", 0)), "renamed", 0);
    archive.remove(static_cast<std::uint64_t>(archive.find("e4", 0)));
    archive.setComment("scene comment");
    EXPECT_EQ(readFile(path), original);
    archive.apply();

    Archive reopened(path, 0);
    EXPECT_EQ(reopened.numEntries(0), 5);
    EXPECT_TRUE(readEntry(reopened, "e0") == sampleBytes(10000, 0));
    EXPECT_TRUE(readEntry(reopened, "e1") == sampleBytes(3000, 51));
    EXPECT_EQ(reopened.stat(std::filesystem::path("e1"), 0).comp_method, 93);
    EXPECT_EQ(readEntry(reopened, "e2"), "replaced by a buffer");
    EXPECT_TRUE(readEntry(reopened, "renamed") == sampleBytes(10003, 3));
    EXPECT_FALSE(reopened.exists("e3", 0));
    EXPECT_FALSE(reopened.exists("e4", 0));
    EXPECT_TRUE(readEntry(reopened, "new.bin") == sampleBytes(70000, 50));
    EXPECT_EQ(reopened.comment(0), "scene comment");
}

TEST(ArchiveTest, UnchangeDropsPendingChanges) {
    TempDir dir;
    const auto path = dir / "scene.zvk";
    writeArchive(path, {{"a", "alpha"}, {"b", "beta"}});
    {
        Archive archive(path, 0);
        archive.rename(0, "a2", 0);
        archive.remove(1);
        archive.unchange(0);
        archive.unchangeAll();
        archive.setComment("x");
        archive.unchangeArchive();
        archive.apply();
    }
    Archive archive(path, 0);
    EXPECT_EQ(readEntry(archive, "a"), "alpha");
    EXPECT_EQ(readEntry(archive, "b"), "beta");
    EXPECT_EQ(archive.comment(0), "");
}

TEST(ArchiveTest, SecondAddOfTheSameNameFailsAndTheFirstIsKept) {
    TempDir dir;
    const auto path = dir / "dup.zvk";
    {
        Archive archive(path, kCreate);
        archive.add("same.txt", writerOf("first"), CompressionMethod::Zstd);
        const std::string message =
            messageOf([&] { archive.add("same.txt", writerOf("second"), CompressionMethod::Zstd); });
        EXPECT_THAT(message, HasSubstr("\nerror in method add()\nfile name: same.txt"));
        EXPECT_THAT(message, StartsWith("File already exists"));
        // A refused entry's spill file goes at once.
        EXPECT_THROW(archive.add("same.txt", writerOf(std::string(16 * kMiB + 1, 'x')), CompressionMethod::Store),
                     std::runtime_error);
        EXPECT_TRUE(spillFilesIn(dir.path()).empty());
        archive.apply();
    }
    Archive archive(path, 0);
    EXPECT_EQ(archive.numEntries(0), 1);
    EXPECT_EQ(readEntry(archive, "same.txt"), "first");
}

TEST(ArchiveTest, MissingEntriesAndNonArchivesGiveErrors) {
    TempDir dir;
    const auto path = dir / "one.zvk";
    writeArchive(path, {{"x", "x"}});
    Archive archive(path, 0);
    EXPECT_FALSE(archive.exists("missing", 0));
    EXPECT_THAT(messageOf([&] { archive.open(std::filesystem::path("missing"), 0); }),
                HasSubstr("\nerror in method open()\n"));
    EXPECT_THAT(messageOf([&] { archive.find("missing", 0); }), HasSubstr("\nerror in method find()\n"));
    EXPECT_THAT(messageOf([&] { archive.stat(std::uint64_t{7}, 0); }), HasSubstr("\nerror in method stat()\n"));

    const auto text = dir / "not_a_zip.txt";
    writeFile(text, std::string(4000, 'n'));
    EXPECT_EQ(messageOf([&] { Archive bad(text, 0); }), "Sys error: 0, zip error: 19, text error: Not a zip archive");
    EXPECT_EQ(messageOf([&] { Archive bad(dir / "absent.zvk", 0); }),
              "Sys error: 0, zip error: 9, text error: No such file");
}

TEST(ArchiveTest, StreamReadsInBulkAndByCharacter) {
    TempDir dir;
    const auto path = dir / "read.zvk";
    const std::string bytes = sampleBytes(3000, 3);
    writeArchive(path, {{"e", bytes}, {"lines", "first line\nsecond line\n"}});
    Archive archive(path, 0);
    {
        auto stream = archive.open(std::filesystem::path("e"), 0);
        std::string got(3000, '\0');
        stream.read(got.data(), 3000);
        EXPECT_EQ(stream.gcount(), 3000);
        EXPECT_TRUE(got == bytes);
        char extra = 0;
        stream.read(&extra, 1);
        EXPECT_TRUE(stream.eof());
        EXPECT_FALSE(stream.bad());
    }
    {
        auto stream = archive.open(std::uint64_t{0}, 0);
        std::string got;
        char c = 0;
        while (stream.get(c)) {
            got.push_back(c);
        }
        EXPECT_TRUE(got == bytes);
    }
    {
        auto stream = archive.open(std::filesystem::path("lines"), 0);
        std::string line;
        std::getline(stream, line);
        EXPECT_EQ(line, "first line");
        std::getline(stream, line);
        EXPECT_EQ(line, "second line");
    }
    {
        auto stream = archive.open(std::filesystem::path("e"), 0);
        std::string part(1000, '\0');
        EXPECT_EQ(stream.read(static_cast<void*>(part.data()), std::uint64_t{1000}), 1000);
        EXPECT_TRUE(part == bytes.substr(0, 1000));
        EXPECT_TRUE(stream.read(std::uint64_t{1 << 20}) == bytes.substr(1000));
        EXPECT_EQ(stream.read(std::uint64_t{10}), "");
        EXPECT_EQ(stream.read(static_cast<void*>(part.data()), std::uint64_t{10}), 0);
    }
}

TEST(ArchiveTest, FailingWritersAddNothingAndLeaveNoSpillFile) {
    TempDir dir;
    const auto path = dir / "w.zvk";
    Archive archive(path, kCreate);
    const std::string big(16 * kMiB + 10, 'b');
    // A writer that reports failure through the stream's state, after spilling.
    const auto badState = [&](std::ostream& out) {
        out.write(big.data(), static_cast<std::streamsize>(big.size()));
        out.setstate(std::ios::failbit);
    };
    EXPECT_EQ(messageOf([&] { archive.add("bad", badState, CompressionMethod::Zstd); }),
              "Failed to write the file: bad");
    EXPECT_TRUE(spillFilesIn(dir.path()).empty());
    // A writer that throws.
    const auto throwing = [&](std::ostream& out) {
        out.write(big.data(), static_cast<std::streamsize>(big.size()));
        throw std::runtime_error("writer gave up");
    };
    EXPECT_EQ(messageOf([&] { archive.add("thrown", throwing, CompressionMethod::Zstd); }), "writer gave up");
    EXPECT_TRUE(spillFilesIn(dir.path()).empty());
    EXPECT_THROW(archive.add("empty", Archive::Writer{}, CompressionMethod::Zstd), std::bad_function_call);
    EXPECT_THROW(archive.add(SourceFactory{}, "empty", 0), std::bad_function_call);
    EXPECT_EQ(archive.numEntries(0), 0);
}

TEST(ArchiveTest, FailedApplyKeepsTheOldArchiveAndThePendingChanges) {
    TempDir dir;
    const auto path = dir / "keep.zvk";
    writeArchive(path, {{"old", sampleBytes(5000, 1)}});
    const std::string before = readFile(path);
    {
        Archive archive(path, 0);
        archive.add("big", writerOf(sampleBytes(16 * kMiB + 5, 2)), CompressionMethod::Zstd);
        const auto index = archive.add(source::file(dir / "vanished.bin", 0, -1), "vanished", ZIP_FL_ENC_UTF_8);
        EXPECT_THAT(messageOf([&] { archive.apply(); }), HasSubstr("\nerror in method apply()\n"));
        EXPECT_EQ(readFile(path), before);
        // Still open: the faulty change can be dropped and the rest written.
        EXPECT_EQ(spillFilesIn(dir.path()).size(), 1u);
        archive.remove(static_cast<std::uint64_t>(index));
        archive.apply();
        EXPECT_TRUE(spillFilesIn(dir.path()).empty());
    }
    Archive archive(path, 0);
    EXPECT_TRUE(readEntry(archive, "big") == sampleBytes(16 * kMiB + 5, 2));
    // Nothing but the archive is left in its folder (no temporary files of libzip or ours).
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST(ArchiveTest, CompressionMethodsAreCheckedWhenRecorded) {
    TempDir dir;
    const auto path = dir / "methods.zvk";
    {
        Archive archive(path, kCreate);
        const auto index = static_cast<std::uint64_t>(archive.add("z", writerOf("zstd"), CompressionMethod::Zstd));
        // Our own Zstandard entries keep their method; another one cannot be applied to them.
        archive.setFileCompression(index, CompressionMethod::Zstd, 9);
        EXPECT_THAT(messageOf([&] { archive.setFileCompression(index, CompressionMethod::Store, 0); }),
                    StartsWith("Compression method not supported\nerror in method setFileCompression()\n"));
        // Once replaced by plain bytes, the entry takes any method libzip has.
        archive.replace(source::buffer(sampleBytes(4000, 9)), index, 0);
        archive.setFileCompression(index, CompressionMethod::Deflate, 9);
        // A method this libzip lacks is refused before the writer runs.
        bool called = false;
        const auto writer = [&](std::ostream&) { called = true; };
        EXPECT_EQ(messageOf([&] { archive.add("x", writer, CompressionMethod::Xz); }),
                  "Compression method not supported\nerror in method add()\nfile name: x");
        EXPECT_FALSE(called);
        EXPECT_EQ(archive.numEntries(0), 1);
        archive.apply();
    }
    Archive archive(path, 0);
    EXPECT_EQ(archive.stat(std::uint64_t{0}, 0).comp_method, ZIP_CM_DEFLATE);
    EXPECT_TRUE(readEntry(archive, "z") == sampleBytes(4000, 9));
}

TEST(ArchiveTest, ZstandardCanBeSetOnEntriesFromBufferAndFileSources) {
    TempDir dir;
    const auto path = dir / "sourced.zvk";
    const auto input = dir / "input.bin";
    const std::string bytes = sampleBytes(200000, 21);
    writeFile(input, bytes);
    struct Expected {
        std::string name;
        std::string bytes;
        std::uint16_t method;
    };
    std::vector<Expected> expected;
    {
        Archive archive(path, kCreate);
        const auto set = [&](std::int64_t index, CompressionMethod method, std::uint32_t level) {
            archive.setFileCompression(static_cast<std::uint64_t>(index), method, level);
        };
        set(archive.add(source::buffer(bytes), "buffer", kUtf8Name), CompressionMethod::Zstd, 9);
        expected.push_back({"buffer", bytes, 93});
        set(archive.add(source::buffer(""), "empty", kUtf8Name), CompressionMethod::Zstd, 0);
        expected.push_back({"empty", "", 93});
        set(archive.add(source::file(input, 100, 5000), "file part", kUtf8Name), CompressionMethod::Zstd, 3);
        expected.push_back({"file part", bytes.substr(100, 5000), 93});
        set(archive.add(source::file(input, 0, -1), "whole file", kUtf8Name), CompressionMethod::Zstd, 19);
        expected.push_back({"whole file", bytes, 93});
        // Replaced after the method was set: the new bytes are compressed too once set again.
        const auto replaced = archive.add(source::buffer("old"), "replaced", kUtf8Name);
        set(replaced, CompressionMethod::Zstd, 9);
        archive.replace(source::buffer(bytes.substr(7, 3000)), static_cast<std::uint64_t>(replaced), 0);
        set(replaced, CompressionMethod::Zstd, 9);
        expected.push_back({"replaced", bytes.substr(7, 3000), 93});
        // Deflate first, then Zstandard, and back: the last method set wins.
        const auto switched = archive.add(source::buffer(bytes.substr(0, 4000)), "switched", kUtf8Name);
        set(switched, CompressionMethod::Deflate, 9);
        set(switched, CompressionMethod::Zstd, 9);
        expected.push_back({"switched", bytes.substr(0, 4000), 93});
        const auto back = archive.add(source::buffer(bytes.substr(0, 5000)), "back", kUtf8Name);
        set(back, CompressionMethod::Zstd, 9);
        set(back, CompressionMethod::Deflate, 9);
        expected.push_back({"back", bytes.substr(0, 5000), ZIP_CM_DEFLATE});
        // A streamed entry written with another method.
        set(archive.add("streamed", writerOf(bytes.substr(50, 70000)), CompressionMethod::Deflate),
            CompressionMethod::Zstd, 9);
        expected.push_back({"streamed", bytes.substr(50, 70000), 93});
        // Removed and re-added under the same name.
        set(archive.add(source::buffer("gone"), "again", kUtf8Name), CompressionMethod::Zstd, 9);
        archive.remove(static_cast<std::uint64_t>(archive.find("again", 0)));
        set(archive.add(source::buffer(bytes.substr(9, 999)), "again", kUtf8Name), CompressionMethod::Zstd, 9);
        expected.push_back({"again", bytes.substr(9, 999), 93});
        archive.apply();
    }
    Archive archive(path, 0);
    ASSERT_EQ(archive.numEntries(0), static_cast<std::int64_t>(expected.size()));
    for (const auto& entry : expected) {
        const zip_stat_t info = archive.stat(std::filesystem::path(entry.name), 0);
        EXPECT_EQ(info.comp_method, entry.method) << entry.name;
        EXPECT_EQ(info.size, entry.bytes.size()) << entry.name;
        EXPECT_TRUE(readEntry(archive, entry.name) == entry.bytes) << entry.name;
    }
    // The stored bytes of a sourced entry are one frame that the zstd command decodes.
    auto raw = archive.open(std::filesystem::path("whole file"), ZIP_FL_COMPRESSED);
    writeFile(dir / "frame.zst", raw.read(std::uint64_t{1} << 20));
    const auto [status, decoded] = run("zstd -dc '" + (dir / "frame.zst").string() + "'");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(decoded == bytes);
}

TEST(ArchiveTest, FileSourcesAndRawReads) {
    TempDir dir;
    const auto path = dir / "sources.zvk";
    const auto input = dir / "input.bin";
    const std::string bytes = sampleBytes(10000, 12);
    writeFile(input, bytes);
    {
        Archive archive(path, kCreate);
        archive.add(source::file(input, 100, 2000), "middle", ZIP_FL_ENC_UTF_8);
        archive.add(source::file(input, 9000, -1), "tail", ZIP_FL_ENC_UTF_8);
        archive.add("zstd", writerOf(bytes), CompressionMethod::Zstd);
        archive.apply();
    }
    Archive archive(path, 0);
    EXPECT_TRUE(readEntry(archive, "middle") == bytes.substr(100, 2000));
    EXPECT_TRUE(readEntry(archive, "tail") == bytes.substr(9000));
    // The stored bytes of a Zstandard entry are one frame that the zstd command decodes.
    auto raw = archive.open(std::filesystem::path("zstd"), ZIP_FL_COMPRESSED);
    const std::string frame = raw.read(std::uint64_t{1} << 20);
    EXPECT_EQ(frame.size(), archive.stat(std::filesystem::path("zstd"), 0).comp_size);
    writeFile(dir / "frame.zst", frame);
    const auto [status, decoded] = run("zstd -dc '" + (dir / "frame.zst").string() + "'");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(decoded == bytes);
}

TEST(ArchiveTest, CommentsDirectoriesAndFlags) {
    TempDir dir;
    const auto path = dir / "meta.zvk";
    {
        Archive archive(path, kCreate);
        const auto index = archive.add(source::buffer("payload"), "file.txt", ZIP_FL_ENC_UTF_8);
        archive.setFileComment(static_cast<std::uint64_t>(index), "about the file", 0);
        EXPECT_EQ(archive.mkdir("folder", 0), 1);
        archive.setComment("archive comment");
        EXPECT_THAT(messageOf([&] { archive.setComment(std::string(65536, 'c')); }),
                    HasSubstr("\nerror in method setComment()\n"));
        EXPECT_THAT(messageOf([&] { archive.mkdir("folder", 0); }),
                    HasSubstr("\nerror in method mkdir()\ndirectory: folder"));
        EXPECT_EQ(archive.flag(ZIP_AFL_RDONLY, 0), 0);
        archive.apply();
    }
    Archive archive(path, ZIP_RDONLY);
    EXPECT_EQ(archive.comment(0), "archive comment");
    EXPECT_EQ(archive.fileComment(0, 0), "about the file");
    EXPECT_TRUE(archive.exists("folder/", 0));
    EXPECT_EQ(readEntry(archive, "file.txt"), "payload");
    EXPECT_EQ(archive.flag(ZIP_AFL_RDONLY, 0), 1);
    EXPECT_THAT(messageOf([&] { archive.add(source::buffer("x"), "y", 0); }), HasSubstr("\nerror in method add()\n"));
}

TEST(ArchiveTest, NamesAreUtf8AndArchivesMove) {
    TempDir dir;
    const auto path = dir / "ünï.zvk";
    const std::string name = "szene/gelenk_ä.json";
    {
        Archive first(path, kCreate);
        Archive archive(std::move(first));
        archive.add(std::filesystem::path(std::u8string(u8"szene/gelenk_ä.json")), writerOf("{}"),
                    CompressionMethod::Zstd);
        archive.apply();
        EXPECT_THROW(archive.numEntries(0), std::logic_error);
    }
    Archive archive(path, 0);
    EXPECT_TRUE(archive.exists(name, 0));
    EXPECT_EQ(readEntry(archive, name), "{}");
}

}  // namespace
}  // namespace zvk_zip::test
