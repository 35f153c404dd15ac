#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/message_handling/i_message_handler.h"
#include "domain/scene/additive_layers/manager.h"
#include "domain/scene/model/access/data_value.h"
#include "scenecore/support/additive_world.h"
#include "scenecore/support/scene_state.h"

namespace {

using common::IMessageHandler;
using domain::GeneralInterpolatorType;
using domain::scene::session::Session;
using scene_test::AdditiveWorld;
using scene_test::SceneState;
namespace hu = domain::hierarchy_update;

struct RecordingLog : IMessageHandler {
    std::vector<std::pair<std::string, Level>> entries;
    void process(const std::string& text, Level level, const std::string& details, bool timestamp) override {
        EXPECT_TRUE(details.empty());
        EXPECT_TRUE(timestamp);
        entries.emplace_back(text, level);
    }
};

using Entries = std::vector<std::pair<std::string, IMessageHandler::Level>>;
constexpr auto kWarning = IMessageHandler::Level::Warning;

// A full-mode session warns at its start about a current layer that is disabled (first) or
// weighs 0, and goes on; simple mode and the base layer warn about nothing.
TEST(AdditiveSessionTest, SessionStartWarnsAboutAnInertCurrentLayer) {
    struct Case {
        const char* name;
        int layers;
        int current;
        bool enabled;
        float weight;
        Entries expected;
    };
    const std::vector<Case> cases{
        {"simple mode", 0, -1, true, 1.0f, {}},
        {"base current", 1, -1, false, 0.0f, {}},
        {"enabled, weight 1", 1, 0, true, 1.0f, {}},
        {"enabled, weight 0.5", 1, 0, true, 0.5f, {}},
        {"disabled", 1, 0, false, 1.0f, {{"Current animation layer is not enabled", kWarning}}},
        {"weight 0", 1, 0, true, 0.0f, {{"Current animation layer has 0 weight", kWarning}}},
        {"disabled, weight 0", 1, 0, false, 0.0f, {{"Current animation layer is not enabled", kWarning}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdditiveWorld w;
        auto& m = w.manager();
        for (int i = 0; i < c.layers; ++i) {
            m.addStackedDeltaLayer();
            m.setStackedLayerEnabled(c.enabled, i);
            m.setStackedLayerWeight(c.weight, i);
        }
        if (c.current != -1) m.setCurrentLayerIndex(c.current);
        RecordingLog log;
        w.scene.setEventLog(&log);
        EXPECT_TRUE(w.scene.inSession("edit", [&](Session& s) { s.takeLayers(true).layers.at(w.track).sections[3]; }));
        w.scene.setEventLog(nullptr);
        EXPECT_EQ(log.entries, c.expected);
        // The session went on.
        EXPECT_EQ(w.scene.get_layers().layers.at(w.track).sections.count(3), 1u);
    }
}

// AI intervals of the current stacked layer turn FIXED at the next session with one warning
// for the session; the base layer keeps them.
TEST(AdditiveSessionTest, AiIntervalsOfAStackedLayerTurnFixedWithOneWarning) {
    const std::string text =
        "Additive layer cannot have AI interpolation. It was changed to Fixed interpolation automatically";
    for (const int current : {-1, 0}) {
        SCOPED_TRACE(current);
        AdditiveWorld w;
        auto& m = w.manager();
        m.setCopyFullTracksInAddStackedLayer(true);
        m.addStackedDeltaLayer();
        if (current != -1) m.setCurrentLayerIndex(current);
        RecordingLog log;
        w.scene.setEventLog(&log);
        EXPECT_TRUE(w.scene.inSession("ai", [&](Session& s) {
            auto& track = s.takeLayers(true).layers.at(w.track);
            track.sections[3];
            track.sections.at(0).interval.interpolation = GeneralInterpolatorType::AI;
            track.sections.at(3).interval.interpolation = GeneralInterpolatorType::AI;
        }));
        const auto& track = w.scene.get_layers().layers.at(w.track);
        if (current == -1) {
            EXPECT_TRUE(log.entries.empty());
            EXPECT_EQ(track.sections.at(0).interval.interpolation, GeneralInterpolatorType::AI);
            EXPECT_EQ(track.sections.at(3).interval.interpolation, GeneralInterpolatorType::AI);
        } else {
            EXPECT_EQ(log.entries, (Entries{{text, kWarning}}));
            EXPECT_EQ(track.sections.at(0).interval.interpolation, GeneralInterpolatorType::FIXED);
            EXPECT_EQ(track.sections.at(3).interval.interpolation, GeneralInterpolatorType::FIXED);
        }
        // A session that finds no AI interval says nothing.
        log.entries.clear();
        EXPECT_TRUE(w.scene.inSession("keys", [&](Session& s) { s.takeLayers(true).layers.at(w.track).sections[5]; }));
        EXPECT_TRUE(log.entries.empty());
        w.scene.setEventLog(nullptr);
    }
}

// A full-mode session that edits no value has nothing to carry into the current layer: the
// layers and the result stay as they were to the last bit, and so do its undo and redo. Carrying
// the unchanged result back through a delta layer of weight 0.37 rounds rotations and vectors.
TEST(AdditiveSessionTest, ASessionThatChangesNoValueLeavesTheLayersBitIdentical) {
    struct Case {
        const char* name;
        std::function<void(Session&)> edit;
        // The entries the session itself changes.
        std::size_t changed;
    };
    const std::vector<Case> cases{
        {"rig graph replaced by an equal one",
         [](Session& s) {
             auto& graph = s.takeTopology().hierarchyUpdate();
             hu::HierarchyUpdate equal = graph;
             graph.clear();
             graph.swap(equal);
         },
         0},
        {"rig group renamed",
         [](Session& s) {
             auto& graph = s.takeTopology().hierarchyUpdate();
             graph.modify(graph.root_group_id, [](hu::Group& g) { g.name = "renamed"; });
         },
         1},
        {"animation taken, nothing written", [](Session& s) { s.takeAnimation(true); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdditiveWorld w;
        auto& m = w.manager();
        m.addStackedDeltaLayer();
        m.setCurrentLayerIndex(0);
        m.setStackedLayerWeight(0.37f, 0);
        ASSERT_TRUE(w.scene.inSession("pose", [&](Session& s) {
            auto& frame = s.takeAnimation(true).at(0);
            const auto& topology = w.scene.getTopology();
            using domain::scene::model::access::data_value::set;
            set(w.ids[3], topology, frame, Eigen::Vector3f(0.3f, -1.7f, 2.9f));
            set(w.ids[4], topology, frame, Eigen::Vector4f(0.7f, 1.3f, -2.2f, 5.1f));
            set(w.ids[5], topology, frame, math::Rotation(Eigen::Vector3f(0.7f, -0.45f, 1.3f)));
        }));
        const auto state = [&] {
            auto now = SceneState::capture(w.scene);
            for (const char* key : {scene_test::kExecutedCommandsKey, scene_test::kUndoneCommandsKey}) {
                now.set(key, "");
            }
            return now;
        };
        const SceneState before = state();
        ASSERT_TRUE(w.scene.inSession("nothing", c.edit));
        const SceneState after = state();
        const auto changed = scene_test::differingKeys(before, after);
        EXPECT_EQ(changed.size(), c.changed) << scene_test::difference(before, after);
        for (const auto& key : changed) EXPECT_TRUE(key.starts_with("rig group ")) << key;
        ASSERT_TRUE(w.scene.getCommandManager().undo());
        EXPECT_PRED_FORMAT2(scene_test::sameState, before, state());
        ASSERT_TRUE(w.scene.getCommandManager().redo());
        EXPECT_PRED_FORMAT2(scene_test::sameState, after, state());
    }
}

}  // namespace
