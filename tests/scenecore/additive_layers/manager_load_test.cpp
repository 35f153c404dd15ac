#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/command_manager.h"
#include "scenecore/support/additive_world.h"
#include "scenecore/support/scene_state.h"

namespace {

using domain::scene::additive_layers::Layer;
using domain::scene::session::Session;
using scene_test::AdditiveWorld;
using scene_test::sameState;
using scene_test::SceneState;
namespace model = domain::scene::model;

// Installs loaded layers as the scene reader does: inside its session, between beforeLoad and
// afterLoad.
void load(AdditiveWorld& w, Layer base, std::vector<Layer> stacked, int current) {
    auto& m = w.manager();
    m.beforeLoad();
    struct After {
        domain::scene::additive_layers::Manager& m;
        ~After() { m.afterLoad(); }
    } after{m};
    w.scene.inSession("load",
                      [&](Session& s) { m.applyLoadedLayers(std::move(base), std::move(stacked), current, s); });
}

std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no exception";
}

// Without stacked layers the base animation object stays and takes the loaded frames and
// tracks; the loaded layer's other fields are not used.
TEST(AdditiveLoadTest, LoadingOnlyABaseLayerKeepsTheAnimationObjects) {
    AdditiveWorld w;
    auto& m = w.manager();
    const auto* main = &w.scene.get_animation();
    const auto* base = &m.getBaseAnimation();
    Layer loaded = m.getBaseLayer().makeCopy();
    loaded.name = "loaded";
    loaded.weight = 0.5f;
    loaded.layers.layers.at(w.track).sections[3];
    for (auto& frame : *loaded.animation) model::values<float>(frame).at(w.typeRank(2)) = 5.0f;
    load(w, std::move(loaded), {}, -1);
    EXPECT_TRUE(m.isSimpleMode());
    EXPECT_FALSE(m.isLoading());
    EXPECT_EQ(&w.scene.get_animation(), main);
    EXPECT_EQ(&m.getBaseAnimation(), base);
    for (const auto& frame : m.getBaseAnimation()) EXPECT_EQ(model::values<float>(frame).at(w.typeRank(2)), 5.0f);
    EXPECT_EQ(m.getBaseLayer().layers.layers.at(w.track).sections.count(3), 1u);
    EXPECT_EQ(m.getBaseLayer().name, "");
    EXPECT_EQ(m.getBaseLayer().weight, 1.0f);
}

// Loaded stacked layers make the former base animation object the result, which the scene
// keeps showing; the result is recomputed from the loaded layers.
TEST(AdditiveLoadTest, LoadingStackedLayersRecomputesTheResultInTheShownObject) {
    AdditiveWorld w;
    auto& m = w.manager();
    m.addStackedDeltaLayer();
    m.addStackedOverrideLayer();
    m.setStackedLayerWeight(0.5f, 1);
    m.setCurrentLayerIndex(0);
    ASSERT_TRUE(w.scene.inSession("raise", [&](Session& s) {
        for (auto& frame : s.takeAnimation(true)) model::values<float>(frame).at(w.typeRank(2)) += 2.0f;
    }));
    const Layer base = m.getBaseLayer().makeCopy();
    std::vector<Layer> stacked;
    for (int i = 0; i < m.getStackedLayersCount(); ++i) stacked.push_back(m.getStackedLayer(i).makeCopy());
    const model::Animation_frames expected = m.getResultAnimation();
    while (w.scene.getCommandManager().undo()) {}
    ASSERT_TRUE(m.isSimpleMode());
    const auto* main = &w.scene.get_animation();

    std::vector<Layer> copies;
    for (const auto& layer : stacked) copies.push_back(layer.makeCopy());
    load(w, base.makeCopy(), std::move(copies), 1);
    ASSERT_TRUE(m.isFullMode());
    EXPECT_EQ(m.getStackedLayersCount(), 2);
    EXPECT_EQ(m.getCurrentLayerIndex(), 1);
    EXPECT_EQ(&w.scene.get_animation(), main);
    EXPECT_EQ(&m.getResultAnimation(), main);
    EXPECT_EQ(m.getStackedLayer(1).weight, 0.5f);
    EXPECT_EQ(m.getStackedLayer(1).id, stacked[1].id);
    ASSERT_EQ(m.getResultAnimation().size(), expected.size());
    for (std::size_t f = 0; f < expected.size(); ++f) {
        EXPECT_NEAR(model::values<float>(m.getResultAnimation()[f]).at(w.typeRank(2)),
                    model::values<float>(expected[f]).at(w.typeRank(2)), 1e-5f)
            << f;
    }
}

// A layer without animation or a current index outside the loaded stack is refused before any
// change.
TEST(AdditiveLoadTest, BadLoadedLayersAreRefusedBeforeAnyChange) {
    AdditiveWorld w;
    auto& m = w.manager();
    m.addStackedDeltaLayer();
    const Layer base = m.getBaseLayer().makeCopy();
    const Layer stacked = m.getStackedLayer(0).makeCopy();
    const SceneState before = SceneState::capture(w.scene);
    const auto two = [&] {
        std::vector<Layer> layers;
        layers.push_back(stacked.makeCopy());
        layers.push_back(stacked.makeCopy());
        return layers;
    };
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string text;
    };
    const std::vector<Case> cases{
        {"base without animation",
         [&] {
             Layer bare;
             load(w, std::move(bare), {}, -1);
         },
         "Manager::applyLoadedLayers: layer without animation"},
        {"stacked without animation",
         [&] {
             std::vector<Layer> layers = two();
             layers[1].animation.reset();
             load(w, base.makeCopy(), std::move(layers), 0);
         },
         "Manager::applyLoadedLayers: layer without animation"},
        {"index at the count", [&] { load(w, base.makeCopy(), two(), 2); },
         "Manager::applyLoadedLayers: wrong current layer index"},
        {"index below -1", [&] { load(w, base.makeCopy(), two(), -2); },
         "Manager::applyLoadedLayers: wrong current layer index"},
        {"stacked index without stacked layers", [&] { load(w, base.makeCopy(), {}, 0); },
         "Manager::applyLoadedLayers: wrong current layer index"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(messageOf(c.call), c.text);
        EXPECT_FALSE(m.isLoading());
        EXPECT_PRED_FORMAT2(sameState, before, SceneState::capture(w.scene));
    }
}

}  // namespace
