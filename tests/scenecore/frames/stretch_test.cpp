#include "domain/scene/frames/stretch.h"

#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/interpolation/curve.h"
#include "domain/scene/interpolation/interpolator.h"
#include "domain/scene/layers/frames_interval.h"
#include "domain/scene/model/data_value_views.h"
#include "scenecore/support/additive_world.h"
#include "scenecore/support/scene_state.h"
#include "support/log_capture.h"

namespace {

using domain::scene::State;
using domain::scene::interpolation::linear_zoom_fn;
using domain::scene::interpolation::Zoom;
using scene_test::AdditiveWorld;

Zoom linear(int first, int end, int size) {
    return Zoom{first, end, size, linear_zoom_fn, false};
}

// A world whose float data "v2" runs from 0 at the first key to 10 at the last, keyed at
// every frame of keys.
struct StretchWorld {
    explicit StretchWorld(std::uint64_t frames, const std::vector<std::uint64_t>& keys = {}) : world(frames) {
        rank = world.typeRank(2);
        world.scene.inSession("keys and values", [&](domain::scene::session::Session& s) {
            auto& layer = s.takeLayers(true).layers.at(world.track);
            for (const auto key : keys) layer.sections[key];
            auto& animation = s.takeAnimation(true);
            for (std::size_t f = 0; f < animation.size(); ++f) {
                domain::scene::model::values<float>(animation[f]).at(rank) =
                    10.f * static_cast<float>(f) / static_cast<float>(frames - 1);
            }
        });
        world.scene.getCommandManager().fullClear();
    }
    float value(const domain::scene::model::Animation_frames& frames, std::size_t f) const {
        return domain::scene::model::values<float>(frames.at(f)).at(rank);
    }

    AdditiveWorld world;
    std::size_t rank = 0;
};

TEST(StretchedFrameNoTest, TruncatesAndClampsTheInversePosition) {
    const Zoom zoom = linear(0, 10, 20);
    struct Case {
        int frame;
        unsigned expected;
    };
    for (const auto& c : std::vector<Case>{{0, 0}, {19, 9}, {10, 4}, {-30, 0}, {40, 9}}) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(domain::scene::stretched_frame_no(zoom, c.frame, 10), c.expected);
    }
}

TEST(MakeStretchFnTest, UniformModesGiveTheIdentity) {
    const auto fn = domain::scene::make_stretch_fn(State::Stretch{});
    const auto three = domain::scene::make_stretch_fn(State::Stretch{}, 0.5f, 0.f);
    for (float t = 0.f; t <= 1.f; t += 0.05f) {
        EXPECT_NEAR(fn(t), t, 1e-5f);
        EXPECT_NEAR(three(t), t, 1e-5f);
    }
}

TEST(MakeStretchFnTest, SlowInAndOutIsTheSmoothStep) {
    const auto fn = domain::scene::make_stretch_fn(State::Stretch{false, 1, 0, 1});
    EXPECT_NEAR(fn(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(fn(0.f), 0.f, 1e-6f);
    EXPECT_NEAR(fn(1.f), 1.f, 1e-6f);
    // Both end derivatives 0.
    EXPECT_LT(fn(0.01f), 0.001f);
    EXPECT_GT(fn(0.99f), 0.999f);
}

// Every cell of the mode table against the curve with its end derivatives (4 clamps to 3,
// the curve's limit of three times an interval's slope).
TEST(MakeStretchFnTest, ModeTableSetsTheEndDerivatives) {
    const std::array<std::array<std::pair<float, float>, 3>, 3> slopes{{
        {{{1.f, 1.f}, {0.f, 2.f}, {2.f, 0.f}}},
        {{{2.f, 0.f}, {0.f, 0.f}, {3.f, 0.f}}},
        {{{0.f, 2.f}, {0.f, 3.f}, {2.f, 2.f}}},
    }};
    const std::array<float, 2> ts{0.f, 1.f};
    for (int in = 0; in < 4; ++in) {
        for (int out = 0; out < 3; ++out) {
            SCOPED_TRACE(testing::Message() << "in " << in << " out " << out);
            const auto fn = domain::scene::make_stretch_fn(State::Stretch{false, in, 0, out});
            const auto [s0, s1] = in == 3 ? std::pair{1.f, 1.f} : slopes[in][out];
            const std::array<std::pair<std::optional<float>, std::optional<float>>, 2> ds{
                {{std::nullopt, s0}, {s1, std::nullopt}}};
            const auto clamped = [&](float t) { return domain::scene::interpolation::curve(t, ts, ts, ds); };
            for (float t = 0.f; t <= 1.f; t += 0.125f) EXPECT_NEAR(fn(t), clamped(t), 1e-6f);
            if (in < 3 && slopes[in][out].first < 3.f) {
                // Sampled slope at the start against s0.
                EXPECT_NEAR(fn(1e-3f) / 1e-3f, s0, 0.02f);
            }
        }
    }
}

TEST(MakeStretchFnTest, CenterAndOffsetMoveTheMiddleSample) {
    const auto fn = domain::scene::make_stretch_fn(State::Stretch{}, 0.5f, 0.25f);
    EXPECT_NEAR(fn(0.25f), 0.5f, 1e-6f);
    EXPECT_NEAR(fn(0.f), 0.f, 1e-6f);
    EXPECT_NEAR(fn(1.f), 1.f, 1e-6f);
    // Through the mirrored inverse of equal lengths the source centre lands at centre + offset.
    const Zoom zoom{0, 101, 101, fn, false};
    EXPECT_NEAR(domain::scene::interpolation::zoom_value_inverse(75.f, zoom), 50.f, 1e-3f);
}

TEST(MakeStretchFnTest, MiddleSampleAtAnEndIsRefused) {
    for (const float offset : {-0.5f, 0.5f}) {
        EXPECT_THROW(domain::scene::make_stretch_fn(State::Stretch{}, 0.5f, offset), std::invalid_argument);
    }
}

TEST(MakeStretchFnDeathTest, CenterOutsideTheUnitRangeIsABrokenInvariant) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto outside = [] {
        vk_test::LogCapture capture;
        capture.echoToStderr = true;
        (void)domain::scene::make_stretch_fn(State::Stretch{}, 1.5f, -0.7f);
    };
    EXPECT_DEATH(outside(), "Check failed: \\[0.0f <= center && center <= 1.0f\\] ");
}

TEST(StretchTest, EqualLengthsWithTheLinearZoomReproduceTheSource) {
    StretchWorld w(11, {5});
    const auto& scene = w.world.scene;
    const auto& source = scene.get_animation();
    const auto n = static_cast<int>(source.size());
    const auto stretched = domain::scene::stretch(linear(0, n, n), scene, false);
    ASSERT_EQ(stretched.size(), source.size());
    for (int f = 0; f < n; ++f) EXPECT_NEAR(w.value(stretched, f), w.value(source, f), 1e-4f) << f;
    const auto plain = domain::scene::stretch(linear(0, n, n), scene.get_interpolator(), source, scene.getTopology());
    for (int f = 0; f < n; ++f) EXPECT_NEAR(w.value(plain, f), w.value(source, f), 1e-4f) << f;
}

TEST(StretchTest, LongerTargetKeepsTheEndsAndTheOrder) {
    StretchWorld w(11);
    const auto& scene = w.world.scene;
    const auto& source = scene.get_animation();
    const auto stretched = domain::scene::stretch(linear(0, 11, 21), scene, true);
    ASSERT_EQ(stretched.size(), 21u);
    EXPECT_NEAR(w.value(stretched, 0), w.value(source, 0), 1e-4f);
    EXPECT_NEAR(w.value(stretched, 20), w.value(source, 10), 1e-4f);
    for (std::size_t x = 1; x < stretched.size(); ++x) EXPECT_GE(w.value(stretched, x), w.value(stretched, x - 1));
}

TEST(StretchTest, EmptySourceIsOutOfRange) {
    StretchWorld w(4);
    const domain::scene::model::Animation_frames empty;
    EXPECT_THROW(
        domain::scene::stretch(linear(0, 4, 8), w.world.scene.get_interpolator(), empty, w.world.scene.getTopology()),
        std::out_of_range);
}

TEST(StretchToPlayTest, PlaybackOfAnEqualLengthIsTheSource) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full mode" : "simple mode");
        StretchWorld w(9);
        if (full) w.world.manager().addStackedDeltaLayer();
        const auto& source = w.world.scene.get_animation();
        const auto played = domain::scene::stretch_to_play(linear(0, 9, 9), w.world.scene, false);
        ASSERT_EQ(played.size(), source.size());
        for (std::size_t f = 0; f < source.size(); ++f) EXPECT_NEAR(w.value(played, f), w.value(source, f), 1e-4f);
    }
}

TEST(StretchToPlayTest, KeyPreviewShowsTheLastKeyReached) {
    StretchWorld w(11);
    const auto preview = domain::scene::stretch_to_play(linear(0, 20, 20), std::vector<int>{0}, w.world.scene);
    ASSERT_EQ(preview.size(), 21u);
    for (std::size_t x = 0; x < preview.size(); ++x) {
        EXPECT_FLOAT_EQ(w.value(preview, x), x < 10 ? 0.f : 10.f) << x;
    }
}

TEST(StretchToPlayTest, KeyPreviewWithoutKeysShowsTheFirstFrame) {
    StretchWorld w(11);
    const auto preview = domain::scene::stretch_to_play(linear(4, 8, 4), std::vector<int>{}, w.world.scene);
    ASSERT_EQ(preview.size(), 5u);
    const auto& source = w.world.scene.get_animation();
    for (std::size_t x = 0; x < preview.size(); ++x) EXPECT_FLOAT_EQ(w.value(preview, x), w.value(source, 4));
    const auto past = domain::scene::stretch_to_play(linear(40, 48, 4), std::vector<int>{}, w.world.scene);
    for (std::size_t x = 0; x < past.size(); ++x) EXPECT_FLOAT_EQ(w.value(past, x), w.value(source, 10));
}

TEST(StretchToPlayTest, KeyPreviewRefusesALayerOutsideTheLayout) {
    StretchWorld w(11);
    for (const int index : {-1, 1}) {
        EXPECT_THROW(domain::scene::stretch_to_play(linear(0, 10, 10), std::vector<int>{index}, w.world.scene),
                     std::out_of_range);
    }
}

TEST(StretchTest, StretchingLeavesTheSceneUnchanged) {
    StretchWorld w(11, {3, 7});
    const auto before = scene_test::SceneState::capture(w.world.scene);
    (void)domain::scene::stretch(linear(0, 11, 30), w.world.scene, true);
    (void)domain::scene::stretch_to_play(linear(0, 11, 30), w.world.scene, true);
    (void)domain::scene::stretch_to_play(linear(0, 11, 30), std::vector<int>{0}, w.world.scene);
    EXPECT_PRED_FORMAT2(scene_test::sameState, before, scene_test::SceneState::capture(w.world.scene));
}

// Under interpolation bounds the quasi caches start at the layout's first frame, not at 0.
TEST(StretchTest, QuasiCacheIndexCountsFromTheLayoutsFirstFrame) {
    StretchWorld w(41, {4, 8, 12, 16, 20, 24, 28, 32, 36});
    w.world.scene.setInterpolationBounds(domain::scene::layers::index::FramesInterval{24, 30});
    const auto& interpolator = w.world.scene.get_interpolator();
    const int first = interpolator.layout.frames.first;
    ASSERT_GT(first, 0);
    ASSERT_FALSE(interpolator.quasi_frame_caches.empty());
    const Zoom zoom = linear(0, 41, 41);
    EXPECT_EQ(domain::scene::frames::detail::quasi_cache_index(zoom, first + 1, interpolator), 1);
    EXPECT_EQ(domain::scene::frames::detail::quasi_cache_index(zoom, 0, interpolator), 0);
    EXPECT_EQ(domain::scene::frames::detail::quasi_cache_index(zoom, 40, interpolator),
              static_cast<int>(interpolator.quasi_frame_caches.size()) - 1);
    // The whole stretch with the rig stays inside the caches.
    const auto stretched = domain::scene::stretch(zoom, w.world.scene, true);
    EXPECT_EQ(stretched.size(), 41u);
}

}  // namespace
