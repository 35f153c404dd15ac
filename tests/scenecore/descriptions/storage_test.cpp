#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "descriptions_test_support.h"
#include "python_check.h"

namespace {

using namespace descriptions_test;

DataId newDataId() {
    return DataId(Guid::generateGuid());
}

// Counts the change signals of one storage.
struct SignalCounter {
    explicit SignalCounter(const Storage& storage) {
        storage.connect([this] { ++count; });
    }
    int count = 0;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

TEST(DescriptionsStorage, NewStorageHoldsTheStandardDescriptionsOnly) {
    const Storage storage;
    EXPECT_EQ(storage.getDescriptionNames().size(), 28u);
    EXPECT_FALSE(storage.hasCustomDescriptions());
    const DataId data = newDataId();
    EXPECT_TRUE(storage.getDescriptionIdByLinkedId(data, IfNotFound::ReturnEmpty).isNull());
    for (const auto& name : storage.getDescriptionNames()) {
        const auto id = storage.getStandardDescriptionIdByName(name, IfNotFound::Throw);
        EXPECT_EQ(storage.getDescription(id, IfNotFound::Throw).type, Description::Type::Standard) << name;
    }
}

TEST(DescriptionsStorage, StandardIdsAreTheNameBasedUuidsPythonComputes) {
    const Storage first;
    const Storage second;
    const auto names = first.getDescriptionNames();
    const auto expected = vk_test::runPython(R"(
import sys, uuid
for name in open(sys.argv[1], encoding="utf-8").read().splitlines():
    print(uuid.uuid5(uuid.NAMESPACE_OID, name))
)",
                                             joined(names));
    ASSERT_EQ(expected.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto id = first.getStandardDescriptionIdByName(names[i], IfNotFound::Throw);
        EXPECT_EQ(to_string(id), expected[i]) << names[i];
        EXPECT_EQ(second.getStandardDescriptionIdByName(names[i], IfNotFound::Throw), id) << names[i];
    }
    EXPECT_EQ(first.getStandardDescriptionIdByName("Enum Axis", IfNotFound::Throw).guid(),
              Guid::generateGuidByName("Enum Axis"));
}

TEST(DescriptionsStorage, StandardValuesAreJsonWithTheirExactSpacing) {
    const Storage storage;
    const auto value = [&](const std::string& name) {
        return storage.getDescriptionValue(storage.getStandardDescriptionIdByName(name, IfNotFound::Throw),
                                           IfNotFound::Throw);
    };
    EXPECT_EQ(value("Enum JointType"),
              R"({"Value":{"Type":"EnumRadioButtonView", "EnumValues":["Root", "Limb" ,"LimbNode"] }})");
    EXPECT_EQ(value("Degree"), R"({"Value":{"Type":"DegreeView" }})");
    EXPECT_EQ(value("Slider Float0.1-30"), R"({"Widget":{"Type":"Slider", "MinMaxValue":[0.1,30], "StepSize":0.1}})");
    EXPECT_EQ(value("Enum RotationMatching"), value("Enum TranslationMatching"));

    // Every value is JSON: Python reads each and names its widget or view type and choices.
    std::vector<std::string> values;
    for (const auto& name : storage.getDescriptionNames()) values.push_back(value(name));
    const auto kinds = vk_test::runPython(R"(
import json, sys
for line in open(sys.argv[1], encoding="utf-8").read().splitlines():
    hint = json.loads(line)
    (role, body), = hint.items()
    print(role, body["Type"], len(body.get("EnumValues", body.get("Filters", []))))
)",
                                          joined(values));
    ASSERT_EQ(kinds.size(), values.size());
    const auto names = storage.getDescriptionNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "Enum CameraAspectPreset") {
            EXPECT_EQ(kinds[i], "Value EnumComboBoxView 10");
        }
        if (names[i] == "Enum EulerAnglesOrder") {
            EXPECT_EQ(kinds[i], "Value EnumRadioButtonView 6");
        }
        if (names[i] == "Images files") {
            EXPECT_EQ(kinds[i], "Widget FilePath 1");
        }
        if (names[i] == "Color") {
            EXPECT_EQ(kinds[i], "Value ColorView 0");
        }
    }
}

// Each lookup on a missing id or name: the empty answer, or the lookup's own message.
TEST(DescriptionsStorage, LookupsAnswerEmptyOrThrowTheirMessage) {
    Storage storage;
    const DescriptionId missing(Guid::generateGuid());
    const DataId unlinked = newDataId();
    struct Case {
        std::function<std::string(IfNotFound)> lookup;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[&](IfNotFound p) { return to_string(storage.getDescription(missing, p).id); },
         "descriptions::Storage::getDescription; not found"},
        {[&](IfNotFound p) { return storage.getDescriptionName(missing, p); },
         "descriptions::Storage::getDescriptionName; not found"},
        {[&](IfNotFound p) { return storage.getDescriptionValue(missing, p); },
         "descriptions::Storage::getDescriptionValue; not found"},
        {[&](IfNotFound p) { return to_string(storage.getStandardDescriptionIdByName("Nope", p)); },
         "descriptions.Storage::getStandardDescriptionIdByName; not found: Nope"},
        {[&](IfNotFound p) { return to_string(storage.getAnyDescriptionIdByName("Nope", p)); },
         "descriptions.Storage::getAnyDescriptionIdByName; not found: Nope"},
        {[&](IfNotFound p) { return to_string(storage.getDescriptionIdByLinkedId(unlinked, p)); },
         "descriptions.Storage::getDescriptionIdByLinkedId; not found"},
        {[&](IfNotFound p) { return storage.getDescriptionValueByLinkedId(unlinked, p); },
         "descriptions.Storage::getDescriptionValueByLinkedId; not found"},
        {[&](IfNotFound p) { return storage.getDescriptionNameByLinkedId(unlinked, p); },
         "descriptions.Storage::getDescriptionNameByLinkedId; not found"},
    };
    for (const auto& c : cases) {
        const std::string empty = c.lookup(IfNotFound::ReturnEmpty);
        EXPECT_TRUE(empty.empty() || empty == to_string(nullid)) << c.message;
        expectZvkMessage([&] { c.lookup(IfNotFound::Throw); }, c.message);
    }
    EXPECT_EQ(&storage.getDescription(missing, IfNotFound::ReturnEmpty), &Storage::emptyDescription);
    EXPECT_EQ(Storage::emptyDescription.type, Description::Type::Custom);
}

TEST(DescriptionsStorage, CustomDescriptionMayShareAStandardName) {
    Storage storage;
    const auto standard = storage.getStandardDescriptionIdByName("Degree", IfNotFound::Throw);
    const auto custom = storage.addCustomDescription("Degree", R"({"Value":{"Type":"Mine"}})");
    EXPECT_NE(custom, standard);
    EXPECT_TRUE(storage.hasCustomDescriptions());
    EXPECT_EQ(storage.getStandardDescriptionIdByName("Degree", IfNotFound::Throw), standard);
    const auto any = storage.getAnyDescriptionIdByName("Degree", IfNotFound::Throw);
    EXPECT_TRUE(any == standard || any == custom);
    auto names = storage.getDescriptionNames();
    EXPECT_EQ(names.size(), 28u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

    // Names sort by unsigned bytes: UTF-8 text after ASCII.
    storage.addCustomDescription(
        "\xc3\x89"
        "chelle",
        "{}");
    storage.addCustomDescription("Zoom", "{}");
    names = storage.getDescriptionNames();
    ASSERT_EQ(names.size(), 30u);
    EXPECT_EQ(names[28], "Zoom");
    EXPECT_EQ(names[29],
              "\xc3\x89"
              "chelle");
    const auto& stored = storage.getDescription(custom, IfNotFound::Throw);
    EXPECT_EQ(stored.type, Description::Type::Custom);
    EXPECT_EQ(stored.value, R"({"Value":{"Type":"Mine"}})");
}

TEST(DescriptionsStorage, ChangesReindexAndMissingIdsChangeNothing) {
    Storage storage;
    const SignalCounter signals(storage);
    const auto id = storage.addCustomDescription("Speed", "{}");
    storage.changeCustomDescriptionName(id, "Velocity");
    storage.changeCustomDescriptionValue(id, R"({"Widget":{}})");
    EXPECT_EQ(signals.count, 3);
    EXPECT_EQ(storage.getAnyDescriptionIdByName("Velocity", IfNotFound::Throw), id);
    EXPECT_TRUE(storage.getAnyDescriptionIdByName("Speed", IfNotFound::ReturnEmpty).isNull());
    EXPECT_EQ(storage.getDescriptionValue(id, IfNotFound::Throw), R"({"Widget":{}})");

    const DescriptionId missing(Guid::generateGuid());
    expectZvkMessage([&] { storage.changeCustomDescriptionName(missing, "x"); },
                     "descriptions::Storage::changeName; not found");
    expectZvkMessage([&] { storage.changeCustomDescriptionValue(missing, "x"); },
                     "descriptions::Storage::changeValue; not found");
    EXPECT_EQ(signals.count, 3);

    // Standard descriptions change the same way.
    const auto axis = storage.getStandardDescriptionIdByName("Enum Axis", IfNotFound::Throw);
    storage.changeCustomDescriptionValue(axis, "{}");
    EXPECT_EQ(storage.getDescriptionValue(axis, IfNotFound::Throw), "{}");
}

TEST(DescriptionsStorage, AddDescriptionKeepsAPresentId) {
    Storage storage;
    const DescriptionId id(Guid::generateGuid());
    const auto& first = storage.addDescription(Description{id, "A", "{}", Description::Type::Standard});
    EXPECT_EQ(first.type, Description::Type::Standard);
    const auto& second = storage.addDescription(Description{id, "B", "[]", Description::Type::Custom});
    EXPECT_EQ(second.name, "A");
    EXPECT_FALSE(storage.hasCustomDescriptions());
}

TEST(DescriptionsStorage, OneLinkPerLinkedIdAndDanglingLinksAnswerAsMissing) {
    Storage storage;
    const SignalCounter signals(storage);
    const DataId data = newDataId();
    const SettingId setting(Guid::generateGuid());
    const auto degree = storage.getStandardDescriptionIdByName("Degree", IfNotFound::Throw);
    const auto custom = storage.addCustomDescription("Mine", "{\"v\":1}");

    storage.addLink(degree, data);
    storage.addLink(custom, data);
    storage.addLinkByStandardDescriptionName("Enum Axis", setting);
    EXPECT_EQ(storage.getDescriptionIdByLinkedId(data, IfNotFound::Throw), custom);
    EXPECT_EQ(storage.getDescriptionNameByLinkedId(data, IfNotFound::Throw), "Mine");
    EXPECT_EQ(storage.getDescriptionNameByLinkedId(setting, IfNotFound::Throw), "Enum Axis");
    EXPECT_EQ(signals.count, 4);

    // A name without a standard description changes nothing.
    EXPECT_THROW(storage.addLinkByStandardDescriptionName("Mine", setting), common::ZvkException);
    EXPECT_EQ(storage.getDescriptionNameByLinkedId(setting, IfNotFound::Throw), "Enum Axis");
    EXPECT_EQ(signals.count, 4);

    storage.removeCustomDescription(custom);
    EXPECT_EQ(storage.getDescriptionIdByLinkedId(data, IfNotFound::Throw), custom);
    EXPECT_EQ(storage.getDescriptionValueByLinkedId(data, IfNotFound::ReturnEmpty), "");
    expectZvkMessage([&] { storage.getDescriptionValueByLinkedId(data, IfNotFound::Throw); },
                     "descriptions::Storage::getDescription; not found");

    storage.removeLink(data);
    storage.removeLink(data);
    EXPECT_TRUE(storage.getDescriptionIdByLinkedId(data, IfNotFound::ReturnEmpty).isNull());
    EXPECT_EQ(signals.count, 7);
}

TEST(DescriptionsStorage, CopyFromAddsCustomDescriptionsAndReplacesLinks) {
    Storage source;
    Storage target;
    const SignalCounter signals(target);
    const DataId a = newDataId();
    const DataId b = newDataId();
    const auto shared = source.addCustomDescription("Shared", "1");
    target.addDescription(Description{shared, "Shared here", "2", Description::Type::Custom});
    const auto onlySource = source.addCustomDescription("Source", "3");
    const auto onlyTarget = target.addCustomDescription("Target", "4");
    source.addLink(onlySource, a);
    target.addLink(onlyTarget, b);

    Storage customOnly;
    customOnly.copyCustomDescriptionsFrom(source);
    EXPECT_EQ(customOnly.getDescriptionName(onlySource, IfNotFound::Throw), "Source");
    EXPECT_TRUE(customOnly.getDescriptionIdByLinkedId(a, IfNotFound::ReturnEmpty).isNull());

    const int before = signals.count;
    target.copyFrom(source);
    EXPECT_EQ(signals.count, before + 1);
    EXPECT_EQ(target.getDescriptionName(shared, IfNotFound::Throw), "Shared here");
    EXPECT_EQ(target.getDescriptionName(onlySource, IfNotFound::Throw), "Source");
    EXPECT_EQ(target.getDescriptionName(onlyTarget, IfNotFound::Throw), "Target");
    EXPECT_EQ(target.getDescriptionIdByLinkedId(a, IfNotFound::Throw), onlySource);
    EXPECT_TRUE(target.getDescriptionIdByLinkedId(b, IfNotFound::ReturnEmpty).isNull());
    EXPECT_EQ(target.getDescriptionNames().size(), 31u);
}

TEST(DescriptionsStorage, SwapExchangesContentsSilently) {
    Storage first;
    Storage second;
    const SignalCounter firstSignals(first);
    const SignalCounter secondSignals(second);
    const DataId data = newDataId();
    const auto custom = first.addCustomDescription("Mine", "{}");
    first.addLink(custom, data);

    first.swap(second);
    EXPECT_EQ(firstSignals.count, 2);
    EXPECT_EQ(secondSignals.count, 0);
    EXPECT_FALSE(first.hasCustomDescriptions());
    EXPECT_TRUE(first.getDescriptionIdByLinkedId(data, IfNotFound::ReturnEmpty).isNull());
    EXPECT_EQ(second.getDescriptionNameByLinkedId(data, IfNotFound::Throw), "Mine");

    // The signals stayed with their storages.
    second.removeLink(data);
    EXPECT_EQ(firstSignals.count, 2);
    EXPECT_EQ(secondSignals.count, 1);
}

}  // namespace
