#include "common/json/rapidjson.h"
// The archive configuration first.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/signals2/connection.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "common/invalid_uuid.h"
#include "common/json/archive_members.h"
#include "domain/scene/rig_node/factory.h"
#include "domain/scene/setting_node/factory.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/hierarchy_update/port_arrays.h"
#include "domain/scene/update_editor/hierarchy_update/serialization.h"
#include "support/run_command.h"

namespace {

using namespace domain::hierarchy_update;
using domain::scene::rig_node::Leaf;
using Node = PortTree::node_type;

// The text without the layout whitespace outside strings, so documents compare as written.
std::string compact(const std::string& text) {
    std::string out;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\')
                out += text[++i];
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
            out += c;
        } else if (c != ' ' && c != '\n' && c != '\t' && c != '\r') {
            out += c;
        }
    }
    return out;
}

std::string saveText(const HierarchyUpdate& update) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        save(archive, update);
    }
    return compact(out.str());
}

HierarchyUpdate loadText(const std::string& text) {
    std::istringstream in(text);
    cereal::JSONInputArchive archive(in);
    HierarchyUpdate update;
    load(archive, update);
    return update;
}

std::string errorOf(const std::string& text) {
    try {
        loadText(text);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

Guid g(int n) {
    return Guid(fmt::format("00000000-0000-4000-8000-{:012}", n));
}
std::string t(int n) {
    return to_string(g(n));
}

// A registered type of the worked example's array shape: p1 (elements with an array m), p2.
const char* nestedType() {
    auto& registry = domain::scene::rig_node::Factory::instance();
    if (registry.count("TestNestedArrays") == 0) {
        const Node element = std::vector<PortTree>{{"m", PortTree::vec_type{std::make_shared<const Node>(Leaf{}), {}}}};
        domain::scene::rig_node::Factory::Entry entry;
        entry.input_tree =
            PortTree{"", std::vector<PortTree>{{"p1", PortTree::vec_type{std::make_shared<const Node>(element), {}}},
                                               {"p2", PortTree::vec_type{std::make_shared<const Node>(Leaf{}), {}}}}};
        entry.output_tree = PortTree{"", std::vector<PortTree>{}};
        registry.emplace("TestNestedArrays", entry);
    }
    return "TestNestedArrays";
}

TEST(RigGraphJson, EmptyGraphAndEmptyObject) {
    const std::string empty = R"({"regular_functions":[],"setting_functions":[],"connections":[],"groups":[],)"
                              R"("objects":[],"datas":[],"settings":[],)"
                              R"("root_group_id":"00000000-0000-0000-0000-000000000000"})";
    EXPECT_EQ(saveText(HierarchyUpdate()), empty);
    for (const auto& text : {empty, std::string("{}")}) {
        const auto update = loadText(text);
        EXPECT_TRUE(update.groups.empty());
        EXPECT_TRUE(update.root_group_id.isNull());
    }
}

TEST(RigGraphJson, WorkedExampleIsWrittenExactlyAndReadBack) {
    const std::string golden = fmt::format(
        R"({{"regular_functions":[{{"id":"{F}","name":"asin","function_name":"ArcSinFloat","is_convertible":true,)"
        R"("position":[[120],[-40]]}}],"setting_functions":[],"connections":[{{"source":{{"type":)"
        R"("regular_data_attribute_id","id":"{D}"}},"destination":{{"type":"regular_function_attribute_id",)"
        R"("function_id":"{F}","attribute_id":"in"}}}}],"groups":[{{"id":"{R}","name":"root","inputs":[],)"
        R"("outputs":[],"nodes":[{{"type":"model_object_id","id":"{O}"}}]}},{{"id":"{G}","name":"Hero",)"
        R"("inputs":[],"outputs":[],"nodes":[{{"type":"regular_function_id","id":"{F}"}},{{"type":)"
        R"("regular_data_id","id":"{D}"}}]}}],"objects":[{{"object":"{O}","group":"{G}"}}],"datas":[{{"group":)"
        R"("{G}","data":"{D}"}}],"settings":[],"root_group_id":"{R}"}})",
        fmt::arg("F", t(1)), fmt::arg("D", t(2)), fmt::arg("R", t(3)), fmt::arg("O", t(4)), fmt::arg("G", t(5)));
    const auto update = loadText(golden);
    ASSERT_EQ(update.regular_functions.size(), 1u);
    const auto& f = *update.regular_functions.get<domain::index::Sequence>().begin();
    EXPECT_EQ(f.position, Eigen::Vector2i(120, -40));
    EXPECT_EQ(f.input, domain::scene::rig_node::Factory::instance().at("ArcSinFloat").input_tree);
    EXPECT_EQ(update.parentGroupId(HyperedgeId(g(1))), GroupId(g(5)));
    EXPECT_EQ(update.parentObjectId(DataId(g(2))), ObjectId(g(4)));
    EXPECT_EQ(saveText(update), golden);
}

TEST(RigGraphJson, ArraySizesInWalkOrder) {
    HierarchyUpdate update;
    RegularFunction f{"n", HyperedgeId(g(1)), nestedType()};
    f.input = domain::scene::rig_node::Factory::instance().at(nestedType()).input_tree;
    resize_vector(f.input, f, "p1", 2);
    resize_vector(f.input, f, "p1[0].m", 3);
    resize_vector(f.input, f, "p1[1].m", 3);
    update.regular_functions.insert(f);
    SettingFunction s;
    s.id = g(2);
    s.name = "sum";
    s.function_name = "Sum";
    s.inputs = domain::setting_node::Factory::instance().at("Sum").description.inputs;
    s.outputs = domain::setting_node::Factory::instance().at("Sum").description.outputs;
    s.output_ids = {g(3)};
    resize_input_vector(s.inputs, 0, 4);
    update.setting_functions.insert(s);
    const auto text = saveText(update);
    EXPECT_NE(text.find(R"("input_arrays":["p1_is_2","p1[0].m_is_3","p1[1].m_is_3","p2_is_0"])"), std::string::npos)
        << text;
    EXPECT_NE(text.find(fmt::format(R"("output_ids":["{}"],"input_arrays":["args_is_4"])", t(3))), std::string::npos)
        << text;
    const auto again = loadText(text);
    EXPECT_EQ(again.regular_functions.get<domain::index::Sequence>().begin()->input, f.input);
    EXPECT_EQ(again.setting_functions.get<domain::index::Sequence>().begin()->inputs, s.inputs);
    EXPECT_EQ(saveText(again), text);
}

TEST(RigGraphJson, RefusedDocuments) {
    const auto function = [](const std::string& members) { return R"({"regular_functions":[{)" + members + "}]}"; };
    const auto connection = [](const std::string& source) { return R"({"connections":[{"source":)" + source + "}]}"; };
    const auto node = [](const std::string& n) { return R"({"groups":[{"nodes":[)" + n + "]}]}"; };
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases{
        {function(R"("name":"x")"), "Unknown function name "},
        {function(R"("function_name":"NoSuchNode")"), "Unknown function name NoSuchNode"},
        {R"({"setting_functions":[{"function_name":"Nope"}]})", "Unknown function name Nope"},
        {connection(R"({"type":"REGULAR_DATA_ATTRIBUTE_ID"})"), "unknown type REGULAR_DATA_ATTRIBUTE_ID"},
        {connection(R"({"type":"external_property_attribute_id"})"), "unknown external property with type "},
        {node(R"({"type":"interface_id"})"), "wrong type interface_id"},
        {node(R"({"type":"constant_settings_id"})"), "wrong type constant_settings_id"},
        {node(R"({})"), "unknown type "},
        {fmt::format(R"({{"groups":[{{"id":"{0}","nodes":[{{"type":"group_id","id":"{1}"}}]}},)"
                     R"({{"id":"{1}","nodes":[{{"type":"group_id","id":"{0}"}}]}}]}})",
                     t(1), t(2)),
         fmt::format("Rig graph groups nest in a cycle at group {}", t(1))},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.text), c.error) << c.text;
    // Malformed values end the load with an error naming the member, never a crash.
    for (const std::string& bad : std::vector<std::string>{
             function(R"("id":"nope","function_name":"ArcSinFloat")"), function(R"("function_name":7)"),
             function(R"("function_name":"ArcSinFloat","position":[[1]])"),
             function(R"("function_name":"ArcSinFloat","position":5)"), R"({"regular_functions":7})",
             R"({"regular_functions":[7]})", "[", "{\"a\":"}) {
        EXPECT_NE(errorOf(bad), "no error") << bad;
    }
}

TEST(RigGraphJson, UnfittingArraySizesAreLeftOutAndLoadingGoesOn) {
    // Entries that fail before any array changes keep the registry's counts; the others keep
    // what was applied before the failure (p1 at 2 and at 60,000) and never build more.
    struct Case {
        std::string entries;
        std::string first;
    };
    for (const auto& c : std::vector<Case>{{R"(["p_is_4000000000"])", "p1_is_0"},
                                           {R"(["p1_is_70000"])", "p1_is_0"},
                                           {R"(["bad entry"])", "p1_is_0"},
                                           {R"([7])", "p1_is_0"},
                                           {R"(["p1_is_2"])", "p1_is_2"},
                                           {R"(["p1_is_60000","p1[0].m_is_60000"])", "p1_is_60000"}}) {
        const auto text = fmt::format(R"({{"regular_functions":[{{"id":"{}","function_name":"{}","input_arrays":{}}},)"
                                      R"({{"id":"{}","function_name":"ArcSinFloat"}}]}})",
                                      t(1), nestedType(), c.entries, t(2));
        const auto update = loadText(text);
        ASSERT_EQ(update.regular_functions.size(), 2u) << c.entries;
        EXPECT_EQ(arrayEntries(update.regular_functions.get<domain::index::Sequence>()[0].input).front(), c.first)
            << c.entries;
    }
    const auto update =
        loadText(R"({"setting_functions":[{"function_name":"Sum","input_arrays":["args_is_4294967295"]}]})");
    EXPECT_EQ(update.setting_functions.get<domain::index::Sequence>().begin()->inputs[0].array_size, 0);
}

TEST(RigGraphJson, NodesOfGroupPartsAreNeitherListedNorWritten) {
    auto update = HierarchyUpdate::withRootGroup("root");
    EXPECT_THROW(update.setNodeToGroup(update.root_group_id, InterfaceId{update.root_group_id}), std::runtime_error);
    update.modify(update.root_group_id, [&](Group& group) {
        group.nodes.insert(ConstantDatasId{update.root_group_id.guid()});
        group.nodes.insert(DataId(g(7)));
    });
    const auto text = saveText(update);
    const auto again = loadText(text);
    EXPECT_EQ(again.groupById(update.root_group_id).nodes.size(), 1u);
}

// A graph of 20 nested groups with positions and 1,000 functions of three types (arrays
// resized at random), each fed by a data node, and external properties feeding setting ports.
HierarchyUpdate randomGraph(std::vector<HyperedgeId>& functions) {
    std::mt19937 random(34);
    auto update = HierarchyUpdate::withRootGroup("root");
    std::vector<GroupId> groups{update.root_group_id};
    for (int i = 0; i < 20; ++i) {
        const GroupId id(Guid::generateGuid());
        update.newGroup(fmt::format("g{}", i), id);
        update.setNodeToGroup(groups[random() % groups.size()], id);
        update.modify(id, [&](Group& group) {
            group.inputs.insert(Group::Attribute{Guid::generateGuid(), "in"});
            group.position = Eigen::Vector2i(static_cast<int>(random() % 100), -3);
        });
        groups.push_back(id);
    }
    const std::vector<std::string> types{"ArcSinFloat", "IKSpline", nestedType()};
    for (int i = 0; i < 1000; ++i) {
        const auto& type = types[random() % types.size()];
        RegularFunction f{fmt::format("f{}", i), HyperedgeId(Guid::generateGuid()), type, random() % 5 != 0};
        const auto& entry = domain::scene::rig_node::Factory::instance().at(type);
        f.input = entry.input_tree;
        f.output = entry.output_tree;
        if (type != "ArcSinFloat") {
            const std::string path = type == "IKSpline" ? "ls" : "p1";
            resize_vector(f.input, f, path, random() % 4);
        }
        update.regular_functions.insert(f);
        update.setNodeToGroup(groups[random() % groups.size()], f.hyperedge_id);
        const DataId data(Guid::generateGuid());
        update.setNodeToGroup(groups[random() % groups.size()], data);
        RegularData record;
        record.id = data;
        update.datas.insert(record);
        update.addConnection({RegularDataAttributeId{data}, RegularFunctionAttributeId{f.hyperedge_id, "in"}});
        update.addConnection({ExternalPropertyAttributeId{{groups[1].guid()}, ExternalProperty(random() % 8)},
                              SettingFunctionAttributeId{SettingFunctionId(g(1)), random() % 3, random() % 2}});
        functions.push_back(f.hyperedge_id);
    }
    return update;
}

TEST(RigGraphJson, RandomGraphRoundTrips) {
    std::vector<HyperedgeId> functions;
    const auto update = randomGraph(functions);
    const auto first = saveText(update);
    const auto again = loadText(first);
    EXPECT_EQ(saveText(again), first);
    for (std::size_t i = 0; i < functions.size(); ++i) {
        EXPECT_EQ(again.regular_functions.get<domain::index::Sequence>()[i].hyperedge_id, functions[i]);
    }
}

// A scene object as the scene file writes it: "objects", the graph as "update", then what
// follows it.
std::string sceneText(const HierarchyUpdate& update) {
    std::ostringstream out;
    {
        cereal::JSONOutputArchive archive(out);
        common::json::startArrayMember(archive, "objects");
        archive.finishNode();
        saveUpdateMember(archive, update);
        common::json::writeMember(archive, "after", std::string("update"));
    }
    return compact(out.str());
}

// Reads the scene object's "update" into update, then the member after it, as the scene file
// reader goes on.
void loadScene(const std::string& text, HierarchyUpdate& update) {
    std::istringstream in(text);
    cereal::JSONInputArchive archive(in);
    loadUpdateMember(archive, update);
    std::string after;
    if (common::json::readOptional(archive, "after", after)) {
        EXPECT_EQ(after, "update");
    }
}

// Everything of a graph that saving does not show: the node-to-group cache.
std::string cacheText(const HierarchyUpdate& update) {
    std::vector<std::string> entries;
    for (const auto& [node, group] : update.parentGroupIds) {
        entries.push_back(to_string(toGuid(node)) + std::to_string(node.index()) + ">" + to_string(group.guid()));
    }
    std::sort(entries.begin(), entries.end());
    return fmt::format("{}", fmt::join(entries, ";"));
}

TEST(RigGraphSceneMember, WrittenAfterObjectsAndReadBackWhole) {
    std::vector<HyperedgeId> functions;
    const auto update = randomGraph(functions);
    const auto text = sceneText(update);
    EXPECT_EQ(text.rfind(R"({"objects":[],"update":{"regular_functions":[)", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find(saveText(update)), std::string::npos);
    // Whatever the graph held before is replaced, not merged into.
    HierarchyUpdate loaded = HierarchyUpdate::withRootGroup("before");
    loadScene(text, loaded);
    EXPECT_EQ(saveText(loaded), saveText(update));
    EXPECT_EQ(cacheText(loaded), cacheText(update));
    EXPECT_EQ(sceneText(loaded), text);
}

TEST(RigGraphSceneMember, AbsentUpdateLeavesAnEmptyGraph) {
    HierarchyUpdate loaded = HierarchyUpdate::withRootGroup("before");
    loadScene(R"({"objects":[],"after":"update"})", loaded);
    EXPECT_EQ(saveText(loaded), saveText(HierarchyUpdate()));
    EXPECT_TRUE(loaded.root_group_id.isNull());
    EXPECT_TRUE(loaded.parentGroupIds.empty());
}

TEST(RigGraphSceneMember, LoadedRecordsAreReportedInsertedAndNothingElse) {
    std::vector<HyperedgeId> functions;
    const auto text = sceneText(randomGraph(functions));
    HierarchyUpdate loaded = HierarchyUpdate::withRootGroup("before");
    std::vector<domain::scene::model::detail::notifier_status> statuses;
    const boost::signals2::scoped_connection connection = loaded.groups.signal().connect(
        [&](const Group&, domain::scene::model::detail::notifier_status status) { statuses.push_back(status); });
    loadScene(text, loaded);
    EXPECT_EQ(statuses, std::vector<domain::scene::model::detail::notifier_status>(
                            21, domain::scene::model::detail::notifier_status::inserted));
}

// A corrupt "update" is refused with a clear error, and the graph held before is kept whole.
TEST(RigGraphSceneMember, CorruptUpdateIsRefusedAndTheGraphHeldIsKept) {
    std::vector<HyperedgeId> functions;
    const auto held = randomGraph(functions);
    const auto scene = [](const std::string& update) { return R"({"objects":[],"update":)" + update + "}"; };
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases{
        {scene("[]"), R"(JSON member "update" is not an object)"},
        {scene("[{}]"), R"(JSON member "update" is not an object)"},
        {scene("7"), R"(JSON member "update" has the wrong type (rapidjson internal assertion failure: IsObject()))"},
        {scene(R"("update")"),
         R"(JSON member "update" has the wrong type (rapidjson internal assertion failure: IsObject()))"},
        {scene("null"),
         R"(JSON member "update" has the wrong type (rapidjson internal assertion failure: IsObject()))"},
        {scene(fmt::format(R"({{"groups":[{{"id":"{}"}}],"regular_functions":[{{"function_name":"Gone"}}]}})", t(1))),
         "Unknown function name Gone"},
        {scene(fmt::format(R"({{"groups":[{{"id":"{0}","nodes":[{{"type":"group_id","id":"{1}"}}]}},)"
                           R"({{"id":"{1}","nodes":[{{"type":"group_id","id":"{0}"}}]}}]}})",
                           t(1), t(2))),
         fmt::format("Rig graph groups nest in a cycle at group {}", t(1))},
        {scene(R"({"objects":[{"object":"not an id"}]})"), ""},
        {scene(R"({"root_group_id":5})"), ""},
        {scene(R"({"groups":[{"id":"x)"), ""},
    };
    for (const auto& c : cases) {
        HierarchyUpdate update = held;
        std::string error = "no error";
        try {
            loadScene(c.text, update);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (c.error.empty()) {
            EXPECT_NE(error, "no error") << c.text;
        } else {
            EXPECT_EQ(error, c.error) << c.text;
        }
        EXPECT_EQ(saveText(update), saveText(held)) << c.text;
        EXPECT_EQ(cacheText(update), cacheText(held)) << c.text;
    }
}

// Read by Python's own json, uuid and re: the keys of every object in the documented write
// order, every id a canonical Guid text, every array-size entry of the documented form.
constexpr const char* kOutsideCheck = R"PY(
import json, re, sys, uuid
ORDER = {
    "top": ["regular_functions", "setting_functions", "connections", "groups", "objects", "datas", "settings",
            "root_group_id"],
    "regular_functions": ["id", "name", "function_name", "is_convertible", "position", "input_arrays",
                          "output_arrays"],
    "setting_functions": ["id", "name", "function_name", "is_convertible", "position", "output_ids",
                          "input_arrays"],
    "connections": ["source", "destination"],
    "groups": ["id", "name", "position", "externalPosition", "inPosition", "outPosition", "inputs", "outputs",
               "nodes"],
    "attribute": ["name", "id"],
    "objects": ["object", "group"],
    "datas": ["group", "data", "position"],
    "settings": ["group", "setting", "position"],
}
ENTRY = re.compile(r"[\w\[\]\.]+_is_[0-9]+")
checked = 0
def ordered(pairs, kind):
    keys = [k for k, _ in pairs]
    positions = [ORDER[kind].index(k) for k in keys]
    assert positions == sorted(positions) and len(set(keys)) == len(keys), (kind, keys)
    return dict(pairs)
def guid(text):
    global checked
    assert isinstance(text, str) and len(text) == 36 and str(uuid.UUID(text)) == text, text
    checked += 1
doc = ordered(json.load(open(sys.argv[1]), object_pairs_hook=lambda p: p), "top")
assert list(dict(json.load(open(sys.argv[1])))) == ORDER["top"]
guid(doc["root_group_id"])
for kind in ORDER["top"][:-1]:
    for pairs in doc[kind]:
        record = ordered(pairs, kind)
        for key in ("id", "object", "group", "data", "setting"):
            if key in record:
                guid(record[key])
        for entry in record.get("input_arrays", []) + record.get("output_arrays", []):
            assert ENTRY.fullmatch(entry), entry
        for output in record.get("output_ids", []):
            guid(output)
        for side in ("inputs", "outputs"):
            for attribute in record.get(side, []):
                guid(ordered(attribute, "attribute")["id"])
        for node in record.get("nodes", []):
            guid(dict(node)["id"])
        for end in ("source", "destination"):
            if end in record:
                attribute = dict(record[end])
                for key in ("id", "function_id"):
                    if key in attribute:
                        guid(attribute[key])
print("ok", checked)
)PY";

TEST(RigGraphJson, DocumentsPassAnOutsideCheck) {
    std::vector<HyperedgeId> functions;
    const auto update = randomGraph(functions);
    for (const auto& text : {saveText(HierarchyUpdate()), saveText(update)}) {
        const auto dir = std::filesystem::temp_directory_path();
        const std::string stem = "vk_rig_json_" + std::to_string(::getpid());
        const auto doc = dir / (stem + ".json");
        const auto script = dir / (stem + ".py");
        std::ofstream(doc) << text;
        std::ofstream(script) << kOutsideCheck;
        const auto run = vk_test::runCommand(std::string(VK_PYTHON) + " " + script.string() + " " + doc.string());
        std::filesystem::remove(doc);
        std::filesystem::remove(script);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.rfind("ok ", 0), 0u) << run.output;
    }
}

}  // namespace
