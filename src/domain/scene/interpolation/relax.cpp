#include "domain/scene/interpolation/relax.h"

#include <Eigen/Geometry>
#include <Eigen/SVD>

#include "domain/scene/interpolation/constraint/helpers/filter_helpers.h"
#include "domain/scene/interpolation/detail/rigid_bodies.h"
#include "domain/scene/interpolation/exceptions.h"
#include "domain/scene/interpolation/relax_settings.h"
#include "domain/scene/model/behaviours/connection_point_two_body.h"
#include "domain/scene/model/behaviours/rigid_body.h"

namespace domain::scene::interpolation {

namespace ic = indexed_constraint;

namespace {

bool is_animation(const auto& ref) {
    return std::holds_alternative<Animation_rank>(ref.ref);
}

// Flags an animated data; a static or temporary one is never written back.
void flag(std::vector<bool>& flags, const common::GenericId<model::Data>& id, const model::Topology& topology) {
    const model::Data& data = at(id, topology);
    if (data.mode != model::Data::Mode::Animation) return;
    flags.at(static_cast<std::size_t>(ic::sequence_position(data, topology))) = true;
}

Relax load_legacy_relax(const Setting_storage& storage, const model::Topology& topology,
                        const Setting_container& settings, const Layout& layout) {
    const auto frame_settings = detail::make_frame_settings(storage, settings, layout);
    const auto rigids = detail::get_rigids(topology, frame_settings);
    Relax relax;
    relax.data_flags.assign(topology.data().size(), false);
    const std::size_t n = rigids.bodies.size();
    relax.parents.assign(n, -1);
    relax.connections.resize(n);
    for (const auto* body : rigids.bodies) {
        relax.positions.push_back(ic::make_ref(body->position, topology));
        relax.rotations.push_back(ic::make_ref(body->rotation, topology));
        flag(relax.data_flags, body->position, topology);
        flag(relax.data_flags, body->rotation, topology);
    }
    for (const auto* c : ic::behaviours_of<model::behaviour::ConnectionPointTwoBody>(topology)) {
        const auto first = rigids.number.find(c->rigid_body_first);
        const auto second = rigids.number.find(c->rigid_body_second);
        if (c->rigid_body_first.isNull() || c->rigid_body_second.isNull() || first == rigids.number.end() ||
            second == rigids.number.end())
            continue;
        if (!ic::data_set_and_present(c->pos_local_first, topology) ||
            !ic::data_set_and_present(c->pos_local_second, topology))
            continue;
        if (!c->is_active.isNull() && !frame_settings.is_true(c->is_active)) continue;
        if (!c->is_actual.isNull() && !frame_settings.exists(c->is_actual)) continue;
        if (!c->is_fixed.isNull() && (!frame_settings.exists(c->is_fixed) || frame_settings.is_true(c->is_fixed)))
            continue;
        const int parent = first->second;
        const int child = second->second;
        if (parent == child) continue;
        auto& records = relax.connections[static_cast<std::size_t>(child)];
        int& child_parent = relax.parents[static_cast<std::size_t>(child)];
        if (records.size() <= 2 && (child_parent == -1 || child_parent == parent)) {
            child_parent = parent;
            records.push_back(
                {ic::make_ref(c->pos_local_first, topology), ic::make_ref(c->pos_local_second, topology)});
        }
    }

    // Parents before children by a depth-first search; a back edge means no tree.
    std::vector<std::vector<int>> children(n);
    for (std::size_t b = 0; b < n; ++b) {
        if (relax.parents[b] >= 0) children[static_cast<std::size_t>(relax.parents[b])].push_back(static_cast<int>(b));
    }
    enum : char { white, grey, black };
    std::vector<char> colour(n, white);
    std::vector<int> finished;
    std::vector<std::pair<int, std::size_t>> stack;
    for (std::size_t start = 0; start < n; ++start) {
        if (colour[start] != white) continue;
        colour[start] = grey;
        stack.emplace_back(static_cast<int>(start), 0);
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            const auto& out = children[static_cast<std::size_t>(node)];
            if (next < out.size()) {
                const int to = out[next++];
                if (colour[static_cast<std::size_t>(to)] == grey) throw relax_not_a_tree({});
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
    for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
        if (relax.parents[static_cast<std::size_t>(*it)] >= 0) relax.order.push_back(*it);
    }
    return relax;
}

struct Correction {
    Eigen::Matrix3f rotation = Eigen::Matrix3f::Identity();
    Eigen::Vector3f translation = Eigen::Vector3f::Zero();

    Eigen::Vector3f apply(const Eigen::Vector3f& p) const { return rotation * p + translation; }
    // (r, t) applied after this correction.
    void then(const Eigen::Matrix3f& r, const Eigen::Vector3f& t) {
        rotation = r * rotation;
        translation = r * translation + t;
    }
};

Eigen::Quaternionf turned(const Eigen::Matrix3f& r, const Eigen::Quaternionf& q) {
    return Eigen::Quaternionf(Eigen::Matrix3f(r * q.toRotationMatrix()));
}

void apply_legacy_relax(const model::Data_value_storage& statics, model::Data_value_storage& frame, const Relax& relax,
                        const model::Data_value_storage* temporary) {
    const Relax_index_storage storage{statics, frame, temporary};
    const std::size_t n = relax.parents.size();
    std::vector<Correction> C(n);
    std::vector<Eigen::Vector3f> P(n);
    std::vector<Eigen::Quaternionf> Q(n);
    for (std::size_t k = 0; k < n; ++k) {
        P[k] = storage.at(relax.positions.at(k));
        Q[k] = storage.at(relax.rotations.at(k)).toQuaternion();
    }
    for (const int bi : relax.order) {
        const auto b = static_cast<std::size_t>(bi);
        const auto p = static_cast<std::size_t>(relax.parents.at(b));
        P[b] = C[p].apply(P[b]);
        Q[b] = turned(C[p].rotation, Q[b]);
        const auto& records = relax.connections.at(b);
        std::vector<Eigen::Vector3f> A, B;
        const auto child_points = [&] {
            B.clear();
            for (const auto& r : records) B.push_back(P[b] + Q[b] * storage.at(r.child_point));
        };
        for (const auto& r : records) A.push_back(P[p] + Q[p] * storage.at(r.parent_point));
        child_points();
        if (records.size() == 3) {
            Eigen::Vector3f cA = Eigen::Vector3f::Zero(), cB = Eigen::Vector3f::Zero();
            for (int i = 0; i < 3; ++i) {
                cA += A[i];
                cB += B[i];
            }
            cA /= 3.f;
            cB /= 3.f;
            Eigen::Matrix3f H = Eigen::Matrix3f::Zero();
            for (int i = 0; i < 3; ++i) H += (B[i] - cB) * (A[i] - cA).transpose();
            Eigen::JacobiSVD<Eigen::Matrix3f> svd(H, Eigen::ComputeFullU | Eigen::ComputeFullV);
            Eigen::Matrix3f V = svd.matrixV();
            Eigen::Matrix3f R = V * svd.matrixU().transpose();
            if (R.determinant() < 0.f) {
                V.col(2) *= -1.f;
                R = V * svd.matrixU().transpose();
            }
            const Eigen::Vector3f t = cA - R * cB;
            P[b] = R * P[b] + t;
            Q[b] = turned(R, Q[b]);
            C[b].then(R, t);
        } else if (records.size() == 2) {
            const Eigen::Vector3f d = A[0] - B[0];
            P[b] += d;
            C[b].then(Eigen::Matrix3f::Identity(), d);
            child_points();
            const Eigen::Matrix3f R = Eigen::Quaternionf::FromTwoVectors(B[1] - B[0], A[1] - B[0]).toRotationMatrix();
            P[b] = R * (P[b] - B[0]) + B[0];
            Q[b] = turned(R, Q[b]);
            C[b].then(R, B[0] - R * B[0]);
        } else if (records.size() == 1) {
            const Eigen::Vector3f d = A[0] - B[0];
            P[b] += d;
            C[b].then(Eigen::Matrix3f::Identity(), d);
        }
    }
    auto& positions = model::values<Eigen::Vector3f>(frame);
    auto& rotations = model::values<math::Rotation>(frame);
    for (std::size_t k = 0; k < n; ++k) {
        // Only animated poses are written back; a static or temporary one would overwrite another
        // data's slot.
        if (is_animation(relax.positions[k]))
            positions.at(static_cast<std::size_t>(std::get<Animation_rank>(relax.positions[k].ref).value)) = P[k];
        if (is_animation(relax.rotations[k]))
            rotations.at(static_cast<std::size_t>(std::get<Animation_rank>(relax.rotations[k].ref).value)) =
                math::Rotation(Q[k]);
    }
}

}  // namespace

Relax_variant load_relax(const Setting_storage& storage, const model::Topology& topology,
                         const Setting_container& settings, const Layout& layout,
                         const Relax_settings& relax_settings) {
    if (relax_settings.legacyRelaxation) return load_legacy_relax(storage, topology, settings, layout);
    return make_relax_hierarchy(load_relax_index(storage, topology, settings, layout));
}

void apply_relax(const model::Data_value_storage& statics, model::Data_value_storage& frame, const Relax_variant& relax,
                 const Relax_settings& relax_settings, const model::Data_value_storage* temporary) {
    if (const auto* hierarchy = std::get_if<Relax_hierarchy>(&relax)) {
        apply_relax_hierarchy(statics, frame, *hierarchy, relax_settings, temporary);
    } else {
        apply_legacy_relax(statics, frame, std::get<Relax>(relax), temporary);
    }
}

const std::vector<bool>& get_affected(const Relax_variant& relax) {
    if (const auto* hierarchy = std::get_if<Relax_hierarchy>(&relax)) return hierarchy->index.point_data_flags;
    return std::get<Relax>(relax).data_flags;
}

}  // namespace domain::scene::interpolation
