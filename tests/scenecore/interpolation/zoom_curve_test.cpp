#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/interpolation/curve.h"
#include "domain/scene/interpolation/zoom.h"
#include "support/log_capture.h"

namespace {

using namespace domain::scene::interpolation;

float square(float t) {
    return t * t;
}

TEST(ZoomTest, Examples) {
    const Zoom linear{10, 21, 21, &linear_zoom_fn, false};
    EXPECT_FLOAT_EQ(zoom_value(10.f, linear), 0.f);
    EXPECT_FLOAT_EQ(zoom_value(20.f, linear), 20.f);
    EXPECT_FLOAT_EQ(zoom_value(15.f, linear), 10.f);
    EXPECT_FLOAT_EQ(zoom_value_inverse(10.f, linear), 15.f);

    const Zoom same_length{0, 9, 9, &square, false};
    EXPECT_FLOAT_EQ(zoom_value(4.f, same_length), 2.f);

    const Zoom doubled{0, 10, 20, &square, false};
    EXPECT_FLOAT_EQ(zoom_value(4.5f, doubled), 7.125f);

    const Zoom five{0, 5, 5, &square, false};
    EXPECT_FLOAT_EQ(zoom_value(2.f, five), 1.f);
    EXPECT_FLOAT_EQ(zoom_value_inverse(1.f, five), 1.75f);
}

TEST(ZoomTest, ExplicitRangesOffsetTheTarget) {
    const Zoom zoom{3, 13, 20, &square, false};
    for (float x : {3.f, 5.5f, 12.f}) EXPECT_FLOAT_EQ(zoom_value(x, 3, 13, 5, 25, zoom.fn), zoom_value(x, zoom) + 5.f);
    EXPECT_FLOAT_EQ(zoom_value_inverse(9.f, 3, 13, 5, 25, zoom.fn), zoom_value_inverse(4.f, zoom));
}

TEST(ZoomTest, LinearInverseUndoesTheForwardMapping) {
    const Zoom zoom{4, 30, 61, &linear_zoom_fn, false};
    for (float x = 4.f; x <= 29.f; x += 0.5f) EXPECT_NEAR(zoom_value_inverse(zoom_value(x, zoom), zoom), x, 1e-4f);
}

TEST(ZoomTest, EmptyShapeThrows) {
    const Zoom zoom{0, 5, 5, {}, false};
    EXPECT_THROW(zoom_value(1.f, zoom), std::bad_function_call);
    EXPECT_THROW(zoom_value_inverse(1.f, zoom), std::bad_function_call);
}

TEST(ZoomTest, OneFrameRangesGiveNoNaN) {
    const Zoom one_source{7, 8, 10, &linear_zoom_fn, false};
    EXPECT_EQ(zoom_value(7.f, one_source), 0.f);
    EXPECT_EQ(zoom_value_inverse(3.f, one_source), 7.f);
    const Zoom one_target{7, 12, 1, &linear_zoom_fn, false};
    EXPECT_EQ(zoom_value(9.f, one_target), 0.f);
    EXPECT_EQ(zoom_value_inverse(0.f, one_target), 7.f);
}

using Derivatives = std::vector<std::pair<std::optional<float>, std::optional<float>>>;

TEST(CurveTest, Examples) {
    const std::vector<float> ts{0.f, 1.f};
    const std::vector<float> qs{0.f, 1.f};
    const Derivatives unit{{std::nullopt, 1.f}, {1.f, std::nullopt}};
    EXPECT_FLOAT_EQ(curve(0.5f, ts, qs, unit), 0.5f);
    const Derivatives flat{{std::nullopt, 0.f}, {0.f, std::nullopt}};
    EXPECT_FLOAT_EQ(curve(0.5f, ts, qs, flat), 0.5f);
    EXPECT_FLOAT_EQ(curve(0.25f, ts, qs, flat), 0.15625f);
    const Derivatives none(2);
    EXPECT_FLOAT_EQ(curve(0.25f, ts, qs, none), 0.15625f);
    EXPECT_EQ(curve(-0.1f, ts, qs, none), 0.f);
    EXPECT_EQ(curve(1.1f, ts, qs, none), 0.f);
}

TEST(CurveTest, EndDerivativesAreClamped) {
    const std::vector<float> ts{0.f, 1.f};
    const std::vector<float> qs{0.f, 1.f};
    // 5 is clamped to 3 (three times the slope), −1 on a rising interval to 0.
    const Derivatives steep{{std::nullopt, 5.f}, {-1.f, std::nullopt}};
    const Derivatives clamped{{std::nullopt, 3.f}, {0.f, std::nullopt}};
    for (float t : {0.1f, 0.4f, 0.8f}) EXPECT_FLOAT_EQ(curve(t, ts, qs, steep), curve(t, ts, qs, clamped));
}

TEST(CurveTest, PeakSampleIsPinned) {
    const std::vector<float> ts{0.f, 1.f, 2.f};
    const std::vector<float> qs{0.f, 1.f, 0.f};
    const Derivatives none(3);
    EXPECT_FLOAT_EQ(curve(0.25f, ts, qs, none), 0.15625f);
    EXPECT_FLOAT_EQ(curve(1.75f, ts, qs, none), 0.15625f);
    EXPECT_FLOAT_EQ(curve(1.f, ts, qs, none), 1.f);
}

TEST(CurveTest, GivenDerivativeSplitsTheCurve) {
    const std::vector<float> ts{0.f, 0.5f, 1.f};
    const std::vector<float> qs{0.f, 0.4f, 1.f};
    const Derivatives given{{std::nullopt, std::nullopt}, {0.5f, 2.f}, {std::nullopt, std::nullopt}};
    // Left piece ends with slope 0.5, right piece starts with slope 2.
    const float e = 1e-3f;
    EXPECT_NEAR((curve(0.5f, ts, qs, given) - curve(0.5f - e, ts, qs, given)) / e, 0.5f, 0.01f);
    EXPECT_NEAR((curve(0.5f + e, ts, qs, given) - curve(0.5f, ts, qs, given)) / e, 2.f, 0.02f);
}

TEST(CurveDeathTest, BrokenSizesStop) {
    // Runs curve with the fatal log echoed to stderr, where the death test reads it.
    const auto run = [](std::vector<float> ts, std::vector<float> qs, std::size_t derivatives) {
        vk_test::LogCapture capture;
        capture.echoToStderr = true;
        curve(0.f, ts, qs, Derivatives(derivatives));
    };
    EXPECT_DEATH(run({0.f}, {0.f}, 1), "Check failed: \\[ts.size\\(\\) >= 2\\]");
    EXPECT_DEATH(run({0.f, 1.f}, {0.f, 1.f, 2.f}, 2), "Check failed: \\[ts.size\\(\\) == qs.size\\(\\)\\]");
    EXPECT_DEATH(run({0.f, 1.f, 2.f}, {0.f, 1.f, 2.f}, 2), "Check failed: \\[ts.size\\(\\) == ds.size\\(\\)\\]");
}

}  // namespace
