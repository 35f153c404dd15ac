#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/common/twist_distribution.h"
#include "rig_engine/equilibrate/constraint/kind_support.h"
#include "rig_engine/ik/jacobian_sub_chain.h"

namespace rig_engine::articulated_skeleton::system_types {

using namespace kind_support;

Additional_twist::Binding Additional_twist::make_binding(const Constraint_system& system,
                                                         const Additional_twist& constraint, const Movable& movable) {
    Binding binding;
    for (Index<Frame> f : constraint.frames) {
        const Frame& F = frame(system, f);
        for (int p : {F.origin, F.third_point}) {
            if (!movable[static_cast<std::size_t>(p)] &&
                std::find(binding.fixed_points.begin(), binding.fixed_points.end(), p) == binding.fixed_points.end()) {
                binding.fixed_points.push_back(p);
            }
        }
    }
    return binding;
}

void Additional_twist::solve_linearized(System& system, const Additional_twist& constraint, const Binding& binding,
                                        const Equilibrate_settings&) {
    std::vector<rig_engine::common::Twist_distribution_frame> frames;
    std::vector<bool> free;
    frames.reserve(constraint.frames.size());
    free.reserve(constraint.frames.size());
    const auto isFixed = [&](int p) {
        return std::find(binding.fixed_points.begin(), binding.fixed_points.end(), p) != binding.fixed_points.end();
    };
    for (Index<Frame> f : constraint.frames) {
        const Frame& F = frame(system.constraints, f);
        frames.push_back({F.origin, F.axis_point, F.third_point, F.length});
        free.push_back(!isFixed(F.origin) && !isFixed(F.third_point));
    }
    rig_engine::common::solve_twist_distribution<double>(std::span<Eigen::Vector3d>(system.points),
                                                         std::span<const Eigen::Vector3d>(system.cached_points), frames,
                                                         free, constraint.smooth_inner);
}

Stiff_chain::Binding Stiff_chain::make_binding(const Constraint_system& system, const Stiff_chain& constraint,
                                               const Movable& movable) {
    Binding binding;
    const auto& frames = system.chains[static_cast<std::size_t>(constraint.chain)].frames;
    if (frames.empty()) return binding;
    const auto isMovable = [&](int p) { return static_cast<bool>(movable[static_cast<std::size_t>(p)]); };
    const auto close = [&](std::size_t first, std::size_t end, int from, int to) {
        Stiff_sub_chain sub{{}, from, to};
        for (std::size_t i = first; i < end; ++i) {
            const Frame& F = frame(system, frames[i]);
            sub.elements.push_back({frames[i], isMovable(F.origin), isMovable(F.third_point)});
        }
        binding.sub_chains.push_back(std::move(sub));
    };
    std::size_t start = 0;
    int from = frame(system, frames.front()).origin;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const int p = frame(system, frames[i]).origin;
        if (isMovable(p)) continue;
        close(start, i, from, p);
        start = i;
        from = p;
    }
    close(start, frames.size(), from, frame(system, frames.back()).axis_point);
    return binding;
}

void Stiff_chain::solve_linearized(System& system, const Stiff_chain&, const Binding& binding,
                                   const Equilibrate_settings& settings) {
    constexpr int kIterations = 500;
    // Targets are read before any piece moves: a piece aims where its end point was when the chain
    // started.
    std::vector<std::pair<Eigen::Vector3d, Eigen::Vector3d>> ends;
    ends.reserve(binding.sub_chains.size());
    for (const Stiff_sub_chain& sub : binding.sub_chains) {
        ends.emplace_back(point(system, sub.from_point), point(system, sub.to_point));
    }
    // One solver and one set of work vectors for every piece: storage grows to the longest piece only.
    rig_engine::common::Jacobian_sub_chain_solver solver;
    std::vector<Frame_transform> cached;
    std::vector<rig_engine::common::Jacobian_frame> frames;
    std::vector<rig_engine::common::Jacobian_sub_chain_result> results;
    const auto cachedAt = [&](int p) -> const Eigen::Vector3d& {
        return system.cached_points[static_cast<std::size_t>(p)];
    };
    for (std::size_t c = 0; c < binding.sub_chains.size(); ++c) {
        const Stiff_sub_chain& sub = binding.sub_chains[c];
        if (sub.elements.empty()) continue;
        cached.clear();
        frames.clear();
        bool degenerate = false;
        for (const Stiff_element& element : sub.elements) {
            const Frame& F = frame(system.constraints, element.frame);
            const auto transform = cached_frame_transform(system, F);
            if (!transform) {
                degenerate = true;
                break;
            }
            cached.push_back(*transform);
            frames.push_back({F.length, cachedAt(F.origin), cachedAt(F.axis_point), cachedAt(F.third_point)});
        }
        if (degenerate) continue;
        solver.set_frames(frames);
        solver.solve(ends[c].first, ends[c].second, settings.local_translation_error, settings.local_rotation_error,
                     kIterations);
        solver.results(results);
        for (std::size_t i = 0; i < sub.elements.size(); ++i) {
            const Stiff_element& element = sub.elements[i];
            const Frame& F = frame(system.constraints, element.frame);
            const Eigen::Vector3d bone = cachedAt(F.axis_point) - cachedAt(F.origin);
            // Only the swing of the bone reaches the third point; the solved twist about it does not.
            const Eigen::Vector3d turned = (results[i].rotation * cached[i].rotation.conjugate()) * bone;
            // Eigen takes a nearly reversed bone's axis from the null space, so a half turn stays valid.
            const Eigen::Quaterniond swing = Eigen::Quaterniond::FromTwoVectors(bone, turned);
            if (element.origin_movable) point(system, F.origin) = results[i].position;
            if (element.third_movable) {
                point(system, F.third_point) =
                    point(system, F.origin) + swing * (cachedAt(F.third_point) - cachedAt(F.origin));
            }
        }
        for (const Stiff_element& element : sub.elements) {
            solve_additional(system, frame(system.constraints, element.frame),
                             frame_binding(system.bindings, element.frame));
        }
    }
}

}  // namespace rig_engine::articulated_skeleton::system_types
