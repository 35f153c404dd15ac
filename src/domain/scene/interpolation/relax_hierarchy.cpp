#include "domain/scene/interpolation/relax_hierarchy.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include <Eigen/Geometry>

#include "common/math/relax/frame_transform.h"
#include "domain/scene/interpolation/relax_settings.h"
#include "rig_engine/common/twist_distribution.h"
#include "rig_engine/ik/jacobian_sub_chain.h"

namespace domain::scene::interpolation {

namespace ic = indexed_constraint;
using Kind = Relax_constraint_kind;

namespace {

int priority(Kind kind) {
    switch (kind) {
        case Kind::Frame_constraint:
            return 6;
        case Kind::Chain_constraint:
            return 3;
        case Kind::Twist_distribution_constraint:
            return 1;
        case Kind::Stiff_chain_constraint:
            return 0;
        case Kind::Connection_constraint:
            return 5;
        case Kind::Pole_constraint:
            return 2;
        case Kind::Orthogonal_additional_constraint:
            return 4;
        case Kind::Point_on_frame_constraint:
            return 7;
    }
    return 0;
}

// Frames after every frame with an edge to them; a back edge is a cycle.
std::vector<int> topological_order(const std::vector<std::vector<int>>& edges) {
    const std::size_t n = edges.size();
    enum : char { white, grey, black };
    std::vector<char> colour(n, white);
    std::vector<int> finished;
    finished.reserve(n);
    std::vector<std::pair<int, std::size_t>> stack;
    for (std::size_t start = 0; start < n; ++start) {
        if (colour[start] != white) continue;
        stack.emplace_back(static_cast<int>(start), 0);
        colour[start] = grey;
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            const auto& out = edges[static_cast<std::size_t>(node)];
            if (next < out.size()) {
                const int to = out[next++];
                if (colour[static_cast<std::size_t>(to)] == grey)
                    throw std::runtime_error("relax_hierarchy_constraints_cycle");
                if (colour[static_cast<std::size_t>(to)] == white) {
                    colour[static_cast<std::size_t>(to)] = grey;
                    stack.emplace_back(to, 0);
                }
            } else {
                colour[static_cast<std::size_t>(node)] = black;
                finished.push_back(node);
                stack.pop_back();
            }
        }
    }
    std::reverse(finished.begin(), finished.end());
    return finished;
}

Eigen::Vector3f direction_or_x(const Eigen::Vector3f& v) {
    const float length = v.norm();
    return length < 0.000001f ? Eigen::Vector3f::UnitX() : Eigen::Vector3f(v / length);
}

struct Working_state {
    const Relax_index& index;
    const Relax_index_storage& storage;
    const Relax_settings& settings;
    std::vector<Eigen::Vector3f> P;
    std::vector<Eigen::Vector3d> C;
    std::vector<bool> F;

    const ic::Frame& frame(int i) const { return index.frames.at(static_cast<std::size_t>(i)); }
    Eigen::Vector3f& p(int i) { return P.at(static_cast<std::size_t>(i)); }
    bool fixed(int i) const { return F.at(static_cast<std::size_t>(i)); }

    void place_additional(const ic::Frame& f) {
        Eigen::Vector3f axis = p(f.direction_point) - p(f.main_point);
        if (axis.norm() > 0.f) axis.normalize();
        const Eigen::Vector3f offset = p(f.additional_point) - p(f.main_point);
        const float s = offset.dot(axis);
        const Eigen::Vector3f r = p(f.additional_point) - (p(f.main_point) + axis * s);
        const float rn = r.norm();
        const Eigen::Vector3f n = rn > 0.000001f ? Eigen::Vector3f(r / rn) : Eigen::Vector3f::Zero();
        if (!fixed(f.additional_point)) {
            p(f.additional_point) =
                p(f.main_point) + axis * storage.at(f.additional_offset) + n * storage.at(f.main_additional_length);
        }
    }

    std::optional<math::relax::FrameTransform<float>> transform_of(int frame_index) {
        const auto& f = frame(frame_index);
        return math::relax::tryFrameToTransform(p(f.main_point), p(f.direction_point), p(f.additional_point),
                                                0.000001f);
    }

    void apply_frame(int i) {
        const auto& f = frame(i);
        const Eigen::Vector3f direction = direction_or_x(p(f.direction_point) - p(f.main_point));
        if (!fixed(f.direction_point))
            p(f.direction_point) = p(f.main_point) + direction * storage.at(f.main_direction_length);
        place_additional(f);
    }

    void apply_point_on_frame(int k) {
        const auto& pof = index.points_on_frames.at(static_cast<std::size_t>(k));
        if (fixed(pof.point)) return;
        // A degenerate frame has no transform: the constraint is skipped, not the whole frame.
        const auto transform = transform_of(pof.frame);
        if (!transform) return;
        p(pof.point) = transform->apply(storage.at(pof.local_position));
    }

    void apply_connection(int k) {
        const auto& connection = index.connections.at(static_cast<std::size_t>(k));
        const auto& parent = index.points_on_frames.at(static_cast<std::size_t>(connection.parent_point));
        const auto& child = index.points_on_frames.at(static_cast<std::size_t>(connection.child_point));
        const auto tp = transform_of(parent.frame);
        if (!tp) return;
        const Eigen::Vector3f w = tp->apply(storage.at(parent.local_position));
        if (!fixed(parent.point)) p(parent.point) = w;
        const auto tc = transform_of(child.frame);
        if (!tc) return;
        const Eigen::Vector3f shift = w - tc->apply(storage.at(child.local_position));
        const auto& f = frame(child.frame);
        for (const int point : {f.main_point, f.direction_point, f.additional_point}) {
            if (!fixed(point)) p(point) += shift;
        }
    }

    const ic::Classic_chain& chain(int i) const { return index.classic_chains.at(static_cast<std::size_t>(i)); }

    void place_chain_additionals(const ic::Classic_chain& c) {
        for (const int f : c.frames) place_additional(frame(f));
    }

    void apply_chain(int k) {
        const auto& c = chain(k);
        solve_chain_lengths(P, F, c, index.frames, storage, settings, std::nullopt);
        place_chain_additionals(c);
    }

    // The normal of the plane through the chain axis and dir, or nothing when degenerate.
    std::optional<Eigen::Vector3f> plane_normal(const ic::Classic_chain& c, const Eigen::Vector3f& dir) {
        const Eigen::Vector3f axis = p(c.end_point) - p(c.start_point);
        if (axis.squaredNorm() < 0.00001f || !dir.allFinite() || dir.squaredNorm() < 0.00001f) return std::nullopt;
        const Eigen::Vector3f cross = axis.normalized().cross(dir.normalized());
        if (cross.squaredNorm() < 0.00001f) return std::nullopt;
        return cross.normalized();
    }

    void apply_pole(int k) {
        const auto& pole = index.poles.at(static_cast<std::size_t>(k));
        const auto& c = chain(pole.chain);
        const auto n = plane_normal(c, storage.at(pole.direction));
        if (n) solve_chain_lengths(P, F, c, index.frames, storage, settings, n);
    }

    void apply_orthogonal_additional(int k) {
        const auto& oa = index.orthogonal_additionals.at(static_cast<std::size_t>(k));
        const auto& c = chain(oa.chain);
        const auto n = plane_normal(c, storage.at(oa.direction));
        if (!n) return;
        for (std::size_t i = 0; i < c.frames.size() && i < oa.offsets.size(); ++i) {
            const float angle = storage.at(oa.offsets[i]);
            const auto& f = frame(c.frames[i]);
            const int a = f.additional_point;
            if (a == c.start_point || a == c.end_point || fixed(a)) continue;
            Eigen::Vector3f x = p(f.direction_point) - p(f.main_point);
            if (x.squaredNorm() < 1e-12f) continue;
            x.normalize();
            Eigen::Vector3f w = *n - x * n->dot(x);
            if (w.squaredNorm() < 1e-12f) continue;
            w.normalize();
            const Eigen::Vector3f turned = Eigen::AngleAxisf(angle, x) * w;
            const Eigen::Vector3f offset = p(a) - p(f.main_point);
            const float s = offset.dot(x);
            p(a) = p(f.main_point) + x * s + turned * (offset - x * s).norm();
        }
    }

    void apply_twist_distribution(int k) {
        const auto& twist = index.twist_distributions.at(static_cast<std::size_t>(k));
        std::vector<rig_engine::common::Twist_distribution_frame> frames;
        std::vector<bool> movable;
        frames.reserve(twist.frames.size());
        movable.reserve(twist.frames.size());
        for (const int i : twist.frames) {
            const auto& f = frame(i);
            frames.push_back({f.main_point, f.direction_point, f.additional_point,
                              static_cast<double>(storage.at(f.main_direction_length))});
            movable.push_back(!fixed(f.main_point) && !fixed(f.additional_point));
        }
        rig_engine::common::solve_twist_distribution<float>(std::span<Eigen::Vector3f>(P),
                                                            std::span<const Eigen::Vector3d>(C), frames, movable,
                                                            storage.at(twist.smooth_inner));
    }

    void apply_stiff_chain(int k) {
        const auto& c = chain(index.stiff_chains.at(static_cast<std::size_t>(k)).chain);
        std::vector<rig_engine::common::Jacobian_frame> jacobian_frames;
        std::vector<Eigen::Quaterniond> rest;
        jacobian_frames.reserve(c.frames.size());
        rest.reserve(c.frames.size());
        const auto cached = [&](int point) { return C.at(static_cast<std::size_t>(point)); };
        for (const int i : c.frames) {
            const auto& f = frame(i);
            const auto t = math::relax::tryFrameToTransform(cached(f.main_point), cached(f.direction_point),
                                                            cached(f.additional_point), 0.000001);
            if (!t) return;
            rest.push_back(t->rotation);
            jacobian_frames.push_back({static_cast<double>(storage.at(f.main_direction_length)), cached(f.main_point),
                                       cached(f.direction_point), cached(f.additional_point)});
        }
        std::vector<rig_engine::common::Jacobian_sub_chain_result> results;
        rig_engine::common::solve_jacobian_sub_chain(jacobian_frames, p(c.start_point).cast<double>(),
                                                     p(c.end_point).cast<double>(), 0.0001, 0.0001, results, 500);
        for (std::size_t i = 1; i < results.size() && i < c.frames.size(); ++i) {
            const int m = frame(c.frames[i]).main_point;
            if (!fixed(m)) p(m) = results[i].position.cast<float>();
        }
        for (std::size_t i = 0; i < results.size() && i < c.frames.size(); ++i) {
            const auto& f = frame(c.frames[i]);
            const Eigen::Quaterniond relative = results[i].rotation * rest[i].inverse();
            const Eigen::Vector3d axis = cached(f.direction_point) - cached(f.main_point);
            // Only the axis turn is kept: the solver's twist about the axis is dropped.
            const Eigen::Quaterniond swing = Eigen::Quaterniond::FromTwoVectors(axis, relative * axis);
            if (!fixed(f.additional_point)) {
                p(f.additional_point) =
                    p(f.main_point) + (swing * (cached(f.additional_point) - cached(f.main_point))).cast<float>();
            }
        }
        place_chain_additionals(c);
    }

    void apply(const Relax_constraint& constraint) {
        switch (constraint.kind) {
            case Kind::Frame_constraint:
                apply_frame(constraint.index);
                break;
            case Kind::Chain_constraint:
                apply_chain(constraint.index);
                break;
            case Kind::Twist_distribution_constraint:
                apply_twist_distribution(constraint.index);
                break;
            case Kind::Stiff_chain_constraint:
                apply_stiff_chain(constraint.index);
                break;
            case Kind::Connection_constraint:
                apply_connection(constraint.index);
                break;
            case Kind::Pole_constraint:
                apply_pole(constraint.index);
                break;
            case Kind::Orthogonal_additional_constraint:
                apply_orthogonal_additional(constraint.index);
                break;
            case Kind::Point_on_frame_constraint:
                apply_point_on_frame(constraint.index);
                break;
        }
    }
};

bool writable(const ic::Point& point) {
    return std::holds_alternative<Animation_rank>(point.global_position.ref);
}

}  // namespace

Relax_hierarchy make_relax_hierarchy(Relax_index index) {
    Relax_hierarchy hierarchy;
    hierarchy.index = std::move(index);
    const Relax_index& ri = hierarchy.index;
    const std::size_t n = ri.frames.size();
    hierarchy.nodes.resize(n);
    // A point whose position is not animation data is never written, so it is not affected.
    for (const auto& point : ri.points) {
        if (!writable(point))
            hierarchy.index.point_data_flags.at(static_cast<std::size_t>(point.data_position)) = false;
    }

    std::unordered_multimap<int, int> frames_by_main;
    std::unordered_map<int, int> direction_taken_by;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& f = ri.frames[i];
        frames_by_main.emplace(f.main_point, static_cast<int>(i));
        if (!direction_taken_by.emplace(f.direction_point, static_cast<int>(i)).second)
            throw std::runtime_error("relax_hierarchy_incorrect_constraints");
    }

    std::vector<std::vector<int>> edges(n);
    const auto node = [&](int frame) -> std::vector<Relax_constraint>& {
        return hierarchy.nodes.at(static_cast<std::size_t>(frame));
    };
    for (std::size_t i = 0; i < n; ++i) {
        node(static_cast<int>(i)).push_back({Kind::Frame_constraint, static_cast<int>(i)});
        const auto parent = direction_taken_by.find(ri.frames[i].main_point);
        if (parent != direction_taken_by.end())
            edges[static_cast<std::size_t>(parent->second)].push_back(static_cast<int>(i));
    }
    for (std::size_t k = 0; k < ri.points_on_frames.size(); ++k) {
        const auto& pof = ri.points_on_frames[k];
        node(pof.frame).push_back({Kind::Point_on_frame_constraint, static_cast<int>(k)});
        // Frames in index order, as they were recorded.
        std::vector<int> hanging;
        const auto [first, last] = frames_by_main.equal_range(pof.point);
        for (auto it = first; it != last; ++it) {
            if (it->second != pof.frame) hanging.push_back(it->second);
        }
        std::sort(hanging.begin(), hanging.end());
        for (const int frame : hanging) edges.at(static_cast<std::size_t>(pof.frame)).push_back(frame);
    }
    for (std::size_t k = 0; k < ri.connections.size(); ++k) {
        const auto& connection = ri.connections[k];
        const int parent = ri.points_on_frames.at(static_cast<std::size_t>(connection.parent_point)).frame;
        const int child = ri.points_on_frames.at(static_cast<std::size_t>(connection.child_point)).frame;
        node(parent).push_back({Kind::Connection_constraint, static_cast<int>(k)});
        edges.at(static_cast<std::size_t>(parent)).push_back(child);
    }
    const auto first_frame_of_chain = [&](int chain) {
        return ri.classic_chains.at(static_cast<std::size_t>(chain)).frames.at(0);
    };
    for (std::size_t k = 0; k < ri.poles.size(); ++k)
        node(first_frame_of_chain(ri.poles[k].chain)).push_back({Kind::Pole_constraint, static_cast<int>(k)});
    for (std::size_t k = 0; k < ri.classic_chains.size(); ++k)
        node(first_frame_of_chain(static_cast<int>(k))).push_back({Kind::Chain_constraint, static_cast<int>(k)});
    for (std::size_t k = 0; k < ri.twist_distributions.size(); ++k)
        node(ri.twist_distributions[k].frames.at(0))
            .push_back({Kind::Twist_distribution_constraint, static_cast<int>(k)});
    for (std::size_t k = 0; k < ri.stiff_chains.size(); ++k)
        node(first_frame_of_chain(ri.stiff_chains[k].chain))
            .push_back({Kind::Stiff_chain_constraint, static_cast<int>(k)});
    for (std::size_t k = 0; k < ri.orthogonal_additionals.size(); ++k)
        node(first_frame_of_chain(ri.orthogonal_additionals[k].chain))
            .push_back({Kind::Orthogonal_additional_constraint, static_cast<int>(k)});

    for (auto& entries : hierarchy.nodes) {
        std::stable_sort(entries.begin(), entries.end(), [](const Relax_constraint& a, const Relax_constraint& b) {
            return priority(a.kind) < priority(b.kind);
        });
    }
    hierarchy.order = topological_order(edges);
    return hierarchy;
}

void apply_relax_hierarchy(const model::Data_value_storage& statics, model::Data_value_storage& frame,
                           const Relax_hierarchy& hierarchy, const Relax_settings& settings,
                           const model::Data_value_storage* temporary) {
    const Relax_index& index = hierarchy.index;
    const Relax_index_storage storage{statics, frame, temporary};
    Working_state state{index, storage, settings, {}, {}, {}};
    state.P.reserve(index.points.size());
    state.C.reserve(index.points.size());
    state.F.reserve(index.points.size());
    for (const auto& point : index.points) {
        state.P.push_back(storage.at(point.global_position));
        state.C.push_back(storage.at(point.cached_global_position).cast<double>());
        // A point that cannot be written back is held like a fixed one.
        state.F.push_back(point.is_fixed || !writable(point));
    }
    for (const int f : hierarchy.order) {
        for (const auto& constraint : hierarchy.nodes.at(static_cast<std::size_t>(f))) state.apply(constraint);
    }
    auto& positions = model::values<Eigen::Vector3f>(frame);
    for (std::size_t i = 0; i < index.points.size(); ++i) {
        const auto& point = index.points[i];
        if (!writable(point)) continue;
        positions.at(static_cast<std::size_t>(std::get<Animation_rank>(point.global_position.ref).value)) = state.P[i];
    }
}

void solve_chain_lengths(std::vector<Eigen::Vector3f>& P, const std::vector<bool>& F, const ic::Classic_chain& chain,
                         const std::vector<ic::Frame>& frames, const Relax_index_storage& storage,
                         const Relax_settings& settings, const std::optional<Eigen::Vector3f>& plane_normal) {
    if (settings.relaxChainIterations <= 0) return;
    const auto p = [&](int i) -> Eigen::Vector3f& { return P.at(static_cast<std::size_t>(i)); };
    const Eigen::Vector3f origin = p(chain.start_point);
    const auto frame = [&](int i) -> const ic::Frame& { return frames.at(static_cast<std::size_t>(i)); };
    const auto movable = [&](int u) {
        return u != chain.start_point && u != chain.end_point && !F.at(static_cast<std::size_t>(u));
    };
    const auto project = [&](int u) {
        if (plane_normal) p(u) -= *plane_normal * (p(u) - origin).dot(*plane_normal);
    };
    for (int iteration = 0; iteration < settings.relaxChainIterations; ++iteration) {
        for (const int i : chain.frames) {
            const auto& f = frame(i);
            const int u = f.direction_point;
            if (!movable(u)) continue;
            project(u);
            p(u) = p(f.main_point) + direction_or_x(p(u) - p(f.main_point)) * storage.at(f.main_direction_length);
        }
        for (auto it = chain.frames.rbegin(); it != chain.frames.rend(); ++it) {
            const auto& f = frame(*it);
            const int u = f.main_point;
            if (!movable(u)) continue;
            project(u);
            p(u) = p(f.direction_point) +
                   direction_or_x(p(u) - p(f.direction_point)) * storage.at(f.main_direction_length);
        }
        float error = 0.f;
        for (const int i : chain.frames) {
            const auto& f = frame(i);
            error = std::max(
                error, std::abs((p(f.direction_point) - p(f.main_point)).norm() - storage.at(f.main_direction_length)));
            if (plane_normal) {
                error = std::max(error, std::abs((p(f.main_point) - origin).dot(*plane_normal)));
                error = std::max(error, std::abs((p(f.direction_point) - origin).dot(*plane_normal)));
            }
        }
        if (error < 0.00001f) break;
    }
}

}  // namespace domain::scene::interpolation
