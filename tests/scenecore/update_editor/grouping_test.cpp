#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/signals2.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "../descriptions/python_check.h"
#include "domain/scene/update_editor/hierarchy_update/convert.h"
#include "editor_world.h"
#include "graph_text.h"

namespace update_editor_test {
namespace {

using Grouping = EditorWorld;

std::shared_ptr<UpdateGroup> asUpdateGroup(const std::shared_ptr<Group>& group) {
    return std::dynamic_pointer_cast<UpdateGroup>(group);
}

// The stored connections as "source > destination" with node names and port names.
std::set<std::string> namedConnections(UpdateEditor& editor) {
    std::set<std::string> result;
    const AttributeFactory factory({}, &editor);
    for (const auto& c : editor.update().connections.get<domain::index::Sequence>()) {
        const auto source = factory.create(c.source, Direction::Out);
        const auto destination = factory.create(c.destination, Direction::In);
        result.insert(source->node()->name() + "." + source->name() + " > " + destination->node()->name() + "." +
                      destination->name());
    }
    return result;
}

// Records the connections the stored graph reports as modified.
struct Touches {
    explicit Touches(hu::HierarchyUpdate& graph)
        : link(graph.connections.signal().connect([this](const hu::Connection& c, auto status) {
              if (status == domain::scene::model::detail::notifier_status::modified)
                  touched.insert(exactKey(c.source) + " > " + exactKey(c.destination));
          })) {}
    boost::signals2::scoped_connection link;
    std::set<std::string> touched;
};

TEST_F(Grouping, CrossingConnectionsGoThroughOnePinPerSourceAndPerOutput) {
    auto x = rig->createRegularData("X", 1.0f, Data::Mode::Animation);
    auto a = rig->createRegularFunction("A", "SumFloatBinary");
    auto b = rig->createRegularFunction("B", "SumFloatBinary");
    auto c = rig->createRegularFunction("C", "CopyFloat");
    auto d = rig->createRegularData("C", 0.0f, Data::Mode::Animation);
    auto e = rig->createRegularData("C", 0.0f, Data::Mode::Animation);
    auto two = asUpdateGroup(rig->createGroup("Two"));
    x->output()->connect(a->input("first"));
    x->output()->connect(b->input("second"));
    a->output("result")->connect(b->input("first"));
    two->addOutput("o1")->connect(a->input("second"));
    two->addOutput("o2")->connect(b->input("second"));
    b->output("result")->connect(c->input("in"));
    b->output("result")->connect(d->input());
    b->output("result")->connect(e->input());
    a->setPosition(5, 6);
    Touches touches(editor->update());

    auto ab = rig->group({a, b}, "AB");
    // X feeds two inputs through one pin; Two's two outputs get two pins; B's result leaves
    // through one pin to three nodes.
    std::vector<std::string> pins;
    for (const auto& pin : ab->inputs()) pins.push_back(pin->name());
    std::sort(pins.begin(), pins.end());
    EXPECT_EQ(pins, (std::vector<std::string>{"Two", "Two_1", "X"}));
    ASSERT_EQ(ab->outputs().size(), 1u);
    EXPECT_EQ(ab->outputs()[0]->name(), "C");
    const std::string one = ab->interfaceInput("Two")->connectedAttributes().at(0)->name();
    const std::string two1 = one == "o1" ? "o2" : "o1";
    const std::string oneInside = one == "o1" ? "A.second" : "B.second";
    const std::string otherInside = one == "o1" ? "B.second" : "A.second";
    const std::set<std::string> expected = {
        "X.X > AB.X",
        "In.X > A.first",
        "In.X > B.second",
        "Two." + one + " > AB.Two",
        "In.Two > " + oneInside,
        "Two." + two1 + " > AB.Two_1",
        "In.Two_1 > " + otherInside,
        "A.result > B.first",
        "B.result > Out.C",
        "AB.C > C.in",
        "AB.C > C.C",
    };
    EXPECT_EQ(namedConnections(*editor), expected);
    // The one connection between the moved nodes stays and is reported as modified.
    EXPECT_EQ(touches.touched,
              (std::set<std::string>{exactKey(a->output("result")->id()) + " > " + exactKey(b->input("first")->id())}));
    EXPECT_EQ(a->parentGroup()->id(), ab->id());
    EXPECT_EQ(b->parentGroup()->id(), ab->id());
    EXPECT_FALSE(rig->getGroup().nodes.get<domain::index::byNodeId>().count(a->id()));
    EXPECT_EQ(a->position(), std::make_pair(5, 6));
    EXPECT_FALSE(ab->position());
}

TEST_F(Grouping, ConstantsAndExternalPropertiesAreReadFromTheNewGroup) {
    rig->constantDatas()->addData("Length", 2.0f);
    rig->constantSettings()->addSetting("on", true);
    auto a = rig->createRegularFunction("A", "CopyFloat");
    auto b = rig->createRegularFunction("B", "CopyFloat");
    auto not_ = rig->createSettingFunction("N", "Not");
    const auto length = rig->constantDatas()->output("Length");
    length->connect(a->input("in"));
    rig->constantSettings()->output("on")->connect(a->activity());
    rig->externalProperties()->output("is_key")->connect(not_->input("in"));
    // A constant setting the model no longer holds keeps its connection.
    const hu::Connection gone{hu::ConstantSettingAttributeId{hu::ConstantSettingsId{rig->groupId().guid()},
                                                             hu::SettingId(Guid::generateGuid())},
                              b->activity()->id()};
    editor->addConnection(gone);
    // A rule-breaking input: grouping makes no rule checks.
    auto flag = rig->createSettingData("flag", true, Setting::Mode::Static);
    editor->addConnection({flag->output()->id(), b->input("in")->id()});

    auto g = rig->group({a, b, not_, rig->constantDatas(), rig->externalProperties()}, "G");
    const Guid id = g->groupId().guid();
    EXPECT_EQ(g->inputs().size(), 1u);
    EXPECT_EQ(a->input("in")->connectedAttributes().at(0)->id(),
              hu::AttributeId(hu::ConstantDataAttributeId{
                  hu::ConstantDatasId{id}, std::get<hu::ConstantDataAttributeId>(length->id()).attribute_id}));
    EXPECT_EQ(a->activity()->connectedAttributes().at(0)->id(), g->constantSettings()->output("on")->id());
    EXPECT_EQ(
        not_->input("in")->connectedAttributes().at(0)->id(),
        hu::AttributeId(hu::ExternalPropertyAttributeId{hu::ExternalPropertiesId{id}, hu::ExternalProperty::IsKey}));
    EXPECT_TRUE(editor->update().connections.get<domain::index::byConnection>().count(gone));
    // The fictive nodes passed along stay with the rig.
    EXPECT_EQ(g->getGroup().nodes.size(), 3u);
}

TEST_F(Grouping, RefusalsAndEmptySelections) {
    auto a = rig->createRegularFunction("A", "CopyFloat");
    auto other = asUpdateGroup(rig->createGroup("Other"));
    auto elsewhere = other->createRegularFunction("Elsewhere", "CopyFloat");
    const auto before = GraphShape::of(editor->update());
    EXPECT_EQ(messageOf([&] { rig->group({a, elsewhere}, "G"); }), "Node with name Elsewhere has another parent");
    EXPECT_THROW(rig->group({elsewhere}, "G"), std::invalid_argument);
    EXPECT_EQ(messageOf([&] { rig->group({a}, ""); }), "Couldn't create node. Name is empty");
    EXPECT_EQ(messageOf([&] { editor->root()->group({hero}, "x"); }), "");
    EXPECT_EQ(messageOf([&] { rig->group({a, {}}, "G"); }), "The node argument is null");
    EXPECT_EQ(GraphShape::of(editor->update()).connections, before.connections);
    auto empty = rig->group({rig->constantSettings(), rig->inputInterfaceNode()}, "Empty");
    EXPECT_TRUE(empty->getGroup().nodes.empty());
    EXPECT_EQ(empty->parentGroup()->id(), rig->id());
}

TEST_F(Grouping, UngroupJoinsThePathsThroughThePins) {
    auto a = rig->createRegularData("A", 1.0f, Data::Mode::Animation);
    auto c = rig->createRegularFunction("C", "CopyFloat");
    auto d = rig->createRegularFunction("D", "CopyFloat");
    auto straight = rig->createRegularFunction("S", "CopyFloat");
    auto g = asUpdateGroup(rig->createGroup("G"));
    auto x = g->createRegularFunction("X", "CopyFloat");
    auto y = g->createRegularFunction("Y", "CopyFloat");
    auto inner = asUpdateGroup(g->createGroup("Inner"));
    auto innerPin = inner->addInput("deep");
    auto in = g->addInput("in");
    auto out = g->addOutput("out");
    a->output()->connect(in);
    in->otherSide()->connect(x->input("in"));
    in->otherSide()->connect(y->input("in"));
    in->otherSide()->connect(innerPin);
    x->output("result")->connect(out->otherSide());
    out->connect(c->input("in"));
    out->connect(d->input("in"));
    auto through = g->addInput("through");
    auto throughOut = g->addOutput("throughOut");
    a->output()->connect(through);
    through->otherSide()->connect(throughOut->otherSide());
    throughOut->connect(straight->input("in"));
    g->addInput("deadInside");
    a->output()->connect(g->interfaceInput("deadInside"));
    g->addInput("deadOutside")->otherSide()->connect(y->activity());
    rig->constantDatas()->addData("Length", 2.0f);
    auto z = g->createRegularFunction("Z", "CopyFloat");
    auto n = g->createSettingFunction("N", "Not");
    g->constantDatas()->output("Length")->connect(z->input("in"));
    g->externalProperties()->output("fixation")->connect(n->input("in"));
    x->setPosition(7, 8);

    editor->ungroup(g);
    EXPECT_EQ(
        namedConnections(*editor),
        (std::set<std::string>{"A.A > X.in", "A.A > Y.in", "A.A > Inner.deep", "X.result > C.in", "X.result > D.in",
                               "A.A > S.in", "Constant Datas.Length > Z.in", "External properties.fixation > N.in"}));
    EXPECT_EQ(z->input("in")->connectedAttributes().at(0)->id(), rig->constantDatas()->output("Length")->id());
    EXPECT_EQ(n->input("in")->connectedAttributes().at(0)->id(), rig->externalProperties()->output("fixation")->id());
    EXPECT_EQ(editor->update().groups.get<domain::index::byId>().count(g->groupId()), 0u);
    for (const auto& node : std::vector<std::shared_ptr<Node>>{x, y, inner})
        EXPECT_EQ(node->parentGroup()->id(), rig->id());
    EXPECT_EQ(inner->interfaceInputs().size(), 1u);
    EXPECT_EQ(x->position(), std::make_pair(7, 8));
}

TEST_F(Grouping, UngroupRefusesWhatHasNoParentToJoin) {
    auto g = asUpdateGroup(rig->createGroup("G"));
    const hu::GroupId orphan(Guid::generateGuid());
    editor->update().newGroup("orphan", orphan);
    const auto before = GraphShape::of(editor->update());
    EXPECT_EQ(messageOf([&] { editor->ungroup({}); }), "The group argument is null");
    EXPECT_EQ(messageOf([&] { editor->ungroup(editor->root()); }), "Unable to ungroup root group");
    EXPECT_EQ(messageOf([&] { editor->ungroup(rig); }), "Unable to ungroup object root group");
    EXPECT_EQ(messageOf([&] { editor->ungroup(NodeFactory(editor.get()).create(orphan)); }),
              "Unable to ungroup group without parent");
    EXPECT_THROW(editor->ungroup(rig), std::invalid_argument);
    EXPECT_EQ(GraphShape::of(editor->update()), before);
}

}  // namespace
}  // namespace update_editor_test
