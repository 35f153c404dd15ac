#include "domain/scene/additive_layers/manager.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "common/zvk_exception.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/layers/editor.h"
#include "domain/scene/layers/selection.h"
#include "domain/scene/model/access/ranks.h"
#include "scenecore/support/additive_world.h"
#include "scenecore/support/scene_state.h"

namespace {

using domain::scene::additive_layers::Layer;
using domain::scene::additive_layers::Manager;
using domain::scene::additive_layers::WeightGetter;
using scene_test::AdditiveWorld;
using scene_test::sameState;
using scene_test::SceneState;

std::size_t executed(const domain::scene::Scene& scene) {
    return scene.getCommandManager().getExecutedCommands().size();
}

template <class F>
std::string messageOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no exception";
}

// Every animation of every additive layer holds exactly one slot per Animation data.
void expectLayersMatchTopology(const domain::scene::Scene& scene) {
    const auto& topology = scene.getTopology();
    const auto& manager = scene.getAdditiveLayersManager();
    const auto check = [&](const domain::scene::model::Animation_frames& frames, const std::string& what) {
        for (const auto& frame : frames) {
            for (std::uint64_t type = 0; type < domain::scene::model::data_value_type_count; ++type) {
                const auto expected = domain::scene::model::access::storage::size(
                    type, domain::scene::model::Data::Mode::Animation, topology);
                const std::array<std::size_t, 11> sizes{
                    std::get<0>(frame).size(), std::get<1>(frame).size(), std::get<2>(frame).size(),
                    std::get<3>(frame).size(), std::get<4>(frame).size(), std::get<5>(frame).size(),
                    std::get<6>(frame).size(), std::get<7>(frame).size(), std::get<8>(frame).size(),
                    std::get<9>(frame).size(), std::get<10>(frame).size()};
                const auto actual = sizes[type];
                EXPECT_EQ(actual, expected) << what << " type " << type;
            }
        }
    };
    check(manager.getBaseAnimation(), "base");
    for (int i = 0; i < manager.getStackedLayersCount(); ++i) {
        check(*manager.getStackedLayer(i).animation, "stacked " + std::to_string(i));
    }
    if (manager.isFullMode()) check(manager.getResultAnimation(), "result");
    if (manager.hasResultAnimationPrevious()) check(manager.getResultAnimationPrevious(), "previous");
}

TEST(AdditiveManagerTest, NewManagerIsInSimpleMode) {
    domain::scene::Scene scene;
    const auto& manager = scene.getAdditiveLayersManager();
    EXPECT_TRUE(manager.isSimpleMode());
    EXPECT_EQ(manager.getCurrentLayerIndex(), -1);
    EXPECT_EQ(&manager.getLayer(-1), &manager.getBaseLayer());
    EXPECT_EQ(&manager.getCurrentLayer(), &manager.getBaseLayer());
    EXPECT_EQ(manager.getBaseAnimation().size(), 1u);
    EXPECT_EQ(messageOf([&] { manager.getResultAnimation(); }), "getResultAnimation: is null");
    EXPECT_EQ(messageOf([&] { manager.getStackedLayer(0); }), "getStackedLayer: wrong index");
}

TEST(AdditiveManagerTest, SwitchingModesKeepsTheMainAnimationObject) {
    AdditiveWorld w;
    const auto* main = &w.scene.get_animation();
    const auto frames = w.scene.get_animation().size();
    w.manager().addStackedDeltaLayer();
    EXPECT_TRUE(w.manager().isFullMode());
    EXPECT_EQ(&w.scene.get_animation(), main);
    EXPECT_NE(&w.manager().getBaseAnimation(), main);
    EXPECT_EQ(w.manager().getBaseAnimation().size(), frames);
    EXPECT_EQ(w.manager().getStackedLayer(0).animation->size(), 1u);
    w.scene.getCommandManager().undo();
    EXPECT_TRUE(w.manager().isSimpleMode());
    EXPECT_EQ(&w.scene.get_animation(), main);
    w.scene.getCommandManager().redo();
    EXPECT_EQ(&w.scene.get_animation(), main);
    w.manager().deleteStackedLayer(0);
    EXPECT_TRUE(w.manager().isSimpleMode());
    EXPECT_EQ(&w.scene.get_animation(), main);
    EXPECT_EQ(w.scene.get_animation().size(), frames);
}

// Each command, undone and redone twice, gives back exactly the states before and after.
TEST(AdditiveManagerTest, EveryCommandUndoesAndRedoesExactly) {
    const std::vector<std::pair<std::string, std::function<void(Manager&, const Guid&)>>> commands{
        {"add override", [](Manager& m, const Guid&) { m.addStackedOverrideLayer(); }},
        {"delete", [](Manager& m, const Guid&) { m.deleteStackedLayer(0); }},
        {"swap", [](Manager& m, const Guid&) { m.swapStackedLayers(0, 1); }},
        {"enable", [](Manager& m, const Guid&) { m.setStackedLayerEnabled(false, 1); }},
        {"weight", [](Manager& m, const Guid&) { m.setStackedLayerWeight(0.25f, 0); }},
        {"name", [](Manager& m, const Guid&) { m.setStackedLayerName("named", 1); }},
        {"current", [](Manager& m, const Guid&) { m.setCurrentLayerIndex(0); }},
        {"track weight", [](Manager& m, const Guid& t) { m.setTrackWeight(1, t, 0.5f); }},
        {"merge", [](Manager& m, const Guid&) { m.merge(); }},
        {"merge some",
         [](Manager& m, const Guid&) {
             m.mergeParticularLayers({-1, 1});
         }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        AdditiveWorld w;
        w.manager().addStackedDeltaLayer();
        w.manager().addStackedOverrideLayer();
        w.manager().setCurrentLayerIndex(1);
        w.manager().setTrackWeight(0, w.track, 0.75f);
        const SceneState before = SceneState::capture(w.scene);
        const auto count = executed(w.scene);
        command(w.manager(), w.track);
        ASSERT_EQ(executed(w.scene), count + 1);
        EXPECT_EQ(w.scene.getCommandManager().getExecutedCommands().front()->name, "Additive layers manager action");
        SceneState after = SceneState::capture(w.scene);
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(w.scene.getCommandManager().undo());
            SceneState undone = SceneState::capture(w.scene);
            undone.set(scene_test::kUndoneCommandsKey, "0");
            undone.set(scene_test::kExecutedCommandsKey, before.entries().at(scene_test::kExecutedCommandsKey));
            EXPECT_PRED_FORMAT2(sameState, before, undone);
            ASSERT_TRUE(w.scene.getCommandManager().redo());
            EXPECT_PRED_FORMAT2(sameState, after, SceneState::capture(w.scene));
        }
        expectLayersMatchTopology(w.scene);
    }
}

TEST(AdditiveManagerTest, CurrentIndexFollowsDeleteAndSwap) {
    AdditiveWorld w;
    auto& m = w.manager();
    m.addStackedDeltaLayer();
    m.addStackedDeltaLayer();
    m.addStackedDeltaLayer();
    m.setCurrentLayerIndex(2);
    m.deleteStackedLayer(0);
    EXPECT_EQ(m.getCurrentLayerIndex(), 1);
    m.swapStackedLayers(0, 1);
    EXPECT_EQ(m.getCurrentLayerIndex(), 0);
    m.deleteStackedLayer(0);
    EXPECT_EQ(m.getCurrentLayerIndex(), -1);
    const auto count = executed(w.scene);
    m.setCurrentLayerIndex(-1);
    EXPECT_EQ(executed(w.scene), count);
}

// Refused indices change nothing and push nothing.
TEST(AdditiveManagerTest, RefusedIndicesLeaveTheStateAlone) {
    AdditiveWorld w;
    auto& m = w.manager();
    m.addStackedDeltaLayer();
    m.addStackedDeltaLayer();
    const SceneState before = SceneState::capture(w.scene);
    const std::vector<std::pair<std::function<void()>, std::string>> cases{
        {[&] { m.deleteStackedLayer(2); }, "getStackedLayerNonConst: wrong index"},
        {[&] { m.deleteStackedLayer(-1); }, "getStackedLayerNonConst: wrong index"},
        {[&] {
             m.mergeParticularLayers({-1, 5});
         },
         "Manager::mergeParticularLayers: wrong index 5"},
        {[&] {
             m.mergeParticularLayers({-2, 0});
         },
         "Manager::mergeParticularLayers: wrong index -2"},
        {[&] { m.setCurrentLayerIndex(-2); }, "Manager::setcurrentLayerIndex; newIndex is not valid"},
        {[&] { m.setCurrentLayerIndex(2); }, "Manager::setcurrentLayerIndex; newIndex is not valid"},
        {[&] { m.setStackedLayerWeight(0.5f, 7); }, "getStackedLayerNonConst: wrong index"},
    };
    for (const auto& [call, text] : cases) {
        EXPECT_EQ(messageOf(call), text);
        EXPECT_PRED_FORMAT2(sameState, before, SceneState::capture(w.scene));
    }
}

// An action that throws half way puts back the snapshot and pushes no command.
TEST(AdditiveManagerTest, FailingActionLeavesTheStateAsItWas) {
    AdditiveWorld w;
    auto& m = w.manager();
    m.addStackedDeltaLayer();
    const SceneState before = SceneState::capture(w.scene);
    EXPECT_EQ(messageOf([&] {
                  m.doWithCommand(
                      [&] {
                          m.getStackedLayerNonConst(0).name = "half";
                          m.getStackedLayersNonConst().clear();
                          throw std::runtime_error("broken");
                      },
                      true, true);
              }),
              "broken");
    EXPECT_PRED_FORMAT2(sameState, before, SceneState::capture(w.scene));
}

TEST(AdditiveManagerTest, TrackWeightsAndWeightGetters) {
    AdditiveWorld w;
    auto& m = w.manager();
    m.addStackedDeltaLayer();
    const auto data = w.ids[2];
    EXPECT_EQ(m.getTrackWeight(m.getStackedLayer(0), data), 1.0f);
    m.setTrackWeight(0, w.track, 0.5f);
    EXPECT_EQ(m.getTrackWeight(m.getStackedLayer(0), data), 0.5f);
    EXPECT_FALSE(m.allWeightsAre1(0));
    m.switchTrackWeight(0, w.track, false);
    EXPECT_EQ(m.getTrackWeight(m.getStackedLayer(0), data), 0.0f);
    EXPECT_TRUE(m.allWeightsAre1(0));
    const auto count = executed(w.scene);
    m.unsetTrackWeight(0, Guid::generateGuid());
    EXPECT_EQ(executed(w.scene), count);
    std::vector<float> list(10);
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = static_cast<float>(i);
    const WeightGetter getter(m, m.getStackedLayer(0), list);
    EXPECT_EQ(getter.getWeight(30, nullptr), 9.0f);
    const WeightGetter empty(m, m.getStackedLayer(0), std::vector<float>{});
    EXPECT_EQ(empty.getWeight(3, nullptr), m.getStackedLayer(0).weight);
}

// Composition: a delta layer adds its value on every frame; editing the result while the
// layer is current stores the difference in the layer.
TEST(AdditiveManagerTest, ResultComposesAndEditsFlowIntoTheCurrentLayer) {
    AdditiveWorld w;
    auto& m = w.manager();
    const auto rank = w.typeRank(2);
    const auto base = domain::scene::model::values<float>(m.getBaseAnimation().at(3)).at(rank);
    m.addStackedDeltaLayer();
    m.setCurrentLayerIndex(0);
    w.scene.inSession("edit", [&](domain::scene::session::Session& s) {
        auto& frames = s.takeAnimation(true);
        for (auto& frame : frames) domain::scene::model::values<float>(frame).at(rank) += 2.0f;
    });
    const auto& own = *m.getStackedLayer(0).animation;
    EXPECT_NEAR(domain::scene::model::values<float>(own.at(0)).at(rank), 2.0f, 1e-5f);
    EXPECT_NEAR(domain::scene::model::values<float>(w.scene.get_animation().at(0)).at(rank), base + 2.0f, 1e-5f);
    m.setStackedLayerWeight(0.5f, 0);
    EXPECT_NEAR(domain::scene::model::values<float>(w.scene.get_animation().at(0)).at(rank), base + 1.0f, 1e-5f);
    m.setStackedLayerEnabled(false, 0);
    EXPECT_NEAR(domain::scene::model::values<float>(w.scene.get_animation().at(0)).at(rank), base, 1e-5f);
}

// A full-mode session that adds data, then cancel or undo: every layer matches the topology
// and the whole state is exactly what it was (no propagation round trip of the result).
TEST(AdditiveManagerTest, FullModeTopologySessionCancelAndUndoKeepLayersInStep) {
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "undo");
        AdditiveWorld w;
        auto& m = w.manager();
        m.addStackedDeltaLayer();
        m.addStackedOverrideLayer();
        m.setCurrentLayerIndex(1);
        const SceneState before = SceneState::capture(w.scene);
        try {
            w.scene.inSession("add data", [&](domain::scene::session::Session& s) {
                domain::scene::SceneDataEditor(s).addData(w.object, "more", scene_test::Data::Mode::Animation, 2.5f,
                                                          scene_test::DataId(Guid::generateGuid()));
                domain::scene::SceneDataEditor(s).deleteData(w.ids[4], true);
                if (cancel) throw std::runtime_error("cancelled");
            });
        } catch (const std::runtime_error&) {}
        expectLayersMatchTopology(w.scene);
        if (!cancel) {
            ASSERT_TRUE(w.scene.getCommandManager().undo());
            expectLayersMatchTopology(w.scene);
        }
        SceneState now = SceneState::capture(w.scene);
        now.set(scene_test::kUndoneCommandsKey, before.entries().at(scene_test::kUndoneCommandsKey));
        EXPECT_PRED_FORMAT2(sameState, before, now);
        if (!cancel) {
            ASSERT_TRUE(w.scene.getCommandManager().redo());
            expectLayersMatchTopology(w.scene);
        }
    }
}

TEST(AdditiveManagerTest, MergeBakesTheStackIntoTheBase) {
    AdditiveWorld w;
    auto& m = w.manager();
    auto count = executed(w.scene);
    m.merge();
    EXPECT_EQ(executed(w.scene), count);
    const auto* main = &w.scene.get_animation();
    m.addStackedDeltaLayer();
    m.setCurrentLayerIndex(0);
    const auto rank = w.typeRank(2);
    w.scene.inSession("edit", [&](domain::scene::session::Session& s) {
        for (auto& frame : s.takeAnimation(true)) domain::scene::model::values<float>(frame).at(rank) = 7.0f;
    });
    const auto shown = w.scene.get_animation();
    m.merge();
    EXPECT_TRUE(m.isSimpleMode());
    EXPECT_EQ(&w.scene.get_animation(), main);
    for (const auto& [id, track] : m.getBaseLayer().layers.layers.layerById) {
        // Normalising keeps STEP after the last key.
        for (auto it = track.sections.begin(); std::next(it) != track.sections.end(); ++it) {
            EXPECT_EQ(it->second.interval.interpolation, domain::GeneralInterpolatorType::FIXED) << it->first;
        }
    }
    ASSERT_EQ(w.scene.get_animation().size(), shown.size());
    for (std::size_t f = 0; f < shown.size(); ++f) {
        EXPECT_NEAR(domain::scene::model::values<float>(w.scene.get_animation()[f]).at(rank), 7.0f, 1e-5f);
    }
}

TEST(AdditiveManagerTest, MergeOfSomeLayersKeepsTheOthers) {
    AdditiveWorld w;
    auto& m = w.manager();
    m.addStackedDeltaLayer();
    m.addStackedDeltaLayer();
    m.addStackedDeltaLayer();
    m.setStackedLayerName("zero", 0);
    m.setStackedLayerName("two", 2);
    auto count = executed(w.scene);
    m.mergeParticularLayers({1});
    EXPECT_EQ(executed(w.scene), count);
    m.mergeParticularLayers({-1, 1});
    EXPECT_EQ(m.getStackedLayersCount(), 2);
    EXPECT_EQ(m.getStackedLayer(0).name, "zero");
    EXPECT_EQ(m.getStackedLayer(1).name, "two");
    EXPECT_EQ(m.getCurrentLayerIndex(), -1);
    m.mergeParticularLayers({0, 1});
    EXPECT_EQ(m.getStackedLayersCount(), 1);
    EXPECT_EQ(m.getCurrentLayerIndex(), 0);
}

TEST(AdditiveManagerTest, ConvertToAllRootsAtEachFrame) {
    const auto lists = Manager::convertToAllRootsAtEachFrame({{1, 2}, {2, 5}, {}});
    ASSERT_EQ(lists.size(), 3u);
    for (const auto& list : lists) EXPECT_EQ(list, (std::vector<int>{1, 2, 5}));
}

TEST(AdditiveManagerTest, CopyToCopiesLayersAndKeepsTheTargetsObjects) {
    AdditiveWorld w;
    domain::scene::Scene simpleTarget;
    w.manager().copyTo(simpleTarget.getAdditiveLayersManagerNonConst());
    EXPECT_TRUE(simpleTarget.getAdditiveLayersManager().isSimpleMode());
    EXPECT_EQ(simpleTarget.getAdditiveLayersManager().getBaseAnimation().size(), w.manager().getBaseAnimation().size());
    w.manager().addStackedOverrideLayer();
    w.manager().setStackedLayerName("over", 0);
    domain::scene::Scene target;
    const auto* main = &target.get_animation();
    w.manager().copyTo(target.getAdditiveLayersManagerNonConst());
    const auto& copy = target.getAdditiveLayersManager();
    EXPECT_EQ(copy.getStackedLayersCount(), 1);
    EXPECT_EQ(copy.getStackedLayer(0).name, "over");
    EXPECT_EQ(copy.getStackedLayer(0).id, w.manager().getStackedLayer(0).id);
    EXPECT_EQ(&target.get_animation(), main);
    EXPECT_EQ(target.get_animation().size(), w.scene.get_animation().size());
}

// The undo also takes the removed weight data's slot out of the base layer's frames.
TEST(AdditiveManagerTest, DynamicWeightIsOneUndoStep) {
    AdditiveWorld w;
    auto& m = w.manager();
    auto count = executed(w.scene);
    m.addDynamicWeightForStackedLayer(-1);
    EXPECT_EQ(executed(w.scene), count);
    m.addStackedDeltaLayer();
    const SceneState before = SceneState::capture(w.scene);
    count = executed(w.scene);
    m.addDynamicWeightForStackedLayer(0);
    ASSERT_EQ(executed(w.scene), count + 1);
    EXPECT_EQ(w.scene.getCommandManager().getExecutedCommands().front()->name,
              "DynamicWeightProcessor::addDynamicWeightForStackedLayer");
    EXPECT_EQ(m.getCurrentLayerIndex(), -1);
    EXPECT_FALSE(m.getDynamicWeightProcessor()->isEmpty());
    ASSERT_TRUE(w.scene.getCommandManager().undo());
    SceneState undone = SceneState::capture(w.scene);
    undone.set(scene_test::kUndoneCommandsKey, "0");
    EXPECT_PRED_FORMAT2(sameState, before, undone);
}

namespace faults {

using domain::scene::session::Session;
namespace model = domain::scene::model;

struct Cancel : std::runtime_error {
    Cancel() : std::runtime_error("cancelled") {}
};

void cancelled(domain::scene::Scene& scene, const std::function<void(Session&)>& edit) {
    try {
        scene.inSession("cancelled", [&](Session& s) {
            edit(s);
            throw Cancel();
        });
    } catch (const Cancel&) {}
}

SceneState withUndone(SceneState state, const SceneState& like) {
    state.set(scene_test::kUndoneCommandsKey, like.entries().at(scene_test::kUndoneCommandsKey));
    state.set(scene_test::kExecutedCommandsKey, like.entries().at(scene_test::kExecutedCommandsKey));
    return state;
}

// A cancelled full-mode session gives back every value. The cancel's recalculation reshapes
// the result and puts back only its roots: whole numbers between keys, which no
// interpolation produces, came back as zeros and went on into the base layer; a cancel
// without topology change propagated the result into the current layer again.
TEST(AdditiveManagerFaultTest, CancelledFullModeSessionRestoresEveryValue) {
    struct Case {
        const char* name;
        int current;
        bool deleteObject;
    };
    for (const auto& c : std::vector<Case>{{"delete object, base current", -1, true},
                                           {"delete object, layer current", 0, true},
                                           {"set values, base current", -1, false},
                                           {"set values, layer current", 0, false}}) {
        SCOPED_TRACE(c.name);
        AdditiveWorld w;
        auto& m = w.manager();
        m.addStackedDeltaLayer();
        if (c.current != -1) m.setCurrentLayerIndex(c.current);
        const SceneState before = SceneState::capture(w.scene);
        cancelled(w.scene, [&](Session& s) {
            if (c.deleteObject) {
                domain::scene::SceneModelEditor(s).deleteObjects({w.object}, false);
                return;
            }
            auto& frames = s.takeAnimation(true);
            for (auto& frame : frames) {
                model::values<int>(frame).at(w.typeRank(1)) = 7;
                model::values<float>(frame).at(w.typeRank(2)) += 0.3f;
            }
        });
        EXPECT_PRED_FORMAT2(sameState, before, SceneState::capture(w.scene));
        expectLayersMatchTopology(w.scene);
    }
}

// Undo of a full-mode session that changed values or only modified topology records gives
// back the layers' own frames exactly, instead of propagating the restored result into the
// current layer again (a round trip that rounds rotations and floats).
TEST(AdditiveManagerFaultTest, UndoOfAFullModeSessionRestoresTheLayersExactly) {
    struct Case {
        const char* name;
        int current;
        bool rename;
    };
    for (const auto& c : std::vector<Case>{{"values, base current", -1, false},
                                           {"values, override current", 1, false},
                                           {"rename, base current", -1, true},
                                           {"rename, override current", 1, true}}) {
        SCOPED_TRACE(c.name);
        AdditiveWorld w;
        auto& m = w.manager();
        m.addStackedDeltaLayer();
        m.addStackedOverrideLayer();
        m.setStackedLayerWeight(0.3f, 1);
        if (c.current != -1) m.setCurrentLayerIndex(c.current);
        const SceneState before = SceneState::capture(w.scene);
        ASSERT_TRUE(w.scene.inSession("edit", [&](Session& s) {
            if (c.rename) {
                domain::scene::SceneDataEditor(s).setDataName(w.ids[5], "renamed");
                return;
            }
            auto& frames = s.takeAnimation(true);
            for (std::size_t f = 0; f < frames.size(); ++f) {
                model::values<math::Rotation>(frames[f]).at(w.typeRank(5)) =
                    math::Rotation(Eigen::Vector3f(0.37f * float(f), 0.11f, -0.23f));
                model::values<float>(frames[f]).at(w.typeRank(2)) = 0.1f * float(f) + 0.7f;
            }
        }));
        const SceneState after = SceneState::capture(w.scene);
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(w.scene.getCommandManager().undo());
            EXPECT_PRED_FORMAT2(sameState, before, withUndone(SceneState::capture(w.scene), before));
            ASSERT_TRUE(w.scene.getCommandManager().redo());
            EXPECT_PRED_FORMAT2(sameState, after, SceneState::capture(w.scene));
        }
    }
}

// A stack command and its undo replace the layer objects by equal copies; undoing an earlier
// session with a stacked layer current then works on the layer that is current now, not on
// the object the session opened with.
TEST(AdditiveManagerFaultTest, SessionUndoAfterAStackCommandWorksOnTheCurrentLayer) {
    AdditiveWorld w;
    auto& m = w.manager();
    m.addStackedDeltaLayer();
    m.setCurrentLayerIndex(0);
    const SceneState before = SceneState::capture(w.scene);
    ASSERT_TRUE(w.scene.inSession("keys", [&](Session& s) {
        auto& track = s.takeLayers(true).layers.at(w.track);
        track.sections[3];
    }));
    const SceneState after = SceneState::capture(w.scene);
    m.addStackedOverrideLayer();
    ASSERT_TRUE(w.scene.getCommandManager().undo());
    EXPECT_PRED_FORMAT2(sameState, after, withUndone(SceneState::capture(w.scene), after));
    ASSERT_TRUE(w.scene.getCommandManager().undo());
    EXPECT_PRED_FORMAT2(sameState, before, withUndone(SceneState::capture(w.scene), before));
    EXPECT_EQ(m.getStackedLayer(0).layers.layers.at(w.track).sections.count(3), 0u);
    ASSERT_TRUE(w.scene.getCommandManager().redo());
    EXPECT_EQ(m.getStackedLayer(0).layers.layers.at(w.track).sections.count(3), 1u);
}

// The layer selection refers to the current layer's tracks: making current a layer that
// lacks a selected track drops it from the selection, and undo brings it back.
TEST(AdditiveManagerFaultTest, SwitchingTheCurrentLayerAdaptsTheLayerSelectionUndoably) {
    AdditiveWorld w;
    auto& m = w.manager();
    m.addStackedDeltaLayer();
    Guid added;
    ASSERT_TRUE(w.scene.inSession("track", [&](Session& s) {
        auto& tree = s.takeLayers(true);
        added = domain::scene::layers::Editor(tree).createLayer("new", tree.root_id);
        s.takeLayersSelector().setFullSelectionByParts(std::vector<Guid>{w.track, added}, 0, 0);
    }));
    ASSERT_TRUE(w.scene.getLayersSelector().isSelected(added));
    m.setCurrentLayerIndex(0);
    EXPECT_FALSE(w.scene.getLayersSelector().isSelected(added));
    EXPECT_TRUE(w.scene.getLayersSelector().isSelected(w.track));
    const SceneState switched = SceneState::capture(w.scene);
    ASSERT_TRUE(w.scene.getCommandManager().undo());
    EXPECT_TRUE(w.scene.getLayersSelector().isSelected(added));
    ASSERT_TRUE(w.scene.getCommandManager().redo());
    EXPECT_PRED_FORMAT2(sameState, switched, SceneState::capture(w.scene));
    // A session on the new current layer keeps what it found.
    const SceneState before = SceneState::capture(w.scene);
    ASSERT_TRUE(w.scene.inSession(
        "rename", [&](Session& s) { domain::scene::layers::Editor(s.takeLayers(true)).setName("renamed", w.track); }));
    ASSERT_TRUE(w.scene.getCommandManager().undo());
    EXPECT_PRED_FORMAT2(sameState, before, withUndone(SceneState::capture(w.scene), before));
}

// Deleting the last stacked layer leaves the base layer interpolated from its keys, as simple
// mode is after any session; a stale interpolator could not be restored by a later cancel.
TEST(AdditiveManagerFaultTest, DeletingTheLastStackedLayerLeavesTheBaseInterpolated) {
    AdditiveWorld w;
    auto& m = w.manager();
    m.addStackedDeltaLayer();
    m.setCurrentLayerIndex(0);
    // Reloads every layer's interpolator, runs only the current one's.
    ASSERT_TRUE(w.scene.inSession(
        "rename", [&](Session& s) { domain::scene::SceneDataEditor(s).setDataName(w.ids[3], "renamed"); }));
    ASSERT_TRUE(m.getBaseLayer().interpolator.isModified());
    m.deleteStackedLayer(0);
    EXPECT_FALSE(m.getBaseLayer().interpolator.isModified());
    const SceneState before = SceneState::capture(w.scene);
    cancelled(w.scene, [&](Session& s) { domain::scene::SceneDataEditor(s).setDataName(w.ids[2], "other"); });
    EXPECT_PRED_FORMAT2(sameState, before, SceneState::capture(w.scene));
}

// Deleting an object erases its data in one pass that reports every record before any
// leaves; the listeners took each slot out at the rank it had before the pass, so the second
// value of one type missed its slot and the other layers kept one slot too many.
TEST(AdditiveManagerFaultTest, DeletingAnObjectWithTwoValuesOfOneTypeKeepsEveryLayerInStep) {
    for (const int current : {-1, 0}) {
        SCOPED_TRACE(current);
        AdditiveWorld w;
        auto& m = w.manager();
        ASSERT_TRUE(w.scene.inSession("more", [&](Session& s) {
            domain::scene::SceneDataEditor(s).addData(w.object, "more", scene_test::Data::Mode::Animation,
                                                      Eigen::Vector3f(1, 2, 3),
                                                      scene_test::DataId(Guid::generateGuid()));
        }));
        m.addStackedDeltaLayer();
        if (current != -1) m.setCurrentLayerIndex(current);
        ASSERT_TRUE(w.scene.inSession(
            "delete", [&](Session& s) { domain::scene::SceneModelEditor(s).deleteObjects({w.object}, false); }));
        expectLayersMatchTopology(w.scene);
    }
}

}  // namespace faults

}  // namespace
