#include <stdexcept>

#include <gtest/gtest.h>

#include "domain/scene/model/base_editor_viewers/behaviour_editor_base_impl.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/path_name/path_names.h"
#include "scenecore/support/editor_scene.h"

namespace {
using namespace scene_test;

PathName pn(std::string name, std::vector<std::string> path) {
    return PathName{std::move(name), std::move(path)};
}

TEST(PathNameTest, TextsAndComparisons) {
    EXPECT_EQ(pn("Head", {"Root", "Spine"}).toString(), "Root.Spine.Head");
    EXPECT_EQ(pn("Root", {}).toString(), "Root");
    EXPECT_EQ(pn("", {"A"}).toString(), "A.");
    EXPECT_TRUE(pn("", {"A"}).isEmpty());
    EXPECT_EQ(pn("C", {"A", "B"}), pn("C", {"A", "B"}));
    EXPECT_EQ(pn("C", {"A", "B"}).hash(), pn("C", {"A", "B"}).hash());
    EXPECT_TRUE(pn("C", {"A", "B"}) < pn("D", {"A", "B", "C"}));
    EXPECT_FALSE(pn("D", {"A", "B", "C"}) < pn("C", {"A", "B"}));
}

TEST(PathNameTest, NamespaceRule) {
    struct Case {
        std::string text, ns, expected;
    };
    const Case cases[] = {
        {"Hips", "b", "b:Hips"},     {"a:Hips", "b", "b:Hips"},           {"a:Hips", "", "Hips"},
        {"Hips", "", "Hips"},        {"a:c:Hips", "b", "b:c:Hips"},       {"x y:Hips", "b", "b:x y:Hips"},
        {"Hips", "a$1", "a$1:Hips"}, {"q:Hips", "a\\0$&", "a\\0$&:Hips"},
    };
    for (const auto& c : cases) {
        PathName name = pn(c.text, {c.text});
        name.setNamespace(c.ns);
        EXPECT_EQ(name.name, c.expected) << c.text << " / " << c.ns;
        EXPECT_EQ(name.path.at(0), c.expected);
    }
    EXPECT_EQ(pn("rig:Hips", {}).getNamespace(), "rig:");
    EXPECT_EQ(pn("Hips", {}).getNamespace(), "");
    EXPECT_EQ(pn("a b:Hips", {}).getNamespace(), "");
    EXPECT_EQ(getPathWithoutNamespace(pn("a:b:Hips", {"x:Root"})), pn("Hips", {"Root"}));
}

TEST(PathNameTest, NamesOnlyForest) {
    const auto names = getPathNames({{"Hips", ""}, {"Spine", "Hips"}, {"Head", "Spine"}});
    EXPECT_EQ(names.at("Head"), pn("Head", {"Hips", "Spine"}));
    EXPECT_EQ(names.at("Hips"), pn("Hips", {}));
    EXPECT_THROW(getPathNames({{"Head", "Neck"}}), std::out_of_range);
    // A cycle ends; its members keep an empty path.
    const auto cyclic = getPathNames({{"A", "B"}, {"B", "A"}});
    EXPECT_TRUE(cyclic.at("A").path.empty());
}

TEST(PathNameTest, FromTopology) {
    EditorScene scene;
    // hand's parent is arm; a third object under hand.
    const ObjectId finger = scene.addObject("finger");
    auto parented = std::make_unique<b::Basic>();
    parented->parent = scene.hand;
    scene.behaviourEditor().addBehaviour(finger, std::move(parented));

    EXPECT_EQ(getPathName(scene.topology, finger), pn("finger", {"arm", "hand"}));
    EXPECT_EQ(getPathName(scene.topology, scene.arm).toString(), "arm");
    // Only arm carries a Probe: hand is passed but not listed.
    EXPECT_EQ(getPathName(scene.topology, finger, std::string("Probe")), pn("finger", {"arm"}));

    const auto all = getPathNames({finger, scene.hand}, scene.topology, [](const ObjectId&) { return true; });
    EXPECT_EQ(all.at(pn("finger", {"arm", "hand"})), finger);
    EXPECT_EQ(all.at(pn("hand", {"arm"})), scene.hand);
    EXPECT_EQ(all.size(), 2u);
    const auto byName = getPathNamesByName(all);
    EXPECT_EQ(byName.count("finger"), 1u);
}

TEST(PathNameTest, CycleOfParentsInTheModelEndsTheWalk) {
    EditorScene scene;
    // A cycle as a stored file could carry it, written past the editors' checks.
    BehaviourEditorBaseImpl::editBehaviour(scene.topology, scene.armBasic,
                                           [&](Behaviour* b) { static_cast<b::Basic*>(b)->parent = scene.hand; });
    EXPECT_THROW(getPathName(scene.topology, scene.hand), std::runtime_error);
    const auto names = getPathNames({scene.hand}, scene.topology, [](const ObjectId&) { return true; });
    EXPECT_EQ(names.size(), 1u);
}

}  // namespace
