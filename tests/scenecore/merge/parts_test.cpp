#include "domain/scene/parts/parts.h"

#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "domain/scene/model/access/records.h"
#include "domain/scene/model/behaviours/part_scene.h"
#include "domain/scene/model/model_object_container.h"
#include "scenecore/merge/piece_scene.h"

namespace merge_test {
namespace {

namespace parts = domain::scene::parts;
using PartScene = model::behaviour::PartScene;

domain::scene::PasteTarget targetOf(Session& s) {
    return {s.takeTopology(),           s.takeStatics(),   s.takeAnimation(true), s.takeSettings(),
            s.takeDescriptionStorage(), s.takeLayers(true)};
}

// A part scene: a part object of each kind. The UpdateGroup part's update holds "groups
// container" with a group holding a group; the Object part carries its PartScene; the objects
// parts list "a" and "b", both at the root.
struct PartWorld {
    PartWorld() {
        buildStage(scene, first, second, prop);
        scene.inSession("Parts", [&](Session& s) {
            domain::scene::SceneModelEditor editor(s);
            auto& rig = s.takeTopology().hierarchyUpdate();
            const auto root = rig.root_group_id;
            for (ObjectId* id : {&groupPart, &objectPart, &objectsPart, &a, &b}) {
                *id = editor.addObject("object", root, freshId<ObjectId>());
            }
            rig.newGroup(containerName, container);
            rig.setNodeToGroup(rig.objectById(groupPart).rootGroupId, container);
            rig.newGroup("piece", piece);
            rig.setNodeToGroup(container, piece);
            rig.newGroup("leaf", leaf);
            rig.setNodeToGroup(piece, leaf);

            domain::scene::SceneDataEditor data(s);
            domain::scene::SceneBehaviourEditor behaviours(s);
            const auto addPart = [&](const ObjectId& owner, parts::Type type) {
                const auto partType = data.addData(owner, "part type", model::Data::Mode::Static,
                                                   static_cast<int>(type), freshId<DataId>())
                                          .id;
                const auto id = behaviours.addBehaviour(owner, "PartScene", freshId<BehaviourId>());
                behaviours.setBehaviourData(id, "part_type", partType);
                return std::pair(id, partType);
            };
            std::tie(objectBehaviour, objectPartType) = addPart(objectPart, parts::Type::Object);
            const auto listing = addPart(objectsPart, parts::Type::ObjectGroup).first;
            behaviours.setBehaviourModelObjectsToRange(listing, "objects", {a, b});
        });
    }

    std::string containerName = "groups container";
    Scene scene;
    Guid first, second;
    ObjectId prop, groupPart, objectPart, objectsPart, a, b;
    BehaviourId objectBehaviour;
    DataId objectPartType;
    hu::GroupId container = freshId<hu::GroupId>(), piece = freshId<hu::GroupId>();
    hu::GroupId leaf = freshId<hu::GroupId>();
};

TEST(Parts, UpdateGroupPartInsertsIntoTheTargetGroupEachTimeAnew) {
    PartWorld world;
    const auto cache = parts::getCacheForGroupContainer(world.scene, world.groupPart);
    EXPECT_EQ(cache->group, world.container);
    EXPECT_EQ(cache->ids.root_group, world.container);
    EXPECT_EQ(cache->scene.animation.size(), 1u);
    const auto targetGroup = world.scene.getTopology().hierarchyUpdate().objectById(world.prop).rootGroupId;
    std::vector<hu::GroupId> tops;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(world.scene.inSession("insert", [&](Session& s) {
            const auto [root, others, top] = parts::insertAsUpdateGroupPart(*cache, targetGroup, targetOf(s));
            EXPECT_EQ(others.size(), 2u);
            tops.push_back(top);
        }));
    }
    const auto& rig = world.scene.getTopology().hierarchyUpdate();
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_NE(tops[0], tops[1]);
    for (const auto& top : tops) {
        EXPECT_EQ(rig.parentGroupId(top), targetGroup);
        EXPECT_EQ(rig.groupById(top).name, "piece");
        EXPECT_EQ(rig.groupById(top).nodes.size(), 1u);
    }
}

TEST(Parts, AGroupsContainerMustBeNamedExactly) {
    PartWorld world;
    world.scene.inSession("rename", [&](Session& s) {
        s.takeTopology().hierarchyUpdate().modify(world.container, [](hu::Group& g) { g.name = "Groups Container"; });
    });
    try {
        parts::getGroupsContainer(world.groupPart, world.scene.getTopology());
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  fmt::format("The part object {} does not comprise a groups container", world.groupPart));
    }
}

TEST(Parts, ObjectPartLosesItsPartMarksAndJoinsTheTargetGroup) {
    PartWorld world;
    const auto cache = parts::getCaheForObjectContainer(world.scene, world.objectPart);
    const auto targetGroup = world.scene.getTopology().hierarchyUpdate().objectById(world.prop).rootGroupId;
    ObjectId inserted;
    ASSERT_TRUE(world.scene.inSession("insert", [&](Session& s) {
        inserted = parts::insertAsObjectPart(*cache, world.objectPart, targetGroup, targetOf(s), s.takeAssetsManager(),
                                             nullptr);
    }));
    const auto& topology = world.scene.getTopology();
    EXPECT_NE(inserted, world.objectPart);
    EXPECT_EQ(model::access::findBehaviour<PartScene>(inserted, topology), nullptr);
    const auto& rig = topology.hierarchyUpdate();
    EXPECT_EQ(rig.parentGroupId(inserted), targetGroup);
    EXPECT_EQ(rig.groupById(rig.root_group_id).nodes.count(hu::NodeId(inserted)), 0u);
    for (const auto& d : topology.data().get<domain::index::Sequence>()) {
        EXPECT_FALSE(d.objectId == inserted && d.name == "part type");
    }
    EXPECT_NE(model::access::findBehaviour<PartScene>(world.objectPart, topology), nullptr);
}

TEST(Parts, ObjectsPartMovesItsObjectsIntoTheTargetGroup) {
    PartWorld world;
    const auto cache = parts::getCaheForObjectsContainer(world.scene, world.objectsPart);
    EXPECT_EQ(cache->objects, (std::vector<ObjectId>{world.a, world.b}));
    const auto targetGroup = world.scene.getTopology().hierarchyUpdate().objectById(world.prop).rootGroupId;
    std::pair<std::unordered_set<ObjectId>, std::unordered_set<hu::GroupId>> inserted;
    ASSERT_TRUE(world.scene.inSession("insert", [&](Session& s) {
        inserted = parts::insertAsObjectsPart(*cache, targetGroup, targetOf(s), s.takeAssetsManager(), nullptr);
    }));
    ASSERT_EQ(inserted.first.size(), 2u);
    const auto& rig = world.scene.getTopology().hierarchyUpdate();
    for (const auto& object : inserted.first) {
        EXPECT_EQ(rig.parentGroupId(object), targetGroup);
        EXPECT_FALSE(object == world.a || object == world.b);
    }
}

// The selected objects of a part are taken from the part scene's root group only.
TEST(Parts, SelectedObjectsPartKeepsObjectsAtTheRoot) {
    PartWorld world;
    const auto cache = parts::getCaheForSelectedObjectsContainer(world.scene, world.objectsPart);
    EXPECT_EQ(cache->objects.size(), 2u);
    EXPECT_TRUE(cache->object_groups.empty());
    const auto targetGroup = world.scene.getTopology().hierarchyUpdate().objectById(world.prop).rootGroupId;
    std::unordered_set<ObjectId> inserted;
    ASSERT_TRUE(world.scene.inSession("insert", [&](Session& s) {
        inserted = parts::insertAsSelectedObjectsPart(*cache, targetGroup, targetOf(s), s.takeAssetsManager(), nullptr);
    }));
    EXPECT_EQ(inserted.size(), 2u);
    EXPECT_EQ(parts::typeNames().at(parts::Type::SelectedObjects), "SelectedObjects");
}

}  // namespace
}  // namespace merge_test
