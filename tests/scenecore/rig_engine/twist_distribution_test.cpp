#include "rig_engine/common/twist_distribution.h"

#include <cmath>
#include <random>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

namespace {

namespace td = rig_engine::common::twist_distribution_detail;
using rig_engine::common::solve_twist_distribution;
using rig_engine::common::Twist_distribution_frame;

// A straight chain along +Z: frame i runs from point i to point i + 1 (its length apart), its
// additional point n + 1 + i sits one unit off the axis at its roll (radians about +Z, 0 on +X).
template <class T>
struct Chain {
    using Vector = Eigen::Matrix<T, 3, 1>;

    Chain(std::vector<double> lengths, std::vector<double> rolls) {
        const int n = static_cast<int>(lengths.size());
        double z = 0;
        std::vector<double> zs;
        for (int i = 0; i <= n; ++i) {
            zs.push_back(z);
            if (i < n) z += lengths[static_cast<std::size_t>(i)] > 0 ? lengths[static_cast<std::size_t>(i)] : 1.0;
        }
        for (double at : zs) cached.emplace_back(0, 0, at);
        for (int i = 0; i < n; ++i) {
            cached.emplace_back(1, 0, zs[static_cast<std::size_t>(i)]);
            frames.push_back({i, i + 1, n + 1 + i, lengths[static_cast<std::size_t>(i)]});
        }
        for (const auto& p : cached) positions.push_back(p.template cast<T>());
        for (int i = 0; i < n; ++i) setRoll(i, rolls[static_cast<std::size_t>(i)]);
        movable.assign(static_cast<std::size_t>(n), true);
    }

    void setRoll(int i, double roll) {
        const auto& f = frames[static_cast<std::size_t>(i)];
        positions[static_cast<std::size_t>(f.third_point)] =
            positions[static_cast<std::size_t>(f.origin)] + Vector(T(std::cos(roll)), T(std::sin(roll)), T(0));
    }
    double roll(int i) const {
        const auto& f = frames[static_cast<std::size_t>(i)];
        const Vector off =
            positions[static_cast<std::size_t>(f.third_point)] - positions[static_cast<std::size_t>(f.origin)];
        return std::atan2(double(off.y()), double(off.x()));
    }
    void solve(bool smooth) { solve_twist_distribution<T>(positions, cached, frames, movable, smooth); }

    std::vector<Eigen::Vector3d> cached;
    std::vector<Vector> positions;
    std::vector<Twist_distribution_frame> frames;
    std::vector<bool> movable;
};

template <class T>
class TwistDistributionTest : public ::testing::Test {};
using Scalars = ::testing::Types<float, double>;
TYPED_TEST_SUITE(TwistDistributionTest, Scalars);

constexpr double kTolerance = 1e-5;

TYPED_TEST(TwistDistributionTest, SpreadLeavesAnUntwistedChainAlone) {
    Chain<TypeParam> chain({1, 2, 3, 4, 5}, {0, 0, 0, 0, 0});
    const auto before = chain.positions;
    chain.solve(false);
    EXPECT_EQ(chain.positions, before);
}

TYPED_TEST(TwistDistributionTest, SpreadTurnsInnerFramesByTheirRemainingLength) {
    const double theta = 0.9, alpha = -0.4;
    Chain<TypeParam> chain({1, 2, 3, 4, 5}, {0, 0, 0, 0, theta});
    chain.solve(false);
    // Weights from the last frame down: 1, (9 − 4) / 9, (9 − 4 − 3) / 9.
    const double fromLast[] = {0, 2.0 / 9, 5.0 / 9, 1, 0};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(chain.roll(i), fromLast[i] * theta, kTolerance) << i;
    EXPECT_NEAR(chain.roll(4), theta, kTolerance);
    // Both ends twisted: the two steps add up on the inner frames.
    Chain<TypeParam> both({1, 2, 3, 4, 5}, {alpha, 0, 0, 0, theta});
    both.solve(false);
    const double fromFirst[] = {0, 1, 7.0 / 9, 4.0 / 9, 0};
    EXPECT_NEAR(both.roll(0), alpha, kTolerance);
    for (int i = 1; i < 4; ++i) {
        EXPECT_NEAR(both.roll(i), fromLast[i] * theta + fromFirst[i] * alpha, kTolerance) << i;
    }
}

TYPED_TEST(TwistDistributionTest, ADegenerateSourceStopsTheWholeSpread) {
    struct Case {
        const char* what;
        int point;
        Eigen::Vector3d at;
    };
    // Frame 4 runs from point 4 to point 5; its additional point is 10.
    const Case cases[] = {{"zero axis", 5, {0, 0, 10}}, {"additional point on the axis", 10, {0, 0, 10.5}}};
    for (const auto& c : cases) {
        Chain<TypeParam> chain({1, 2, 3, 4, 1}, {0.3, 0, 0, 0, 0.5});
        chain.positions[static_cast<std::size_t>(c.point)] = c.at.template cast<TypeParam>();
        const auto before = chain.positions;
        chain.solve(false);
        EXPECT_EQ(chain.positions, before) << c.what;
    }
}

TYPED_TEST(TwistDistributionTest, SmoothSpreadsTheEndTwistLinearlyByLength) {
    const double theta = 1.2;
    Chain<TypeParam> chain({1, 2, 3, 4, 5}, {0, 0.1, -0.2, 0.05, theta});
    chain.solve(true);
    // Accumulated length before frame i over the lengths of frames 0 to 3.
    const double fraction[] = {0, 1.0 / 10, 3.0 / 10, 6.0 / 10};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(chain.roll(i), fraction[i] * theta, kTolerance) << i;
    EXPECT_NEAR(chain.roll(4), theta, kTolerance);
    // Without lengths, by index.
    Chain<TypeParam> even({0, 0, 0, 0, 0}, {0, 0.3, 0.3, 0.3, theta});
    even.solve(true);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(even.roll(i), i / 4.0 * theta, kTolerance) << i;
}

TYPED_TEST(TwistDistributionTest, AFrameNotMovableSplitsTheChainAndStays) {
    const double beta = 0.7, theta = -0.5;
    for (bool smooth : {false, true}) {
        Chain<TypeParam> chain({1, 1, 1, 1, 1}, {0, 0, beta, 0, theta});
        chain.movable[2] = false;
        chain.solve(smooth);
        EXPECT_NEAR(chain.roll(2), beta, kTolerance) << smooth;
        if (smooth) {
            EXPECT_NEAR(chain.roll(1), beta / 2, kTolerance);
            EXPECT_NEAR(chain.roll(3), beta + (theta - beta) / 2, kTolerance);
        } else {
            // Each inner frame takes the whole twist of both ends of its range.
            EXPECT_NEAR(chain.roll(1), beta, kTolerance);
            EXPECT_NEAR(chain.roll(3), beta + theta, kTolerance);
        }
    }
}

TYPED_TEST(TwistDistributionTest, MismatchedFlagsLeaveThePositions) {
    Chain<TypeParam> chain({1, 1, 1}, {0, 0, 0.8});
    chain.movable.pop_back();
    const auto before = chain.positions;
    chain.solve(false);
    chain.solve(true);
    EXPECT_EQ(chain.positions, before);
}

TYPED_TEST(TwistDistributionTest, TwistIsTheSignedAngleAboutTheNewAxis) {
    using Vector = Eigen::Matrix<TypeParam, 3, 1>;
    const Vector z(0, 0, 1), x(1, 0, 0);
    const Vector turned = Eigen::AngleAxis<TypeParam>(TypeParam(0.6), z) * x;
    EXPECT_NEAR(double(*td::get_twist<TypeParam>(z, z, x, turned)), 0.6, kTolerance);
    // The reference is carried by the shortest arc: tilting the axis alone is no twist.
    const Eigen::AngleAxis<TypeParam> tilt(TypeParam(0.8), Vector(0, 1, 0));
    EXPECT_NEAR(double(*td::get_twist<TypeParam>(z, tilt * z, x, tilt * x)), 0.0, kTolerance);
    // Opposite axes: the reference is only flattened onto the new axis's plane, and the angle
    // is measured about the new axis.
    EXPECT_NEAR(double(*td::get_twist<TypeParam>(z, -z, x, turned)), -0.6, kTolerance);
    EXPECT_FALSE(td::get_twist<TypeParam>(z, z, z, x).has_value());
    EXPECT_FALSE(td::get_twist<TypeParam>(Vector::Zero(), z, x, x).has_value());
}

TEST(TwistStepsTest, RangesHandTheEndsTwistInwardsWithFallingWeights) {
    std::vector<Twist_distribution_frame> frames;
    for (double length : {1, 2, 3, 4, 5}) frames.push_back({0, 0, 0, length});
    std::vector<td::Twist_step> steps;
    td::append_twist_range(steps, 0, 5, frames);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].source, 4);
    EXPECT_EQ(steps[0].followers, (std::vector<std::pair<int, double>>{{3, 1.0}, {2, 5.0 / 9}, {1, 2.0 / 9}}));
    EXPECT_EQ(steps[1].source, 0);
    EXPECT_EQ(steps[1].followers, (std::vector<std::pair<int, double>>{{1, 1.0}, {2, 7.0 / 9}, {3, 4.0 / 9}}));

    struct Case {
        const char* what;
        int first, end;
        std::vector<double> lengths;
    };
    const Case nothing[] = {
        {"one frame", 2, 3, {1, 1, 1}},
        {"two frames: no inner ones", 0, 2, {1, 1}},
        {"inner lengths sum to 0", 0, 4, {1, 0, 0, 1}},
        {"inner lengths sum below 0", 0, 3, {1, -1, 1}},
    };
    for (const auto& c : nothing) {
        std::vector<Twist_distribution_frame> f;
        for (double length : c.lengths) f.push_back({0, 0, 0, length});
        std::vector<td::Twist_step> none;
        td::append_twist_range(none, c.first, c.end, f);
        EXPECT_TRUE(none.empty()) << c.what;
    }
    std::vector<td::Twist_step> empty;
    td::append_twist_step(empty, 0, {}, frames);
    EXPECT_TRUE(empty.empty());
}

}  // namespace
