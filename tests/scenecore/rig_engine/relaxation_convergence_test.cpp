#include <cmath>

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
