// The relax hierarchy applied to a frame: the guards of poles and orthogonal additionals, stiff
// chains and twist distributions reached through their nodes.

#include "domain/scene/interpolation/relax_hierarchy.h"

#include <cmath>
#include <limits>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include "domain/scene/interpolation/relax_settings.h"
#include "domain/scene/model/behaviours/stiff_chain.h"
#include "relax_fixture.h"

namespace relax_test {
namespace {

using Mode = model::Data::Mode;

void relax(RelaxWorld& w, int iterations = 100) {
    interpolation::Relax_settings settings;
    settings.relaxChainIterations = iterations;
    interpolation::apply_relax_hierarchy(w.statics, w.values, interpolation::make_relax_hierarchy(w.index()), settings);
}

enum class Directed { Pole, Orthogonal };

struct Guard_case {
    std::string name;
    Directed kind;
    Eigen::Vector3f direction;
    bool acts;
};

class RelaxHierarchyGuards : public ::testing::TestWithParam<Guard_case> {};

// A chain along x with its lengths already met, its middle point (pole) or additional point
// (orthogonal additional) off the plane through x and (0, 1, 1).
TEST_P(RelaxHierarchyGuards, SkipDegenerateDirections) {
    const auto& param = GetParam();
    RelaxWorld w;
    auto& s = w.point(Eigen::Vector3f::Zero());
    s.is_fixed = w.setting(true);
    auto& chain = w.add<bh::ClassicChain>();
    bh::RelaxationPoint* moving = nullptr;
    DataId direction = w.data<Eigen::Vector3f>(Mode::Static);
    if (param.kind == Directed::Pole) {
        auto& k = w.point(Eigen::Vector3f(0.6f, 0.8f, 0.f));
        auto& e = w.point(Eigen::Vector3f(1.2f, 0.f, 0.f));
        e.is_fixed = w.setting(true);
        chain.frames = {w.frame(s, k, w.point(Eigen::Vector3f(0.f, 0.f, 1.f)), 1.f, 1.f).id,
                        w.frame(k, e, w.point(Eigen::Vector3f(0.6f, 0.8f, 1.f)), 1.f, 1.f).id};
        chain.end_point = e.id;
        auto& pole = w.add<bh::PoleConstraint>();
        pole.chain = chain.id;
        pole.direction = direction;
        moving = &k;
    } else {
        auto& e = w.point(Eigen::Vector3f(1.f, 0.f, 0.f));
        auto& a = w.point(Eigen::Vector3f(0.f, 1.f, 0.f));
        chain.frames = {w.frame(s, e, a, 1.f, 1.f).id};
        chain.end_point = e.id;
        auto& orthogonal = w.add<bh::OrthogonalAdditionalConstraint>();
        orthogonal.chain = chain.id;
        orthogonal.direction = direction;
        orthogonal.offsets = {w.floatData(0.f)};
        moving = &a;
    }
    chain.start_point = s.id;
    w.finish();
    w.position(direction) = param.direction;
    const Eigen::Vector3f before = w.position(moving->global_position);
    relax(w);
    const Eigen::Vector3f after = w.position(moving->global_position);
    if (!param.acts) {
        EXPECT_LT((after - before).norm(), 1e-6f);
    } else if (param.kind == Directed::Pole) {
        // In the plane y = z, both lengths kept.
        EXPECT_NEAR(after.y(), after.z(), 1e-5f);
        EXPECT_NEAR(after.norm(), 1.f, 1e-5f);
        EXPECT_NEAR((after - Eigen::Vector3f(1.2f, 0.f, 0.f)).norm(), 1.f, 1e-5f);
    } else {
        // At angle 0 from the plane's normal (0, -1, 1) / √2.
        EXPECT_LT((after - Eigen::Vector3f(0.f, -1.f, 1.f) / std::sqrt(2.f)).norm(), 1e-5f);
    }
}

const float kNan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(RelaxHierarchy, RelaxHierarchyGuards,
                         ::testing::Values(Guard_case{"PoleActs", Directed::Pole, {0.f, 1.f, 1.f}, true},
                                           Guard_case{"PoleAlongTheAxis", Directed::Pole, {2.f, 0.f, 0.f}, false},
                                           Guard_case{"PoleTooShort", Directed::Pole, {0.f, 0.002f, 0.002f}, false},
                                           Guard_case{"PoleNotFinite", Directed::Pole, {0.f, kNan, 1.f}, false},
                                           Guard_case{"OrthogonalActs", Directed::Orthogonal, {0.f, 1.f, 1.f}, true},
                                           Guard_case{
                                               "OrthogonalAlongTheAxis", Directed::Orthogonal, {-1.f, 0.f, 0.f}, false},
                                           Guard_case{"OrthogonalZero", Directed::Orthogonal, {0.f, 0.f, 0.f}, false},
                                           Guard_case{"OrthogonalNotFinite",
                                                      Directed::Orthogonal,
                                                      {std::numeric_limits<float>::infinity(), 0.f, 0.f},
                                                      false}),
                         [](const auto& info) { return info.param.name; });

// A bent two-frame stiff chain whose end is carried by a quarter turn about the fixed start
// follows rigidly, fixed points staying where they are.
TEST(RelaxHierarchy, StiffChainKeepsItsCachedShape) {
    RelaxWorld w;
    auto& s = w.point(Eigen::Vector3f::Zero());
    auto& k = w.point(Eigen::Vector3f(1.f, 0.f, 0.f));
    auto& e = w.point(Eigen::Vector3f(1.f, 1.f, 0.f));
    auto& a0 = w.point(Eigen::Vector3f(0.f, 0.f, 1.f));
    auto& a1 = w.point(Eigen::Vector3f(1.f, 0.f, 1.f));
    s.is_fixed = w.setting(true);
    e.is_fixed = w.setting(true);
    auto& chain = w.add<bh::ClassicChain>();
    chain.frames = {w.frame(s, k, a0, 1.f, 1.f).id, w.frame(k, e, a1, 1.f, 1.f).id};
    chain.start_point = s.id;
    chain.end_point = e.id;
    w.add<bh::StiffChain>().chain = chain.id;
    w.finish();
    const Eigen::Quaternionf turn(Eigen::AngleAxisf(float(M_PI / 2), Eigen::Vector3f::UnitZ()));
    w.position(e.global_position) = turn * Eigen::Vector3f(1.f, 1.f, 0.f);
    relax(w);
    EXPECT_EQ(w.position(s.global_position), Eigen::Vector3f::Zero());
    EXPECT_EQ(w.position(e.global_position), turn * Eigen::Vector3f(1.f, 1.f, 0.f));
    EXPECT_LT((w.position(k.global_position) - turn * Eigen::Vector3f(1.f, 0.f, 0.f)).norm(), 1e-3f);
    EXPECT_LT((w.position(a0.global_position) - turn * Eigen::Vector3f(0.f, 0.f, 1.f)).norm(), 1e-3f);
    EXPECT_LT((w.position(a1.global_position) - turn * Eigen::Vector3f(1.f, 0.f, 1.f)).norm(), 1e-3f);
}

struct Twist_case {
    std::string name;
    bool smoothInner;
    // Each frame's final roll, in units of the last frame's twist.
    std::array<float, 4> rolls;
};

class RelaxHierarchyTwist : public ::testing::TestWithParam<Twist_case> {};

// Four unit frames along x, additional points at +z; the last frame is rolled by θ against its
// cached pose. Spread by remaining length (θ, θ/2 next to it) or smoothly by accumulated length.
TEST_P(RelaxHierarchyTwist, SpreadsTheLastFramesRoll) {
    const float theta = 0.6f;
    RelaxWorld w;
    std::vector<bh::RelaxationPoint*> axis, side;
    for (int i = 0; i <= 4; ++i) axis.push_back(&w.point(Eigen::Vector3f(float(i), 0.f, 0.f)));
    for (int i = 0; i < 4; ++i) side.push_back(&w.point(Eigen::Vector3f(float(i), 0.f, 1.f)));
    auto& twist = w.add<bh::TwistDistribution>();
    for (int i = 0; i < 4; ++i) twist.frames.push_back(w.frame(*axis[i], *axis[i + 1], *side[i], 1.f, 1.f).id);
    twist.smooth_inner = w.data<bool>(Mode::Static);
    w.finish();
    w.value<bool>(twist.smooth_inner) = GetParam().smoothInner;
    const auto rolled = [](float angle, int i) { return Eigen::Vector3f(float(i), -std::sin(angle), std::cos(angle)); };
    w.position(side[3]->global_position) = rolled(theta, 3);
    relax(w);
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT((w.position(side[i]->global_position) - rolled(theta * GetParam().rolls[i], i)).norm(), 1e-5f) << i;
        EXPECT_EQ(w.position(axis[i]->global_position), Eigen::Vector3f(float(i), 0.f, 0.f));
    }
}

INSTANTIATE_TEST_SUITE_P(RelaxHierarchy, RelaxHierarchyTwist,
                         ::testing::Values(Twist_case{"Spread", false, {0.f, 0.5f, 1.f, 1.f}},
                                           Twist_case{"SmoothInner", true, {0.f, 1.f / 3.f, 2.f / 3.f, 1.f}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace relax_test
