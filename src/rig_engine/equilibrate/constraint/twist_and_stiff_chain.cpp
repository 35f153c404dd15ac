#include <algorithm>
#include <span>

#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/common/twist_distribution.h"
#include "rig_engine/equilibrate/constraint/kind_support.h"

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

void Stiff_chain::solve_linearized(System&, const Stiff_chain&, const Binding&, const Equilibrate_settings&) {
    // Posing the sub-chains needs the Jacobian chain solver, which comes with the IK solvers.
}

}  // namespace rig_engine::articulated_skeleton::system_types
