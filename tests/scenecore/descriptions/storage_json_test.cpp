#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/json/archive_members.h"
#include "descriptions_test_support.h"
#include "python_check.h"
#include "support/log_capture.h"

namespace {

using namespace descriptions_test;

// The storage saved between two members of the scene document's top-level object.
std::string saveText(const Storage& storage) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        common::json::writeMember(archive, "before", std::string("x"));
        storage.save(archive);
        common::json::writeMember(archive, "after", std::string("y"));
    }
    return out.str();
}

void loadText(Storage& storage, const std::string& text) {
    std::istringstream in(text);
    cereal::JSONInputArchive archive(in);
    storage.load(archive);
}

// Python's reading of a saved document: the member order of each object, and whether
// each array is ascending by the ids the format sorts it by.
std::vector<std::string> pythonOutline(const std::string& text) {
    return vk_test::runPython(R"(
import json, sys, uuid
doc = json.load(open(sys.argv[1], encoding="utf-8"), object_pairs_hook=lambda pairs: pairs)
print("top", [k for k, _ in doc])
storage = dict(doc).get("description_storage")
if storage is not None:
    print("storage", [k for k, _ in storage])
    for key, sort_key in (("custom_descriptions", "id"), ("links", "description_id")):
        elements = dict(storage).get(key)
        if elements is None:
            continue
        print(key, len(elements), sorted({tuple(k for k, _ in e) for e in elements}))
        ids = [uuid.UUID(dict(e)[sort_key]) for e in elements]
        print(key, "ascending" if ids == sorted(ids) else "unordered")
)",
                              text);
}

struct Content {
    std::vector<Description> custom;
    std::vector<std::pair<DataId, DescriptionId>> links;
};

// Custom descriptions in random-id order and links to them and to a standard description.
Content fill(Storage& storage, int customCount, int linkCount) {
    Content content;
    for (int i = 0; i < customCount; ++i) {
        const std::string name = "Custom " + std::to_string(i);
        const std::string value = R"({"Value":{"Type":"Mine", "Index":)" + std::to_string(i) + "}}";
        const auto id = storage.addCustomDescription(name, value);
        content.custom.push_back(Description{id, name, value, Description::Type::Custom});
    }
    const auto degree = storage.getStandardDescriptionIdByName("Degree", IfNotFound::Throw);
    for (int i = 0; i < linkCount; ++i) {
        const DataId data(Guid::generateGuid());
        const auto target = (customCount == 0 || i % 3 == 0) ? degree : content.custom[i % customCount].id;
        storage.addLink(target, data);
        content.links.emplace_back(data, target);
    }
    return content;
}

void expectHolds(const Storage& storage, const Content& content) {
    for (const auto& description : content.custom) {
        EXPECT_EQ(storage.getDescription(description.id, IfNotFound::Throw), description);
    }
    for (const auto& [data, description] : content.links) {
        EXPECT_EQ(storage.getDescriptionIdByLinkedId(data, IfNotFound::Throw), description);
    }
}

// What a storage writes, by what it holds: nothing at all for the standard descriptions alone.
TEST(DescriptionsStorageJson, MembersInOrderAndArraysAscendingByIds) {
    struct Case {
        int customCount;
        int linkCount;
        std::vector<std::string> outline;
    };
    const std::vector<Case> cases = {
        {0, 0, {"top ['before', 'after']"}},
        {0,
         2,
         {"top ['before', 'description_storage', 'after']", "storage ['links']",
          "links 2 [('description_id', 'linked_id')]", "links ascending"}},
        {3,
         0,
         {"top ['before', 'description_storage', 'after']", "storage ['custom_descriptions']",
          "custom_descriptions 3 [('id', 'name', 'value')]", "custom_descriptions ascending"}},
        {12,
         30,
         {"top ['before', 'description_storage', 'after']", "storage ['custom_descriptions', 'links']",
          "custom_descriptions 12 [('id', 'name', 'value')]", "custom_descriptions ascending",
          "links 30 [('description_id', 'linked_id')]", "links ascending"}},
    };
    for (const auto& c : cases) {
        Storage storage;
        fill(storage, c.customCount, c.linkCount);
        EXPECT_EQ(pythonOutline(saveText(storage)), c.outline) << c.customCount << " " << c.linkCount;
    }
}

TEST(DescriptionsStorageJson, RoundTripKeepsCustomDescriptionsAndLinks) {
    Storage original;
    const auto content = fill(original, 5, 9);
    const std::string text = saveText(original);

    Storage loaded;
    int signals = 0;
    loaded.connect([&] { ++signals; });
    loadText(loaded, text);
    EXPECT_EQ(signals, 1);
    expectHolds(loaded, content);
    EXPECT_EQ(loaded.getDescriptionNames(), original.getDescriptionNames());
    EXPECT_EQ(saveText(loaded), text);
}

TEST(DescriptionsStorageJson, RepeatedIdsKeepTheFirst) {
    const std::string id = to_string(Guid::generateGuid());
    const std::string data = to_string(Guid::generateGuid());
    const std::string degree = to_string(Guid::generateGuidByName("Degree"));
    const std::string axis = to_string(Guid::generateGuidByName("Enum Axis"));
    Storage storage;
    loadText(storage, R"({"description_storage": {
        "custom_descriptions": [{"id": ")" +
                          id + R"(", "name": "First", "value": "1"},
                                {"id": ")" +
                          id + R"(", "name": "Second", "value": "2"},
                                {"id": ")" +
                          degree + R"(", "name": "Fake degree", "value": "3"}],
        "links": [{"description_id": ")" +
                          degree + R"(", "linked_id": ")" + data + R"("},
                  {"description_id": ")" +
                          axis + R"(", "linked_id": ")" + data + R"("}]}})");
    EXPECT_EQ(storage.getDescriptionName(DescriptionId(Guid(id)), IfNotFound::Throw), "First");
    EXPECT_EQ(storage.getDescription(DescriptionId(Guid(degree)), IfNotFound::Throw).type, Description::Type::Standard);
    EXPECT_EQ(storage.getDescriptionNameByLinkedId(DataId(Guid(data)), IfNotFound::Throw), "Degree");
}

// An element without its id is skipped with a warning; it never borrows the id read before it.
TEST(DescriptionsStorageJson, ElementsWithoutIdsAreSkippedWithAWarning) {
    const std::string id = to_string(Guid::generateGuid());
    const std::string first = to_string(Guid::generateGuid());
    const std::string second = to_string(Guid::generateGuid());
    const std::string degree = to_string(Guid::generateGuidByName("Degree"));
    vk_test::LogCapture log;
    Storage storage;
    loadText(storage, R"({"description_storage": {
        "custom_descriptions": [{"id": ")" +
                          id + R"(", "name": "Kept", "value": "1"},
                                {"name": "No id", "value": "2"}],
        "links": [{"description_id": ")" +
                          degree + R"(", "linked_id": ")" + first + R"("},
                  {"linked_id": ")" +
                          second + R"("},
                  {"description_id": ")" +
                          degree + R"("}]}})");
    EXPECT_EQ(storage.getDescriptionNames().size(), 29u);
    EXPECT_TRUE(storage.getAnyDescriptionIdByName("No id", IfNotFound::ReturnEmpty).isNull());
    EXPECT_EQ(storage.getDescriptionNameByLinkedId(DataId(Guid(first)), IfNotFound::Throw), "Degree");
    EXPECT_TRUE(storage.getDescriptionIdByLinkedId(DataId(Guid(second)), IfNotFound::ReturnEmpty).isNull());
    int warnings = 0;
    for (const auto& record : log.records) {
        if (record.level == el::Level::Warning && record.text.find("skipped") != std::string::npos) ++warnings;
    }
    EXPECT_EQ(warnings, 3);
}

TEST(DescriptionsStorageJson, OldFormLinksByDescriptionName) {
    const std::string a = to_string(Guid::generateGuid());
    const std::string b = to_string(Guid::generateGuid());
    Storage storage;
    int signals = 0;
    storage.connect([&] { ++signals; });
    loadText(storage, R"({"custom_descriptions": [{"description_name": "Old", "description_value": "{\"v\":1}"},
                                                  {"description_value": "unnamed"}],
                          "guid_description_names": [{"data_id": ")" +
                          a + R"(", "description_name": "Old"},
                                                     {"data_id": ")" +
                          b + R"(", "description_name": "Color"}]})");
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(storage.getDescriptionValueByLinkedId(DataId(Guid(a)), IfNotFound::Throw), R"({"v":1})");
    EXPECT_EQ(storage.getDescriptionNameByLinkedId(DataId(Guid(b)), IfNotFound::Throw), "Color");
    EXPECT_EQ(storage.getDescription(storage.getAnyDescriptionIdByName("", IfNotFound::Throw), IfNotFound::Throw).value,
              "unnamed");

    // Saved again, the old form becomes the current one.
    const auto outline = pythonOutline(saveText(storage));
    ASSERT_GE(outline.size(), 2u);
    EXPECT_EQ(outline[1], "storage ['custom_descriptions', 'links']");
}

TEST(DescriptionsStorageJson, FailedOldFormReadKeepsTheObservers) {
    Storage storage;
    int signals = 0;
    storage.connect([&] { ++signals; });
    const std::string text = R"({"guid_description_names": [{"data_id": ")" + to_string(Guid::generateGuid()) +
                             R"(", "description_name": "Nowhere"}]})";
    expectZvkMessage([&] { loadText(storage, text); },
                     "descriptions.Storage::getAnyDescriptionIdByName; not found: Nowhere");
    EXPECT_EQ(signals, 0);
    storage.addCustomDescription("After", "{}");
    EXPECT_EQ(signals, 1);
}

// Malformed documents end in an exception naming the fault, never in a crash.
TEST(DescriptionsStorageJson, MalformedDocumentsThrow) {
    const std::string id = to_string(Guid::generateGuid());
    struct Case {
        std::string text;
        std::string fragment;  // part of the message
    };
    const std::vector<Case> cases = {
        {"", "rapidjson"},
        {"{\"description_storage\": {", "rapidjson"},
        {"42", "rapidjson"},
        {R"({"description_storage": "text"})", "description_storage"},
        {R"({"description_storage": {"custom_descriptions": {"id": "x"}}})", "custom_descriptions"},
        {R"({"description_storage": {"custom_descriptions": [7]}})", "not an object"},
        {R"({"description_storage": {"custom_descriptions": [{"id": 7}]}})", "\"id\""},
        {R"({"description_storage": {"custom_descriptions": [{"id": "not an id"}]}})", "Invalid UUID"},
        {R"({"description_storage": {"custom_descriptions": [{"id": ")" + id + R"(", "name": []}]}})", "\"name\""},
        {R"({"description_storage": {"links": [{"description_id": ")" + id + R"(", "linked_id": null}]}})",
         "\"linked_id\""},
        {R"({"description_storage": {"links": "none"}})", "links"},
        {R"({"custom_descriptions": "old"})", "custom_descriptions"},
        {R"({"custom_descriptions": [{"description_name": true}]})", "description_name"},
        {R"({"guid_description_names": [{"description_name": "Color"}]})", "Invalid UUID"},
    };
    for (const auto& c : cases) {
        Storage storage;
        try {
            loadText(storage, c.text);
            ADD_FAILURE() << "no exception for " << c.text;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << c.text << "\n" << e.what();
        }
    }
}

// Nesting a million deep is read without recursion: well-formed it is only skipped, cut
// short it is a parse error.
TEST(DescriptionsStorageJson, DeepNestingNeitherCrashesNorFails) {
    const std::size_t depth = 1000000;
    const std::string open = R"({"description_storage": {"custom_descriptions": [)" + std::string(depth, '[');
    Storage storage;
    vk_test::LogCapture log;
    loadText(storage, open + std::string(depth, ']') + "]}}");
    EXPECT_FALSE(storage.hasCustomDescriptions());
    EXPECT_THROW(loadText(storage, open), cereal::Exception);
}

}  // namespace
