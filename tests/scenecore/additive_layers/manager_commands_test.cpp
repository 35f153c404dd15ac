#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/selection.h"
#include "scenecore/support/additive_world.h"
#include "scenecore/support/scene_state.h"

namespace {

using domain::scene::session::Session;
using scene_test::AdditiveWorld;
using scene_test::sameState;
using scene_test::SceneState;
namespace model = domain::scene::model;
namespace layers = domain::scene::layers;

std::size_t executed(const domain::scene::Scene& scene) {
    return scene.getCommandManager().getExecutedCommands().size();
}

// AdditiveWorld with a second track holding a second object with one float, a full-tracks delta
// layer current, and both floats raised by 2 through the result, so that the layer stores 2.
struct ClearWorld : AdditiveWorld {
    ClearWorld() {
        scene.inSession("second", [&](Session& s) {
            auto& tree = s.takeLayers(true);
            second = layers::Editor(tree).createLayer("Second", tree.root_id);
            other = common::GenericId<model::ModelObject>(Guid::generateGuid());
            domain::scene::SceneModelEditor(s).addObject("other", scene.getTopology().hierarchyUpdate().root_group_id,
                                                         other);
            otherFloat = domain::scene::SceneDataEditor(s)
                             .addData(other, "f", scene_test::Data::Mode::Animation, 1.0f,
                                      scene_test::DataId(Guid::generateGuid()))
                             .id;
            domain::scene::SceneModelEditor(s).moveObjectsToLayer({other}, second);
        });
        auto& m = manager();
        m.setCopyFullTracksInAddStackedLayer(true);
        m.addStackedDeltaLayer();
        m.setCurrentLayerIndex(0);
        scene.inSession("raise", [&](Session& s) {
            for (auto& frame : s.takeAnimation(true)) {
                model::values<float>(frame).at(typeRank(2)) += 2.0f;
                model::values<float>(frame).at(otherRank()) += 2.0f;
            }
        });
    }
    std::uint64_t otherRank() const {
        const auto& record = *scene.getTopology().data().get<domain::index::byId>().find(otherFloat);
        return scene.getTopology().data().rank<model::data_type_rank_tag>(record);
    }
    void select(std::vector<Guid> tracks, std::uint64_t first, std::uint64_t last) {
        scene.inSession("select", [&](Session& s) {
            if (tracks.empty()) {
                s.takeLayersSelector().setSelection(layers::index::IndicesContainer{});
            } else {
                s.takeLayersSelector().setFullSelectionByParts(tracks, first, last);
            }
        });
    }
    float stored(std::size_t frame, std::uint64_t rank) const {
        return model::values<float>(manager_().getStackedLayer(0).animation->at(frame)).at(rank);
    }
    const domain::scene::additive_layers::Manager& manager_() const { return scene.getAdditiveLayersManager(); }

    Guid second;
    common::GenericId<model::ModelObject> other;
    scene_test::DataId otherFloat;
};

// Clearing resets the current layer to neutral values on the selected frames (the range clamped
// to the layer's frames), for the data of the selected tracks only; keys stay and the result
// shows the base again there.
TEST(AdditiveClearTest, ClearingResetsTheSelectedFramesOfTheSelectedTracks) {
    ClearWorld w;
    auto& m = w.manager();
    const auto rank = w.typeRank(2);
    for (std::size_t f = 0; f < 8; ++f) {
        ASSERT_NEAR(w.stored(f, rank), 2.0f, 1e-5f);
        ASSERT_NEAR(w.stored(f, w.otherRank()), 2.0f, 1e-5f);
    }
    w.select({w.track}, 7, 9);
    const auto keys = [&] {
        std::vector<std::uint64_t> frames;
        for (const auto& [id, track] : m.getStackedLayer(0).layers.layers.layerById) {
            for (const auto& [frame, section] : track.sections) frames.push_back(frame);
        }
        return frames;
    };
    const auto keysBefore = keys();
    const SceneState before = SceneState::capture(w.scene);
    const auto count = executed(w.scene);
    m.clearDeltasAtCurrentLayerOnSelectedFramesAndTracks();
    EXPECT_EQ(executed(w.scene), count + 1);
    // The key at 7 is reset; the frames before it follow the STEP interval of the key at 0.
    for (std::size_t f = 0; f < 7; ++f) EXPECT_NEAR(w.stored(f, rank), 2.0f, 1e-5f) << f;
    EXPECT_NEAR(w.stored(7, rank), 0.0f, 1e-5f);
    const auto& cleared = m.getStackedLayer(0).animation->at(7);
    EXPECT_EQ(model::values<int>(cleared).at(w.typeRank(1)), 0);
    EXPECT_TRUE(model::values<Eigen::Vector3f>(cleared).at(w.typeRank(3)).isZero());
    EXPECT_NEAR(model::values<float>(m.getResultAnimation().at(7)).at(rank),
                model::values<float>(m.getBaseAnimation().at(7)).at(rank), 1e-5f);
    // The other track's data are not touched.
    for (std::size_t f = 0; f < 8; ++f) EXPECT_NEAR(w.stored(f, w.otherRank()), 2.0f, 1e-5f) << f;
    EXPECT_EQ(keys(), keysBefore);
    ASSERT_TRUE(w.scene.getCommandManager().undo());
    SceneState undone = SceneState::capture(w.scene);
    undone.set(scene_test::kUndoneCommandsKey, before.entries().at(scene_test::kUndoneCommandsKey));
    undone.set(scene_test::kExecutedCommandsKey, before.entries().at(scene_test::kExecutedCommandsKey));
    EXPECT_PRED_FORMAT2(sameState, before, undone);
}

// Without a selected frame, with the base layer current or in simple mode nothing happens.
TEST(AdditiveClearTest, ClearingWithoutFramesOrOnTheBaseLayerPushesNothing) {
    struct Case {
        const char* name;
        bool select;
        int current;
        bool simple;
    };
    for (const auto& c : std::vector<Case>{{"no selected cell", false, 0, false},
                                           {"base layer current", true, -1, false},
                                           {"simple mode", true, -1, true}}) {
        SCOPED_TRACE(c.name);
        ClearWorld w;
        auto& m = w.manager();
        if (c.select) {
            w.select({w.track}, 0, 7);
        } else {
            w.select({}, 0, 0);
        }
        if (c.current != m.getCurrentLayerIndex()) m.setCurrentLayerIndex(c.current);
        if (c.simple) m.deleteStackedLayer(0);
        const SceneState before = SceneState::capture(w.scene);
        m.clearDeltasAtCurrentLayerOnSelectedFramesAndTracks();
        EXPECT_PRED_FORMAT2(sameState, before, SceneState::capture(w.scene));
    }
}

}  // namespace
