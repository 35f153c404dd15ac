#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/utils/filesystem_utils.h"
#include "common/utils/name_generator.h"
#include "common/utils/next_version_file_name.h"
#include "common/utils/string_utils.h"

namespace {

std::string nextName(const std::string& utf8Name) {
    return utils::filesystem::toUtf8String(
        utils::generateNextVersionFileName(utils::filesystem::createUnicodePath(utf8Name)));
}

TEST(NextVersionFileNameTest, CountsTheTrailingNumberUp) {
    struct Case {
        std::string name;
        std::string next;
    };
    const Case cases[] = {
        {"scene.zelk", "scene_001.zelk"},
        {"scene_004.zelk", "scene_005.zelk"},
        {"scene_999.zelk", "scene_1000.zelk"},
        {"scene_.zelk", "scene_001.zelk"},
        {"scene_abc.zelk", "scene_abc_001.zelk"},
        {"scene_12x.zelk", "scene_013.zelk"},
        {"my_scene_2.zelk", "my_scene_003.zelk"},
        {"scene_09.zelk", "scene_010.zelk"},
        {"scene", "scene_001"},
        {"scene_41", "scene_042"},
        {"", "_001"},
        {"_7.zelk", "_008.zelk"},
        // Past the largest int, and signs are not numbers.
        {"scene_2147483647.zelk", "scene_2147483648.zelk"},
        {"scene_-5.zelk", "scene_-5_001.zelk"},
        {"scene_+5.zelk", "scene_+5_001.zelk"},
        {"scene_18446744073709551614.zelk", "scene_18446744073709551615.zelk"},
        {"scene_18446744073709551615.zelk", "scene_18446744073709551615_001.zelk"},
        {"scene_99999999999999999999999.zelk", "scene_99999999999999999999999_001.zelk"},
        // A dotted stem keeps its tail.
        {"my.scene.zelk", "my.scene_001.zelk"},
        {"take.2_7.zelk", "take.2_008.zelk"},
        {"\xd1\x81\xd1\x86\xd0\xb5\xd0\xbd\xd0\xb0_7.zelk", "\xd1\x81\xd1\x86\xd0\xb5\xd0\xbd\xd0\xb0_008.zelk"},
    };
    for (const auto& c : cases) EXPECT_EQ(nextName(c.name), c.next) << c.name;
}

TEST(NameGeneratorTest, TakesTheFirstFreeNumber) {
    struct Case {
        std::vector<std::string> existing;
        std::string expected;
    };
    const Case cases[] = {
        {{"Joint0", "Joint1", "Joint3"}, "Joint2"},
        {{}, "Joint0"},
        {{"Joint"}, "Joint0"},
        {{"Joint", "Joint0"}, "Joint1"},
        {{"Joint-1", "Joint0"}, "Joint2"},
        {{"Joint1", "Joint2"}, "Joint0"},
        {{"Joint0", "Joint0", "Joint1"}, "Joint2"},
        {{"Joint0x", "Joint1_left", "Joint2"}, "Joint3"},
        {{"Jointx", "Joint 0", "joint0", "Join0", "Bone0"}, "Joint0"},
        {{"Joint3", "Joint1", "Joint0", "Joint2"}, "Joint4"},
        {{"Joint0", "Joint99999999999"}, "Joint1"},
        {{"Joint0", "Joint2147483647"}, "Joint1"},
    };
    for (const auto& c : cases) EXPECT_EQ(utils::NameGenerator::generate("Joint", c.existing), c.expected);
    EXPECT_EQ(utils::NameGenerator::generate("", {"0", "1", "x"}), "2");
}

TEST(StringCutTest, KeepsTheTextAfterTheCharacter) {
    using common::string::cutBackByFirst;
    using common::string::cutBackByLast;
    EXPECT_EQ(cutBackByLast("a/b/c", '/'), "c");
    EXPECT_EQ(cutBackByFirst("a/b/c", '/'), "b/c");
    EXPECT_EQ(cutBackByLast("a/b/c", ':'), "a/b/c");
    EXPECT_EQ(cutBackByFirst("a/b/c", ':'), "a/b/c");
    EXPECT_EQ(cutBackByLast("", '/'), "");
    EXPECT_EQ(cutBackByFirst("", '/'), "");
    EXPECT_EQ(cutBackByLast("a/b/", '/'), "");
    EXPECT_EQ(cutBackByFirst("/a", '/'), "a");
}

TEST(UnicodePathTest, ReadsTheTextAsUtf8) {
    const std::string utf8 =
        "Gr\xc3\xb6\xc3\x9f"
        "e/\xe6\x97\xa5\xe6\x9c\xac.zelk";
    const auto path = utils::filesystem::createUnicodePath(utf8);
    EXPECT_TRUE(path.u8string() == u8"Größe/日本.zelk");
    EXPECT_TRUE(path.filename().u8string() == u8"日本.zelk");
    EXPECT_EQ(utils::filesystem::toUtf8String(path), utf8);
}

}  // namespace
