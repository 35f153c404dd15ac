#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/message_handling/i_message_handler.h"
#include "common/zvk_exception.h"
#include "domain/scene/action_sequencer/action_sequencer.h"
#include "domain/scene/command_manager.h"
#include "domain/scene/interpolation/data_clusters_source.h"
#include "domain/scene/interpolation/update.h"
#include "domain/scene/layers/cycles_viewer.h"
#include "domain/scene/layers/special.h"
#include "domain/scene/model/access/behaviour_lookup.h"
#include "domain/scene/model/base_editor_viewers/cluster_editor.h"
#include "domain/scene/model/behaviours/basic.h"
#include "domain/scene/model/temporary.h"
#include "domain/scene/scene_editors.h"
#include "domain/scene/scene_signals.h"
#include "domain/scene/scene_viewers.h"
#include "domain/scene/selector/selection_changer.h"
#include "domain/scene/selector/selector.h"
#include "domain/scene/session/recalculation.h"
#include "domain/scene/session/roots.h"
#include "domain/scene/session/session_control.h"
#include "domain/scene/strategy/layers_selection_strategy.h"
#include "domain/scene/strategy/strategy_factory.h"
#include "domain/scene/update_editor/hierarchy_update/hierarchy_update.h"
#include "scenecore/support/scene_fixture.h"
#include "scenecore/support/scene_state.h"
#include "support/log_capture.h"

namespace {

using namespace scene_test;
using domain::scene::events::BeforeInterpolation;
using domain::scene::events::Modify_scene;
using domain::scene::model::detail::notifier_status;
using domain::scene::session::SessionControl;
using testing::ElementsAre;
using testing::HasSubstr;

struct RecordingLog : common::IMessageHandler {
    std::vector<std::pair<std::string, Level>> entries;
    void process(const std::string& text, Level level, const std::string&, bool) override {
        entries.emplace_back(text, level);
    }
};

class SessionTest : public ::testing::Test {
protected:
    static constexpr std::uint64_t kFrames = 12;

    SessionTest() {
        scene.inSession("Setup", [&](Session& s) {
            setFrames(s, kFrames);
            for (int i = 0; i < 3; ++i) objects.push_back(addObject(s, "Object" + std::to_string(i)));
        });
        scene.inSession("Values", [&](Session& s) {
            auto& animation = s.takeAnimation(true);
            for (std::size_t f = 0; f < animation.size(); ++f) {
                auto& positions = std::get<kVector3>(animation[f]);
                for (std::size_t r = 0; r < positions.size(); ++r) {
                    positions[r] = Eigen::Vector3f(float(f), float(r), 1.f);
                }
            }
            auto& masses = std::get<kFloat>(s.takeStatics());
            for (std::size_t r = 0; r < masses.size(); ++r) masses[r] = 10.f + float(r);
        });
        scene.getCommandManager().fullClear();
        connection = scene.connect<Modify_scene>("recorder", [&](const Modify_scene& e) { events.push_back(e); });
        scene.setSessionStepLog([&](std::string_view step) { steps.emplace_back(step); });
    }

    // The steps logged after the session's "finish" (or "undo"/"redo") step.
    std::vector<std::string> stepsAfter(const std::string& marker) const {
        auto it = std::find(steps.begin(), steps.end(), marker);
        return it == steps.end() ? std::vector<std::string>{} : std::vector<std::string>(it + 1, steps.end());
    }

    Eigen::Vector3f& position(Session& s, std::uint64_t frame, std::size_t object) {
        return std::get<kVector3>(s.takeAnimation(true)[frame])[rankOf(scene, objects[object], "position")];
    }

    Scene scene;
    std::vector<ObjectId> objects;
    std::vector<Modify_scene> events;
    std::vector<std::string> steps;
    boost::signals2::scoped_connection connection;
};

TEST_F(SessionTest, NewSceneDefaults) {
    Scene fresh;
    EXPECT_EQ(fresh.getCurrentFrame(false), 0u);
    EXPECT_FALSE(fresh.isInSession());
    EXPECT_FALSE(fresh.getCommandManager().hasUndo());
    EXPECT_EQ(fresh.state.coordinate, domain::scene::State::Coordinate::Local);
    EXPECT_EQ(fresh.state.frameActionOnChange, domain::scene::State::FrameActionOnChange::Fixing);
    EXPECT_EQ(fresh.equilibrateSettings.max_iterations, 1000);
    EXPECT_EQ(fresh.relaxSettings.relaxChainIterations, 100);
    EXPECT_EQ(fresh.updateLevel, 3);
    EXPECT_FLOAT_EQ(fresh.epsilon, 1e-5f);
}

// A new scene holds the default layer tree, so the model editor finds a layer for a new
// object (it failed with "unordered_map::at" on a tree without root folder).
TEST(NewScene, ModelEditorAddsAnObjectToTheDefaultLayer) {
    Scene scene;
    const auto& tree = scene.get_layers();
    ASSERT_EQ(tree.folders.size(), 1u);
    const auto& root = tree.folders.at(tree.root_id);
    EXPECT_EQ(root.header.name, "Scene");
    ASSERT_EQ(root.childrenCnt(), 1u);
    const Guid layerId = root.childByPos(0);
    const auto& layer = tree.layers.layerById.at(layerId);
    EXPECT_EQ(layer.header.name, "Track0");
    EXPECT_EQ(layer.header.parent, tree.root_id);
    ASSERT_EQ(layer.sections.size(), 1u);
    EXPECT_EQ(layer.sections.begin()->first, 0u);
    EXPECT_EQ(scene.get_animation().size(), 1u);

    const ObjectId added(Guid::generateGuid());
    ASSERT_TRUE(scene.inSession("Add object", [&](Session& s) {
        domain::scene::SceneModelEditor(s).addObject("Added", scene.getTopology().hierarchyUpdate().root_group_id,
                                                     added);
    }));
    EXPECT_TRUE(scene.get_layers().layers.layerById.at(layerId).obj_ids.contains(added));
}

TEST_F(SessionTest, AnimationEditUndoRedoRestoreExactValues) {
    const auto before = values(scene);
    ASSERT_TRUE(scene.inSession("Move", [&](Session& s) { position(s, 5, 1) = Eigen::Vector3f(7, 8, 9); }));
    const auto after = values(scene);
    EXPECT_NE(before, after);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].values_changed);
    EXPECT_TRUE(events[0].recalculated);
    EXPECT_FALSE(events[0].topology.has_value());
    auto& manager = scene.getCommandManager();
    ASSERT_EQ(manager.current()->name, "Move");
    EXPECT_TRUE(manager.current()->modifiesScene);
    EXPECT_FALSE(manager.current()->stackable);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(values(scene), before);
        ASSERT_TRUE(manager.redo());
        EXPECT_EQ(values(scene), after);
    }
}

TEST_F(SessionTest, TopologyEditUndoRedoReportsBothDirections) {
    const auto before = values(scene);
    ObjectId added;
    ASSERT_TRUE(scene.inSession("Add", [&](Session& s) { added = addObject(s, "Added"); }));
    ASSERT_TRUE(events.back().topology.has_value());
    EXPECT_EQ(events.back().topology->model_objects.at(added), notifier_status::inserted);
    EXPECT_EQ(scene.getTopology().objects().size(), 4u);
    const auto after = values(scene);

    ASSERT_TRUE(scene.getCommandManager().undo());
    EXPECT_EQ(scene.getTopology().objects().size(), 3u);
    EXPECT_EQ(events.back().topology->model_objects.at(added), notifier_status::erased);
    EXPECT_EQ(values(scene), before);
    EXPECT_EQ(scene.get_interpolator().getRootLists().front().size(), 3u);

    ASSERT_TRUE(scene.getCommandManager().redo());
    EXPECT_EQ(scene.getTopology().objects().size(), 4u);
    EXPECT_EQ(events.back().topology->model_objects.at(added), notifier_status::inserted);
    EXPECT_EQ(values(scene), after);
}

TEST_F(SessionTest, SettingsEditsUndoInOrder) {
    scene.inSession("A", [](Session& s) { s.takeSettings().push_back(std::byte{1}); });
    scene.inSession("B", [](Session& s) { s.takeSettings().push_back(std::byte{2}); });
    EXPECT_EQ(scene.getSettings().size(), 2u);
    EXPECT_TRUE(events.back().settings_changed);
    scene.getCommandManager().undo();
    scene.getCommandManager().undo();
    EXPECT_TRUE(scene.getSettings().empty());
    scene.getCommandManager().redo();
    EXPECT_EQ(scene.getSettings(), std::vector<std::byte>{std::byte{1}});
}

TEST_F(SessionTest, FailingSessionIsCancelledAndReported) {
    const auto before = values(scene);
    const auto objectsBefore = scene.getTopology().objects().size();
    RecordingLog log;
    scene.setEventLog(&log);
    const auto edit = [&](Session& s) {
        position(s, 3, 0) = Eigen::Vector3f(1, 2, 3);
        addObject(s, "Doomed");
        s.takeSettings().push_back(std::byte{9});
        s.setCurrentFrame(4);
        throw std::runtime_error("edit failed");
    };
    EXPECT_FALSE(scene.inSession("Fail", edit));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "edit failed");
    EXPECT_EQ(log.entries[0].second, common::IMessageHandler::Level::Error);
    EXPECT_EQ(values(scene), before);
    EXPECT_EQ(scene.getTopology().objects().size(), objectsBefore);
    EXPECT_TRUE(scene.getSettings().empty());
    EXPECT_EQ(scene.getCurrentFrame(false), 0u);
    EXPECT_FALSE(scene.isInSession());
    EXPECT_FALSE(scene.getCommandManager().hasUndo());
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(events.back().values_changed);
    EXPECT_TRUE(events.back().frame.has_value());

    scene.setEventLog(nullptr);
    EXPECT_THROW(scene.inSession("Fail", edit), std::runtime_error);
    EXPECT_FALSE(scene.isInSession());
    EXPECT_EQ(values(scene), before);
}

TEST_F(SessionTest, SessionControlRefusals) {
    SessionControl control(scene);
    const auto message = [&](auto&& f) {
        try {
            f();
        } catch (const common::ZvkException& e) {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    EXPECT_EQ(message([&] { control.startSession(""); }), "SessionControl::startSession: empty name");
    auto* open = control.startSession("First");
    EXPECT_EQ(message([&] { control.startSession("Second"); }),
              "SessionControl::getSession; session exists; current name: First; new name: Second");
    Scene other;
    auto* foreign = SessionControl(other).startSession("Other");
    EXPECT_EQ(message([&] { control.finishSession(foreign); }), "SessionControl::finishSession; wrong session object");
    EXPECT_EQ(message([&] { control.cancelSession(foreign); }), "SessionControl::cancelSession; wrong session object");
    control.cancelSession(open);
    EXPECT_FALSE(scene.isInSession());
    control.cancelSession(nullptr);  // nothing open: nothing happens
    EXPECT_EQ(message([&] { control.finishSession(open); }), "SessionControl::finishSession; no session");
}

TEST_F(SessionTest, SessionsAreForbiddenDuringUndo) {
    scene.inSession("Edit", [&](Session& s) { position(s, 0, 0).x() = 42; });
    std::string refused;
    auto listener = scene.connect<Modify_scene>("starter", [&](const Modify_scene&) {
        try {
            SessionControl(scene).startSession("Inner");
        } catch (const common::ZvkException& e) {
            refused = e.what();
        }
    });
    scene.getCommandManager().undo();
    EXPECT_EQ(refused, "SessionControl::startSession: forbidden; name: Inner");
    EXPECT_FALSE(scene.isInSession());
}

TEST_F(SessionTest, UnchangedSessionRecordsNothing) {
    EXPECT_TRUE(scene.inSession("Nothing", [](Session&) {}));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(scene.getCommandManager().hasUndo());
    EXPECT_THAT(stepsAfter("finish"), ElementsAre("avoid saving"));
}

TEST_F(SessionTest, FrameOnlySessionsStackAndUndoToTheFirstFrame) {
    scene.inSession("Jump", [](Session& s) { s.setCurrentFrame(5); });
    ASSERT_TRUE(events.back().frame.has_value());
    EXPECT_TRUE(*events.back().frame);
    EXPECT_FALSE(events.back().values_changed);
    scene.inSession("Jump", [](Session& s) { s.setCurrentFrame(40); });
    EXPECT_FALSE(*events.back().frame);
    auto& manager = scene.getCommandManager();
    ASSERT_EQ(manager.getExecutedCommands().size(), 1u);
    EXPECT_TRUE(manager.current()->stackable);
    EXPECT_FALSE(manager.current()->modifiesScene);
    manager.undo();
    EXPECT_EQ(scene.getCurrentFrame(false), 0u);
    manager.redo();
    EXPECT_EQ(scene.getCurrentFrame(false), 40u);
    EXPECT_EQ(scene.getCurrentFrame(true), kFrames - 1);
}

TEST_F(SessionTest, SquashedSessionsUndoAndRedoToTheRightState) {
    const auto before = values(scene);
    for (float v : {1.f, 2.f, 3.f}) {
        scene.inSession("Drag", [&, v](Session& s) { position(s, 2, 2) = Eigen::Vector3f(v, v, v); });
    }
    const auto after = values(scene);
    auto& manager = scene.getCommandManager();
    manager.squash(3);
    ASSERT_EQ(manager.getExecutedCommands().size(), 1u);
    manager.undo();
    EXPECT_EQ(values(scene), before);
    manager.redo();
    EXPECT_EQ(values(scene), after);
}

TEST_F(SessionTest, ChangeFrameCommandsFormOneStep) {
    for (std::uint64_t f : {5u, 7u, 9u}) scene.setCurrentFrame(f);
    scene.setCurrentFrame(9);
    auto& manager = scene.getCommandManager();
    ASSERT_EQ(manager.getExecutedCommands().size(), 1u);
    EXPECT_EQ(manager.current()->name, "Change frame");
    events.clear();
    manager.undo();
    EXPECT_EQ(scene.getCurrentFrame(false), 0u);
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(events.back().frame.has_value());
    EXPECT_FALSE(events.back().values_changed);
    manager.redo();
    EXPECT_EQ(scene.getCurrentFrame(false), 9u);
}

TEST_F(SessionTest, MergedFrameChangesUndoAndRedoInOneEvent) {
    std::uint64_t last = 0;
    for (std::uint64_t i = 0; i < 20000; ++i) {
        last = 1 + i % (kFrames - 1);
        scene.setCurrentFrame(last);
    }
    auto& manager = scene.getCommandManager();
    ASSERT_EQ(manager.getExecutedCommands().size(), 1u);
    EXPECT_TRUE(manager.current()->absolute);
    events.clear();
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(scene.getCurrentFrame(false), 0u);
    EXPECT_EQ(events.size(), 1u);
    events.clear();
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(scene.getCurrentFrame(false), last);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(SessionTest, PipelineStepsFollowTheirTriggers) {
    struct Case {
        const char* name;
        std::function<void(Session&)> edit;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"settings", [](Session& s) { s.takeSettings(); }, {"reloadInterpolator", "interpolate"}},
        {"statics", [](Session& s) { s.takeStatics(); }, {"setInterpolatorAsModified", "interpolate"}},
        {"animation", [](Session& s) { s.takeAnimation(false); }, {"interpolate"}},
        {"topology unchanged",
         [](Session& s) { s.takeTopology(); },
         {"recalcDataClusters", "recalcCyclesOffsets", "reloadInterpolator", "recalcVelocities", "interpolate"}},
        {"topology changed",
         [](Session& s) {
             auto& t = s.takeTopology();
             t.objects().insert({ObjectId(Guid::generateGuid()), "Empty", "Object"});
         },
         {"generateUpdate", "recalcDataClusters", "recalcCyclesOffsets", "reloadInterpolator", "recalcVelocities",
          "interpolate"}},
        {"layers",
         [](Session& s) { s.takeLayers(true); },
         {"normalizeAndCheckLayers", "resizeAnimationByLayers", "reloadInterpolator", "recalcVelocities",
          "interpolate"}},
    };
    std::vector<BeforeInterpolation> before;
    auto listener =
        scene.connect<BeforeInterpolation>("before", [&](const BeforeInterpolation& e) { before.push_back(e); });
    for (const auto& c : cases) {
        steps.clear();
        before.clear();
        scene.inSession(c.name, c.edit);
        EXPECT_EQ(stepsAfter("finish"), c.expected) << c.name;
        EXPECT_EQ(before.size(), 1u) << c.name;
    }
}

// The documented order of the pipeline; a session that changes every part, and its undo
// and redo, log their steps in that order.
TEST_F(SessionTest, PipelineRunsItsStepsInTheDocumentedOrder) {
    const std::vector<std::string_view> order = {"normalizeAndCheckLayers",
                                                 "resizeAnimationByLayers",
                                                 "resizeAnimationByLayersAndTopology",
                                                 "generateUpdate",
                                                 "recalcDataClusters",
                                                 "recalcCyclesOffsets",
                                                 "reloadInterpolator",
                                                 "recalcVelocities",
                                                 "setInterpolatorAsModified",
                                                 "restoreRoots",
                                                 "interpolate"};
    ASSERT_EQ(domain::scene::session::recalculationSteps(), order);

    // The pipeline steps of the steps logged after marker, by their place in order.
    const auto ranks = [&](const std::string& marker) {
        std::vector<std::size_t> result;
        for (const auto& step : stepsAfter(marker)) {
            const std::string_view name(step.data(), std::min(step.find(';'), step.size()));
            if (auto it = std::find(order.begin(), order.end(), name); it != order.end()) {
                result.push_back(static_cast<std::size_t>(it - order.begin()));
            }
        }
        return result;
    };
    steps.clear();
    scene.inSession("Everything", [](Session& s) {
        s.takeLayers(true);
        s.takeStatics();
        s.takeSettings();
        s.takeTopology().objects().insert({ObjectId(Guid::generateGuid()), "Empty", "Object"});
    });
    const auto finished = ranks("finish");
    EXPECT_EQ(finished.size(), 9u);  // all but the two that need restored roots
    EXPECT_TRUE(std::is_sorted(finished.begin(), finished.end()));
    steps.clear();
    scene.getCommandManager().undo();
    const auto undone = ranks("undo");
    // With roots, layers and topology resize the animation together; the restored layers are
    // not normalised again.
    EXPECT_EQ(undone.size(), 9u);
    EXPECT_TRUE(std::is_sorted(undone.begin(), undone.end()));
    steps.clear();
    scene.getCommandManager().redo();
    const auto redone = ranks("redo");
    EXPECT_EQ(redone, undone);
}

TEST_F(SessionTest, UndoOfATopologySessionRegeneratesAndRestoresRoots) {
    scene.inSession("Touch", [](Session& s) { s.takeTopology(); });
    const auto generation = scene.getUpdate().generation;
    steps.clear();
    scene.getCommandManager().undo();
    EXPECT_THAT(stepsAfter("undo"),
                ElementsAre("makeRoots; interval=null", "resizeAnimationByLayersAndTopology", "generateUpdate",
                            "recalcDataClusters", "recalcCyclesOffsets", "reloadInterpolator", "recalcVelocities",
                            "restoreRoots; interval=null", "interpolate"));
    EXPECT_NE(scene.getUpdate().generation, generation);
}

// A cycle whose inactive zone reaches past the last key grows the animation; undoing a
// topology session resizes by the layers with their cycles and keeps those frames.
TEST_F(SessionTest, UndoOfATopologySessionKeepsTheFramesOnlyACycleCovers) {
    namespace layers = domain::scene::layers;
    ASSERT_TRUE(scene.inSession("Cycle", [](Session& s) {
        auto& layer = s.takeLayers(true).layers.layerById.begin()->second;
        layer.sections.clear();
        for (const layers::Frame f : {0, 7}) layer.sections[f];
        layers::CyclesEditor cycles(layer);
        cycles.createCycle(0, 7, false);
        cycles.changeInactiveParts(0, layers::kNoFrame, kFrames);
    }));
    const auto grown = scene.get_animation().size();
    ASSERT_EQ(grown, kFrames + 1);
    // The keys alone end earlier: only the cycle covers the last frames.
    ASSERT_LT(layers::special::frames_count(scene.get_layers()), grown);
    auto state = SceneState::capture(scene);
    ASSERT_TRUE(scene.inSession("Object", [](Session& s) {
        s.takeTopology().objects().insert({ObjectId(Guid::generateGuid()), "Empty", "Object"});
    }));
    scene.getCommandManager().undo();
    EXPECT_EQ(scene.get_animation().size(), grown);
    state.set(kUndoneCommandsKey, "1");
    EXPECT_PRED_FORMAT2(sameState, state, SceneState::capture(scene));
}

// Undo and redo put back trees a finished normalisation left. Normalising the redone tree
// again would fill the cycle's inactive zone from the key at 0, which the consecutive-key rule
// has turned to STEP since the fill copied it as FIXED.
TEST_F(SessionTest, UndoAndRedoRestoreTheKeysOfACycledLayerExactly) {
    namespace layers = domain::scene::layers;
    ASSERT_TRUE(scene.inSession("Cycle", [](Session& s) {
        auto& layer = s.takeLayers(true).layers.layerById.begin()->second;
        layer.sections.clear();
        for (const layers::Frame f : {0, 7}) layer.sections[f];
        layers::CyclesEditor cycles(layer);
        cycles.createCycle(0, 7, false);
        cycles.changeInactiveParts(0, layers::kNoFrame, 8);
    }));
    ASSERT_TRUE(scene.inSession("Keys", [](Session& s) {
        auto& layer = s.takeLayers(true).layers.layerById.begin()->second;
        layer.sections.at(0).interval.interpolation = domain::GeneralInterpolatorType::FIXED;
        layer.sections[1];
    }));
    ASSERT_EQ(scene.get_layers().layers.layerById.begin()->second.sections.at(8).interval.interpolation,
              domain::GeneralInterpolatorType::FIXED);
    const auto after = SceneState::capture(scene);
    ASSERT_TRUE(scene.getCommandManager().undo());
    ASSERT_TRUE(scene.getCommandManager().redo());
    EXPECT_PRED_FORMAT2(sameState, after, SceneState::capture(scene));
}

TEST_F(SessionTest, InconsistentLayersCancelTheSession) {
    RecordingLog log;
    scene.setEventLog(&log);
    const auto layersBefore = scene.get_layers().layers.layerById.size();
    EXPECT_FALSE(scene.inSession("Bad layer", [](Session& s) {
        domain::scene::layers::Layer layer;
        layer.header.id = Guid::generateGuid();
        layer.header.name = "Broken";
        layer.obj_ids.insert(ObjectId(Guid::generateGuid()));
        s.takeLayers(true).layers.insert(std::move(layer));
    }));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_THAT(log.entries[0].first, HasSubstr("Invariant check failed: "));
    EXPECT_EQ(scene.get_layers().layers.layerById.size(), layersBefore);
}

// A scene without layers holds one frame; a failed edit that added animated data there is
// cancelled back to it (the cancel failed on an animation resized to no frames, ending the
// program).
TEST(SessionWithoutLayers, FailedEditAddingAnimatedDataIsCancelled) {
    Scene scene;
    RecordingLog log;
    scene.setEventLog(&log);
    const auto before = SceneState::capture(scene);
    EXPECT_FALSE(scene.inSession("Add", [](Session& s) {
        addObject(s, "Object");
        throw std::runtime_error("refused");
    }));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "refused");
    EXPECT_EQ(scene.get_animation().size(), 1u);
    // The new scene had never been evaluated; the cancel evaluates it.
    auto evaluated = before;
    evaluated.set("interpolator modified", "false");
    EXPECT_PRED_FORMAT2(sameState, evaluated, SceneState::capture(scene));
    ASSERT_TRUE(scene.inSession("Add", [](Session& s) { addObject(s, "Object"); }));
    EXPECT_EQ(scene.get_animation().size(), 1u);
}

TEST_F(SessionTest, UndoFailingInThePipelineLeavesTheSceneAndRecordAsTheyWere) {
    RecordingLog log;
    scene.setEventLog(&log);
    bool fail = false;
    scene.addInterpolatorExtProcessing(
        [&](auto&&) {
            if (fail) throw std::runtime_error("interpolation broke");
        },
        false);
    const auto before = values(scene);
    scene.inSession("Weigh", [](Session& s) { std::get<kFloat>(s.takeStatics())[0] = 99.f; });
    const auto after = values(scene);
    auto& manager = scene.getCommandManager();

    fail = true;
    EXPECT_FALSE(manager.undo());
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "Operation 'Undo: Weigh' failed: interpolation broke");
    EXPECT_EQ(values(scene), after);
    EXPECT_TRUE(manager.hasUndo());

    fail = false;
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(values(scene), before);
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(values(scene), after);
}

TEST_F(SessionTest, RootsIntervalLimitsWhatUndoRestores) {
    const auto original = values(scene);
    scene.inSession("Partial", [&](Session& s) {
        s.setRootsFramesInterval({3, 6});
        auto& animation = s.takeAnimation(false);
        std::get<kVector3>(animation[4])[0] = Eigen::Vector3f(-1, -1, -1);
        std::get<kVector3>(animation[9])[0] = Eigen::Vector3f(-2, -2, -2);
    });
    EXPECT_THAT(steps, testing::Contains("makeRoots; interval=3-6"));
    scene.getCommandManager().undo();
    const auto& animation = scene.get_animation();
    EXPECT_EQ(std::get<kVector3>(animation[4])[0], Eigen::Vector3f(4, 0, 1));
    EXPECT_EQ(std::get<kVector3>(animation[9])[0], Eigen::Vector3f(-2, -2, -2));
    scene.getCommandManager().redo();
    EXPECT_EQ(std::get<kVector3>(scene.get_animation()[4])[0], Eigen::Vector3f(-1, -1, -1));
    EXPECT_NE(values(scene), original);
}

TEST_F(SessionTest, BrokenFrameFailsTheFinish) {
    RecordingLog log;
    scene.setEventLog(&log);
    EXPECT_FALSE(scene.inSession("Break", [](Session& s) { std::get<kVector3>(s.takeAnimation(true)[2]).pop_back(); }));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "Session::finish: broken frame: 2");
}

// Undo and redo exchange the whole topology with the record: the rig graph's node-to-group
// cache and the data clusters' bindings and names come back in both directions.
TEST_F(SessionTest, UndoThenRedoOfATopologySessionKeepsClustersAndTheRigCache) {
    namespace hu = domain::hierarchy_update;
    ASSERT_TRUE(scene.inSession("Clusters", [&](Session& s) {
        auto& topology = s.takeTopology();
        auto& rig = topology.hierarchyUpdate();
        for (const auto& object : objects) rig.setNodeToGroup(rig.root_group_id, hu::NodeId(object));
        domain::scene::model::ClusterEditor clusters(topology);
        for (const auto& d : topology.data().get<domain::index::Sequence>()) {
            if (d.mode == Data::Mode::Animation) clusters.addCluster({d.id}, "cluster " + d.name);
        }
        clusters.bindClusters(0, 1);
    }));
    ASSERT_EQ(scene.getTopology().dataClusters().edges.size(), 1u);
    ASSERT_TRUE(scene.inSession("Add", [&](Session& s) { addObject(s, "Added"); }));
    const SceneState after = SceneState::capture(scene);
    auto& manager = scene.getCommandManager();
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(scene.getTopology().hierarchyUpdate().parentGroupIds.size(), objects.size());
    ASSERT_TRUE(manager.redo());
    EXPECT_PRED_FORMAT2(sameState, after, SceneState::capture(scene));
    EXPECT_EQ(scene.getTopology().dataClusters().names.size(), objects.size());
}

// The selection an undo or redo restores gets its pivot's top objects recomputed.
TEST_F(SessionTest, UndoAndRedoOfASelectionRecomputeThePivotTopObjects) {
    using Ids = std::unordered_set<domain::scene::Entity3d_id>;
    const auto select = [&](const ObjectId& object) {
        ASSERT_TRUE(scene.inSession("Select", [&](Session& s) { s.takeSelector().apply_selection({object}, {}); }));
    };
    ASSERT_TRUE(scene.inSession("Basics", [&](Session& s) { scene_test::addBasics(s); }));
    select(objects[0]);
    select(objects[1]);
    const auto& pivot = scene.getSelector().getPivot();
    ASSERT_EQ(pivot.getTopObjectIds(), Ids{objects[1]});
    auto& manager = scene.getCommandManager();
    ASSERT_TRUE(manager.undo());
    EXPECT_EQ(scene.getSelector().getIds(), Ids{objects[0]});
    EXPECT_EQ(pivot.getTopObjectIds(), Ids{objects[0]});
    ASSERT_TRUE(manager.redo());
    EXPECT_EQ(pivot.getTopObjectIds(), Ids{objects[1]});
}

// A session that only edits or deletes a Basic behaviour changes the hierarchy under the
// selection; the pivot's top objects follow its commit, undo and redo.
TEST_F(SessionTest, BasicEditsWithoutSelectionChangeRecomputeThePivotTopObjects) {
    using Ids = std::unordered_set<domain::scene::Entity3d_id>;
    using domain::scene::model::behaviour::Basic;
    const auto basicOf = [&](const ObjectId& object) {
        return domain::scene::model::access::findBehaviour<Basic>(object, scene.getTopology())->id;
    };
    ASSERT_TRUE(scene.inSession("Basics", [&](Session& s) { scene_test::addBasics(s); }));
    const struct {
        const char* name;
        std::function<void(domain::scene::SceneBehaviourEditor&)> edit;
    } cases[] = {
        {"parent cleared",
         [&](auto& editor) { editor.setBehaviourModelObject(basicOf(objects[1]), "parent", ObjectId()); }},
        {"Basic deleted", [&](auto& editor) { editor.deleteBehaviour(basicOf(objects[1])); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(scene.inSession("Parent", [&](Session& s) {
            domain::scene::SceneBehaviourEditor(s).setBehaviourModelObject(basicOf(objects[1]), "parent", objects[0]);
            s.takeSelector().apply_selection({objects[0], objects[1]}, {});
        }));
        const auto& pivot = scene.getSelector().getPivot();
        ASSERT_EQ(pivot.getTopObjectIds(), Ids{objects[0]});
        ASSERT_TRUE(scene.inSession(c.name, [&](Session& s) {
            domain::scene::SceneBehaviourEditor editor(s);
            c.edit(editor);
        }));
        const Ids both{objects[0], objects[1]};
        EXPECT_EQ(pivot.getTopObjectIds(), both);
        const SceneState after = SceneState::capture(scene);
        auto& manager = scene.getCommandManager();
        ASSERT_TRUE(manager.undo());
        EXPECT_EQ(pivot.getTopObjectIds(), Ids{objects[0]});
        ASSERT_TRUE(manager.redo());
        EXPECT_EQ(pivot.getTopObjectIds(), both);
        EXPECT_PRED_FORMAT2(sameState, after, SceneState::capture(scene));
        ASSERT_TRUE(manager.undo());
        ASSERT_TRUE(manager.undo());
    }
}

TEST(RootsTest, FactIntervals) {
    using domain::scene::layers::index::FramesInterval;
    using domain::scene::session::calcFactInterval;
    const domain::scene::interpolation::Interpolator::RootLists lists(15);
    EXPECT_EQ(calcFactInterval({10, 20}, lists), (FramesInterval{10, 14}));
    EXPECT_EQ(calcFactInterval({}, lists), (FramesInterval{0, 14}));
    EXPECT_THROW(calcFactInterval({}, {}), common::ZvkException);
}

TEST_F(SessionTest, InteractiveSessionSendsIntermediateEventsAndCancels) {
    SessionControl control(scene);
    auto* session = control.startSession("Drag");
    const auto before = values(scene);
    for (float v : {7.f, 8.f, 9.f}) {
        EXPECT_TRUE(control.inSession({[&, v](Session& s) { position(s, 1, 1).x() = v; }, "", false, session}));
    }
    EXPECT_NE(values(scene), before);
    control.cancelSession(session);
    ASSERT_EQ(events.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(events[i].intermediate);
    EXPECT_FALSE(events[3].intermediate);
    EXPECT_FALSE(scene.getCommandManager().hasUndo());
    EXPECT_EQ(values(scene), before);
}

// --- events

TEST_F(SessionTest, ListenersRunInOrderAndAThrowingOneEndsOnlyThatDelivery) {
    vk_test::LogCapture logs;
    std::vector<std::string> calls;
    auto first = scene.connect<Modify_scene>("first", [&](const Modify_scene&) { calls.push_back("first"); });
    auto second = scene.connect<Modify_scene>("second", [&](const Modify_scene&) {
        calls.push_back("second");
        throw std::runtime_error("listener broke");
    });
    auto third = scene.connect<Modify_scene>("third", [&](const Modify_scene&) { calls.push_back("third"); });
    scene.inSession("Edit", [&](Session& s) { position(s, 0, 0).x() = 5; });
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    bool named = false;
    bool reported = false;
    for (const auto& r : logs.records) {
        named = named || (r.level == el::Level::Error && r.text.find("'second'") != std::string::npos);
        reported = reported ||
                   (r.level == el::Level::Error && r.text.find("Scene.onExceptionFromSignal: listener broke") == 0);
    }
    EXPECT_TRUE(named);
    EXPECT_TRUE(reported);
    EXPECT_TRUE(scene.getCommandManager().hasUndo());
    second.disconnect();
    calls.clear();
    scene.getCommandManager().undo();
    EXPECT_THAT(calls, ElementsAre("first", "third"));
}

// --- session tools

struct NamedData : domain::scene::session::tools::Data {
    NamedData(std::string_view tool, std::string value) : Data(tool, 0), value(std::move(value)) {}
    std::string value;
};

struct RecordingTool : domain::scene::session::tools::Tool {
    using FinalEvent = domain::scene::session::tools::FinalEvent;
    std::vector<std::pair<int, std::vector<std::string>>> finals;
    bool throwing = false;
    void onPreliminaryEvent(const domain::scene::session::tools::PreliminaryEvent&) override {}
    void onFinalEvent(const FinalEvent& event) override {
        if (throwing) throw std::runtime_error("tool broke");
        std::vector<std::string> entries;
        for (const auto& info : event.datas) {
            entries.push_back(static_cast<const NamedData*>(info.data)->value + ":" +
                              std::to_string(static_cast<int>(info.shift)));
        }
        finals.emplace_back(static_cast<int>(event.reason), entries);
    }
    void onFinish(std::unique_ptr<domain::scene::session::tools::Data>&,
                  domain::scene::session::tools::Changer&) override {}
};

TEST_F(SessionTest, ToolsReceiveTheirChangesInEveryDirection) {
    RecordingTool a, b;
    scene.addSessionTool("a", a);
    scene.addSessionTool("b", b);
    EXPECT_THROW(scene.addSessionTool("a", b), common::ZvkException);
    scene.inSession("Tools", [](Session& s) {
        s.getChanger().addData(std::make_unique<NamedData>("b", "B"));
        s.getChanger().addData(std::make_unique<NamedData>("a", "A"));
        s.getChanger().changeData(std::make_unique<NamedData>("a", "X1"), std::make_unique<NamedData>("a", "X2"));
    });
    EXPECT_TRUE(events.back().tool_data_changed);
    using P = std::pair<int, std::vector<std::string>>;
    EXPECT_THAT(a.finals, ElementsAre(P{1, {"A:0", "X2:2"}}));
    EXPECT_THAT(b.finals, ElementsAre(P{1, {"B:0"}}));
    scene.getCommandManager().undo();
    EXPECT_EQ(a.finals.back(), (P{2, {"X1:2", "A:1"}}));
    scene.getCommandManager().redo();
    EXPECT_EQ(a.finals.back(), (P{3, {"A:0", "X2:2"}}));

    vk_test::LogCapture logs;
    a.throwing = true;
    scene.getCommandManager().undo();
    EXPECT_EQ(b.finals.back(), (P{2, {"B:1"}}));
    bool logged = false;
    for (const auto& r : logs.records) {
        logged = logged || (r.level == el::Level::Error && r.text.find("failed at session.tool.FinalEvent: a") == 0);
    }
    EXPECT_TRUE(logged);
}

}  // namespace

namespace {

TEST_F(SessionTest, DescriptionsFollowUndoRedoAndCancel) {
    scene.inSession("Describe", [](Session& s) { s.takeDescriptionStorage().addCustomDescription("Mine", "{}"); });
    EXPECT_TRUE(events.back().descriptions_changed);
    EXPECT_FALSE(scene.getCommandManager().current()->modifiesScene);
    EXPECT_TRUE(scene.getDescriptionStorage().hasCustomDescriptions());
    scene.getCommandManager().undo();
    EXPECT_FALSE(scene.getDescriptionStorage().hasCustomDescriptions());
    EXPECT_TRUE(events.back().descriptions_changed);
    scene.getCommandManager().redo();
    EXPECT_TRUE(scene.getDescriptionStorage().hasCustomDescriptions());

    scene.getCommandManager().undo();
    EXPECT_THROW(scene.inSession("Fail",
                                 [](Session& s) {
                                     s.takeDescriptionStorage().addCustomDescription("Lost", "{}");
                                     throw std::runtime_error("no");
                                 }),
                 std::runtime_error);
    EXPECT_FALSE(scene.getDescriptionStorage().hasCustomDescriptions());
}

}  // namespace

namespace {

using domain::scene::layers::index::FramesIndices;
using domain::scene::layers::index::IndicesContainer;

class LayersSelectionTest : public SessionTest {
protected:
    Guid layerId() const { return scene.get_layers().layers.layerById.begin()->first; }
    IndicesContainer cells(std::initializer_list<std::uint64_t> frames) const {
        return IndicesContainer({layerId()}, FramesIndices(frames));
    }
};

TEST_F(LayersSelectionTest, GestureIsOneUndoStep) {
    auto strategy = domain::scene::strategy::createLayersSelectionStrategy(scene);
    strategy->activate();
    for (auto frames : {std::initializer_list<std::uint64_t>{1}, {1, 2}, {1, 2, 3}}) {
        strategy->update(cells(frames), std::nullopt);
        EXPECT_TRUE(events.back().intermediate);
        EXPECT_TRUE(events.back().layers_selection_changed);
    }
    strategy->update(cells({1, 2, 3}), 6);
    strategy->commit();
    EXPECT_FALSE(scene.isInSession());
    EXPECT_EQ(scene.getLayersSelector().selection(), cells({1, 2, 3}));
    EXPECT_EQ(scene.getCurrentFrame(false), 6u);
    auto& manager = scene.getCommandManager();
    ASSERT_EQ(manager.getExecutedCommands().size(), 1u);
    EXPECT_EQ(manager.current()->name, "Layers selection");
    EXPECT_FALSE(manager.current()->modifiesScene);
    manager.undo();
    EXPECT_TRUE(scene.getLayersSelector().selection().empty());
    EXPECT_EQ(scene.getCurrentFrame(false), 0u);
    EXPECT_TRUE(events.back().layers_selection_changed);
    manager.redo();
    EXPECT_EQ(scene.getLayersSelector().selection(), cells({1, 2, 3}));
}

TEST_F(LayersSelectionTest, RollbackRestoresSelectionAndFrame) {
    domain::scene::strategy::LayersSelectionStrategy strategy{domain::scene::session::SessionControl(scene)};
    strategy.activate();
    strategy.update(cells({4}), 4);
    strategy.rollback();
    EXPECT_TRUE(scene.getLayersSelector().selection().empty());
    EXPECT_EQ(scene.getCurrentFrame(false), 0u);
    EXPECT_FALSE(scene.getCommandManager().hasUndo());
    EXPECT_THROW(strategy.commit(), common::ZvkException);
    strategy.rollback();  // no session: nothing happens
}

TEST(IndicesContainerTest, FramesIntervalCoversEveryItem) {
    const IndicesContainer selection({Guid::generateGuid(), Guid::generateGuid()}, FramesIndices({7, 3, 5}));
    EXPECT_EQ(selection.framesInterval(), (domain::scene::layers::index::FramesInterval{3, 7}));
    EXPECT_EQ(IndicesContainer().framesInterval(), (domain::scene::layers::index::FramesInterval{0, 0}));
    EXPECT_EQ(FramesIndices(domain::scene::layers::index::FramesInterval{2, 4}), FramesIndices({2, 3, 4}));
}

}  // namespace

namespace {

TEST_F(SessionTest, RootsIntervalGrowsToTheUnionBeforeASnapshot) {
    scene.inSession("Grow", [&](Session& s) {
        s.setRootsFramesInterval({5, 8});
        s.setRootsFramesInterval({2, 3});
        s.takeAnimation(false);
    });
    EXPECT_THAT(steps, testing::Contains("makeRoots; interval=2-8"));
}

TEST_F(SessionTest, RootsIntervalWidenedAfterASnapshotKeepsTheFirstValues) {
    const auto before = values(scene);
    scene.inSession("Widen", [&](Session& s) {
        s.setRootsFramesInterval({5, 8});
        std::get<kVector3>(s.takeAnimation(false)[6])[0].x() = -6;
        s.setRootsFramesInterval({9, 10});
        std::get<kVector3>(s.takeAnimation(false)[10])[0].x() = -10;
    });
    EXPECT_THAT(steps, testing::Contains("makeRoots; interval=null"));
    scene.getCommandManager().undo();
    EXPECT_EQ(values(scene), before);
}

TEST_F(SessionTest, InterpolationBounds) {
    using domain::scene::layers::index::FramesInterval;
    std::vector<std::string> bounds;
    auto listener =
        scene.connect<domain::scene::events::Change_bounds>("bounds", [&](const auto&) { bounds.push_back("c"); });
    scene.interpolateBounds = false;
    EXPECT_FALSE(scene.canApplyInterpolationBounds({10, 20}));
    scene.interpolateBounds = true;
    EXPECT_TRUE(scene.canApplyInterpolationBounds({10, 20}));
    scene.setInterpolationBounds({10, 20});
    EXPECT_EQ(bounds.size(), 1u);
    EXPECT_FALSE(scene.canApplyInterpolationBounds({10, 20}));
    EXPECT_TRUE(scene.canApplyInterpolationBounds({10, 19}));
    EXPECT_TRUE(scene.canApplyInterpolationBounds({}));
    scene.setInterpolationBounds({10, 20});
    EXPECT_EQ(bounds.size(), 1u);

    domain::scene::session::SessionControl control(scene);
    auto* open = control.startSession("Open");
    scene.setInterpolationBounds({});
    EXPECT_EQ(bounds.size(), 1u);
    control.cancelSession(open);
    scene.setInterpolationBounds({});
    EXPECT_EQ(bounds.size(), 2u);
    EXPECT_FALSE(scene.getAdditiveLayersManager().getBaseLayer().boundsActive);
}

TEST_F(SessionTest, CopyForSaveHoldsTheModelOnly) {
    scene.setCurrentFrame(3);
    scene.inSession("Describe", [](Session& s) { s.takeDescriptionStorage().addCustomDescription("Mine", "{}"); });
    const auto copy = scene.makeCopyForSave();
    EXPECT_EQ(values(*copy), values(scene));
    EXPECT_EQ(copy->getTopology().objects().size(), scene.getTopology().objects().size());
    EXPECT_TRUE(copy->getDescriptionStorage().hasCustomDescriptions());
    EXPECT_EQ(copy->getCurrentFrame(false), 0u);
    EXPECT_FALSE(copy->getCommandManager().hasUndo());
}

}  // namespace

namespace {

TEST_F(SessionTest, FailedCompoundActionLeavesNoTrace) {
    RecordingLog log;
    scene.setEventLog(&log);
    const auto before = values(scene);
    domain::scene::ActionSequencer sequencer(scene.getCommandManager());
    sequencer.run([&] { return scene.inSession("First", [&](Session& s) { position(s, 1, 0).x() = -1; }); })
        .run([&] { return scene.inSession("Second", [&](Session& s) { s.takeSettings().push_back(std::byte{1}); }); })
        .run([&] { return scene.inSession("Third", [](Session&) { throw std::runtime_error("third failed"); }); });
    sequencer.finalize("Compound");
    EXPECT_EQ(values(scene), before);
    EXPECT_TRUE(scene.getSettings().empty());
    EXPECT_FALSE(scene.getCommandManager().hasUndo());
    EXPECT_FALSE(scene.getCommandManager().hasRedo());
}

// A tool that keeps a counter: registered before the edit, it records the change of its
// counter when the session finishes.
struct CountingTool : domain::scene::session::tools::Tool {
    using Changer = domain::scene::session::tools::Changer;
    int preliminary = 0;
    std::vector<std::string> finals;
    void onPreliminaryEvent(const domain::scene::session::tools::PreliminaryEvent& event) override {
        ++preliminary;
        EXPECT_TRUE(event.event.values_changed);
    }
    void onFinalEvent(const domain::scene::session::tools::FinalEvent& event) override {
        for (const auto& info : event.datas) finals.push_back(static_cast<const NamedData*>(info.data)->value);
    }
    void onFinish(std::unique_ptr<domain::scene::session::tools::Data>& initial, Changer& changer) override {
        changer.changeData(std::move(initial), std::make_unique<NamedData>("counter", "after"));
    }
};

TEST_F(SessionTest, ToolsRecordChangesWhenTheSessionFinishes) {
    CountingTool tool;
    scene.addSessionTool("counter", tool);
    scene.inSession("Count", [&](Session& s) {
        s.getChanger().setInitialData(std::make_unique<NamedData>("counter", "before"));
        position(s, 0, 0).x() = 3;
    });
    EXPECT_EQ(tool.preliminary, 1);
    EXPECT_THAT(tool.finals, ElementsAre("after"));
    EXPECT_TRUE(events.back().tool_data_changed);
    scene.getCommandManager().undo();
    EXPECT_THAT(tool.finals, ElementsAre("after", "before"));
}

}  // namespace

namespace {

TEST_F(SessionTest, TemporaryValuesFollowTheAnimation) {
    EXPECT_EQ(scene.getTemporary().getMaxLRUFrames(), 16u);
    scene.setTemporaryLRUFrames(4);
    EXPECT_EQ(scene.getTemporary().getMaxLRUFrames(), 4u);
    EXPECT_NO_THROW(scene.getTemporary().eval(kFrames - 1));
    try {
        scene.getTemporary().eval(kFrames);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "Temporary: frame 12 out of range [0, 12)");
    }
}

}  // namespace

namespace {

TEST_F(SessionTest, DataViewerReadsTheSceneValues) {
    const auto& data = scene.getTopology().data();
    DataId positionId;
    for (const auto& d : data.get<domain::index::Sequence>()) {
        if (d.objectId == objects[2] && d.name == "position") positionId = d.id;
    }
    const auto viewer = domain::scene::viewData(scene);
    const auto value = std::get<Eigen::Vector3f>(viewer.getDataValue(positionId, 4));
    EXPECT_EQ(value, Eigen::Vector3f(4, float(rankOf(scene, objects[2], "position")), 1));
}

}  // namespace

namespace {

TEST_F(SessionTest, ModelViewerSeesTheSceneObjects) {
    const auto viewer = domain::scene::viewModel(scene);
    EXPECT_EQ(viewer.getObjects(), objects);
    for (const auto& object : scene.getTopology().objects().get<domain::index::Sequence>()) {
        EXPECT_EQ(viewer.getObjectName(object.id), object.name);
    }
}

}  // namespace
