#include "domain/scene/assets/assets_manager.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "domain/scene/assets/dna_asset.h"
#include "domain/scene/assets/materials_link.h"
#include "domain/scene/assets/mesh.h"
#include "domain/scene/assets/mesh_blendshape.h"
#include "domain/scene/assets/mesh_dependency.h"
#include "domain/scene/assets/texture.h"
#include "domain/scene/command_manager.h"
#include "scenecore/support/scene_fixture.h"
#include "scenecore/support/scene_state.h"

namespace {

namespace assets = domain::scene::assets;
using assets::AssetsManager;
using AssetId = common::GenericId<assets::Asset>;
using testing::HasSubstr;
using testing::ThrowsMessage;

AssetId newId() {
    return AssetId(Guid::generateGuid());
}

std::shared_ptr<assets::Texture> texture(std::string name) {
    return std::make_shared<assets::Texture>(std::vector<std::uint8_t>{1, 2, 3}, std::move(name), "skin");
}

common::geometry::Mesh triangle() {
    common::geometry::Mesh mesh;
    mesh.positions = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
    mesh.normals = {{0, 0, 1, 0}};
    mesh.uvs = {{0, 0}};
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    mesh.vertices_in_polygon = 3;
    return mesh;
}

TEST(AssetsManager, AddGivesANullIdAFreshOneAndKeepsAGivenOne) {
    AssetsManager manager;
    auto fresh = texture("fresh");
    const AssetId assigned = manager.add(fresh);
    EXPECT_FALSE(assigned.isNull());
    EXPECT_EQ(fresh->id, assigned);
    auto kept = texture("kept");
    const AssetId given = newId();
    kept->id = given;
    EXPECT_EQ(manager.add(kept), given);
    EXPECT_EQ(&manager.at(given), kept.get());
    EXPECT_EQ(manager.find(assigned), fresh.get());
}

// It used to overwrite the asset stored under the id.
TEST(AssetsManager, AddOfATakenIdThrowsAndKeepsTheStoredAsset) {
    AssetsManager manager;
    auto first = texture("first");
    const AssetId id = manager.add(first);
    EXPECT_THAT([&] { manager.add(first); },
                ThrowsMessage<common::ZvkException>("asset already exists: " + to_string(id)));
    auto other = texture("other");
    other->id = id;
    EXPECT_THROW(manager.add(other), common::ZvkException);
    EXPECT_EQ(manager.size(), 1u);
    EXPECT_EQ(&manager.at(id), first.get());
}

TEST(AssetsManager, ACloneIsRefusedByItsSourcesManagerAndTakenByAnother) {
    AssetsManager manager;
    const AssetId id = manager.add(texture("source"));
    auto clone = manager.at(id).clone();
    EXPECT_THROW(manager.add(clone), common::ZvkException);
    AssetsManager other;
    EXPECT_EQ(other.add(clone), id);
}

TEST(AssetsManager, NullIdIsNeverFound) {
    AssetsManager manager;
    manager.add(texture("a"));
    EXPECT_THAT([&] { manager.at(AssetId()); },
                ThrowsMessage<common::ZvkException>("asset not found: 00000000-0000-0000-0000-000000000000"));
    EXPECT_EQ(manager.find(AssetId()), nullptr);
    EXPECT_FALSE(manager.contains(AssetId()));
}

TEST(AssetsManager, EraseSkipsMissingIdsAndLeavesLinks) {
    AssetsManager manager;
    const AssetId a = manager.add(texture("a"));
    const AssetId b = manager.add(texture("b"));
    manager.links[a] = "a.png";
    manager.erase({});
    manager.erase({newId()});
    EXPECT_EQ(manager.size(), 2u);
    manager.erase({a, newId()});
    EXPECT_EQ(manager.find(a), nullptr);
    EXPECT_NE(manager.find(b), nullptr);
    EXPECT_EQ(manager.links.at(a), "a.png");
}

TEST(AssetsManager, AnErasedAssetLivesWhileHeldElsewhere) {
    AssetsManager manager;
    auto held = texture("held");
    const AssetId id = manager.add(held);
    manager.erase({id});
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(held->name, "held");
}

TEST(AssetsManager, DefaultSkin) {
    for (std::size_t n : {0u, 3u}) {
        const auto skin = assets::createDefaultSkin(n);
        ASSERT_EQ(skin.vertices_weights.size(), n);
        for (const auto& weights : skin.vertices_weights) {
            EXPECT_EQ(weights, (std::vector<common::geometry::VertexWeight>{{0, 1.0f}}));
        }
        ASSERT_EQ(skin.inverse_bind_matrices.size(), 1u);
        EXPECT_EQ(skin.inverse_bind_matrices[0], Eigen::Matrix4f::Identity());
    }
    common::geometry::Mesh cube;
    cube.positions.assign(8, Eigen::Vector4f(0, 0, 0, 1));
    const assets::MeshDependency skin{assets::Mesh(std::move(cube))};
    EXPECT_EQ(skin.skin.vertices_weights.size(), 8u);
    EXPECT_TRUE(skin.id.isNull());
}

// Every kind: the clone keeps the id, equals its source and shares no storage with it.
TEST(AssetsManager, ClonesKeepIdAndCopyContent) {
    struct Case {
        const char* kind;
        std::function<std::shared_ptr<assets::Asset>()> make;
        // Whether two assets hold the same content.
        std::function<bool(const assets::Asset&, const assets::Asset&)> same;
        // Changes the source's content.
        std::function<void(assets::Asset&)> change;
    };
    const std::vector<Case> cases = {
        {"Mesh", [] { return std::make_shared<assets::Mesh>(triangle()); },
         [](const auto& a, const auto& b) {
             return dynamic_cast<const assets::Mesh&>(a).geometry == dynamic_cast<const assets::Mesh&>(b).geometry;
         },
         [](auto& a) { dynamic_cast<assets::Mesh&>(a).geometry.positions[0].x() = 5.f; }},
        {"MeshDependency", [] { return std::make_shared<assets::MeshDependency>(assets::createDefaultSkin(2)); },
         [](const auto& a, const auto& b) {
             return dynamic_cast<const assets::MeshDependency&>(a).skin ==
                    dynamic_cast<const assets::MeshDependency&>(b).skin;
         },
         [](auto& a) { dynamic_cast<assets::MeshDependency&>(a).skin.vertices_weights[1][0].weight = 0.5f; }},
        {"MeshBlendshape",
         [] {
             common::geometry::MeshShape shape;
             shape.name = "smile";
             shape.factor = 1.f;
             shape.vertices = {{1, 2, 3, 1}};
             return std::make_shared<assets::MeshBlendshape>(common::geometry::MeshBlendshape{{shape}});
         },
         [](const auto& a, const auto& b) {
             return dynamic_cast<const assets::MeshBlendshape&>(a).channels ==
                    dynamic_cast<const assets::MeshBlendshape&>(b).channels;
         },
         [](auto& a) { dynamic_cast<assets::MeshBlendshape&>(a).channels[0][0].vertices[0].y() = 9.f; }},
        {"Texture", [] { return texture("t"); },
         [](const auto& a, const auto& b) {
             const auto& x = dynamic_cast<const assets::Texture&>(a);
             const auto& y = dynamic_cast<const assets::Texture&>(b);
             return x.buffer == y.buffer && x.name == y.name && x.material_name == y.material_name;
         },
         [](auto& a) { dynamic_cast<assets::Texture&>(a).buffer[0] = 7; }},
        {"MaterialsLink",
         [] {
             return std::make_shared<assets::MaterialsLink>(
                 std::vector<std::uint64_t>{0, std::numeric_limits<std::uint64_t>::max()});
         },
         [](const auto& a, const auto& b) {
             return dynamic_cast<const assets::MaterialsLink&>(a).materials_by_polygons ==
                    dynamic_cast<const assets::MaterialsLink&>(b).materials_by_polygons;
         },
         [](auto& a) { dynamic_cast<assets::MaterialsLink&>(a).materials_by_polygons[0] = 3; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto source = c.make();
        source->id = newId();
        const auto clone = source->clone();
        EXPECT_EQ(clone->id, source->id);
        EXPECT_EQ(typeid(*clone), typeid(*source));
        EXPECT_TRUE(c.same(*clone, *source));
        c.change(*source);
        EXPECT_FALSE(c.same(*clone, *source));
    }
}

TEST(AssetsManager, MaterialsLinkHoldsUnsigned64BitIndices) {
    const assets::MaterialsLink link({std::numeric_limits<std::uint64_t>::max()});
    static_assert(std::is_same_v<decltype(link.materials_by_polygons)::value_type, std::uint64_t>);
    EXPECT_EQ(link.materials_by_polygons[0], 18446744073709551615ull);
}

// It used to share the source's assets and overwrite the target's of the same id.
TEST(AssetsManager, CopyClonesAndKeepsTheTargetsAssetsOfTheSameId) {
    AssetsManager source;
    AssetsManager target;
    const AssetId shared = source.add(texture("source's"));
    const AssetId only = source.add(texture("only in source"));
    source.links[only] = "only.png";
    auto targets = texture("target's");
    targets->id = shared;
    target.add(targets);

    assets::copyAssetManager(target, source);

    EXPECT_EQ(target.size(), 2u);
    EXPECT_EQ(&target.at(shared), targets.get());
    const auto& copied = dynamic_cast<const assets::Texture&>(target.at(only));
    EXPECT_NE(&copied, &source.at(only));
    EXPECT_EQ(copied.name, "only in source");
    EXPECT_EQ(copied.id, only);
    EXPECT_TRUE(target.links.empty());
}

// --- the scene's assets in sessions

class SceneAssets : public ::testing::Test {
protected:
    scene_test::SceneState capture() const { return scene_test::SceneState::capture(scene_); }
    const AssetsManager& assets() const { return scene_.getAssetsManager(); }

    domain::scene::Scene scene_;
};

TEST_F(SceneAssets, UndoAndRedoSwapTheAssetsTheSessionChanged) {
    std::shared_ptr<assets::Texture> kept = texture("kept");
    std::shared_ptr<assets::Texture> replaced = texture("replaced");
    ASSERT_TRUE(scene_.inSession("Add", [&](scene_test::Session& s) {
        auto& manager = s.takeAssetsManager();
        manager.add(kept);
        manager.add(replaced);
        manager.links[kept->id] = "kept.png";
    }));
    const auto before = capture();
    ASSERT_TRUE(scene_.inSession("Replace", [&](scene_test::Session& s) {
        auto& manager = s.takeAssetsManager();
        manager.erase({replaced->id});
        auto next = texture("next");
        next->id = replaced->id;
        manager.add(next);
        manager.add(texture("new"));
        manager.links.erase(kept->id);
    }));
    const auto after = capture();
    EXPECT_FALSE(scene_test::differingKeys(before, after).empty());

    scene_.getCommandManager().undo();
    auto expected = before;
    expected.set(scene_test::kUndoneCommandsKey, "1");
    EXPECT_PRED_FORMAT2(scene_test::sameState, expected, capture());
    // The snapshot shares the assets: undo puts back the very objects.
    EXPECT_EQ(assets().find(kept->id), kept.get());
    EXPECT_EQ(assets().find(replaced->id), replaced.get());

    scene_.getCommandManager().redo();
    EXPECT_PRED_FORMAT2(scene_test::sameState, after, capture());
}

TEST_F(SceneAssets, ACancelledSessionRestoresTheAssets) {
    ASSERT_TRUE(scene_.inSession("Add", [&](scene_test::Session& s) { s.takeAssetsManager().add(texture("a")); }));
    const auto before = capture();
    EXPECT_THROW(scene_.inSession("Fail",
                                  [&](scene_test::Session& s) {
                                      auto& manager = s.takeAssetsManager();
                                      manager.assets.clear();
                                      manager.add(texture("b"));
                                      throw std::runtime_error("cancelled on purpose");
                                  }),
                 std::runtime_error);
    EXPECT_PRED_FORMAT2(scene_test::sameState, before, capture());
}

TEST_F(SceneAssets, ASessionChangingOnlyAssetsIsOneCommand) {
    ASSERT_TRUE(scene_.inSession("Add", [&](scene_test::Session& s) { s.takeAssetsManager().add(texture("a")); }));
    EXPECT_EQ(scene_.getCommandManager().getExecutedCommands().size(), 1u);
    EXPECT_EQ(assets().size(), 1u);
}

}  // namespace
