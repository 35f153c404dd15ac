#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "domain/scene/assets/assets_manager.h"
#include "domain/scene/assets/mesh.h"
#include "domain/scene/assets/mesh_dependency.h"
#include "domain/scene/assets/skinned_mesh_calc.h"
#include "domain/scene/collision/acd_mesh.h"
#include "domain/scene/collision/queries/convex_hull_mesh.h"
#include "domain/scene/collision/queries/skinned_mesh_pose.h"
#include "domain/scene/model/behaviours/joint.h"
#include "domain/scene/model/behaviours/mesh_object.h"
#include "scenecore/collision_scene/collision_scene_builder.h"
#include "scenecore/support/scene_fixture.h"

namespace collision_scene_test {
namespace {

namespace collision = domain::scene::collision;
namespace assets = domain::scene::assets;
using domain::scene::Scene;
using domain::scene::session::Session;
using AssetId = common::GenericId<assets::Asset>;
using Mode = model::Data::Mode;

// A unit cube skinned to two joints: every corner weighs 1 on the first joint and 0.3 on the second, which
// stands 2 units up; a rigid body at (1, 0, 0) and an object that is no mesh.
class SkinnedSceneTest : public ::testing::Test {
protected:
    SkinnedSceneTest() {
        common::geometry::Mesh cube;
        common::geometry::MeshSkin skin;
        for (int i = 0; i < 8; ++i) {
            cube.positions.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1.f);
            skin.vertices_weights.push_back({{0, 1.f}, {1, 0.3f}});
        }
        const int quads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
        for (const auto& q : quads)
            for (int c : {q[0], q[1], q[2], q[0], q[2], q[3]}) cube.vertices.push_back({c, 0, 0});
        cube.vertices_in_polygon = 3;
        skin.inverse_bind_matrices = {Eigen::Matrix4f::Identity(), Eigen::Matrix4f::Identity()};
        AssetId meshId;
        AssetId skinId;
        scene.inSession("Assets", [&](Session& s) {
            auto& manager = s.takeAssetsManager();
            meshId = manager.add(std::make_shared<assets::Mesh>(std::move(cube)));
            skinId = manager.add(std::make_shared<assets::MeshDependency>(std::move(skin)));
        });

        scene.inSession("Frames", [&](Session& s) { scene_test::setFrames(s, 2); });
        scene.inSession("Build", [&](Session& s) {
            SceneBuilder b(s.takeTopology(), s.takeStatics(), s.takeAnimation(true));
            for (int j = 0; j < 2; ++j) {
                joints.push_back(b.addObject("joint"));
                Eigen::Matrix4f matrix = Eigen::Matrix4f::Identity();
                matrix(1, 3) = 2.f * static_cast<float>(j);
                const DataId global = b.addValue(joints.back(), "global_matrix", Mode::Animation, matrix);
                b.add<bh::Joint>(joints.back(), [&](bh::Joint& joint) { joint.global_matrix = global; });
            }
            unlinkedJoint = b.addObject("unlinked joint");
            b.add<bh::Joint>(unlinkedJoint, [](bh::Joint&) {});
            meshObject = b.addObject("skin");
            b.add<bh::MeshObject>(meshObject, [&](bh::MeshObject& m) {
                m.mesh = meshId;
                m.mesh_dependency = skinId;
                m.linked_objects = joints;
            });
            body = b.addObject("body");
            const DataId position = b.addValue(body, "position", Mode::Static, Eigen::Vector3f(1.f, 0.f, 0.f));
            b.add<bh::RigidBody>(body, [&](bh::RigidBody& r) { r.position = position; });
        });
    }

    Scene scene;
    std::vector<ObjectId> joints;
    ObjectId unlinkedJoint, meshObject, body;
};

TEST_F(SkinnedSceneTest, SkinnedPositionsOfAMeshObject) {
    const auto result = assets::skinned_mesh_calc::calc(scene, meshObject, 0);
    ASSERT_EQ(result.positions.size(), 8u);
    // Weights are not normalised: 1 x p + 0.3 x (p + (0, 2, 0)).
    EXPECT_TRUE(result.positions[0].isApprox(Eigen::Vector3f(-0.65f, -0.05f, -0.65f)));
    EXPECT_THROW(assets::skinned_mesh_calc::calc(scene, meshObject, 2), std::out_of_range);
    EXPECT_THROW(assets::skinned_mesh_calc::calc(scene, body, 0), common::ZvkException);
}

TEST_F(SkinnedSceneTest, HullOfTheVerticesOfChosenJoints) {
    const auto meshes = collision::generateConvexMeshesFromRBAndJoints(scene, body, {joints[0]}, 0.01f, 1e-3f);
    ASSERT_EQ(meshes.size(), 1u);
    const auto& hull = meshes[0].geometry;
    EXPECT_EQ(hull.positions.size(), 8u);
    EXPECT_EQ(hull.vertices.size(), 36u);
    EXPECT_EQ(hull.normals.size(), 12u);
    for (const auto& p : hull.positions) {
        // Posed corners, in the frame of the rigid body at (1, 0, 0).
        EXPECT_NEAR(p.x(), -1.f + 1.3f * (p.x() < -1.f ? -0.5f : 0.5f), 1e-4);
    }
}

TEST_F(SkinnedSceneTest, WeightThresholdIsInclusive) {
    EXPECT_EQ(collision::generateConvexMeshesFromRBAndJoints(scene, body, {joints[1]}, 0.3f, 1e-3f).size(), 1u);
    EXPECT_THROW(collision::generateConvexMeshesFromRBAndJoints(scene, body, {joints[1]}, 0.31f, 1e-3f),
                 common::ZvkException);
}

TEST_F(SkinnedSceneTest, RefusedRequests) {
    EXPECT_THROW(collision::generateConvexMeshesFromRBAndJoints(scene, body, {}, 0.01f, 1e-3f), common::ZvkException);
    EXPECT_THROW(collision::generateConvexMeshesFromRBAndJoints(scene, body, {unlinkedJoint}, 0.01f, 1e-3f),
                 common::ZvkException);
    EXPECT_THROW(collision::generateConvexMeshesFromRBAndJoints(scene, meshObject, {joints[0]}, 0.01f, 1e-3f),
                 common::ZvkException);
}

TEST_F(SkinnedSceneTest, DecompositionOfAMeshObject) {
    const auto pieces = collision::generateACDMeshes(scene, meshObject, 1, 20000, 1.0, 10, 0);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_GE(pieces[0].geometry.positions.size(), 8u);
    EXPECT_THROW(collision::generateACDMeshes(scene, body, 1, 20000, 1.0, 10, 0), common::ZvkException);
}

}  // namespace
}  // namespace collision_scene_test
