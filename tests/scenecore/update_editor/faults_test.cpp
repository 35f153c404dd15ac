#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "editor_world.h"

namespace update_editor_test {
namespace {

using Faults = EditorWorld;

TEST_F(Faults, WrapperOfADeadEditorRefusesInsteadOfReadingFreedMemory) {
    std::shared_ptr<RegularFunction> kept;
    std::shared_ptr<NodeAttribute> port;
    {
        UpdateEditor shortLived(*provider);
        auto group = shortLived.getNodeCopy(rig);
        kept = group->createRegularFunction("f", "CopyFloat");
        port = kept->input("in");
        EXPECT_EQ(kept->name(), "f");
    }
    const std::string gone = "The update editor of this node no longer exists";
    EXPECT_EQ(messageOf([&] { kept->name(); }), gone);
    EXPECT_EQ(messageOf([&] { port->connectedAttributes(); }), gone);
    EXPECT_EQ(messageOf([&] { kept->editor(); }), gone);
    EXPECT_THROW(kept->setName("g"), std::logic_error);
    // The id stays readable and a copy made by a living editor works.
    EXPECT_EQ(editor->getNodeCopy(kept)->name(), "f");
}

TEST_F(Faults, ConnectRefusesALoopOfGroupPins) {
    auto group = std::dynamic_pointer_cast<UpdateGroup>(rig->createGroup("G"));
    auto in = group->addInput("in");
    auto out = group->addOutput("out");
    in->otherSide()->connect(out->otherSide());
    EXPECT_EQ(messageOf([&] { out->connect(in); }), "It's impossible to connect attributes: loop of group pins");
    EXPECT_EQ(editor->update().connections.size(), 1u);
    // A loop stored as it is (a crafted file) still ends every walk.
    editor->addConnection({out->groupAttributeId(), in->groupAttributeId()});
    auto f = rig->createRegularFunction("f", "CopyFloat");
    editor->addConnection({out->groupAttributeId(), hu::RegularFunctionAttributeId{f->funcId(), "in"}});
    EXPECT_TRUE(f->input("in")->connectedLeaves(false).empty());
    // Nothing feeds the loop; from inside it reaches f alone.
    const auto leaves = in->connectedLeavesInUndirectedGraph();
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0]->id(), hu::AttributeId(hu::RegularFunctionAttributeId{f->funcId(), "in"}));
}

TEST_F(Faults, PinsOfTheRootGroupSeenFromOutsideHaveNoParentGroup) {
    auto root = editor->root();
    auto inside = root->inputInterfaceNode()->addAttribute("top");
    auto outside = inside->otherSide();
    EXPECT_EQ(outside->side(), InterfaceAttribute::Side::GroupSide);
    EXPECT_EQ(messageOf([&] { outside->otherSide(); }), "Parent group doesn't exist");
    EXPECT_EQ(messageOf([&] { outside->connectedAttributes(); }), "Parent group doesn't exist");
    EXPECT_EQ(messageOf([&] { outside->connect(hero->rootGroup()->addOutput("x")); }), "Parent group doesn't exist");
    EXPECT_EQ(messageOf([&] { root->addInput("x"); }), "It's impossible to add input for root grop");
}

TEST_F(Faults, MovingAPinPastTheEndPutsItLast) {
    auto group = std::dynamic_pointer_cast<UpdateGroup>(rig->createGroup("G"));
    auto a = group->addInput("a");
    group->addInput("b");
    group->addInput("c");
    const auto names = [&] {
        std::string text;
        for (const auto& pin : group->inputs()) text += pin->name();
        return text;
    };
    auto node = group->inputInterfaceNode();
    node->moveAttribute(a, 100);
    EXPECT_EQ(names(), "bca");
    node->moveAttribute(a, 0);
    EXPECT_EQ(names(), "abc");
    node->moveAttribute(a, 1);
    EXPECT_EQ(names(), "bac");
}

TEST_F(Faults, ConvertibleSettersReportAnUnknownId) {
    const Guid unknown = Guid::generateGuid();
    EXPECT_EQ(messageOf([&] { editor->setRegularFunctionConvertible(hu::HyperedgeId(unknown), false); }),
              fmt::format("Couldn't find RegularFunction with id {}", to_string(unknown)));
    EXPECT_EQ(messageOf([&] { editor->setSettingFunctionConvertible(unknown, false); }),
              fmt::format("Couldn't find SettingFunction with id {}", to_string(unknown)));
    auto f = rig->createRegularFunction("f", "CopyFloat");
    editor->setRegularFunctionConvertible(f->funcId(), false);
    EXPECT_FALSE(f->isConvertible());
}

TEST_F(Faults, RemoveNodeRefusesANodeOfAnotherGroup) {
    auto group = std::dynamic_pointer_cast<UpdateGroup>(rig->createGroup("G"));
    auto elsewhere = rig->createRegularData("elsewhere", 1.0f, Data::Mode::Animation);
    EXPECT_EQ(messageOf([&] { group->removeNode(elsewhere->id()); }),
              "The node with name: elsewhere isn't a member of this group");
    EXPECT_NO_THROW(elsewhere->name());
    // A sub-group goes with everything nested in it.
    auto inner = std::dynamic_pointer_cast<UpdateGroup>(group->createGroup("Inner"));
    auto a = inner->createRegularData("a", 1.0f, Data::Mode::Animation);
    auto s = inner->createSettingData("s", true, Setting::Mode::Static);
    inner->createRegularFunction("f", "CopyFloat");
    const auto removed = rig->removeNode(group->id());
    EXPECT_EQ(removed, (ModelEntityIds{a->dataId(), s->dataId()}));
    EXPECT_EQ(editor->update().regular_functions.size(), 0u);
    EXPECT_EQ(editor->update().groups.get<domain::index::byId>().count(inner->groupId()), 0u);
}

TEST_F(Faults, SettingFunctionRefusesAnOutputIndexPastItsIdsAndOversizedVectors) {
    auto any = rig->createSettingFunction("any", "MultipleOr");
    auto out = any->results().front();
    editor->update().modify(any->funcId(), [](hu::SettingFunction& f) { f.output_ids.clear(); });
    EXPECT_EQ(messageOf([&] { out->outputId(); }),
              fmt::format("No output with index 0 was found for SettingFunction 'any' with id {}",
                          to_string(any->funcId().guid())));
    const SettingFunctionAttribute input({any->funcId(), 0, 0}, Direction::In, editor.get());
    EXPECT_EQ(messageOf([&] { input.outputId(); }), "Input attribute has no evaluated value!");
    EXPECT_ANY_THROW(any->resizeVectorInputs(0, 65536));
    EXPECT_EQ(any->sizeOfVectorInputs(0), 0);
    any->resizeVectorInputs(0, 65535);
    EXPECT_EQ(any->sizeOfVectorInputs(0), 65535);
    EXPECT_ANY_THROW(any->increaseInputVector(0));
    EXPECT_EQ(any->sizeOfVectorInputs(0), 65535);
}

TEST_F(Faults, ShrinkingAVectorDisconnectsTheRemovedElementsAndTheirDependents) {
    auto spline = rig->createRegularFunction("spline", "IKSpline");
    spline->resizeVectorInputs(3, "ls");
    const auto fed = [&](const std::string& path) {
        auto d = rig->createRegularData(path, 0.0f, Data::Mode::Animation);
        editor->addConnection({d->output()->id(), hu::RegularFunctionAttributeId{spline->funcId(), path}});
    };
    const auto feeding = [&](const std::string& path) {
        auto d = rig->createRegularData(path, 0.0f, Data::Mode::Animation);
        editor->addConnection({hu::RegularFunctionAttributeId{spline->funcId(), path}, d->input()->id()});
    };
    for (const char* path : {"ls[0]", "ls[1]", "ls[2]"}) fed(path);
    for (const char* path : {"P[0]", "P[1]", "P[2]", "Q[2]"}) feeding(path);
    spline->decreaseVector("ls", Direction::In);
    // ls[2], P[2] and Q[2] are gone with their connections.
    EXPECT_EQ(editor->update().connections.size(), 4u);
    spline->resizeVectorInputs(1, "ls");
    EXPECT_EQ(editor->update().connections.size(), 2u);
    for (const auto& c : editor->update().connections.get<domain::index::Sequence>()) {
        const auto& end = std::get<hu::RegularFunctionAttributeId>(
            std::holds_alternative<hu::RegularFunctionAttributeId>(c.source) ? c.source : c.destination);
        EXPECT_TRUE(end.attribute_id == "ls[0]" || end.attribute_id == "P[0]") << end.attribute_id;
    }
}

TEST_F(Faults, GroupingLeavesThisGroupsInterfaceNodesInPlace) {
    auto outer = std::dynamic_pointer_cast<UpdateGroup>(rig->createGroup("Outer"));
    auto in = outer->addInput("in");
    auto out = outer->addOutput("out");
    auto f = outer->createRegularFunction("f", "CopyFloat");
    in->otherSide()->connect(f->input("in"));
    f->output("result")->connect(out->otherSide());
    auto inner = outer->group({outer->inputInterfaceNode(), outer->outputInterfaceNode(), f}, "Inner");
    const auto& members = inner->getGroup().nodes;
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(*members.begin(), f->id());
    // Both of Outer's pins now reach f through pins of Inner named after Outer's interface nodes.
    EXPECT_EQ(inner->interfaceInput("In")->connectedAttributes().at(0)->id(), in->id());
    EXPECT_EQ(inner->interfaceOutput("Out")->connectedAttributes().at(0)->id(), out->id());
    EXPECT_EQ(f->input("in")->connectedAttributes().at(0)->id(), inner->interfaceInput("In")->id());
}

}  // namespace
}  // namespace update_editor_test
