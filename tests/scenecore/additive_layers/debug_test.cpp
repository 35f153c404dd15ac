#include "domain/scene/additive_layers/debug.h"

#include <functional>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/model/behaviours/transform.h"
#include "domain/scene/selector/selection_changer.h"
#include "domain/scene/session/session_control.h"
#include "scenecore/support/additive_world.h"
#include "scenecore/support/scene_state.h"

namespace {

using domain::GeneralInterpolatorType;
using domain::scene::additive_layers::Debug;
using domain::scene::session::Session;
using scene_test::AdditiveWorld;
using scene_test::sameState;
using scene_test::SceneState;
namespace layers = domain::scene::layers;
namespace model = domain::scene::model;

template <class F>
std::string messageOf(F&& f) {
    try {
        f();
    } catch (const std::bad_variant_access&) {
        return "bad_variant_access";
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no exception";
}

const layers::Layer& trackOf(const layers::Layers& tree, const Guid& id) {
    return tree.layers.layerById.at(id);
}

TEST(AdditiveDebugTest, TrackTextNamesEachKeyAndItsInterval) {
    const std::vector<std::pair<GeneralInterpolatorType, char>> letters{
        {GeneralInterpolatorType::BEZIER, 'b'},         {GeneralInterpolatorType::LOW_AMPLITUDE_BEZIER, 'v'},
        {GeneralInterpolatorType::LINEAR, 'l'},         {GeneralInterpolatorType::STEP, 's'},
        {GeneralInterpolatorType::FIXED, 'f'},          {GeneralInterpolatorType::NONE, 'n'},
        {GeneralInterpolatorType::CLAMPED_BEZIER, 'a'}, {GeneralInterpolatorType::AI, 'i'},
        {static_cast<GeneralInterpolatorType>(9), '?'}};
    for (const auto& [type, letter] : letters) {
        layers::Layer track;
        track.sections[0].interval.interpolation = type;
        track.sections[12].interval.interpolation = GeneralInterpolatorType::STEP;
        EXPECT_EQ(Debug::strTrack(track), std::string("0") + letter + ",12s");
    }
    layers::Layer track;
    track.sections[0].interval.interpolation = GeneralInterpolatorType::BEZIER;
    track.sections[5].interval.interpolation = GeneralInterpolatorType::STEP;
    EXPECT_EQ(Debug::strTrack(track), "0b,5s");
    EXPECT_EQ(Debug::strTrack(layers::Layer{}), "");
}

TEST(AdditiveDebugTest, LayersInfoAndSourceChoices) {
    AdditiveWorld w;
    Debug debug(w.scene);
    EXPECT_EQ(debug.getLayersInfo(), "simple mode!\n----\n");
    EXPECT_EQ(debug.strTracks(Debug::Source::BaseLayer), "Track: 0s,7s; ");
    w.manager().addStackedDeltaLayer();
    w.manager().addStackedOverrideLayer();
    EXPECT_EQ(debug.getLayersInfo(), "base layer: 0s,7s\nstacked layer [0]: 0s\nstacked layer [1]: 0s\n----\n");
    EXPECT_EQ(&debug.getLayer(Debug::Source::BaseLayer), &w.manager().getBaseLayer());
    EXPECT_EQ(&debug.getLayer(Debug::Source::StackedLayer_1), &w.manager().getStackedLayer(1));
    EXPECT_EQ(&debug.getTracks(Debug::Source::CurrentLayer), &w.scene.get_layers());
    w.manager().setCurrentLayerIndex(1);
    EXPECT_EQ(&debug.getTracks(Debug::Source::CurrentLayer), &w.manager().getStackedLayer(1).layers);
    EXPECT_EQ(debug.strMergedTrack(Debug::Source::StackedLayer_0), "0s");
    const std::vector<std::pair<std::function<void()>, std::string>> refused{
        {[&] { debug.getLayer(Debug::Source::ResultAnimation); }, "Debug::getLayer: wrong call"},
        {[&] { debug.getLayer(Debug::Source::MainAnimation); }, "Debug::getLayer: wrong call"},
        {[&] { debug.getLayer(Debug::Source::CurrentLayer); }, "Debug::getLayer: wrong call"},
        {[&] { debug.getLayerNonConst(Debug::Source::MainAnimation); }, "Debug::getLayerNonConst: wrong call"},
        {[&] { debug.getTracks(Debug::Source::ResultAnimation); }, "Debug::getTracks: wrong call"},
        {[&] { debug.getLayer(Debug::Source::StackedLayer_2); }, "getStackedLayer: wrong index"},
    };
    for (const auto& [call, text] : refused) EXPECT_EQ(messageOf(call), text);
}

// The result and every additive layer's own frames of one Vector3f data of the one selected
// object; the preset name reads the object's Transform position.
TEST(AdditiveDebugTest, DataInfoWritesEveryAnimationOfTheSelectedObject) {
    AdditiveWorld w(2);
    const auto vector = w.ids[3];
    ASSERT_TRUE(w.scene.inSession("values", [&](Session& s) {
        for (auto& frame : s.takeAnimation(true)) {
            model::values<Eigen::Vector3f>(frame).at(w.typeRank(3)) = Eigen::Vector3f(1.5f, -2.25f, 0.125f);
        }
        domain::scene::SceneBehaviourEditor behaviours(s);
        const auto transform = behaviours.addBehaviour(w.object, std::make_unique<model::behaviour::Transform>());
        behaviours.setBehaviourData(transform, "global_position", vector);
    }));
    w.manager().addStackedDeltaLayer();
    Debug debug(w.scene);
    EXPECT_EQ(messageOf([&] { debug.getDataInfo("v3", false); }), "must be selected exactly 1 object");
    ASSERT_TRUE(
        w.scene.inSession("select", [&](Session& s) { s.takeSelector().apply_selection({w.object}, w.object); }));
    const std::string expected =
        "result animation:\n [0]: 1.5, -2.25, 0.125\n [1]: 1.5, -2.25, 0.125\n"
        "base layer:\n [0]: 1.5, -2.25, 0.125\n [1]: 1.5, -2.25, 0.125\n"
        "stacked layer [0]:\n [0]: 0, 0, 0\n----\n";
    EXPECT_EQ(debug.getDataInfo("v3", false), expected);
    EXPECT_EQ(debug.getDataInfo("global_pos", true), expected);
    EXPECT_EQ(messageOf([&] { debug.getDataInfo("global_position", true); }),
              "unknown preset data name: global_position");
    EXPECT_EQ(messageOf([&] { debug.getDataInfo("nothing", false); }), "data 'nothing' not found in selected object");
    EXPECT_EQ(messageOf([&] { debug.getDataInfo("v2", false); }), "bad_variant_access");
    ASSERT_TRUE(w.scene.inSession("two", [&](Session& s) {
        const auto other = common::GenericId<model::ModelObject>(Guid::generateGuid());
        domain::scene::SceneModelEditor(s).addObject("other", w.scene.getTopology().hierarchyUpdate().root_group_id,
                                                     other);
        s.takeSelector().apply_selection({w.object, other}, w.object);
    }));
    EXPECT_EQ(messageOf([&] { debug.getDataInfo("v3", false); }), "must be selected exactly 1 object");
}

// A toggle at a frame without keys adds one on every track; a second toggle removes them.
// Undoing the session and the command gives back the tree and frames before.
TEST(AdditiveDebugTest, SwitchKeyTogglesKeysAsUndoableEdits) {
    for (const auto source : {Debug::Source::BaseLayer, Debug::Source::StackedLayer_0}) {
        SCOPED_TRACE(static_cast<int>(source));
        AdditiveWorld w;
        w.manager().addStackedDeltaLayer();
        Debug debug(w.scene);
        const SceneState before = SceneState::capture(w.scene);
        const auto executed = w.scene.getCommandManager().getExecutedCommands().size();
        debug.switchKey(3, source);
        EXPECT_EQ(trackOf(debug.getTracks(source), w.track).sections.count(3), 1u);
        EXPECT_GE(debug.getLayer(source).animation->size(), 4u);
        const SceneState keyed = SceneState::capture(w.scene);
        debug.switchKey(3, source);
        EXPECT_EQ(trackOf(debug.getTracks(source), w.track).sections.count(3), 0u);
        while (w.scene.getCommandManager().getExecutedCommands().size() > executed) {
            ASSERT_TRUE(w.scene.getCommandManager().undo());
        }
        SceneState now = SceneState::capture(w.scene);
        now.set(scene_test::kUndoneCommandsKey, before.entries().at(scene_test::kUndoneCommandsKey));
        EXPECT_PRED_FORMAT2(sameState, before, now);
        ASSERT_TRUE(w.scene.getCommandManager().redo());
        ASSERT_TRUE(w.scene.getCommandManager().redo());
        EXPECT_EQ(trackOf(debug.getTracks(source), w.track).sections.count(3), 1u);
        now = SceneState::capture(w.scene);
        now.set(scene_test::kUndoneCommandsKey, keyed.entries().at(scene_test::kUndoneCommandsKey));
        EXPECT_PRED_FORMAT2(sameState, keyed, now);
    }
}

// The interval change is one command, the session after it: undo gives the interval back,
// also when the session could not start.
TEST(AdditiveDebugTest, SetInterpolationIsOneUndoableCommand) {
    AdditiveWorld w;
    Debug debug(w.scene);
    const auto interval = [&] { return trackOf(w.scene.get_layers(), w.track).sections.at(0).interval.interpolation; };
    const auto original = interval();
    ASSERT_NE(original, GeneralInterpolatorType::LINEAR);
    const SceneState before = SceneState::capture(w.scene);
    const auto undone = [&] {
        SceneState now = SceneState::capture(w.scene);
        now.set(scene_test::kUndoneCommandsKey, before.entries().at(scene_test::kUndoneCommandsKey));
        return now;
    };

    domain::scene::session::SessionControl control(w.scene);
    auto* open = control.startSession("open");
    EXPECT_NE(messageOf([&] { debug.setInterpolation(GeneralInterpolatorType::LINEAR, 3, Debug::Source::BaseLayer); }),
              "no exception");
    control.cancelSession(open);
    EXPECT_EQ(interval(), GeneralInterpolatorType::LINEAR);
    ASSERT_TRUE(w.scene.getCommandManager().undo());
    EXPECT_EQ(interval(), original);
    EXPECT_PRED_FORMAT2(sameState, before, undone());
    w.scene.getCommandManager().fullClear();

    debug.setInterpolation(GeneralInterpolatorType::LINEAR, 3, Debug::Source::BaseLayer);
    EXPECT_EQ(interval(), GeneralInterpolatorType::LINEAR);
    ASSERT_TRUE(w.scene.getCommandManager().undo());
    ASSERT_TRUE(w.scene.getCommandManager().undo());
    EXPECT_FALSE(w.scene.getCommandManager().undo());
    EXPECT_EQ(interval(), original);
    EXPECT_PRED_FORMAT2(sameState, before, undone());
}

}  // namespace
