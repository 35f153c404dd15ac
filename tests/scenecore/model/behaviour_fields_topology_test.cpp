#include "domain/scene/model/behaviour_fields_topology.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "test_behaviours.h"

namespace {

using namespace domain::scene::model;
using scene_test::ObjectId;
using scene_test::Rig;

ObjectId newObject() {
    return ObjectId(Guid::generateGuid());
}

struct FieldsTopology : testing::Test {
    Rig rig;
    ObjectId l = newObject(), r = newObject(), u = newObject();
    void SetUp() override { rig.links = {l, r, u}; }
    void split() { ASSERT_TRUE(defineBehaviourFields(rig, "links", {"L", "R", "U"})); }
};

TEST_F(FieldsTopology, SplitRangeResolvesFieldsNotItsName) {
    split();
    const auto resolved = resolveBehaviourField(rig, "R");
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->property.get_name(), "links");
    EXPECT_EQ(resolved->fieldIndex, 1u);
    EXPECT_FALSE(resolveBehaviourField(rig, "links"));
    EXPECT_TRUE(usesTopologicalBehaviourFields(rig, rig.get_type().get_property("links")));
    // The range's own name is refused by hiding; the fields are hidden one by one.
    EXPECT_FALSE(setBehaviourFieldHidden(rig, "links", true));
    EXPECT_TRUE(setBehaviourFieldHidden(rig, "U", true));
    EXPECT_TRUE(isBehaviourFieldHidden(rig, "U"));
    EXPECT_FALSE(isBehaviourFieldHidden(rig, "L"));
    EXPECT_FALSE(setBehaviourPropertyAlias(rig, "links", "all"));
}

TEST_F(FieldsTopology, DefineChecksLengthAndUniqueNames) {
    rig.links = {l, r};
    EXPECT_FALSE(defineBehaviourFields(rig, "links", {"A", "B", "C"}));
    rig.links.clear();
    ASSERT_TRUE(defineBehaviourFields(rig, "links", {"A", "B", "C"}));
    EXPECT_EQ(rig.links, std::vector<ObjectId>(3));

    Rig other;
    other.links = {l, r, u};
    EXPECT_FALSE(defineBehaviourFields(other, "links", {"A", "target", "C"}));
    EXPECT_FALSE(defineBehaviourFields(other, "links", {"A", "A", "C"}));
    EXPECT_FALSE(hasBehaviourFieldsTopology(other));
    EXPECT_EQ(other.links, (std::vector{l, r, u}));
    ASSERT_TRUE(defineBehaviourFields(other, "links", {"", "", "C"}));
    EXPECT_FALSE(resolveBehaviourField(other, ""));
    EXPECT_FALSE(defineBehaviourFields(other, "label", {"x"}));
}

TEST_F(FieldsTopology, AliasesAndHiddenFlags) {
    EXPECT_FALSE(setBehaviourPropertyAlias(rig, "target", ""));
    EXPECT_FALSE(setBehaviourPropertyAlias(rig, "target", "target"));
    EXPECT_FALSE(setBehaviourPropertyAlias(rig, "target", "label"));
    ASSERT_TRUE(setBehaviourPropertyAlias(rig, "target", "aim"));
    EXPECT_EQ(resolveBehaviourField(rig, "aim")->property.get_name(), "target");
    EXPECT_EQ(resolveBehaviourField(rig, "target")->property.get_name(), "target");
    ASSERT_TRUE(setBehaviourFieldHidden(rig, "aim", true));
    ASSERT_TRUE(clearBehaviourPropertyAlias(rig, "target"));
    EXPECT_TRUE(isBehaviourFieldHidden(rig, "target"));
    EXPECT_FALSE(resolveBehaviourField(rig, "aim"));

    // Unhiding a plain property adds no entry; hiding adds one with an empty alias.
    Rig plain;
    EXPECT_TRUE(setBehaviourFieldHidden(plain, "label", false));
    EXPECT_FALSE(hasBehaviourFieldsTopology(plain));
    EXPECT_TRUE(setBehaviourFieldHidden(plain, "label", true));
    EXPECT_TRUE(hasBehaviourFieldsTopology(plain));
    EXPECT_FALSE(isBehaviourFieldHidden(plain, "target"));
    try {
        isBehaviourFieldHidden(plain, "nothing");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Behaviour field 'nothing' does not exist");
    }
}

TEST_F(FieldsTopology, AddRenameAndDeleteFields) {
    EXPECT_FALSE(addBehaviourField(rig, "links", "X"));
    EXPECT_TRUE(renameBehaviourField(rig, "nothing", "nothing"));
    split();
    ASSERT_TRUE(renameBehaviourField(rig, "R", "Right"));
    EXPECT_FALSE(renameBehaviourField(rig, "Right", "L"));
    EXPECT_FALSE(renameBehaviourField(rig, "target", "other"));
    ASSERT_TRUE(deleteBehaviourField(rig, "Right"));
    EXPECT_EQ(rig.links, (std::vector{l, u}));
    EXPECT_EQ(resolveBehaviourField(rig, "U")->fieldIndex, 1u);
    ASSERT_TRUE(addBehaviourField(rig, "links", "Extra"));
    EXPECT_EQ(rig.links.size(), 3u);
    // A range whose length drifted from its fields refuses field edits.
    rig.links.push_back(l);
    EXPECT_FALSE(addBehaviourField(rig, "links", "More"));
    EXPECT_FALSE(deleteBehaviourField(rig, "Extra"));
}

TEST_F(FieldsTopology, BackToPlainRange) {
    EXPECT_FALSE(useBehaviourPropertyAsRange(rig, "target"));
    ASSERT_TRUE(setBehaviourFieldHidden(rig, "links", true));
    ASSERT_TRUE(useBehaviourPropertyAsRange(rig, "links"));
    EXPECT_FALSE(hasBehaviourFieldsTopology(rig));
    split();
    EXPECT_TRUE(clearBehaviourFieldsTopology(rig));
    EXPECT_EQ(rig.links, (std::vector{l, r, u}));
    EXPECT_TRUE(resolveBehaviourField(rig, "links"));
}

TEST_F(FieldsTopology, KindsOfThePropertyTypeList) {
    EXPECT_EQ(behaviourPropertyKind(rig.get_type().get_property("label").get_type()), 0u);
    EXPECT_EQ(behaviourPropertyKind(rig.get_type().get_property("target").get_type()), 6u);
    EXPECT_EQ(behaviourPropertyKind(rig.get_type().get_property("links").get_type()), 12u);
    EXPECT_THROW(behaviourPropertyKind(rttr::type::get<int>()), std::runtime_error);
}

TEST_F(FieldsTopology, CloneCopiesReflectedStateAndMetadata) {
    split();
    rig.scratch = 5;
    rig.hidden = true;
    const auto copy = clone(rig);
    auto& cloned = static_cast<Rig&>(*copy);
    EXPECT_EQ(cloned.get_type(), rig.get_type());
    EXPECT_EQ(cloned.links, rig.links);
    EXPECT_NE(cloned.links.data(), rig.links.data());
    EXPECT_EQ(cloned.scratch, 0);
    EXPECT_TRUE(cloned.hidden);
    EXPECT_EQ(resolveBehaviourField(cloned, "U")->fieldIndex, 2u);
}

}  // namespace

#include "domain/scene/model/behaviours/mesh_object.h"

namespace {

// The library's own classes classify their lists like the tests' classes do.
TEST(FieldsTopologyOfLibraryClasses, MeshObjectLinkedObjectsSplitIntoFields) {
    auto mesh = createBehaviour("MeshObject");
    ASSERT_TRUE(mesh);
    const auto property = mesh->get_type().get_property("linked_objects");
    EXPECT_EQ(behaviourPropertyKind(property.get_type()), 12u);
    ASSERT_TRUE(defineBehaviourFields(*mesh, "linked_objects", {"hip", "knee"}));
    EXPECT_EQ(static_cast<behaviour::MeshObject&>(*mesh).linked_objects.size(), 2u);
    for (const auto& p : mesh->get_type().get_properties()) {
        EXPECT_NO_THROW(behaviourPropertyKind(p.get_type())) << p.get_name();
    }
}

}  // namespace

namespace {

TEST(FieldsTopologyOfLibraryClasses, EveryRegisteredPropertyHasAKind) {
    std::size_t classes = 0;
    for (const auto& type : rttr::type::get_types()) {
        if (!type.is_class() || type == rttr::type::get<Behaviour>() ||
            !type.is_derived_from(rttr::type::get<Behaviour>())) {
            continue;
        }
        ++classes;
        for (const auto& p : type.get_properties()) {
            EXPECT_NO_THROW(behaviourPropertyKind(p.get_type())) << type.get_name() << "." << p.get_name();
        }
    }
    EXPECT_GT(classes, 100u);
}

}  // namespace
