#include "domain/scene/velocities/velocities.h"

#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "domain/scene/interpolation/data_cluster.h"
#include "domain/scene/interpolation/interpolator.h"
#include "domain/scene/interpolation/relax_settings.h"
#include "domain/scene/layers/layer.h"
#include "scenecore/interpolation/update_fixture.h"

namespace {

using namespace domain::scene;
using Type = domain::GeneralInterpolatorType;

// The update fixture's object with float keys (frame, interval type, value of a0) over frames
// frames, and its interpolator reloaded.
struct Keys : update_test::UpdateFixture {
    interpolation::Update update;
    interpolation::Interpolator interpolator;
    model::Animation_frames animation;
    layers::special::VelocitiesForInterpolator user;

    Keys(std::initializer_list<std::tuple<int, Type, float>> keys, int frames) {
        auto& layer = this->layer();
        layer.sections.clear();
        animation.assign(static_cast<std::size_t>(frames), frame);
        for (const auto& [f, type, value] : keys) {
            layer.sections[static_cast<layers::Frame>(f)].interval.interpolation = type;
            model::values<float>(animation[static_cast<std::size_t>(f)])[rank()] = value;
        }
        update = generate();
        interpolator.reload(staticValues, layers, update, topology, interpolation::Data_cluster{},
                            interpolation::Relax_settings{}, true);
    }
    layers::Layer& layer() { return layers.layers.layerById.begin()->second; }
    std::size_t rank() const { return model::access::type_rank::get(a[0], topology); }

    Key_velocities at(const std::set<std::uint64_t>& frames) {
        const auto& data = model::access::data::get(a[0], topology);
        return getVelocities(data, frames, layer(), topology, interpolator, animation, user);
    }
};

float velocity(const layers::VelocityValue& v) {
    EXPECT_TRUE(std::holds_alternative<float>(v));
    return std::holds_alternative<float>(v) ? std::get<float>(v) : 0.f;
}

TEST(Velocities, BezierRunsFollowTheClampedEndSpline) {
    Keys keys({{0, Type::BEZIER, 0.f}, {10, Type::BEZIER, 10.f}, {30, Type::STEP, 10.f}}, 31);
    const auto v = keys.at({0, 10, 30});
    ASSERT_EQ(v.size(), 3u);
    // SciPy: CubicSpline([0, 10, 30], [0, 10, 10], bc_type="clamped").derivative()(10) = 1.
    EXPECT_NEAR(velocity(v.at(10).first), 1.f, 1e-5f);
    EXPECT_NEAR(velocity(v.at(10).second), 1.f, 1e-5f);
    EXPECT_NEAR(velocity(v.at(0).second), 0.f, 1e-6f);
    EXPECT_NEAR(velocity(v.at(30).first), 0.f, 1e-6f);
    // The STEP node from the last key around to the first runs past the last frame: frame 0
    // reports only a right velocity, frame 30 only a left one.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(v.at(0).first));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(v.at(30).second));
    EXPECT_FALSE(keys.at({10}).contains(0));
}

TEST(Velocities, ClampedIntervalsPinAFlatSample) {
    Keys keys({{0, Type::CLAMPED_BEZIER, 0.f}, {10, Type::CLAMPED_BEZIER, 10.f}, {30, Type::STEP, 10.f}}, 31);
    EXPECT_NEAR(velocity(keys.at({10}).at(10).first), 0.f, 1e-6f);
}

TEST(Velocities, InnerKeysMatchSciPy) {
    Keys keys({{0, Type::BEZIER, 1.f}, {10, Type::BEZIER, 4.f}, {20, Type::BEZIER, -2.f}, {35, Type::STEP, 3.f}}, 36);
    const auto v = keys.at({10, 20});
    // CubicSpline([0, 10, 20, 35], [1, 4, -2, 3], bc_type="clamped").derivative() at 10 and 20.
    EXPECT_NEAR(velocity(v.at(10).second), -0.15135135f, 1e-5f);
    EXPECT_NEAR(velocity(v.at(20).first), -0.29459459f, 1e-5f);
}

// The node from key 20 around to key 10 wraps past the layer's end: its velocities are those
// of the drawn curve, its keys unwrapped by the layer's own range even when the animation is
// longer.
TEST(Velocities, WrappingNodesReportTheirKeys) {
    Keys keys({{0, Type::BEZIER, 1.f}, {10, Type::LINEAR, 4.f}, {20, Type::BEZIER, -2.f}}, 41);
    ASSERT_EQ(keys.interpolator.layout.frames, (std::pair{0, 21}));
    const auto v = keys.at({0, 20});
    ASSERT_TRUE(v.contains(20));
    ASSERT_TRUE(v.contains(0));
    // The LINEAR neighbour on the left: the secant towards key 10.
    EXPECT_NEAR(velocity(v.at(20).second), -0.6f, 1e-5f);
    // CubicSpline([20, 21, 31], [-2, 1, 4], bc_type=((1, -0.6), (1, -0.6))).derivative()(21).
    EXPECT_NEAR(velocity(v.at(0).second), 4.4318182f, 1e-4f);
}

}  // namespace
