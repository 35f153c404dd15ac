#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/message_handling/i_message_handler.h"
#include "domain/scene/additive_layers/manager.h"
#include "scenecore/support/additive_world.h"

namespace {

using common::IMessageHandler;
using domain::GeneralInterpolatorType;
using domain::scene::session::Session;
using scene_test::AdditiveWorld;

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

}  // namespace
