#include <bit>
#include <cmath>
#include <cstdint>
#include <variant>

#include <gtest/gtest.h>

#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/equilibrate/linearized_relaxation.h"
#include "scenecore/support/skeleton_island.h"

namespace {

namespace sk = vk_test::skeleton;
using rig_engine::articulated_skeleton::Equilibrate_settings;

// The largest difference between a frame's bone length and its rest length.
double worst_bone_length_error(const sk::st::System& system) {
    double worst = 0.0;
    for (const auto& f : system.constraints.frames) {
        const double length =
            (system.points[static_cast<std::size_t>(f.axis_point)] - system.points[static_cast<std::size_t>(f.origin)])
                .norm();
        worst = std::max(worst, std::abs(length - f.length));
    }
    return worst;
}

struct Fixture {
    const char* name;
    sk::Island (*make)();
    double fraction;
};

class RelaxationConvergence : public ::testing::TestWithParam<Fixture> {};

TEST_P(RelaxationConvergence, PerturbedPosesReachTheGlobalBoundsKeepingBoneLengths) {
    const Equilibrate_settings settings;
    for (unsigned seed = 1; seed <= 5; ++seed) {
        auto island = GetParam().make();
        sk::perturb(island, GetParam().fraction, seed);
        const int sweeps = rig_engine::linearized_relaxation(island.system, settings);
        const auto [translation, rotation] = sk::max_errors(island.system);
        SCOPED_TRACE(::testing::Message() << "seed " << seed << ", sweeps " << sweeps);
        EXPECT_LT(sweeps, settings.max_iterations);
        EXPECT_LE(translation, settings.global_translation_error);
        EXPECT_LE(rotation, settings.global_rotation_error);
        EXPECT_LE(worst_bone_length_error(island.system), settings.global_translation_error);
    }
}

INSTANTIATE_TEST_SUITE_P(Islands, RelaxationConvergence,
                         ::testing::Values(Fixture{"thirty_frame_chain", &sk::thirty_frame_chain, 0.05},
                                           Fixture{"humanoid", &sk::humanoid, 0.02}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sweeps made by calling the kinds one by one, as the relaxation orders them, with no
// relaxation running around them: fixed count, no stopping test.
void sweep_by_hand(sk::st::System& system, const Equilibrate_settings& settings, int sweeps) {
    const auto solve = [&](const sk::st::Constraint_reference& entry) {
        std::visit(
            [&](auto index) {
                using K = typename sk::Kind_of<decltype(index)>::type;
                K::solve_linearized(system, K::get(system.constraints, index), K::get_binding(system.bindings, index),
                                    settings);
            },
            entry);
    };
    const auto group = [&](const sk::st::Constraint_group& g) {
        for (const auto& entry : g.constraints) solve(entry);
        for (auto entry = g.constraints.rbegin(); entry != g.constraints.rend(); ++entry) solve(*entry);
    };
    const auto& c = system.constraints;
    for (std::size_t i = 0; i < c.stiff_chains.size(); ++i) {
        sk::st::Stiff_chain::solve_linearized(system, c.stiff_chains[i], system.bindings.stiff_chains[i], settings);
    }
    for (std::size_t i = 0; i < c.additional_twists.size(); ++i) {
        sk::st::Additional_twist::solve_linearized(system, c.additional_twists[i], system.bindings.additional_twists[i],
                                                   settings);
    }
    for (int k = 0; k < sweeps; ++k) {
        group(system.group);
        for (const auto& g : system.chain_groups) group(g);
    }
}

void expect_same_bits(const sk::st::System& a, const sk::st::System& b) {
    ASSERT_EQ(a.points.size(), b.points.size());
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(a.points[i][k]), std::bit_cast<std::uint64_t>(b.points[i][k]))
                << "point " << i;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(a.cached_points[i][k]),
                      std::bit_cast<std::uint64_t>(b.cached_points[i][k]))
                << "cached point " << i;
        }
    }
}

// What the relaxation remembers between steps (frame transforms, limit corrections) gives the
// very bits the kinds compute on their own, also in a second call after the limits changed.
TEST_P(RelaxationConvergence, RememberedTransformsChangeNoBit) {
    Equilibrate_settings settings;
    settings.min_iterations = 6;
    settings.max_iterations = 6;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        auto relaxed = GetParam().make();
        auto byHand = GetParam().make();
        sk::perturb(relaxed, GetParam().fraction, seed);
        sk::perturb(byHand, GetParam().fraction, seed);
        ASSERT_EQ(rig_engine::linearized_relaxation(relaxed.system, settings), 6);
        sweep_by_hand(byHand.system, settings, 6);
        expect_same_bits(relaxed.system, byHand.system);
        for (auto* system : {&relaxed.system, &byHand.system}) {
            for (auto& limit : system->constraints.rotation_limits_constraints) {
                limit.min_angles *= 0.5;
                limit.max_angles *= 0.5;
            }
        }
        ASSERT_EQ(rig_engine::linearized_relaxation(relaxed.system, settings), 6);
        sweep_by_hand(byHand.system, settings, 6);
        expect_same_bits(relaxed.system, byHand.system);
    }
}

TEST(HumanoidIsland, HasTheSizeItIsMeantToHave) {
    const auto island = sk::humanoid();
    EXPECT_EQ(island.system.constraints.frames.size(), 68u);
    EXPECT_EQ(island.system.constraints.chains.size(), 4u);
    EXPECT_NEAR(static_cast<double>(island.system.points.size()), 200.0, 30.0);
    EXPECT_NEAR(static_cast<double>(sk::constraint_count(island.system)), 300.0, 30.0);
    // At rest every constraint holds.
    const auto [translation, rotation] = sk::max_errors(island.system);
    EXPECT_LT(translation, 1e-9);
    EXPECT_LT(rotation, 1e-9);
}

}  // namespace
