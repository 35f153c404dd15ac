#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "editor_world.h"

namespace update_editor_test {
namespace {

using Nodes = EditorWorld;

std::vector<std::string> names(const Attributes& attributes) {
    std::vector<std::string> result;
    for (const auto& a : attributes) result.push_back(a->name());
    return result;
}

TEST_F(Nodes, PinNamesAreMadeUniqueThroughTheGroupOnly) {
    auto group = std::dynamic_pointer_cast<UpdateGroup>(rig->createGroup("G"));
    struct Step {
        const char* what;
        std::function<std::shared_ptr<InterfaceAttribute>()> add;
        std::string name;
    };
    const std::vector<Step> steps = {
        {"first input", [&] { return group->addInput("pos"); }, "pos"},
        {"second input", [&] { return group->addInput("pos"); }, "pos_1"},
        {"third input", [&] { return group->addInput("pos"); }, "pos_2"},
        {"outputs are a list of their own", [&] { return group->addOutput("pos"); }, "pos"},
    };
    for (const auto& step : steps) EXPECT_EQ(step.add()->name(), step.name) << step.what;
    EXPECT_EQ(names(group->inputs()), (std::vector<std::string>{"pos", "pos_1", "pos_2"}));
    group->inputInterfaceNode()->removeAttribute(group->interfaceInput("pos_1"));
    EXPECT_EQ(group->addInput("pos")->name(), "pos_1");
    EXPECT_EQ(messageOf([&] { group->inputInterfaceNode()->addAttribute("pos"); }),
              "Couldn't create attribute. Name pos is not unique");
    EXPECT_EQ(messageOf([&] { group->addInput(""); }), "Couldn't create attribute. Name is empty");
    EXPECT_EQ(messageOf([&] { group->interfaceInput("pos")->setName("pos"); }),
              "Attribute with name pos in group G already exists");
    EXPECT_EQ(messageOf([&] { group->interfaceInput("nope"); }),
              "Couldn't find attribute nope for group G and direction In");
    // Sides pair up: the other side of the other side is the pin itself.
    auto pin = group->interfaceInput("pos");
    auto inside = pin->otherSide();
    EXPECT_EQ(inside->side(), InterfaceAttribute::Side::InterfaceSide);
    EXPECT_EQ(inside->direction(), Direction::Out);
    EXPECT_EQ(inside->node()->name(), "In");
    EXPECT_EQ(pin->node()->id(), group->id());
    EXPECT_EQ(inside->originalDirection(), Direction::In);
    EXPECT_TRUE(*inside->otherSide() == *pin);
    EXPECT_EQ(names(group->inputInterfaceNode()->outputs()), names(group->inputs()));
    EXPECT_TRUE(group->inputInterfaceNode()->inputs().empty());
}

TEST_F(Nodes, DataValuesByFrameAndTheirRangeTexts) {
    auto a = rig->createRegularData("a", 1.5f, Data::Mode::Animation);
    auto m = rig->createRegularData("m", 2.5f, Data::Mode::Static);
    const std::string id = common::to_string(a->dataId());
    a->setValue(4.0f, 3);
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"last frame", [&] { EXPECT_EQ(std::get<float>(a->value(9)), 1.5f); }, ""},
        {"one frame set", [&] { EXPECT_EQ(std::get<float>(a->value(3)), 4.0f); }, ""},
        {"past the last frame", [&] { a->value(10); },
         fmt::format("getDataValue: cannot get value on frame 10 for data with id {}, last frame in animation is 9",
                     id)},
        {"static read of animation", [&] { a->value(); },
         fmt::format("getDataValue: static data with id {} does not exists", id)},
        {"static value", [&] { EXPECT_EQ(std::get<float>(m->value()), 2.5f); }, ""},
        {"frame write of static", [&] { m->setValue(1.0f, 0); }, "Only supported Animation data"},
        {"static input", [&] { m->input(); },
         fmt::format("Static data has no input attribute, only output. Data id: {}", common::to_string(m->dataId()))},
    };
    for (const auto& c : cases) EXPECT_EQ(messageOf(c.call), c.message) << c.what;
    EXPECT_ANY_THROW(a->setValue(3));
    EXPECT_EQ(std::get<float>(a->value(0)), 1.5f);
    EXPECT_EQ(names(a->outputs()), (std::vector<std::string>{"a", "a_actuality"}));
    EXPECT_EQ(m->attribute(Direction::In)->direction(), Direction::In);
    EXPECT_EQ(a->typeName(), "float");
    a->setPeriod(2.5f);
    EXPECT_EQ(a->getPeriod(), 2.5f);
    a->removePeriod();
    EXPECT_FALSE(a->getPeriod());
    EXPECT_FALSE(a->position());
    a->setPosition(10, -4);
    EXPECT_EQ(a->position(), std::make_pair(10, -4));
    a->clearPosition();
    EXPECT_FALSE(a->position());
    a->setActual(true);
    a->setActual(true);
    a->setActual(false);
    EXPECT_FALSE(a->isActual());
    // Settings: a static value, and per-frame values need animation layers.
    auto s = rig->createSettingData("s", std::int8_t{3}, Setting::Mode::Static);
    EXPECT_EQ(std::get<std::int8_t>(s->value()), 3);
    EXPECT_ANY_THROW(s->setValue(true));
    EXPECT_EQ(messageOf([&] { s->value(0); }), "DataViewer has to comprise layers");
    EXPECT_TRUE(s->inputs().empty());
    EXPECT_EQ(s->outputs().size(), 1u);
}

TEST_F(Nodes, FullNamesNameTheGroupsBelowTheRoot) {
    auto leg = std::dynamic_pointer_cast<UpdateGroup>(rig->createGroup("Leg"));
    auto knee = leg->createRegularFunction("Knee", "CopyFloat");
    EXPECT_EQ(knee->fullName(), "Hero.Leg.Knee");
    EXPECT_EQ(hero->fullName(), "Hero");
    EXPECT_EQ(leg->constantDatas()->fullName(), "Hero.Leg.Constant Datas");
    EXPECT_EQ(messageOf([&] { leg->constantDatas()->setName("x"); }),
              "Couldn't change name for Hero.Leg.Constant Datas");
    EXPECT_EQ(messageOf([&] { leg->constantDatas()->setPosition(1, 2); }),
              "Couldn't change position for Hero.Leg.Constant Datas");
    // The root update group of an object: its parent is the root, wrapped as an update group.
    EXPECT_TRUE(std::dynamic_pointer_cast<UpdateGroup>(rig->parentGroup()));
    EXPECT_TRUE(std::dynamic_pointer_cast<ObjectGroup>(editor->getNodeById(rig->parentGroup()->id())));
}

TEST_F(Nodes, TypedLookupsByNameAndDepth) {
    auto leg = std::dynamic_pointer_cast<UpdateGroup>(rig->createGroup("Leg"));
    auto foot = std::dynamic_pointer_cast<UpdateGroup>(leg->createGroup("Foot"));
    auto toe = std::dynamic_pointer_cast<UpdateGroup>(foot->createGroup("Toe"));
    leg->createRegularData("x", 1.0f, Data::Mode::Animation);
    toe->createRegularFunction("x", "CopyFloat");
    EXPECT_EQ(leg->nodeWithType<InterfaceNode>("In")->direction(), Direction::In);
    const std::string notType = messageOf([&] { leg->nodeWithType<RegularData>("In"); });
    EXPECT_EQ(notType.rfind("Node is not a type ", 0), 0u) << notType;
    EXPECT_EQ(messageOf([&] { leg->nodeWithType<RegularData>("nope"); }),
              "Couldn't find node with name nope in group Hero.Leg");
    EXPECT_TRUE(leg->nodeWithTypeDeep<RegularFunction>("x"));
    EXPECT_EQ(leg->nodeWithTypeDeep<UpdateGroup>("Toe")->groupId(), toe->groupId());
    EXPECT_FALSE(leg->nodeWithTypeDeep<UpdateGroup>("Nowhere"));
    EXPECT_FALSE(leg->nodeWithType2("regulardata", "x"));
    EXPECT_FALSE(leg->nodeWithType2("Group", "x"));
    EXPECT_TRUE(leg->nodeWithType2("ExternalProperties", "External properties"));
    EXPECT_TRUE(leg->nodeWithTypeDeep2("RegularFunction", "x"));
    std::shared_ptr<RegularFunction> kept;
    {
        auto found = leg->nodeDeep("x");
        kept = Group::nodePtrCastTo<RegularFunction>(leg->nodesDeep("x").back());
    }
    EXPECT_EQ(kept->name(), "x");
}

TEST_F(Nodes, MembersAndRemovalSetsByKind) {
    auto group = std::dynamic_pointer_cast<UpdateGroup>(rig->createGroup("G"));
    EXPECT_EQ(group->nodes().size(), 5u);
    for (const auto& n : group->nodes()) EXPECT_TRUE(n->isFictive());
    EXPECT_EQ(editor->root()->nodes().size(), 3u);  // Hero and the two constant nodes
    auto f = group->createRegularFunction("f", "CopyFloat");
    auto d = group->createRegularData("d", 1.0f, Data::Mode::Animation);
    auto s = group->createSettingData("s", true, Setting::Mode::Static);
    auto sf = group->createSettingFunction("sf", "Not");
    struct Case {
        const char* what;
        hu::NodeId id;
        ModelEntityIds removed;
    };
    const std::vector<Case> cases = {
        {"interface node", hu::InterfaceId{group->groupId(), Direction::In}, {}},
        {"external properties", hu::ExternalPropertiesId{group->groupId().guid()}, {}},
        {"function", f->funcId(), {}},
        {"setting function", sf->funcId(), {}},
        {"data", d->dataId(), {d->dataId()}},
        {"setting", s->dataId(), {s->dataId()}},
    };
    for (const auto& c : cases) EXPECT_EQ(group->removeNode(c.id), c.removed) << c.what;
    EXPECT_EQ(group->nodes().size(), 5u);
    EXPECT_EQ(messageOf([&] { group->removeNode(hero->objectId()); }), "Object can't be in the update group");
    auto root = editor->root();
    EXPECT_EQ(messageOf([&] { root->removeNode(hu::ConstantDatasId{root->groupId().guid()}); }),
              "Unsupported type of the node with name: Constant Datas");
    EXPECT_EQ(root->removeNode(hero->objectId()), ModelEntityIds{hero->objectId()});
    EXPECT_NO_THROW(hero->name());  // only deleteNode deletes the object from the model
}

TEST_F(Nodes, FunctionPortsConstantsAndExternalProperties) {
    auto f = rig->createRegularFunction("f", "CopyFloat");
    EXPECT_EQ(names(f->inputs()), (std::vector<std::string>{"in", "activity"}));
    EXPECT_EQ(f->arguments().size(), 1u);
    EXPECT_EQ(f->activity()->originId(), f->funcId());
    EXPECT_TRUE(f->isConvertible());
    EXPECT_EQ(messageOf([&] { rig->createRegularFunction("", "NoSuchType"); }), "Couldn't create node. Name is empty");
    EXPECT_EQ(messageOf([&] { rig->createRegularFunction("x", "NoSuchType"); }),
              "Unknown regular function name NoSuchType");
    EXPECT_EQ(messageOf([&] { rig->createSettingFunction("x", "NoSuchType"); }),
              "Unknown setting function name: NoSuchType");
    EXPECT_EQ(names(rig->externalProperties()->outputs()),
              (std::vector<std::string>{"fixation", "is_forward_kinematics", "kinematics_type", "interpolation_type",
                                        "is_interpolation", "is_stretching", "after_physics", "is_key"}));
    rig->constantDatas()->addData("half", 0.5f);
    rig->constantDatas()->addData("half", 0.5f);
    EXPECT_EQ(names(rig->constantDatas()->outputs()), std::vector<std::string>{"half"});
    rig->constantDatas()->addData("half", 0.25f);
    EXPECT_EQ(rig->constantDatas()->outputs().size(), 2u);
    auto leg = std::dynamic_pointer_cast<UpdateGroup>(rig->createGroup("Leg"));
    EXPECT_EQ(names(leg->constantDatas()->outputs()), names(rig->constantDatas()->outputs()));
    EXPECT_FALSE(rig->isSubUpdateGroup());
    EXPECT_TRUE(leg->isSubUpdateGroup());
}

TEST_F(Nodes, RemovingOneVectorElementMovesLaterConnectionsDown) {
    auto any = rig->createSettingFunction("any", "MultipleOr");
    any->resizeVectorInputs(0, 4);
    std::vector<std::shared_ptr<SettingData>> flags;
    for (int i = 0; i < 4; ++i) {
        flags.push_back(rig->createSettingData("flag" + std::to_string(i), true, Setting::Mode::Static));
        flags.back()->output()->connect(any->arguments()[static_cast<std::size_t>(i)]);
    }
    any->removeAttribute(any->arguments()[1]);
    EXPECT_EQ(any->sizeOfVectorInputs(0), 3);
    const std::vector<std::string> expected = {"flag0", "flag2", "flag3"};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto sources = any->arguments()[i]->connectedAttributes();
        ASSERT_EQ(sources.size(), 1u);
        EXPECT_EQ(sources[0]->name(), expected[i]);
    }
    const auto arguments = any->arguments();
    EXPECT_EQ(names(Attributes(arguments.begin(), arguments.end())),
              (std::vector<std::string>{"args[0]", "args[1]", "args[2]"}));
    EXPECT_EQ(messageOf([&] { any->removeAttribute(any->results()[0]); }),
              "Couldn't find attribute out in setting function Hero.any");
}

}  // namespace
}  // namespace update_editor_test
