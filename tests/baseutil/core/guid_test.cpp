#include "common/guid.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/run_command.h"

namespace {

const std::string kCanonical = "0123abcd-4567-89ef-fedc-ba9876543210";
const std::string kNullText = "00000000-0000-0000-0000-000000000000";

// Output of a command, one line per element.
std::vector<std::string> runLines(const std::string& command) {
    return vk_test::runCommand(command).lines();
}

std::string hexOf(const std::string& bytes) {
    std::string hex;
    for (unsigned char c : bytes) hex += fmt::format("{:02x}", c);
    return hex;
}

Guid withFirstByte(std::uint8_t first) {
    boost::uuids::uuid u{};
    u.data[0] = first;
    u.data[15] = 1;
    return Guid(u);
}

constexpr Guid constantWithLastByte(std::uint8_t last) {
    boost::uuids::uuid u{};
    u.data[15] = last;
    return Guid(u);
}
// Comparisons work in constant expressions too.
static_assert(Guid().isNull() && Guid() == Guid(nullid));
static_assert(constantWithLastByte(0x7f) < constantWithLastByte(0x80));
static_assert(!constantWithLastByte(1).isNull());

TEST(GuidTest, NullIdTextAndTests) {
    static_assert(std::is_trivially_copyable_v<Guid>);
    const Guid defaulted;
    const Guid fromTag(nullid);
    EXPECT_EQ(to_string(defaulted), kNullText);
    EXPECT_EQ(to_string(nullid), kNullText);
    EXPECT_TRUE(is_null(defaulted));
    EXPECT_TRUE(is_null(nullid));
    EXPECT_TRUE(fromTag.isNull());
    EXPECT_EQ(defaulted, fromTag);

    Guid assigned = Guid::generateGuid();
    EXPECT_FALSE(assigned.isNull());
    assigned = nullid;
    EXPECT_TRUE(assigned.isNull());
}

TEST(GuidTest, AcceptedTextFormsGiveTheCanonicalText) {
    const std::string plain = "0123ABCD456789EFFEDCBA9876543210";
    const std::vector<std::string> forms = {
        kCanonical,        "0123ABCD-4567-89EF-FEDC-BA9876543210", "{0123ABCD-4567-89EF-FEDC-BA9876543210}", plain,
        "{" + plain + "}", "0123aBcD-4567-89eF-FeDc-bA9876543210",
    };
    for (const auto& text : forms) {
        const Guid id(text);
        EXPECT_EQ(to_string(id), kCanonical) << text;
        EXPECT_EQ(Guid::fromString(text), id) << text;
    }
    const Guid id(kCanonical);
    EXPECT_EQ(id.data()[0], 0x01);
    EXPECT_EQ(id.data()[3], 0xcd);
    EXPECT_EQ(id.data()[15], 0x10);
}

TEST(GuidTest, MalformedTextNamesPositionAndReason) {
    struct Case {
        std::string text;
        std::ptrdiff_t position;
        const char* reason;
    };
    const std::string plain = "0123abcd456789effedcba9876543210";
    const std::vector<Case> cases = {
        {"", 0, "unexpected end of input"},
        {"0123abc", 7, "unexpected end of input"},
        {"0123abcd", 8, "unexpected end of input"},
        {"0123abcd-", 9, "unexpected end of input"},
        {kCanonical.substr(0, 35), 35, "unexpected end of input"},
        {"{" + kCanonical, 37, "unexpected end of input"},
        {"{" + plain, 33, "unexpected end of input"},
        {"{", 1, "unexpected end of input"},
        {"0123abcd-4567-89effedc-ba9876543210", 18, "dash expected"},
        {"0123abcd-456789ef-fedc-ba9876543210", 13, "dash expected"},
        {"0123abcd-4567-89ef-fedcba9876543210", 23, "dash expected"},
        {"0123abcd4567-89ef-fedc-ba9876543210", 12, "hex digit expected"},
        {"0123abcg-4567-89ef-fedc-ba9876543210", 7, "hex digit expected"},
        {"x123abcd-4567-89ef-fedc-ba9876543210", 0, "hex digit expected"},
        {"0123abcd--4567-89ef-fedc-ba9876543210", 9, "hex digit expected"},
        {" 0123abcd-4567-89ef-fedc-ba9876543210", 0, "hex digit expected"},
        {"0123abcd-4567-89ef-fedc-ba98765432\xc3\xa9", 34, "hex digit expected"},
        {"{" + kCanonical + ")", 37, "closing brace expected"},
        {"{" + kCanonical + "0", 37, "closing brace expected"},
        {kCanonical + "0", 36, "unexpected extra input"},
        {kCanonical + "}", 36, "unexpected extra input"},
        {plain + "0", 32, "unexpected extra input"},
        {"{" + kCanonical + "}}", 38, "unexpected extra input"},
        {kCanonical + " ", 36, "unexpected extra input"},
    };
    for (const auto& c : cases) {
        const std::string expected = fmt::format("Invalid UUID string at position {}: {}", c.position, c.reason);
        try {
            Guid parsed(c.text);
            ADD_FAILURE() << "accepted " << c.text << " as " << to_string(parsed);
        } catch (const boost::uuids::invalid_uuid& e) {
            EXPECT_EQ(std::string(e.what()), expected) << c.text;
        }
        EXPECT_THROW(Guid::fromString(c.text), std::runtime_error) << c.text;
    }
}

TEST(GuidTest, OrderComparesBytesUnsignedFirstByteFirst) {
    EXPECT_LT(withFirstByte(0x7f), withFirstByte(0x80));
    EXPECT_LT(withFirstByte(0x00), withFirstByte(0xff));
    EXPECT_LT(Guid(), withFirstByte(0x00));
    EXPECT_LT(Guid("00000000-0000-0000-0000-0000000000ff"), Guid("00000000-0000-0000-0000-000000000100"));
    EXPECT_LT(Guid("00ffffff-ffff-ffff-ffff-ffffffffffff"), Guid("01000000-0000-0000-0000-000000000000"));
    EXPECT_LT(Guid("00000000-0000-0000-7fff-ffffffffffff"), Guid("00000000-0000-0000-8000-000000000000"));
    EXPECT_LT(Guid("00000000-0000-00ff-ffff-ffffffffffff"), Guid("00000000-0000-0100-0000-000000000000"));
    EXPECT_EQ(Guid(kCanonical) <=> Guid(kCanonical), std::strong_ordering::equal);

    // Ordered by text too, since the text is the bytes in order as lower-case hex.
    std::vector<Guid> ids;
    for (int i = 0; i < 200; ++i) ids.push_back(Guid::generateGuid());
    ids.push_back(withFirstByte(0x80));
    ids.push_back(withFirstByte(0x7f));
    ids.push_back(Guid());
    std::sort(ids.begin(), ids.end());
    EXPECT_TRUE(ids.front().isNull());
    for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_LT(to_string(ids[i - 1]), to_string(ids[i]));
}

TEST(GuidTest, RandomIdsAreVersion4WithTheRfcVariant) {
    std::unordered_set<Guid> seen;
    for (int i = 0; i < 1000; ++i) {
        const Guid id = Guid::generateGuid();
        const std::string text = to_string(id);
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        EXPECT_TRUE(seen.insert(id).second);
    }
}

TEST(GuidTest, NameBasedIdsAreStableVersion5) {
    const Guid first = Guid::generateGuidByName("Joint");
    EXPECT_EQ(first, Guid::generateGuidByName("Joint"));
    EXPECT_NE(first, Guid::generateGuidByName("joint"));
    const std::string text = to_string(first);
    EXPECT_EQ(text[14], '5');
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
}

TEST(GuidTest, NameBasedIdsMatchPythonUuid5InTheOidNamespace) {
    const std::vector<std::string> names = {
        "",
        "Joint",
        "root",
        "Gr\xc3\xb6\xc3\x9f"
        "e",
        "a/b c:d",
        std::string(300, 'x'),
        "Basic.position",
    };
    std::string command = std::string(VK_PYTHON) +
                          " -c \"import sys, uuid; [print(uuid.uuid5(uuid.NAMESPACE_OID, bytes.fromhex(h).decode())) "
                          "for h in sys.argv[1:]]\"";
    for (const auto& name : names) command += " '" + hexOf(name) + "'";
    const auto lines = runLines(command);
    ASSERT_EQ(lines.size(), names.size()) << command;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(to_string(Guid::generateGuidByName(names[i])), lines[i]) << names[i];
    }
}

TEST(GuidTest, HashMatchesAnIndependentComputation) {
    std::vector<Guid> ids = {Guid(), Guid(kCanonical), Guid("ffffffff-ffff-ffff-ffff-ffffffffffff"),
                             Guid("80000000-0000-0000-0000-000000000001")};
    for (int i = 0; i < 5; ++i) ids.push_back(Guid::generateGuid());

    // Python's integers have no wrap-around: mask to 64 bits after every product.
    std::string command = std::string(VK_PYTHON) +
                          " -c \"import sys\n"
                          "M = (1 << 64) - 1\n"
                          "for h in sys.argv[1:]:\n"
                          "    b = bytes.fromhex(h.replace('-', ''))\n"
                          "    w = [int.from_bytes(b[i:i + 4], 'little') for i in range(0, 16, 4)]\n"
                          "    r = (w[0] * 0xD96AAA55) & M\n"
                          "    r ^= r >> 16\n"
                          "    for x in w[1:]:\n"
                          "        r = ((r + x) * 0xD96AAA55) & M\n"
                          "        r ^= r >> 16\n"
                          "    r = (r * 0x7DF954AB) & M\n"
                          "    r ^= r >> 16\n"
                          "    print(r)\n\"";
    for (const auto& id : ids) command += " " + to_string(id);
    const auto lines = runLines(command);
    ASSERT_EQ(lines.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(std::to_string(std::hash<Guid>{}(ids[i])), lines[i]) << to_string(ids[i]);
    }
}

TEST(GuidTest, FormattersWriteTheText) {
    const Guid id(kCanonical);
    EXPECT_EQ(fmt::format("{}", id), kCanonical);
    EXPECT_EQ(fmt::format("[{:>40}]", id), "[" + kCanonical + "]");
    EXPECT_EQ(fmt::format("{}", nullid), kNullText);
    EXPECT_EQ(fmt::format("[{:>40}]", nullid), "[    " + kNullText + "]");
    EXPECT_EQ(fmt::format("{:.8}", nullid), "00000000");
    EXPECT_EQ(fmt::format("{:*<38}", nullid), kNullText + "**");
    std::ostringstream stream;
    stream << id << ' ' << Guid();
    EXPECT_EQ(stream.str(), kCanonical + " " + kNullText);
}

TEST(GuidTest, WorksAsKeyOfOrderedAndHashedContainers) {
    std::map<Guid, int> ordered;
    std::unordered_set<Guid> hashed;
    for (int i = 0; i < 100; ++i) {
        const Guid id = Guid::generateGuid();
        ordered.emplace(id, i);
        hashed.insert(id);
        hashed.insert(Guid(to_string(id)));
    }
    EXPECT_EQ(ordered.size(), 100u);
    EXPECT_EQ(hashed.size(), 100u);
}

}  // namespace
