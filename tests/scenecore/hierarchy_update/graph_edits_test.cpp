#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update_utils.h"

namespace {

using namespace domain::hierarchy_update;
using domain::scene::model::detail::notifier_status;
using Tree = domain::scene::rig_node::tree<domain::scene::rig_node::Leaf>;
using domain::scene::rig_node::Leaf;

template <class Id>
Id newId() {
    return Id(Guid::generateGuid());
}

TEST(GraphModify, AThrowingChangeOrAKeyCollisionKeepsTheRecord) {
    auto graph = HierarchyUpdate::withRootGroup("root");
    const HyperedgeId a = newId<HyperedgeId>(), b = newId<HyperedgeId>();
    graph.regular_functions.insert(RegularFunction("a", a, "Add"));
    graph.regular_functions.insert(RegularFunction("b", b, "Add"));
    EXPECT_THROW(graph.modify(a,
                              [](RegularFunction& f) {
                                  f.name = "changed";
                                  throw std::logic_error("callback");
                              }),
                 std::logic_error);
    EXPECT_EQ(graph.regularFunctionById(a).name, "a");
    EXPECT_THROW(graph.modify(a, [&](RegularFunction& f) { f.hyperedge_id = b; }), std::runtime_error);
    EXPECT_EQ(graph.regular_functions.size(), 2u);
    EXPECT_EQ(graph.regularFunctionById(a).name, "a");
    graph.modify(a, [](RegularFunction& f) { f.name = "renamed"; });
    EXPECT_EQ(graph.regularFunctionById(a).name, "renamed");

    const Connection one{RegularFunctionAttributeId{a, "out"}, RegularFunctionAttributeId{b, "in"}};
    const Connection two{RegularFunctionAttributeId{a, "out"}, RegularFunctionAttributeId{b, "other"}};
    graph.addConnections({one, two});
    EXPECT_THROW(graph.modifyConnections({one}, [&](Connection& c) { c = two; }), std::runtime_error);
    EXPECT_THROW(graph.modifyConnections({one}, [](Connection&) { throw std::logic_error("callback"); }),
                 std::logic_error);
    EXPECT_EQ(graph.connections.size(), 2u);
    EXPECT_EQ(graph.connections.get<domain::index::byConnection>().count(one), 1u);
    try {
        graph.modifyConnections({Connection{ActivityAttributeId{a}, ActivityAttributeId{b}}}, [](Connection&) {});
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Couldn't find connection between " + to_string(a.guid()) + " and " + to_string(b.guid()));
    }
    graph.modifyConnections({}, [](Connection&) { FAIL(); });

    const SettingFunctionId s = newId<SettingFunctionId>();
    SettingFunction function;
    function.id = s.guid();
    graph.setting_functions.insert(function);
    EXPECT_THROW(graph.modify(s,
                              [](SettingFunction& f) {
                                  f.name = "x";
                                  throw std::logic_error("callback");
                              }),
                 std::logic_error);
    EXPECT_EQ(graph.settingFunctionById(s).name, "");
    EXPECT_THROW(graph.modify(newId<SettingFunctionId>(), [](SettingFunction&) {}), std::runtime_error);
}

TEST(GraphEdits, ResultsAndNotifierStatuses) {
    auto graph = HierarchyUpdate::withRootGroup("root");
    std::vector<std::string> log;
    graph.connections.signal().connect(
        [&](const Connection&, notifier_status status) { log.push_back("c" + std::to_string(int(status))); });
    graph.regular_functions.signal().connect(
        [&](const RegularFunction&, notifier_status status) { log.push_back("f" + std::to_string(int(status))); });
    graph.groups.signal().connect(
        [&](const Group&, notifier_status status) { log.push_back("g" + std::to_string(int(status))); });
    const HyperedgeId f = newId<HyperedgeId>(), h = newId<HyperedgeId>();
    const GroupId sub = newId<GroupId>();
    const auto reset = [&] { log.clear(); };
    struct Step {
        std::string name;
        std::function<void()> edit;
        std::vector<std::string> statuses;
        std::size_t connections;
    };
    const AttributeId fo = RegularFunctionAttributeId{f, "out"}, hi = RegularFunctionAttributeId{h, "in"};
    const AttributeId port = GroupAttributeId{sub, Guid::generateGuid()};
    const std::vector<Step> steps{
        {"insert function", [&] { graph.regular_functions.insert(RegularFunction("f", f, "Add")); }, {"f0"}, 0},
        {"new group", [&] { graph.newGroup("sub", sub); }, {"g0"}, 0},
        {"place", [&] { graph.setNodeToGroup(sub, f); }, {"g1"}, 0},
        {"connect",
         [&] {
             graph.addConnections({{fo, hi}, {fo, port}, {port, hi}});
         },
         {"c0", "c0", "c0"},
         3},
        {"again",
         [&] {
             graph.addConnection({fo, hi});
         },
         {},
         3},
        {"one",
         [&] {
             graph.removeConnection({port, hi});
         },
         {"c2"},
         2},
        {"absent",
         [&] {
             graph.removeConnection({port, hi});
         },
         {},
         2},
        {"by destination", [&] { graph.removeConnectionsWithAttribute(hi, common::Direction::In); }, {"c2"}, 1},
        {"modify", [&] { graph.modify(f, [](RegularFunction& r) { r.name = "g"; }); }, {"f1"}, 1},
        {"remove function", [&] { graph.removeRegularFunction(f); }, {"f2", "c2", "g1"}, 0},
    };
    for (const Step& step : steps) {
        reset();
        step.edit();
        EXPECT_EQ(log, step.statuses) << step.name;
        EXPECT_EQ(graph.connections.size(), step.connections) << step.name;
    }
    EXPECT_TRUE(graph.parentGroupId(f).isNull());
    EXPECT_THROW(graph.removeRegularFunction(f), std::runtime_error);
    EXPECT_THROW(graph.removeSettingFunction(newId<SettingFunctionId>()), std::runtime_error);
}

TEST(GraphEdits, RemovingAGroupTakesItsOwnAndItsNodesConnections) {
    auto graph = HierarchyUpdate::withRootGroup("root");
    const GroupId outer = newId<GroupId>(), inner = newId<GroupId>();
    const HyperedgeId f = newId<HyperedgeId>(), deep = newId<HyperedgeId>(), outside = newId<HyperedgeId>();
    graph.newGroup("outer", outer);
    graph.newGroup("inner", inner);
    graph.setNodeToGroup(graph.root_group_id, outer);
    graph.setNodeToGroup(outer, inner);
    graph.setNodeToGroup(outer, f);
    graph.setNodeToGroup(inner, deep);
    const AttributeId outerPort = GroupAttributeId{outer, Guid::generateGuid()};
    const AttributeId innerPort = GroupAttributeId{inner, Guid::generateGuid()};
    const Connection kept{RegularFunctionAttributeId{deep, "o"}, RegularFunctionAttributeId{outside, "i"}};
    graph.addConnections(
        {{outerPort, RegularFunctionAttributeId{outside, "i"}}, {RegularFunctionAttributeId{f, "o"}, innerPort}, kept});
    graph.removeGroupAndConnections(outer);
    EXPECT_EQ(graph.connections.size(), 1u);
    EXPECT_EQ(graph.connections.get<domain::index::byConnection>().count(kept), 1u);
    EXPECT_TRUE(graph.parentGroupId(f).isNull());
    EXPECT_TRUE(graph.parentGroupId(inner).isNull());
    EXPECT_FALSE(graph.groups.get<domain::index::byId>().count(outer));
    EXPECT_TRUE(graph.groupById(graph.root_group_id).nodes.empty());
    EXPECT_THROW(graph.removeGroupAndConnections(outer), std::runtime_error);
}

// root ⊃ object node A (root group RA ⊃ group G ⊃ object node B (root group RB ⊃ data D)).
struct Nested : testing::Test {
    HierarchyUpdate graph = HierarchyUpdate::withRootGroup("root");
    ObjectId a = newId<ObjectId>(), b = newId<ObjectId>();
    GroupId ra = newId<GroupId>(), rb = newId<GroupId>(), g = newId<GroupId>();
    DataId d = newId<DataId>();
    void SetUp() override {
        for (const auto& [name, id] : {std::pair{"ra", ra}, {"rb", rb}, {"g", g}}) graph.newGroup(name, id);
        graph.objects.insert(Object{a, ra});
        graph.objects.insert(Object{b, rb});
        graph.setNodeToGroup(graph.root_group_id, a);
        graph.setNodeToGroup(ra, g);
        graph.setNodeToGroup(g, b);
        graph.setNodeToGroup(rb, d);
    }
};

TEST_F(Nested, PathsAndParentObjectsThroughObjectRootGroups) {
    using Path = std::vector<HierarchyUpdate::PathItem>;
    const GroupId root = graph.root_group_id;
    EXPECT_EQ(graph.getPath(d), (Path{b, g, a, root}));
    EXPECT_EQ(graph.getPath(b), (Path{g, a, root}));
    EXPECT_EQ(graph.getPath(rb), (Path{g, a, root}));
    EXPECT_EQ(graph.getPath(root), Path{});
    EXPECT_EQ(graph.parentObjectId(d), b);
    EXPECT_EQ(graph.parentObjectId(rb), b);
    EXPECT_EQ(graph.parentObjectId(b), a);
    EXPECT_TRUE(graph.parentObjectId(a).isNull());
    EXPECT_TRUE(graph.hasParentObject(g));
    EXPECT_EQ(graph.parentGroupId(rb), g);
}

TEST_F(Nested, DeepSearchCrossesNestedObjects) {
    const Group& root = graph.groupById(graph.root_group_id);
    const auto isData = [](const NodeId& n) { return std::holds_alternative<DataId>(n); };
    EXPECT_EQ(root.deepFindNodes(isData, graph), std::vector<NodeId>{d});
    EXPECT_EQ(root.deepFindNode(isData, graph), std::optional<NodeId>(d));
    const auto any = [](const NodeId&) { return true; };
    EXPECT_EQ(root.deepFindNodes(any, graph).size(), 4u);  // a, g, b, d; no root groups
    EXPECT_FALSE(root.deepFindNode([](const NodeId& n) { return std::holds_alternative<HyperedgeId>(n); }, graph));
    graph.objects.erase(graph.objects.get<domain::index::byId>().find(b));
    EXPECT_THROW(root.deepFindNodes(isData, graph), std::runtime_error);
}

TEST(GroupAttributes, FoundByIdOnEitherSide) {
    Group group("g", newId<GroupId>());
    const Guid in = Guid::generateGuid(), out = Guid::generateGuid();
    group.inputs.get<domain::index::Sequence>().push_back({in, "x"});
    group.outputs.get<domain::index::Sequence>().push_back({out, "x"});
    std::pair<common::Direction, Group::Attribute> found{common::Direction::Unknown, {}};
    EXPECT_TRUE(group.tryToFindAttribute(out, found));
    EXPECT_EQ(found.first, common::Direction::Out);
    EXPECT_TRUE(group.tryToFindAttribute(in, found));
    EXPECT_EQ(found.first, common::Direction::In);
    EXPECT_FALSE(group.tryToFindAttribute(Guid::generateGuid(), found));
    EXPECT_EQ(found.second.id, in);
}

std::vector<std::string> text(const std::vector<AttributeId>& attributes) {
    std::vector<std::string> out;
    for (const auto& a : attributes) {
        if (const auto* r = std::get_if<RegularFunctionAttributeId>(&a)) out.push_back(r->attribute_id);
        if (const auto* s = std::get_if<SettingFunctionAttributeId>(&a)) {
            out.push_back(std::to_string(s->attribute_id) + "," + std::to_string(s->attribute_sub_id));
        }
    }
    return out;
}

TEST(FunctionAttributes, ListedByPathAndByParameterElement) {
    SettingFunction setting;
    setting.id = Guid::generateGuid();
    setting.inputs = {{"a", 0, -1}, {"b", 2, 2}, {"c", 3, 0}, {"d", 1, -1}};
    setting.outputs = {{"out", 0, -1}};
    EXPECT_EQ(text(getAttributesSettingFunction(setting, common::Direction::In)),
              (std::vector<std::string>{"0,0", "1,0", "1,1", "3,0"}));
    EXPECT_EQ(text(getAttributesSettingFunction(setting, common::Direction::Unknown)), std::vector<std::string>{"0,0"});

    RegularFunction function("f", newId<HyperedgeId>(), "Make");
    const auto element = std::make_shared<const Tree::node_type>(std::vector<Tree>{{"x", Leaf{}}, {"y", Leaf{}}});
    Tree::vec_type array{element, {*element, *element}};
    Tree::vec_type empty{std::make_shared<const Tree::node_type>(Leaf{}), {}};
    function.input = {"", std::vector<Tree>{{"p", Leaf{}}, {"a", std::vector<Tree>{{"b", Leaf{}}}}, {"q", array}}};
    function.output = {"", std::vector<Tree>{{"e", empty}}};
    const std::vector<std::string> paths{"p", "a.b", "q[0].x", "q[0].y", "q[1].x", "q[1].y"};
    EXPECT_EQ(text(getAttributesRegularFunction(function, common::Direction::In)), paths);
    EXPECT_EQ(text(getAttributesRegularFunction(function, common::Direction::In)), paths);
    EXPECT_TRUE(getAttributesRegularFunction(function, common::Direction::Out).empty());
}

TEST(ConnectedLeaves, ThroughThreeNestedGroupsBothWays) {
    auto graph = HierarchyUpdate::withRootGroup("root");
    const AttributeId producer = RegularFunctionAttributeId{newId<HyperedgeId>(), "out"};
    const AttributeId consumer = RegularFunctionAttributeId{newId<HyperedgeId>(), "in"};
    std::vector<AttributeId> ports;
    for (int i = 0; i < 3; ++i) ports.push_back(GroupAttributeId{newId<GroupId>(), Guid::generateGuid()});
    graph.addConnection({producer, ports[0]});
    graph.addConnection({ports[0], ports[1]});
    graph.addConnection({ports[1], ports[2]});
    graph.addConnection({ports[2], consumer});
    // A dead end through another port before the real path is passed over.
    const AttributeId dead = GroupAttributeId{newId<GroupId>(), Guid::generateGuid()};
    graph.addConnection({ports[0], dead});
    EXPECT_EQ(detail::connectedLeaves(graph, producer, common::Direction::Out, true), std::vector{consumer});
    EXPECT_EQ(detail::connectedLeaves(graph, consumer, common::Direction::In, true), std::vector{producer});
    EXPECT_EQ(detail::connectedLeaves(graph, ports[1], common::Direction::Out, true), std::vector{consumer});
    EXPECT_TRUE(detail::connectedLeaves(graph, consumer, common::Direction::Out, true).empty());
    EXPECT_TRUE(detail::connectedLeaves(graph, producer, common::Direction::Unknown, true).empty());
}

TEST(ConnectedLeaves, ACycleOfGroupPortsEnds) {
    auto graph = HierarchyUpdate::withRootGroup("root");
    const AttributeId p = GroupAttributeId{newId<GroupId>(), Guid::generateGuid()};
    const AttributeId q = GroupAttributeId{newId<GroupId>(), Guid::generateGuid()};
    graph.addConnection({p, q});
    graph.addConnection({q, p});
    EXPECT_TRUE(detail::connectedLeaves(graph, p, common::Direction::Out, true).empty());
    EXPECT_TRUE(detail::connectedLeaves(graph, p, common::Direction::In, false).empty());
}

TEST(RigGraphIds, FunctionPortHashCombinesGuidAndPath) {
    const HyperedgeId f = newId<HyperedgeId>();
    const RegularFunctionAttributeId a{f, "x"}, b{f, "x"}, c{f, "y"};
    EXPECT_EQ(std::hash<RegularFunctionAttributeId>()(a), std::hash<RegularFunctionAttributeId>()(b));
    EXPECT_NE(std::hash<RegularFunctionAttributeId>()(a), std::hash<RegularFunctionAttributeId>()(c));
    EXPECT_EQ(hash_value(a), std::hash<RegularFunctionAttributeId>()(a));
    const Connection one{a, RegularDataAttributeId{newId<DataId>()}};
    Connection two = one;
    std::get<RegularFunctionAttributeId>(two.source).attribute_id = "z";
    EXPECT_EQ(hash_value(one), hash_value(two));
    EXPECT_FALSE(one == two);
}

}  // namespace
