// Jacobian chain IK and force-based IK. Targets: a rigid sub-chain solve allocates nothing per
// iteration; two 2-segment legs whose targets move up to 10% of the leg's length per frame
// cost at most 0.022 ms per frame on one thread; a 15-body ragdoll with 14 joints and 4
// effectors, solved twice per frame as the IK entry does, at most 0.10 ms per frame.

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/ik/force_ik.h"
#include "rig_engine/ik/jacobian_sub_chain.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Counts every allocation of the process: operator new and Eigen's matrices both end in malloc.
// glibc lets the executable's malloc stand in for its own and still reach the original.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

namespace {

using Eigen::Quaterniond;
using Eigen::Vector3d;
using rig_engine::common::Jacobian_frame;
using rig_engine::common::Jacobian_sub_chain_result;
using rig_engine::common::Jacobian_sub_chain_solver;
namespace as = rig_engine::articulated_skeleton;

// A zigzag chain of unit total length from the origin along Z.
std::vector<Jacobian_frame> zigzag(int segments) {
    const double length = 1.0 / segments;
    std::vector<Jacobian_frame> frames;
    Vector3d at = Vector3d::Zero();
    for (int s = 0; s < segments; ++s) {
        const Vector3d next = at + length * Vector3d(s % 2 ? -0.3 : 0.3, 0.1, 1).normalized();
        frames.push_back({length, at, next, at + Vector3d(0, length, 0)});
        at = next;
    }
    return frames;
}

// µs and iterations per solve; allocations per iteration, which should be 0.
void BM_SubChain(benchmark::State& state) {
    const int segments = static_cast<int>(state.range(0));
    const bool sdls = state.range(1) != 0;
    const auto frames = zigzag(segments);
    const Vector3d target(0.4, 0.3, 0.6);
    Jacobian_sub_chain_solver solver;
    std::vector<Jacobian_sub_chain_result> results;
    solver.set_frames(frames);
    solver.results(results);
    long iterations = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        solver.set_frames(frames);
        solver.jacobian().set_use_sdls(sdls);
        benchmark::DoNotOptimize(solver.solve(Vector3d::Zero(), target, 1e-4, 1e-4, 500));
        solver.results(results);
        iterations += solver.iterations();
    }
    const double solves = static_cast<double>(state.iterations());
    state.counters["iterations"] = iterations / solves;
    state.counters["allocs_per_iter"] = static_cast<double>(allocations.load() - before) / iterations;
}
BENCHMARK(BM_SubChain)
    ->ArgsProduct({{2, 10, 50}, {1, 0}})
    ->ArgNames({"segments", "sdls"})
    ->Unit(benchmark::kMicrosecond);

// Two legs (thigh 0.45, shin 0.45) whose ankle targets move along loops of up to 10% of the
// leg length per frame; each frame starts from the last frame's pose.
void BM_TwoLegs(benchmark::State& state) {
    tbb::global_control oneThread(tbb::global_control::max_allowed_parallelism, 1);
    struct Leg {
        Vector3d hip;
        std::vector<Jacobian_frame> frames;
        std::vector<Jacobian_sub_chain_result> results;
        Jacobian_sub_chain_solver solver;
    };
    std::vector<Leg> legs(2);
    for (int side = 0; side < 2; ++side) {
        Leg& leg = legs[side];
        leg.hip = Vector3d(side ? 0.1 : -0.1, 0, 1.0);
        const Vector3d knee = leg.hip + Vector3d(0, 0.1, -0.44);
        const Vector3d ankle = knee + Vector3d(0, -0.1, -0.44);
        const Vector3d side_(1, 0, 0);
        leg.frames = {{0.45, leg.hip, knee, leg.hip + 0.1 * side_}, {0.45, knee, ankle, knee + 0.1 * side_}};
    }
    const double step = 0.1 * 0.9;
    long frame = 0;
    long iterations = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            Leg& leg = legs[side];
            // A loop of radius 0.15 traced at `step` per frame.
            const double angle = frame * step / 0.15 + side * M_PI;
            const Vector3d target = leg.hip + Vector3d(0, 0.15 * std::cos(angle), -0.7 + 0.15 * std::sin(angle));
            leg.solver.set_frames(leg.frames);
            benchmark::DoNotOptimize(leg.solver.solve(leg.hip, target, 1e-4, 1e-4, 500));
            iterations += leg.solver.iterations();
            leg.solver.results(leg.results);
            for (int f = 0; f < 2; ++f) {
                const auto& r = leg.results[f];
                const Vector3d axis = r.rotation * Vector3d(0, 0, leg.frames[f].length);
                leg.frames[f].origin = r.position;
                leg.frames[f].axis_point = r.position + axis;
                leg.frames[f].third_point = r.position + r.rotation * Vector3d(0.1, 0, 0);
            }
        }
        ++frame;
    }
    state.counters["iterations_per_leg"] = iterations / (2.0 * state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / state.iterations();
}
BENCHMARK(BM_TwoLegs)->Unit(benchmark::kMicrosecond);

// Pelvis, spine, chest, neck, head; two arms (upper arm, forearm, hand) from the chest; two legs
// (thigh, shin) from the pelvis: 15 bodies, 14 ball joints. Hands and shins carry effectors
// whose targets sway with the frame.
struct Ragdoll {
    std::vector<Vector3d> positions;
    std::vector<Quaterniond> rotations;
    std::vector<double> masses;
    std::vector<Vector3d> inertias;
    std::vector<int> parents;
    std::vector<as::Joint> joints;
    std::vector<int> effectorBodies;
    std::vector<Vector3d> effectorPoints, rest;

    int add(const Vector3d& center, double mass, int joinedTo, const Vector3d& jointAt) {
        const int i = static_cast<int>(positions.size());
        positions.push_back(center);
        rotations.push_back(Quaterniond::Identity());
        masses.push_back(mass);
        inertias.push_back(Vector3d(0.02, 0.02, 0.01) * mass);
        parents.push_back(i);
        if (joinedTo >= 0) joints.push_back({joinedTo, jointAt - positions[joinedTo], i, jointAt - center});
        return i;
    }

    Ragdoll() {
        const int pelvis = add({0, 0, 1.0}, 10, -1, Vector3d::Zero());
        const int spine = add({0, 0, 1.15}, 8, pelvis, {0, 0, 1.08});
        const int chest = add({0, 0, 1.35}, 12, spine, {0, 0, 1.25});
        const int neck = add({0, 0, 1.52}, 1, chest, {0, 0, 1.48});
        add({0, 0, 1.65}, 5, neck, {0, 0, 1.56});
        for (double s : {-1.0, 1.0}) {
            const int upper = add({s * 0.3, 0, 1.4}, 2, chest, {s * 0.18, 0, 1.4});
            const int fore = add({s * 0.55, 0, 1.4}, 1.5, upper, {s * 0.43, 0, 1.4});
            const int hand = add({s * 0.72, 0, 1.4}, 0.5, fore, {s * 0.67, 0, 1.4});
            effectorBodies.push_back(hand);
            effectorPoints.push_back({s * 0.05, 0, 0});
        }
        for (double s : {-1.0, 1.0}) {
            const int thigh = add({s * 0.1, 0, 0.75}, 7, pelvis, {s * 0.1, 0, 0.95});
            const int shin = add({s * 0.1, 0, 0.3}, 4, thigh, {s * 0.1, 0, 0.52});
            effectorBodies.push_back(shin);
            effectorPoints.push_back({0, 0, -0.25});
        }
        for (std::size_t e = 0; e < effectorBodies.size(); ++e) {
            rest.push_back(positions[effectorBodies[e]] + effectorPoints[e]);
        }
    }
};

void BM_Ragdoll(benchmark::State& state) {
    Ragdoll doll;
    as::Equilibrate_settings settings;
    long frame = 0;
    as::Descent_report report;
    for (auto _ : state) {
        std::vector<as::End_effector> hands, feet;
        const double sway = 0.05 * std::sin(0.2 * frame);
        for (std::size_t e = 0; e < doll.effectorBodies.size(); ++e) {
            const as::End_effector effector{doll.effectorBodies[e], doll.effectorPoints[e],
                                            doll.rest[e] + Vector3d(sway, 0.5 * sway, 0)};
            (e < 2 ? hands : feet).push_back(effector);
        }
        // The IK entry's two calls: each with its own effectors, the second from the first's result.
        as::ik_solve(doll.positions, doll.rotations, doll.masses, doll.inertias, doll.parents, doll.joints, hands, {},
                     settings, &report);
        as::ik_solve(doll.positions, doll.rotations, doll.masses, doll.inertias, doll.parents, doll.joints, feet, {},
                     settings, &report);
        ++frame;
    }
    state.counters["evaluations_per_frame"] = static_cast<double>(report.evaluations) / state.iterations();
    state.counters["accepted_per_frame"] = static_cast<double>(report.accepted) / state.iterations();
}
BENCHMARK(BM_Ragdoll)->Unit(benchmark::kMicrosecond);

}  // namespace
