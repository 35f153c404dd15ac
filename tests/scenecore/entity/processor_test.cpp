#include "domain/scene/entity3d/processor.h"

#include <any>
#include <stdexcept>

#include <gtest/gtest.h>

#include "domain/scene/entity3d/interfaces/general_ref.h"
#include "domain/scene/entity3d/interfaces/interfaces.h"
#include "domain/scene/model/behaviours/fixation.h"
#include "domain/scene/model/behaviours/pivot_customization.h"

namespace {

using namespace domain::scene;
using namespace domain::scene::entity3d::interfaces;
using entity3d::Processor;

Entity3d_id toolId() {
    return Tool_object_id(Guid::generateGuid());
}

TEST(Processor, RegisteringAnInterfaceTwiceFailsAndKeepsTheFirst) {
    Processor p;
    p.registerInterface<Identity>().get<Identity::processorName>() = [] { return std::string("first"); };
    try {
        p.registerInterface<Identity>();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "interface domain::scene::entity3d::interfaces::Identity already exists");
    }
    EXPECT_EQ(p.findInterface<Identity>()->get<Identity::processorName>()(), "first");
}

TEST(Processor, CopiesCarryTheCallablesAndMissingInterfacesAreNull) {
    Processor p;
    int calls = 0;
    p.registerInterface<Deletion>().get<Deletion::deleteObjects>() = [&] { ++calls; };
    Processor copy = p;
    copy.findInterface<Deletion>()->callIfDef<Deletion::deleteObjects>();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(copy.findInterface<Transform>(), nullptr);
    // An unset method is skipped by callIfDef.
    Processor empty;
    empty.registerInterface<Deletion>();
    empty.findInterface<Deletion>()->callIfDef<Deletion::deleteObjects>();
    EXPECT_FALSE(empty.findInterface<Deletion>()->isDef<Deletion::deleteObjects>());
}

TEST(Processor, InterfacesSharingAMethodIdAreIndependent) {
    Processor p;
    const Entity3d_id a = toolId(), b = toolId();
    p.registerInterface<Hierarchy>().get<Hierarchy::children>() = [a](const Entity3d_id&) {
        return std::vector<Entity3d_id>{a};
    };
    p.registerInterface<SelectionHierarchy>().get<SelectionHierarchy::children>() = [b](const Entity3d_id&) {
        return std::vector<Entity3d_id>{b};
    };
    EXPECT_EQ(p.findInterface<Hierarchy>()->get<Hierarchy::children>()(a).front(), a);
    EXPECT_EQ(p.findInterface<SelectionHierarchy>()->get<SelectionHierarchy::children>()(a).front(), b);
}

TEST(Processor, EntityIdsCompareByAlternativeAndGuid) {
    const Guid g = Guid::generateGuid();
    const Entity3d_id model = common::GenericId<model::ModelObject>(g);
    const Entity3d_id tool = Tool_object_id(g);
    EXPECT_NE(model, tool);
    EXPECT_EQ(to_guid(model), to_guid(tool));
    EXPECT_NE(std::hash<Entity3d_id>{}(model), std::hash<Entity3d_id>{}(tool));
    EXPECT_TRUE(is_null(Entity3d_id{}));
    EXPECT_EQ(Entity3d_id{}.index(), 0u);
    EXPECT_EQ(to_string(tool), to_string(g));
}

view::Object node(std::string name, Entity3d_id id, std::vector<view::Object> children = {}) {
    view::Object o;
    o.name = std::move(name);
    o.id = id;
    o.children = std::move(children);
    return o;
}

TEST(ViewObject, SearchIsDepthFirstAndCopiesTheSubtree) {
    const Entity3d_id root = toolId(), a = toolId(), twice = toolId(), missing = toolId();
    const view::Object tree =
        node("root", root, {node("a", a, {node("deep", twice, {node("leaf", toolId())})}), node("later", twice)});
    struct Case {
        Entity3d_id id;
        std::string name;
        std::size_t children;
    };
    for (const Case& c : {Case{root, "root", 2}, Case{a, "a", 1}, Case{twice, "deep", 1}, Case{missing, "", 0}}) {
        const view::Object found = getViewObject(c.id, tree);
        EXPECT_EQ(found.name, c.name);
        EXPECT_EQ(found.children.size(), c.children);
        EXPECT_EQ(found.id, c.name.empty() ? Entity3d_id{} : c.id);
    }
    // A deeper node with a null id is never a match.
    const view::Object withNull = node("root", root, {node("null", Entity3d_id{})});
    EXPECT_TRUE(getViewObject(Entity3d_id{}, withNull).name.empty());
}

TEST(FindFirstBehaviour, FollowsTheBehavioursRecord) {
    Processor none;
    EXPECT_EQ(findFirstBehaviour<model::behaviour::PivotCustomization>(GeneralRef::of<Behaviours>(none), toolId()),
              nullptr);
    EXPECT_THROW(findFirstBehaviour<model::behaviour::PivotCustomization>(GeneralRef{}, toolId()), std::bad_any_cast);
    EXPECT_THROW(findFirstBehaviour<model::behaviour::PivotCustomization>(GeneralRef::of<Transform>(none), toolId()),
                 std::bad_any_cast);

    Processor p;
    static const model::behaviour::Fixation fixation;
    p.registerInterface<Behaviours>().get<Behaviours::behaviours>() = [](std::type_index type, const Entity3d_id&) {
        std::vector<const model::Behaviour*> result;
        if (type == typeid(model::behaviour::Fixation)) result.push_back(&fixation);
        return result;
    };
    const GeneralRef ref = GeneralRef::of<Behaviours>(p);
    EXPECT_EQ(findFirstBehaviour<model::behaviour::Fixation>(ref, toolId()), &fixation);
    EXPECT_EQ(findFirstBehaviour<model::behaviour::PivotCustomization>(ref, toolId()), nullptr);
}

}  // namespace
