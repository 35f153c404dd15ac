#include "rig_engine/ik/spring_descent.h"

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "rig_engine/ik/spring_potential.h"

namespace {

using Eigen::AngleAxisd;
using Eigen::Quaterniond;
using Eigen::Vector3d;
using namespace rig_engine::articulated_skeleton;

constexpr double kLargestTurn = 2.5 * M_PI / 180;

struct Evaluation {
    double energy;
    std::vector<Vector3d> force, torque;
};

Evaluation evaluate(const Index& island, const std::vector<Vector3d>& positions,
                    const std::vector<Quaterniond>& rotations) {
    const auto n = positions.size();
    Evaluation e{0.0, std::vector<Vector3d>(n, Vector3d::Zero()), std::vector<Vector3d>(n, Vector3d::Zero())};
    const auto potential =
        potential_fn(island.ball_springs, island.hinge_springs, island.fix_springs, island.com_springs);
    e.energy = potential(e.force, e.torque, positions, rotations, island.masses);
    return e;
}

Evaluation evaluate(const Index& island) {
    return evaluate(island, island.positions, island.rotations);
}

// Three bodies with springs of every kind.
Index randomIsland(std::mt19937& random) {
    std::normal_distribution<double> normal;
    std::uniform_real_distribution<double> positive(0.5, 2.0);
    auto v = [&] { return Vector3d(normal(random), normal(random), normal(random)); };
    Index island;
    for (int i = 0; i < 3; ++i) {
        island.positions.push_back(v());
        island.rotations.push_back(
            Quaterniond(Eigen::Vector4d(v().x(), v().y(), v().z(), normal(random))).normalized());
        island.masses.push_back(positive(random));
        island.inertias.push_back(Vector3d(positive(random), positive(random), positive(random)));
    }
    island.ball_springs = {{0, v(), 1, v()}, {2, v(), 1, v()}};
    island.hinge_springs = {{1, v(), v(), 2, v(), v()}};
    island.fix_springs = {{0, v(), v()}, {2, v(), v()}};
    island.com_springs = {{{0, 2}, v()}, {{1}, v()}};
    return island;
}

TEST(SpringPotentialTest, ForceAndTorqueAreMinusTheEnergyGradient) {
    std::mt19937 random(21);
    for (int round = 0; round < 5; ++round) {
        const Index island = randomIsland(random);
        const Evaluation at = evaluate(island);
        const double h = 1e-6;
        for (std::size_t i = 0; i < island.positions.size(); ++i) {
            for (int k = 0; k < 3; ++k) {
                auto plus = island.positions, minus = island.positions;
                plus[i][k] += h;
                minus[i][k] -= h;
                const double slope = (evaluate(island, plus, island.rotations).energy -
                                      evaluate(island, minus, island.rotations).energy) /
                                     (2 * h);
                EXPECT_NEAR(slope, -at.force[i][k], 1e-6) << i << k;
                // A turn about the body's own axis k.
                auto turnedPlus = island.rotations, turnedMinus = island.rotations;
                turnedPlus[i] = turnedPlus[i] * Quaterniond(AngleAxisd(h, Vector3d::Unit(k)));
                turnedMinus[i] = turnedMinus[i] * Quaterniond(AngleAxisd(-h, Vector3d::Unit(k)));
                const double turnSlope = (evaluate(island, island.positions, turnedPlus).energy -
                                          evaluate(island, island.positions, turnedMinus).energy) /
                                         (2 * h);
                EXPECT_NEAR(turnSlope, -(island.rotations[i].inverse() * at.torque[i])[k], 1e-6) << i << k;
            }
        }
    }
}

TEST(SpringPotentialTest, ComSpringPullsEachBodyByItsMassShareAndReachedFixSpringIsSilent) {
    Index island;
    island.positions = {Vector3d(0, 0, 0), Vector3d(2, 0, 0)};
    island.rotations = {Quaterniond::Identity(), Quaterniond(AngleAxisd(0.5, Vector3d::UnitY()))};
    island.masses = {1.0, 3.0};
    island.com_springs = {{{0, 1}, Vector3d(1.5, 4, 0)}};
    island.fix_springs = {{1, Vector3d(1, 0, 0), island.positions[1] + island.rotations[1] * Vector3d(1, 0, 0)}};
    const Evaluation e = evaluate(island);
    const Vector3d pull = Vector3d(1.5, 4, 0) - Vector3d(1.5, 0, 0);
    EXPECT_TRUE(e.force[0].isApprox(pull * 0.25));
    EXPECT_TRUE(e.force[1].isApprox(pull * 0.75));
    EXPECT_EQ(e.torque[0], Vector3d::Zero());
    EXPECT_EQ(e.torque[1], Vector3d::Zero());
    EXPECT_DOUBLE_EQ(e.energy, 0.5 * pull.squaredNorm());
}

TEST(SpringPotentialTest, OutOfRangeBodyThrows) {
    Index island;
    island.positions = {Vector3d::Zero()};
    island.rotations = {Quaterniond::Identity()};
    island.masses = {1.0};
    island.inertias = {Vector3d::Ones()};
    island.ball_springs = {{0, Vector3d::Zero(), 1, Vector3d::Zero()}};
    EXPECT_THROW(evaluate(island), std::out_of_range);
    EXPECT_THROW(descend(island, 10), std::out_of_range);
}

Index oneBody(const Vector3d& inertia = Vector3d(1, 2, 3)) {
    Index island;
    island.positions = {Vector3d(1, 2, 3)};
    island.rotations = {Quaterniond(AngleAxisd(0.3, Vector3d(1, 1, 0).normalized()))};
    island.masses = {2.0};
    island.inertias = {inertia};
    return island;
}

// The descent stops once a step would gain less than 1e-8, so a spring is left up to about
// √(2·1e-8) long.
constexpr double kReach = 1e-3;

TEST(SpringDescentTest, FixSpringAtTheCentreTranslatesTheBody) {
    for (int count : {1, 10, 1000}) {
        Index island = oneBody();
        const Quaterniond start = island.rotations[0];
        const Vector3d target(-1, 0, 4);
        island.fix_springs = {{0, Vector3d::Zero(), target}};
        const Vector3d from = island.positions[0];
        descend(island, count);
        // Straight towards the target; one trial at step 1 moves by force / mass, half the way
        // for mass 2.
        const Vector3d moved = island.positions[0] - from;
        EXPECT_LT(moved.cross(target - from).norm(), 1e-12) << count;
        if (count == 1) {
            EXPECT_LT((island.positions[0] - Vector3d(0, 1, 3.5)).norm(), 1e-15);
        } else if (count == 1000) {
            EXPECT_LT((island.positions[0] - target).norm(), kReach);
        }
        EXPECT_EQ(island.rotations[0].coeffs(), start.coeffs());
    }
}

// Two points opposite about the centre fix the body up to a spin about their line; with equal
// moments the torque never starts that spin.
TEST(SpringDescentTest, TwoFixSpringsWithTurnedTargetsTurnTheBody) {
    for (double angle : {0.1, 0.6, 1.2, -0.9}) {
        Index island = oneBody(Vector3d(2, 2, 2));
        const Quaterniond start = island.rotations[0];
        const Vector3d a(1, 0, 0.5);
        const Vector3d axis = (start * a).unitOrthogonal();
        const Quaterniond turn(AngleAxisd(angle, axis));
        const Vector3d center = island.positions[0];
        island.fix_springs = {{0, a, center + turn * (start * a)}, {0, -a, center - turn * (start * a)}};
        const auto report = descend(island, 1000);
        EXPECT_LT(report.energy, 1e-7) << angle;
        EXPECT_LT((island.positions[0] - center).norm(), 1e-12) << angle;
        EXPECT_LT(island.rotations[0].normalized().angularDistance(turn * start), kReach) << angle;
    }
}

TEST(SpringDescentTest, ComSpringMovesBodiesAlikeWithoutTurningThem) {
    Index island;
    island.positions = {Vector3d(0, 0, 0), Vector3d(2, 0, 0), Vector3d(0, 1, 5)};
    island.rotations = {Quaterniond(AngleAxisd(0.4, Vector3d::UnitX())), Quaterniond::Identity(),
                        Quaterniond(AngleAxisd(-1.0, Vector3d::UnitZ()))};
    island.masses = {1.0, 3.0, 0.5};
    island.inertias = {Vector3d::Ones(), Vector3d::Ones(), Vector3d::Ones()};
    const Vector3d target(1, 1, 1);
    island.com_springs = {{{0, 1}, target}};
    const Index start = island;
    descend(island, 1000);
    const Vector3d moved = island.positions[0] - start.positions[0];
    EXPECT_TRUE((island.positions[1] - start.positions[1]).isApprox(moved, 1e-12));
    EXPECT_LT(((island.positions[0] + 3 * island.positions[1]) / 4 - target).norm(), kReach);
    EXPECT_EQ(island.positions[2], start.positions[2]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(island.rotations[i].coeffs(), start.rotations[i].coeffs()) << i;
}

TEST(SpringDescentTest, AcceptedStepsLowerTheEnergyAndTurnAtMostTheCap) {
    std::mt19937 random(8);
    for (int count : {1, 2, 5, 20, 1000}) {
        Index island = randomIsland(random);
        std::vector<Descent_trial> trace;
        double energy = evaluate(island).energy;
        auto rotations = island.rotations;
        const auto report = descend(island, count, &trace);
        EXPECT_LE(report.evaluations, count + 1);
        EXPECT_EQ(report.evaluations, static_cast<int>(trace.size()) + 1);
        EXPECT_LE(report.trials, count);
        int accepted = 0;
        for (const auto& trial : trace) {
            if (!trial.accepted) continue;
            ++accepted;
            const double trialEnergy = evaluate(island, trial.positions, trial.rotations).energy;
            EXPECT_DOUBLE_EQ(trialEnergy, trial.energy);
            EXPECT_LT(trialEnergy, energy);
            for (std::size_t j = 0; j < rotations.size(); ++j) {
                const double turned = rotations[j].normalized().angularDistance(trial.rotations[j].normalized());
                EXPECT_LE(turned, kLargestTurn * (1 + 1e-9)) << count << " body " << j;
            }
            energy = trialEnergy;
            rotations = trial.rotations;
        }
        EXPECT_EQ(accepted, report.accepted);
        if (count == 1000) {
            EXPECT_GT(accepted, 10);
        }
    }
}

TEST(SpringDescentTest, FirstStepFollowsTheTrialBudget) {
    const std::pair<int, double> cases[] = {{1, 1.0}, {2, 1.0}, {3, 0.5}, {4, 0.5}, {199, 0.01}, {1000, 0.01}};
    for (const auto& [count, first] : cases) {
        Index island = oneBody();
        island.fix_springs = {{0, Vector3d::Zero(), Vector3d(0, 0, 0)}};
        std::vector<Descent_trial> trace;
        descend(island, count, &trace);
        ASSERT_FALSE(trace.empty());
        EXPECT_DOUBLE_EQ(trace.front().step, first) << count;
    }
}

TEST(SpringDescentTest, SatisfiedIslandIsLeftWithoutTrial) {
    Index island = oneBody();
    island.fix_springs = {{0, Vector3d(0.5, 0, 0), island.positions[0] + island.rotations[0] * Vector3d(0.5, 0, 0)}};
    const Index start = island;
    const auto report = descend(island, 100);
    EXPECT_EQ(report.evaluations, 1);
    EXPECT_EQ(report.trials, 0);
    EXPECT_EQ(island.positions, start.positions);
}

TEST(SpringDescentTest, ZeroRotationThrowsNamingTheBody) {
    Index island = oneBody();
    island.positions.push_back(Vector3d::Zero());
    island.rotations.push_back(Quaterniond(0, 0, 0, 0));
    island.masses.push_back(1.0);
    island.inertias.push_back(Vector3d::Ones());
    island.fix_springs = {{1, Vector3d(1, 0, 0), Vector3d(5, 5, 5)}};
    try {
        descend(island, 10);
        FAIL() << "no error";
    } catch (const std::domain_error& e) {
        EXPECT_NE(std::string(e.what()).find("body 1"), std::string::npos) << e.what();
    }
}

// A non-finite trial energy gives a NaN acceptance ratio, which used to pass the band check
// and write a non-finite pose.
TEST(SpringDescentTest, NonFiniteTrialIsRejected) {
    Index island = oneBody();
    island.masses[0] = 1e-320;  // the unit-step translation overflows
    island.fix_springs = {{0, Vector3d::Zero(), Vector3d(3, 0, 0)}};
    const Index start = island;
    const auto report = descend(island, 5);
    EXPECT_EQ(report.accepted, 0);
    EXPECT_EQ(island.positions, start.positions);
    EXPECT_EQ(island.rotations[0].coeffs(), start.rotations[0].coeffs());
}

// A budget below one used to give a first step of 1/0 or a negative one.
TEST(SpringDescentTest, NonPositiveBudgetLeavesTheIslandUnchanged) {
    for (int count : {0, -1, -2, -3, std::numeric_limits<int>::min()}) {
        Index island = oneBody();
        island.fix_springs = {{0, Vector3d(1, 0, 0), Vector3d(3, 0, 0)}};
        const Index start = island;
        const auto report = descend(island, count);
        EXPECT_EQ(report.evaluations, 0) << count;
        EXPECT_EQ(island.positions, start.positions) << count;
        EXPECT_EQ(island.rotations[0].coeffs(), start.rotations[0].coeffs()) << count;
    }
}

}  // namespace
