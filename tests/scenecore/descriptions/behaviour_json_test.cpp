#include "domain/scene/model/json/behaviour_json.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <rttr/registration>

#include "common/invalid_uuid.h"
#include "common/json/archive_members.h"
#include "domain/scene/assets/asset.h"
#include "domain/scene/model/behaviour.h"
#include "domain/scene/model/behaviour_fields_topology.h"
#include "domain/scene/model/data.h"
#include "domain/scene/model/model_object.h"
#include "domain/scene/model/setting.h"
#include "python_check.h"
#include "support/log_capture.h"

namespace json_test {

using namespace domain::scene::model;
using AssetId = common::GenericId<domain::scene::assets::Asset>;
using DataId = common::GenericId<Data>;
using SettingId = common::GenericId<Setting>;
using BehaviourId = common::GenericId<Behaviour>;
using ObjectId = common::GenericId<ModelObject>;

// One property of every kind of the property type list.
class AllKinds : public Behaviour {
public:
    // A constructor value that an absent member must leave alone.
    static const ObjectId defaultObject;

    AllKinds() : object(defaultObject), objects{defaultObject} {}

    std::string label;
    Guid guid;
    AssetId asset;
    DataId data;
    SettingId setting;
    BehaviourId behaviour;
    ObjectId object;
    std::vector<Guid> guids;
    std::vector<AssetId> assets;
    std::vector<DataId> datas;
    std::vector<SettingId> settings;
    std::vector<BehaviourId> behaviours;
    std::vector<ObjectId> objects;

    // Every reflected value, for comparisons.
    auto values() const {
        return std::tie(label, guid, asset, data, setting, behaviour, object, guids, assets, datas, settings,
                        behaviours, objects);
    }

    RTTR_ENABLE(Behaviour)
};

const ObjectId AllKinds::defaultObject(Guid("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));

// A property type outside the property type list.
class WithCount : public Behaviour {
public:
    int count = 0;

    RTTR_ENABLE(Behaviour)
};

// A reflected class that is no behaviour; counts its constructions.
class NotABehaviour {
public:
    NotABehaviour() { ++constructed; }
    static inline int constructed = 0;
    std::string label;
};

}  // namespace json_test

RTTR_REGISTRATION {
    using namespace json_test;
    const auto asPointer = rttr::policy::prop::bind_as_ptr;
    rttr::registration::class_<AllKinds>("JsonTestAllKinds")
        .constructor<>()(rttr::policy::ctor::as_raw_ptr)
        .property("label", &AllKinds::label)
        .property("guid", &AllKinds::guid)
        .property("asset", &AllKinds::asset)
        .property("data", &AllKinds::data)
        .property("setting", &AllKinds::setting)
        .property("behaviour", &AllKinds::behaviour)
        .property("object", &AllKinds::object)
        .property("guids", &AllKinds::guids)(asPointer)
        .property("assets", &AllKinds::assets)(asPointer)
        .property("datas", &AllKinds::datas)(asPointer)
        .property("settings", &AllKinds::settings)(asPointer)
        .property("behaviours", &AllKinds::behaviours)(asPointer)
        .property("objects", &AllKinds::objects)(asPointer);
    rttr::registration::class_<WithCount>("JsonTestWithCount")
        .constructor<>()(rttr::policy::ctor::as_raw_ptr)
        .property("count", &WithCount::count);
    rttr::registration::class_<NotABehaviour>("JsonTestNotABehaviour")
        .constructor<>()(rttr::policy::ctor::as_raw_ptr)
        .property("label", &NotABehaviour::label);
}

namespace json_test {
namespace {

template <typename Id>
Id randomId() {
    return Id(Guid::generateGuid());
}

template <typename Id>
std::vector<Id> randomIds(int count) {
    std::vector<Id> ids;
    for (int i = 0; i < count; ++i) ids.push_back(randomId<Id>());
    return ids;
}

std::unique_ptr<AllKinds> filled() {
    auto behaviour = std::make_unique<AllKinds>();
    behaviour->id = randomId<BehaviourId>();
    behaviour->objectId = randomId<ObjectId>();
    behaviour->label = "Left \"hand\" \\ \xc3\xa9t\xc3\xa9";
    behaviour->guid = Guid::generateGuid();
    behaviour->asset = randomId<AssetId>();
    behaviour->data = randomId<DataId>();
    behaviour->setting = randomId<SettingId>();
    behaviour->behaviour = randomId<BehaviourId>();
    behaviour->object = randomId<ObjectId>();
    behaviour->guids = {Guid::generateGuid(), Guid()};
    behaviour->assets = randomIds<AssetId>(1);
    behaviour->datas = randomIds<DataId>(3);
    behaviour->settings = {};
    behaviour->behaviours = randomIds<BehaviourId>(2);
    behaviour->objects = randomIds<ObjectId>(4);
    return behaviour;
}

// The behaviour as one object in a scene file's "behaviours" array.
std::string saveText(const Behaviour& behaviour) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        common::json::startArrayMember(archive, "behaviours");
        archive.startNode();
        save(archive, behaviour);
        archive.finishNode();
        archive.finishNode();
    }
    return out.str();
}

// Reads the first object of the "behaviours" array into out.
void loadText(const std::string& text, std::unique_ptr<Behaviour>& out) {
    std::istringstream in(text);
    cereal::JSONInputArchive archive(in);
    std::size_t count = 0;
    ASSERT_TRUE(common::json::enterOptionalArray(archive, "behaviours", count));
    ASSERT_EQ(count, 1u);
    archive.startNode();
    load(archive, out);
    archive.finishNode();
    archive.finishNode();
}

std::unique_ptr<Behaviour> loadText(const std::string& text) {
    std::unique_ptr<Behaviour> out;
    loadText(text, out);
    return out;
}

// A behaviour object given as JSON members.
std::string document(const std::string& members) {
    return R"({"behaviours": [{)" + members + "}]}";
}

// Python's reading of the behaviour object: each member's key and JSON type in order, then
// the members of each "fieldsTopology" element and of its fields.
std::vector<std::string> pythonOutline(const std::string& text) {
    return vk_test::runPython(R"(
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"), object_pairs_hook=lambda pairs: pairs)
(key, behaviours), = doc
behaviour, = behaviours
print(" ".join(f"{k}:{type(v).__name__}" for k, v in behaviour))
for element in dict(behaviour).get("fieldsTopology", []):
    members = dict(element)
    line = members["property"] + " " + ",".join(k for k, _ in element)
    for field in members.get("fields", []):
        line += " [" + ",".join(f"{k}={v}" for k, v in field) + "]"
    print(line)
)",
                              text);
}

rttr::property propertyOf(const std::string& name) {
    return rttr::type::get<AllKinds>().get_property(name);
}

TEST(BehaviourJson, WritesTypeIdAndEveryPropertyInRegistrationOrder) {
    const auto behaviour = filled();
    const std::string text = saveText(*behaviour);
    const std::vector<std::string> expected = {
        "type:str id:str label:str guid:str asset:str data:str setting:str behaviour:str object:str "
        "guids:list assets:list datas:list settings:list behaviours:list objects:list"};
    EXPECT_EQ(pythonOutline(text), expected);
    EXPECT_NE(text.find(R"("type": "JsonTestAllKinds")"), std::string::npos);
    EXPECT_NE(text.find(R"("id": ")" + to_string(behaviour->id) + "\""), std::string::npos);

    const auto loaded = loadText(text);
    ASSERT_NE(loaded, nullptr);
    const auto* all = dynamic_cast<const AllKinds*>(loaded.get());
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(all->values() == behaviour->values());
    EXPECT_EQ(loaded->id, behaviour->id);
    EXPECT_TRUE(loaded->objectId.isNull());
    EXPECT_FALSE(loaded->hidden);
    EXPECT_TRUE(loaded->fieldsTopology.empty());
    EXPECT_EQ(saveText(*loaded), text);
}

TEST(BehaviourJson, HiddenFlagAndFieldMetadataRoundTrip) {
    auto behaviour = filled();
    behaviour->hidden = true;
    behaviour->datas = randomIds<DataId>(3);
    ASSERT_TRUE(defineBehaviourFields(*behaviour, "datas", {"L", "", "U"}));
    ASSERT_TRUE(setBehaviourFieldHidden(*behaviour, "U", true));
    ASSERT_TRUE(setBehaviourPropertyAlias(*behaviour, "label", "caption"));
    ASSERT_TRUE(setBehaviourFieldHidden(*behaviour, "label", true));
    ASSERT_TRUE(setBehaviourPropertyAlias(*behaviour, "object", "goal"));
    ASSERT_TRUE(clearBehaviourPropertyAlias(*behaviour, "object"));
    const std::string text = saveText(*behaviour);

    auto outline = pythonOutline(text);
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_EQ(outline[0],
              "type:str id:str hidden:bool label:str guid:str asset:str data:str setting:str behaviour:str object:str "
              "guids:list assets:list datas:list settings:list behaviours:list objects:list fieldsTopology:list");
    // The elements follow the map's order, which no file relies on.
    std::sort(outline.begin() + 1, outline.end());
    EXPECT_EQ(outline[1], "datas property,fields [alias=L] [alias=] [alias=U,hidden=True]");
    EXPECT_EQ(outline[2], "label property,alias,hidden");
    EXPECT_EQ(outline[3], "object property,alias");

    const auto loaded = loadText(text);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->hidden);
    EXPECT_EQ(loaded->fieldsTopology, behaviour->fieldsTopology);
    EXPECT_EQ(resolveBehaviourField(*loaded, "U")->fieldIndex, 2u);
    EXPECT_TRUE(dynamic_cast<const AllKinds&>(*loaded).values() == behaviour->values());
}

TEST(BehaviourJson, AbsentMembersKeepConstructorValues) {
    const std::string id = to_string(Guid::generateGuid());
    const auto loaded = loadText(document(R"("type": "JsonTestAllKinds", "data": "00000000-0000-0000-0000-000000000000",
                                             "guids": [], "unknown": 5)"));
    ASSERT_NE(loaded, nullptr);
    const auto& all = dynamic_cast<const AllKinds&>(*loaded);
    EXPECT_TRUE(loaded->id.isNull());
    EXPECT_TRUE(all.data.isNull());
    EXPECT_TRUE(all.guids.empty());
    EXPECT_EQ(all.object, AllKinds::defaultObject);
    EXPECT_EQ(all.objects, std::vector<ObjectId>{AllKinds::defaultObject});
    EXPECT_EQ(all.label, "");
}

TEST(BehaviourJson, FieldMetadataForMissingPropertiesIsDroppedAndTheFirstWins) {
    const auto loaded = loadText(document(R"("type": "JsonTestAllKinds",
        "fieldsTopology": [{"property": "nothing", "alias": "x"},
                           {"property": "objects", "fields": [{"hidden": true}, {"alias": "B"}]},
                           {"property": "objects", "alias": "second"},
                           {"alias": "no property"},
                           {"property": "label"}])"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->fieldsTopology.size(), 2u);
    const auto& fields =
        std::get<std::vector<BehaviourFieldMetadata>>(loaded->fieldsTopology.at(propertyOf("objects")));
    const std::vector<BehaviourFieldMetadata> expected = {{"", true}, {"B", false}};
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(std::get<BehaviourFieldMetadata>(loaded->fieldsTopology.at(propertyOf("label"))),
              (BehaviourFieldMetadata{"", false}));
}

std::size_t warnings(const vk_test::LogCapture& log, const std::string& text) {
    return std::count_if(log.records.begin(), log.records.end(), [&](const vk_test::LogRecord& record) {
        return record.level == el::Level::Warning && record.text.find(text) != std::string::npos;
    });
}

// Fields of a single id would let a setter read that id as a range.
TEST(BehaviourJson, FieldListsOnSingleIdPropertiesAreDroppedWithAWarning) {
    vk_test::LogCapture log;
    const auto loaded = loadText(document(R"("type": "JsonTestAllKinds",
        "fieldsTopology": [{"property": "data", "fields": [{"alias": "X"}]},
                           {"property": "label", "fields": []},
                           {"property": "objects", "fields": [{"alias": "L"}]}])"));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->fieldsTopology.size(), 1u);
    EXPECT_TRUE(loaded->fieldsTopology.contains(propertyOf("objects")));
    EXPECT_FALSE(resolveBehaviourField(*loaded, "X"));
    EXPECT_EQ(resolveBehaviourField(*loaded, "L")->fieldIndex, 0u);
    EXPECT_EQ(warnings(log, "fields of property data dropped"), 1u);
    EXPECT_EQ(warnings(log, "fields of property label dropped"), 1u);
}

// Which of two entries with one name resolves would follow the map's order, which a save
// and reload changes; the file's first holder of the name keeps it.
TEST(BehaviourJson, ANameTakenByAnEarlierPropertyIsRefusedAndTheFirstKeepsIt) {
    vk_test::LogCapture log;
    const auto loaded = loadText(document(R"("type": "JsonTestAllKinds",
        "fieldsTopology": [{"property": "label", "alias": "A"},
                           {"property": "guid", "alias": "A", "hidden": true},
                           {"property": "objects", "fields": [{"alias": "B"}, {"alias": "A"}]},
                           {"property": "datas", "fields": [{"alias": "B"}, {"alias": ""}]},
                           {"property": "object", "alias": ""},
                           {"property": "asset", "alias": "B"}])"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->fieldsTopology.size(), 3u);
    EXPECT_FALSE(loaded->fieldsTopology.contains(propertyOf("guid")));
    EXPECT_FALSE(loaded->fieldsTopology.contains(propertyOf("objects")));
    EXPECT_FALSE(loaded->fieldsTopology.contains(propertyOf("asset")));
    EXPECT_EQ(warnings(log, "the name A is taken"), 2u);
    EXPECT_EQ(warnings(log, "the name B is taken"), 1u);
    EXPECT_TRUE(detail::hasUniquePublicNames(*loaded, loaded->fieldsTopology));

    // Each name stays with its first holder through any number of saves and reloads.
    auto current = loadText(saveText(*loaded));
    for (int round = 0; round < 3; ++round) current = loadText(saveText(*current));
    EXPECT_EQ(current->fieldsTopology, loaded->fieldsTopology);
    EXPECT_EQ(resolveBehaviourField(*current, "A")->property, propertyOf("label"));
    EXPECT_EQ(resolveBehaviourField(*current, "B")->property, propertyOf("datas"));
}

// Text of a file never creates an object of a class that is not a behaviour.
TEST(BehaviourJson, OnlyBehaviourClassesAreCreated) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"("id": "00000000-0000-0000-0000-000000000001")", "failed load behaviour()"},
        {R"("type": "NoSuchClass")", "failed load behaviour(NoSuchClass)"},
        {R"("type": "JsonTestNotABehaviour", "label": "built")", "failed load behaviour(JsonTestNotABehaviour)"},
        {R"("type": "std::string")", "failed load behaviour(std::string)"},
        {R"("type": "Behaviour")", "failed load behaviour(Behaviour)"},
    };
    for (const auto& [members, message] : cases) {
        std::unique_ptr<Behaviour> out = std::make_unique<AllKinds>();
        const Behaviour* before = out.get();
        try {
            loadText(document(members), out);
            ADD_FAILURE() << "no exception: " << members;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_EQ(out.get(), before);
    }
    EXPECT_EQ(NotABehaviour::constructed, 0);
}

TEST(BehaviourJson, PropertyOfAnUnlistedTypeFailsTheWrite) {
    const WithCount behaviour;
    try {
        saveText(behaviour);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unknown rttr type(int)");
    }
    EXPECT_THROW(loadText(document(R"("type": "JsonTestWithCount", "count": 3)")), std::runtime_error);
}

// Malformed members end in an exception naming the fault; before the hand-over the
// caller's behaviour stays.
TEST(BehaviourJson, MalformedMembersThrow) {
    struct Case {
        std::string members;
        std::string fragment;
        bool handedOver;
    };
    const std::vector<Case> cases = {
        {R"("type": "JsonTestAllKinds", "id": "nonsense")", "Invalid UUID", false},
        {R"("type": 7)", "\"type\"", false},
        {R"("type": "JsonTestAllKinds", "hidden": "yes")", "\"hidden\"", false},
        {R"("type": "JsonTestAllKinds", "label": 5)", "\"label\"", false},
        {R"("type": "JsonTestAllKinds", "object": ["x"])", "\"object\"", false},
        {R"("type": "JsonTestAllKinds", "object": "12")", "Invalid UUID", false},
        {R"("type": "JsonTestAllKinds", "objects": "x")", "\"objects\"", false},
        {R"("type": "JsonTestAllKinds", "objects": {"a": "b"})", "\"objects\" is not an array", false},
        {R"("type": "JsonTestAllKinds", "objects": [5])", "not a string", false},
        {R"("type": "JsonTestAllKinds", "objects": ["bad"])", "Invalid UUID", false},
        {R"("type": "JsonTestAllKinds", "fieldsTopology": {})", "\"fieldsTopology\" is not an array", true},
        {R"("type": "JsonTestAllKinds", "fieldsTopology": [3])", "not an object", true},
        {R"("type": "JsonTestAllKinds", "fieldsTopology": [{"property": 3}])", "\"property\"", true},
        {R"("type": "JsonTestAllKinds", "fieldsTopology": [{"property": "label", "fields": [1]}])", "not an object",
         true},
        {R"("type": "JsonTestAllKinds", "fieldsTopology": [{"property": "label", "hidden": 1}])", "\"hidden\"", true},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Behaviour> out = std::make_unique<AllKinds>();
        const Behaviour* before = out.get();
        try {
            loadText(document(c.members), out);
            ADD_FAILURE() << "no exception: " << c.members;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << c.members << "\n" << e.what();
        }
        EXPECT_EQ(out.get() != before, c.handedOver) << c.members;
    }
}

// Every behaviour class of the registry: each property filled through the file with values
// of its kind is read and written back unchanged.
TEST(BehaviourJson, EveryRegisteredBehaviourClassRoundTrips) {
    int classes = 0;
    for (const auto& type : rttr::type::get_types()) {
        if (!type.is_class() || type == rttr::type::get<Behaviour>() ||
            !type.is_derived_from(rttr::type::get<Behaviour>())) {
            continue;
        }
        const std::string name = type.get_name().to_string();
        if (name.rfind("JsonTest", 0) == 0 || !createBehaviour(name)) continue;
        ++classes;
        std::vector<std::string> values;
        std::string members = R"("type": ")" + name + R"(", "id": ")" + to_string(Guid::generateGuid()) + "\"";
        for (const auto& property : type.get_properties()) {
            const std::size_t kind = behaviourPropertyKind(property.get_type());
            values.push_back(kind == 0 ? "text " + std::to_string(values.size()) : to_string(Guid::generateGuid()));
            const std::string value = "\"" + values.back() + "\"";
            members += ", \"" + property.get_name().to_string() + "\": " + (kind < 7 ? value : "[" + value + "]");
        }
        const std::string text = saveText(*loadText(document(members)));
        for (const auto& value : values) EXPECT_NE(text.find(value), std::string::npos) << name << " " << value;
        EXPECT_EQ(saveText(*loadText(text)), text) << name;
    }
    EXPECT_GT(classes, 100);
}

}  // namespace
}  // namespace json_test
