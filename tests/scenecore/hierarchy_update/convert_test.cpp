#include "domain/scene/update_editor/hierarchy_update/convert.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "domain/scene/model/model_object_container.h"
#include "domain/scene/model/setting_container.h"
#include "domain/scene/model/topology.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"

namespace {

using namespace domain::hierarchy_update;
using domain::scene::model::Topology;
using domain::scene::model::Update_description;
using domain::scene::rig_node::Leaf;
using Tree = domain::scene::rig_node::tree<Leaf>;
namespace sn = domain::setting_node;

template <class Id>
Id newId() {
    return Id(Guid::generateGuid());
}

// root ⊃ object node Hero (its root group ⊃ group Leg); functions go into Leg unless told.
struct Convert : testing::Test {
    Topology topology;
    HierarchyUpdate& graph = topology.hierarchyUpdate();
    ObjectId hero = newId<ObjectId>();
    GroupId heroRoot = newId<GroupId>();
    GroupId leg = newId<GroupId>();
    std::string legPath = "Group Leg -> Object Hero -> Group root -> ";

    void SetUp() override {
        graph = HierarchyUpdate::withRootGroup("root");
        topology.objects().insert(domain::scene::model::ModelObject{hero, "Hero", ""});
        graph.newGroup("Hero root", heroRoot);
        graph.newGroup("Leg", leg);
        graph.objects.insert(Object{hero, heroRoot});
        graph.setNodeToGroup(graph.root_group_id, hero);
        graph.setNodeToGroup(heroRoot, leg);
    }

    static Tree ports(const std::vector<std::string>& names, const std::vector<std::size_t>& arrays = {}) {
        std::vector<Tree> children;
        for (const auto& name : names) children.push_back(Tree{name, Leaf{{}, 2}});
        for (const std::size_t count : arrays) {
            Tree::vec_type array{std::make_shared<Tree::node_type>(Leaf{{}, 2}), {}};
            for (std::size_t i = 0; i < count; ++i) array.items.emplace_back(Leaf{{}, 2});
            children.push_back(Tree{fmt::format("xs{}", count), array});
        }
        return Tree{"", children};
    }
    HyperedgeId function(const std::string& name, Tree in, Tree out, GroupId group = {}, bool convertible = true) {
        const auto id = newId<HyperedgeId>();
        RegularFunction f{name, id, "Add", convertible, {}};
        f.input = std::move(in);
        f.output = std::move(out);
        graph.regular_functions.insert(f);
        graph.setNodeToGroup(group.isNull() ? leg : group, id);
        return id;
    }
    DataId data(GroupId group = {}) {
        const auto id = newId<DataId>();
        graph.setNodeToGroup(group.isNull() ? heroRoot : group, id);
        return id;
    }
    GroupAttributeId pin(const GroupId& group, common::Direction side, const std::string& name) {
        const Guid id = Guid::generateGuid();
        graph.modify(group, [&](Group& g) {
            (side == common::Direction::In ? g.inputs : g.outputs).insert(Group::Attribute{id, name});
        });
        return {group, id};
    }
    void connect(const AttributeId& from, const AttributeId& to) { graph.addConnection({from, to}); }
    static RegularFunctionAttributeId port(HyperedgeId f, const std::string& path) { return {f, path}; }

    std::string convertError() {
        try {
            domain::hierarchy_update::convert(topology);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "no error";
    }
    const Update_description* descriptionOf(const ObjectId& object,
                                            const domain::scene::model::Update_descriptions& all) {
        for (const auto& d : all.get<domain::index::Sequence>()) {
            if (d.object_id == object) return &d;
        }
        return nullptr;
    }
};

TEST_F(Convert, EmptyGraphAndUnconvertibleFunctionsGiveNoDescriptions) {
    EXPECT_TRUE(convert(topology).empty());
    const auto f = function("f", ports({"a"}), ports({}), {}, false);
    // Doubly fed, but not convertible: left out without an error.
    connect(RegularDataAttributeId{data()}, port(f, "a"));
    connect(RegularDataAttributeId{data()}, port(f, "a"));
    EXPECT_TRUE(convert(topology).empty());
}

TEST_F(Convert, BindsPortsThroughNestedPinsConstantsAndArrays) {
    // Data outside both groups feeds "a" through Hero root's and Leg's input pins.
    const auto outside = data(graph.root_group_id);
    const auto outer = pin(heroRoot, common::Direction::In, "in");
    const auto inner = pin(leg, common::Direction::In, "in");
    const auto constant = newId<DataId>();
    const auto target = data();
    const auto f = function("f", ports({"a", "b"}, {0, 3}), ports({"r"}));
    connect(RegularDataAttributeId{outside}, outer);
    connect(outer, inner);
    connect(inner, port(f, "a"));
    connect(ConstantDataAttributeId{{leg.guid()}, constant}, port(f, "b"));
    std::vector<DataId> elements;
    for (int i = 0; i < 3; ++i) {
        elements.push_back(data());
        connect(RegularDataAttributeId{elements.back()}, port(f, fmt::format("xs3[{}]", i)));
    }
    connect(port(f, "r"), RegularDataAttributeId{target});

    const auto first = convert(topology);
    ASSERT_EQ(first.size(), 1u);
    const auto& d = first.get<domain::index::Sequence>()[0];
    EXPECT_EQ(d.object_id, hero);
    EXPECT_TRUE(d.name.empty());
    ASSERT_EQ(d.hypergraph_edges.size(), 1u);
    const auto& edge = d.hypergraph_edges[0];
    std::vector<std::pair<std::string, DataId>> bound;
    domain::scene::rig_node::DFS_visit(edge.input, [&](const std::string& path, const Leaf& leaf) {
        bound.emplace_back(path, leaf.id);
        EXPECT_EQ(leaf.type, 2u);
    });
    const std::vector<std::pair<std::string, DataId>> expected{
        {"a", outside}, {"b", constant}, {"xs3[0]", elements[0]}, {"xs3[1]", elements[1]}, {"xs3[2]", elements[2]}};
    EXPECT_EQ(bound, expected);
    EXPECT_EQ(domain::scene::rig_node::flatten(edge.output), (std::vector<Leaf>{{target, 2}}));
    EXPECT_EQ(std::get<2>(std::get<1>(edge.input.node)[2].node).items.size(), 0u);

    // A second conversion gives equal edges under a fresh description id.
    const auto second = convert(topology);
    const auto& again = second.get<domain::index::Sequence>()[0];
    EXPECT_NE(again.id, d.id);
    EXPECT_EQ(again.hypergraph_edges[0].input, edge.input);
}

TEST_F(Convert, UnboundPortsLeaveTheFunctionOut) {
    // Unfed input; an outer pin with no feed from outside; an unbound input with a doubly
    // connected output (outputs are not walked).
    const auto lone = function("lone", ports({"a"}), ports({}));
    (void)lone;
    const auto outer = pin(heroRoot, common::Direction::In, "in");
    const auto behindPin = function("pinned", ports({"a"}), ports({}));
    connect(outer, port(behindPin, "a"));
    const auto doubled = function("doubled", ports({"a"}), ports({"r"}));
    connect(port(doubled, "r"), RegularDataAttributeId{data()});
    connect(port(doubled, "r"), RegularDataAttributeId{data()});
    EXPECT_TRUE(convert(topology).empty());
}

TEST_F(Convert, FunctionOutsideEveryObjectIsListedUnderTheNullObject) {
    const auto f = function("free", ports({}), ports({}), graph.root_group_id);
    const auto all = convert(topology);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all.get<domain::index::Sequence>()[0].object_id.isNull());
    EXPECT_EQ(all.get<domain::index::Sequence>()[0].hypergraph_edges[0].hyperedge_id, f);
}

TEST_F(Convert, PortErrorsNameTheNodeAndItsPath) {
    struct Case {
        const char* name;
        std::function<std::string(Convert&)> build;  // returns the expected text
    };
    const std::vector<Case> cases{
        {"doubly fed input, a second input unbound",
         [](Convert& t) {
             const auto f = t.function("f", ports({"u", "a"}), ports({}));
             t.connect(RegularDataAttributeId{t.data()}, port(f, "a"));
             t.connect(RegularDataAttributeId{t.data()}, port(f, "a"));
             return fmt::format(
                 "Generating of hyperedge f has failed: Multiple incoming attributes for attribute {} "
                 "of regular function with name: f and function name: Add; Node path: {};",
                 f, t.legPath);
         }},
        {"doubly fed group pin",
         [](Convert& t) {
             const auto p = t.pin(t.leg, common::Direction::In, "knee");
             const auto f = t.function("f", ports({"a"}), ports({}));
             t.connect(p, port(f, "a"));
             t.connect(RegularDataAttributeId{t.data()}, p);
             t.connect(RegularDataAttributeId{t.data()}, p);
             return fmt::format(
                 "Generating of hyperedge f has failed: Multiple incoming attributes for attribute {} "
                 "of group with name: Leg and attribute with name: knee and direction In; Node path: "
                 "Object Hero -> Group root -> ;",
                 t.leg);
         }},
        {"output into a constant",
         [](Convert& t) {
             const auto f = t.function("f", ports({}), ports({"r"}));
             t.connect(port(f, "r"), ConstantDataAttributeId{{t.leg.guid()}, newId<DataId>()});
             return fmt::format(
                 "Generating of hyperedge f has failed: No connected valid type attirbute found for "
                 "attribute {} from regular function with name: f and function name: Add. Attribute "
                 "found: domain::hierarchy_update::ConstantDataAttributeId; Node path: {};",
                 f, t.legPath);
         }},
        {"input fed by a function port",
         [](Convert& t) {
             // f is met first: g would fail the same way on its output.
             const auto f = t.function("f", ports({"a"}), ports({}));
             const auto g = t.function("g", ports({}), ports({"r"}));
             t.connect(port(g, "r"), port(f, "a"));
             return fmt::format(
                 "Generating of hyperedge f has failed: No connected valid type attirbute found for "
                 "attribute {} from regular function with name: f and function name: Add. Attribute "
                 "found: domain::hierarchy_update::RegularFunctionAttributeId; Node path: {};",
                 f, t.legPath);
         }},
        {"loop of pins",
         [](Convert& t) {
             const auto p = t.pin(t.leg, common::Direction::In, "p");
             const auto q = t.pin(t.heroRoot, common::Direction::In, "q");
             const auto f = t.function("f", ports({"a"}), ports({}));
             t.connect(p, port(f, "a"));
             t.connect(q, p);
             t.connect(p, q);
             return fmt::format(
                 "Generating of hyperedge f has failed: Loop of group interface attributes at "
                 "attribute {} of group with name: Leg and attribute with name: p and direction In; "
                 "Node path: Object Hero -> Group root -> ;",
                 t.leg);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        graph = HierarchyUpdate();
        SetUp();
        const auto expected = c.build(*this);
        EXPECT_EQ(convertError(), expected);
    }
}

// Setting functions and the activity leaves: each case builds a small graph in Leg.
struct ConvertSettings : Convert {
    SettingFunctionId settingFunction(const std::string& name, std::vector<std::int32_t> inputs,
                                      std::vector<std::size_t> outputTypes, GroupId group = {},
                                      bool convertible = true) {
        SettingFunction f;
        f.id = Guid::generateGuid();
        f.name = name;
        f.function_name = "Or";
        for (const auto count : inputs) f.inputs.emplace_back("in", std::size_t{count < 0 ? 0u : 2u}, count);
        for (const auto type : outputTypes) {
            f.outputs.emplace_back("out", type, -1);
            f.output_ids.push_back(Guid::generateGuid());
        }
        f.is_convertible = convertible;
        graph.setting_functions.insert(f);
        graph.setNodeToGroup(group.isNull() ? leg : group, SettingFunctionId(f.id));
        return SettingFunctionId(f.id);
    }
    SettingId setting(std::uint64_t type, GroupId group = {}) {
        const auto id = newId<SettingId>();
        topology.settings().insert(domain::scene::model::Setting{id, "s", {}, type});
        graph.setNodeToGroup(group.isNull() ? heroRoot : group, id);
        return id;
    }
    static SettingFunctionAttributeId sport(SettingFunctionId f, std::uint64_t k, std::uint64_t i = 0) {
        return {f, k, i};
    }
    SettingId output(SettingFunctionId f, std::size_t k) {
        return SettingId(graph.settingFunctionById(f).output_ids[k]);
    }
};

TEST_F(ConvertSettings, InputsResolveByKind) {
    const auto s = setting(0);
    const auto constant = newId<SettingId>();
    const auto actual = data();
    const auto source = settingFunction("source", {}, {0, 1, 0});
    const auto f = settingFunction("f", {-1, -1, 0, 3, -1, -1}, {0});
    const auto p = pin(leg, common::Direction::In, "p");
    connect(SettingDataAttributeId{s}, p);
    connect(p, sport(f, 0));
    connect(ConstantSettingAttributeId{{leg.guid()}, constant}, sport(f, 1));
    connect(ActualityAttributeId{actual}, sport(f, 3, 0));
    connect(ExternalPropertyAttributeId{{heroRoot.guid()}, ExternalProperty::IsKey}, sport(f, 3, 1));
    connect(ExternalPropertyAttributeId{{heroRoot.guid()}, ExternalProperty::IsForwardKinematics}, sport(f, 3, 2));
    connect(sport(source, 2), sport(f, 4));
    connect(SettingDataAttributeId{s}, sport(f, 5));

    const auto all = convert(topology);
    const auto* d = descriptionOf(hero, all);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->hypergraph_edges.empty());
    ASSERT_EQ(d->setting_edges.size(), 2u);
    const auto& edge = d->setting_edges[1];
    EXPECT_EQ(edge.name, "f");
    EXPECT_EQ(edge.id, f);
    EXPECT_EQ(edge.function_name, "Or");
    EXPECT_EQ(edge.outputs, std::vector<SettingId>{output(f, 0)});
    // The empty array gives no entry: the list of 3 takes its place.
    const std::vector<sn::Setting_argument> expected{
        s, constant,
        std::vector<sn::Setting_argument_element>{actual, sn::is_key_tag{}, sn::is_forward_kinematics_tag{}},
        output(source, 2), s};
    EXPECT_EQ(edge.arguments, expected);
    EXPECT_TRUE(d->setting_edges[0].arguments.empty());
    EXPECT_EQ(d->setting_edges[0].outputs.size(), 3u);
}

TEST_F(ConvertSettings, SettingFunctionOutsideObjectsAndUnconvertibleOnes) {
    settingFunction("free", {}, {}, graph.root_group_id);
    settingFunction("off", {-1}, {0}, {}, false);
    const auto all = convert(topology);
    ASSERT_EQ(all.size(), 1u);
    const auto& d = all.get<domain::index::Sequence>()[0];
    EXPECT_TRUE(d.object_id.isNull());
    ASSERT_EQ(d.setting_edges.size(), 1u);
    EXPECT_EQ(d.setting_edges[0].name, "free");
}

TEST_F(ConvertSettings, LeavesGatherFunctionsBySetting) {
    const auto s = setting(0);
    const auto a = function("a", ports({}), ports({}));
    const auto b = function("b", ports({}), ports({}));
    const auto skipped = function("skipped", ports({"u"}), ports({}));
    const auto fed = function("fed", ports({}), ports({}));
    const auto alwaysActive = function("always", ports({}), ports({}));
    const auto sf = settingFunction("sf", {}, {0});
    const auto off = settingFunction("off", {}, {0}, {}, false);
    connect(SettingDataAttributeId{s}, ActivityAttributeId{a});
    connect(SettingDataAttributeId{s}, ActivityAttributeId{b});
    connect(SettingDataAttributeId{s}, ActivityAttributeId{skipped});
    connect(sport(sf, 0), ActivityAttributeId{fed});
    connect(sport(off, 0), ActivityAttributeId{alwaysActive});

    const auto all = convert(topology);
    const auto* d = descriptionOf(hero, all);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->hypergraph_edges.size(), 4u);
    ASSERT_EQ(d->setting_leaves.size(), 2u);
    for (const auto& leaf : d->setting_leaves) {
        EXPECT_EQ(leaf.name, "TODO: add name");
        if (leaf.setting == s) {
            EXPECT_EQ(leaf.hyper_edges.size(), 2u);
            EXPECT_NE(std::find(leaf.hyper_edges.begin(), leaf.hyper_edges.end(), a), leaf.hyper_edges.end());
            EXPECT_NE(std::find(leaf.hyper_edges.begin(), leaf.hyper_edges.end(), b), leaf.hyper_edges.end());
        } else {
            EXPECT_EQ(leaf.setting, output(sf, 0));
            EXPECT_EQ(leaf.hyper_edges, std::vector<HyperedgeId>{fed});
        }
    }
}

TEST_F(ConvertSettings, ErrorsNameTheNodeAndItsPath) {
    struct Case {
        const char* name;
        std::function<std::string(ConvertSettings&)> build;
    };
    const std::vector<Case> cases{
        {"no incoming",
         [](ConvertSettings& t) {
             const auto f = t.settingFunction("f", {-1, 2}, {});
             t.connect(SettingDataAttributeId{t.setting(0)}, sport(f, 0));
             t.connect(SettingDataAttributeId{t.setting(0)}, sport(f, 1, 0));
             return fmt::format(
                 "Generating of setting edge f has failed: No incoming attribute for attribute {} of "
                 "setting function with name: f and function name: Or and attribute index: 1 and "
                 "attribute array index: 1; Node path: {};",
                 f, t.legPath);
         }},
        {"unconvertible source",
         [](ConvertSettings& t) {
             const auto off = t.settingFunction("off", {}, {0}, {}, false);
             const auto f = t.settingFunction("f", {-1}, {});
             t.connect(sport(off, 0), sport(f, 0));
             return fmt::format(
                 "Generating of setting edge f has failed: It is impossible to generate update "
                 "because connected setting function off of object with id {} is not convertible; "
                 "Node path: {};",
                 t.hero, t.legPath);
         }},
        {"output index past the end",
         [](ConvertSettings& t) {
             const auto source = t.settingFunction("source", {}, {0, 0, 0});
             const auto f = t.settingFunction("f", {-1}, {});
             t.connect(sport(source, 5), sport(f, 0));
             return fmt::format(
                 "Generating of setting edge f has failed: No input was found for setting edge {} "
                 "with index 0: No output with index 5 was found for SettingFunction 'source' with "
                 "id {}; Node path: {};",
                 f, source, t.legPath);
         }},
        {"input from a regular data",
         [](ConvertSettings& t) {
             const auto f = t.settingFunction("f", {-1}, {});
             t.connect(RegularDataAttributeId{t.data()}, sport(f, 0));
             return fmt::format(
                 "Generating of setting edge f has failed: No connected valid type attirbute found "
                 "for attribute {} from setting function with name: f and function name: Or and "
                 "attribute index: 0 . Attribute found: "
                 "domain::hierarchy_update::RegularDataAttributeId; Node path: {};",
                 f, t.legPath);
         }},
        {"activity from an int setting",
         [](ConvertSettings& t) {
             const auto s = t.setting(1);
             t.connect(SettingDataAttributeId{s}, ActivityAttributeId{t.function("a", ports({}), ports({}))});
             return fmt::format(
                 "No setting with id {} and type bool was found; Node path: Object Hero -> Group "
                 "root -> ;",
                 s);
         }},
        {"activity from an int constant: no node",
         [](ConvertSettings& t) {
             const auto s = newId<SettingId>();
             t.topology.settings().insert(domain::scene::model::Setting{s, "c", {}, 1});
             t.connect(ConstantSettingAttributeId{{t.leg.guid()}, s},
                       ActivityAttributeId{t.function("a", ports({}), ports({}))});
             return fmt::format("No const setting with id {} and type bool was found", s);
         }},
        {"activity from a signed-char output",
         [](ConvertSettings& t) {
             const auto sf = t.settingFunction("sf", {}, {1});
             t.connect(sport(sf, 0), ActivityAttributeId{t.function("a", ports({}), ports({}))});
             return fmt::format("No output of type bool was found for function sf with id {}; Node path: {};", sf,
                                t.legPath);
         }},
        {"activity from an external property",
         [](ConvertSettings& t) {
             const auto a = t.function("a", ports({}), ports({}));
             t.connect(ExternalPropertyAttributeId{{t.leg.guid()}, ExternalProperty::IsKey}, ActivityAttributeId{a});
             return fmt::format(
                 "No connected valid type attirbute found for attribute {} from regular function "
                 "activity with name: a and function name: Add. Attribute found: "
                 "domain::hierarchy_update::ExternalPropertyAttributeId; Node path: {};",
                 a, t.legPath);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        graph = HierarchyUpdate();
        topology.settings().clear();
        SetUp();
        const auto expected = c.build(*this);
        EXPECT_EQ(convertError(), expected);
    }
}

}  // namespace
