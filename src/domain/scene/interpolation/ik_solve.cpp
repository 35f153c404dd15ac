#include "domain/scene/interpolation/ik_solve.h"

#include <Eigen/Geometry>

#include "common/physics/inertia.h"
#include "domain/scene/interpolation/constraint/helpers/filter_helpers.h"
#include "domain/scene/interpolation/detail/rigid_bodies.h"
#include "domain/scene/interpolation/ik_solve_system.h"
#include "domain/scene/interpolation/relax_index.h"
#include "domain/scene/model/behaviours/attraction_point.h"
#include "domain/scene/model/behaviours/center_of_mass.h"
#include "domain/scene/model/behaviours/connection_point_two_body.h"
#include "domain/scene/model/behaviours/rigid_body.h"
#include "rig_engine/articulated_skeleton/equilibrate_settings.h"
#include "rig_engine/ik/force_ik.h"

namespace domain::scene::interpolation {

namespace ic = indexed_constraint;
namespace as = rig_engine::articulated_skeleton;

void ik_solve(std::vector<bool>& written, const model::Data_value_storage& statics, model::Data_value_storage& frame,
              const Setting_storage& storage, const model::Topology& topology, const Setting_container& settings,
              const Layout& layout, const as::Equilibrate_settings& equilibrate,
              const model::Data_value_storage* temporary) {
    if (equilibrate.legacy_relaxation) {
        ik_solve_internal(written, statics, frame, storage, topology, settings, layout, equilibrate, temporary);
        return;
    }
    const Relax_index index = load_relax_index(storage, topology, settings, layout);
    ik_solve_system(written, statics, frame, index, equilibrate, temporary);
}

namespace {

struct Joints_end_effectors {
    std::vector<as::Joint> joints_first;
    std::vector<as::Joint> joints_second;
    std::vector<as::End_effector> effectors_first;
    std::vector<as::End_effector> effectors_second;
};

}  // namespace

void ik_solve_internal(std::vector<bool>& written, const model::Data_value_storage& statics,
                       model::Data_value_storage& frame, const Setting_storage& storage,
                       const model::Topology& topology, const Setting_container& settings, const Layout& layout,
                       const as::Equilibrate_settings& equilibrate, const model::Data_value_storage* temporary) {
    const auto frame_settings = detail::make_frame_settings(storage, settings, layout);
    const auto rigids = detail::get_rigids(topology, frame_settings);
    const Relax_index_storage values{statics, frame, temporary};
    const auto read = [&](const auto& id) { return values.at(ic::make_ref(id, topology)); };
    const auto set = [&](const auto& id) { return ic::data_set_and_present(id, topology); };
    const std::size_t n = rigids.bodies.size();

    std::vector<Eigen::Vector3d> positions;
    std::vector<Eigen::Quaterniond> orientations;
    std::vector<double> masses;
    std::vector<Eigen::Vector3d> moments;
    std::vector<int> parents;
    for (std::size_t k = 0; k < n; ++k) {
        const auto& body = *rigids.bodies[k];
        positions.push_back(read(body.position).cast<double>());
        orientations.push_back(read(body.rotation).toQuaternion().cast<double>());
        const float mass = read(body.mass);
        masses.push_back(mass);
        moments.push_back((set(body.principal_moments)
                               ? read(body.principal_moments)
                               : common::getPrincipalMomentsFromEllipsoid(read(body.ellipsoid), mass))
                              .cast<double>());
        int parent = static_cast<int>(k);
        if (!body.parent_rigid_body.isNull() && !body.combine_with_parent.isNull() &&
            frame_settings.is_true(body.combine_with_parent)) {
            const auto found = rigids.number.find(body.parent_rigid_body);
            if (found != rigids.number.end()) parent = found->second;
        }
        parents.push_back(parent);
    }

    Joints_end_effectors lists;
    const auto body_of = [&](const auto& id) -> int {
        if (id.isNull()) return -1;
        const auto found = rigids.number.find(id);
        return found == rigids.number.end() ? -1 : found->second;
    };
    for (const auto* c : ic::behaviours_of<model::behaviour::ConnectionPointTwoBody>(topology)) {
        const int first = body_of(c->rigid_body_first);
        const int second = body_of(c->rigid_body_second);
        if (first < 0 || second < 0 || !set(c->pos_global_target) || !set(c->pos_local_first) ||
            !set(c->pos_local_second))
            continue;
        if (!c->is_active.isNull() && !frame_settings.is_true(c->is_active)) continue;
        if (first == second) continue;
        const Eigen::Vector3d target = read(c->pos_global_target).cast<double>();
        const Eigen::Vector3d local_first = read(c->pos_local_first).cast<double>();
        const Eigen::Vector3d local_second = read(c->pos_local_second).cast<double>();
        const as::End_effector e1{first, local_first, target};
        const as::End_effector e2{second, local_second, target};
        const as::Joint joint{first, local_first, second, local_second};
        if (!c->is_fixed.isNull() && frame_settings.is_true(c->is_fixed)) {
            lists.effectors_first.insert(lists.effectors_first.end(), {e1, e2});
            lists.effectors_second.insert(lists.effectors_second.end(), {e1, e2});
        } else if (!c->is_actual.isNull() && frame_settings.is_true(c->is_actual)) {
            lists.effectors_first.insert(lists.effectors_first.end(), {e1, e2});
            lists.joints_second.push_back(joint);
        } else {
            lists.joints_first.push_back(joint);
            lists.joints_second.push_back(joint);
        }
    }
    for (const auto* a : ic::behaviours_of<model::behaviour::AttractionPoint>(topology)) {
        const int body = body_of(a->rigid_body);
        if (body < 0 || !set(a->pos_local_body) || !set(a->pos_global_target)) continue;
        if (!a->is_fixed.isNull() && !frame_settings.exists(a->is_fixed)) continue;
        if (!a->is_actual.isNull() && !frame_settings.exists(a->is_actual)) continue;
        if (!a->is_active.isNull() && !frame_settings.is_true(a->is_active)) continue;
        const as::End_effector effector{body, read(a->pos_local_body).cast<double>(),
                                        read(a->pos_global_target).cast<double>()};
        if (!a->is_fixed.isNull() && frame_settings.is_true(a->is_fixed)) {
            lists.effectors_first.push_back(effector);
            lists.effectors_second.push_back(effector);
        } else if (!a->is_actual.isNull() && frame_settings.is_true(a->is_actual)) {
            lists.effectors_first.push_back(effector);
        }
    }
    std::vector<as::Center_of_mass> centers;
    for (const auto* c : ic::behaviours_of<model::behaviour::CenterOfMass>(topology)) {
        if (c->is_fixed.isNull() || !frame_settings.is_true(c->is_fixed) || !set(c->pos_global_target)) continue;
        as::Center_of_mass center;
        for (const auto& body : c->rigid_bodies) {
            const int number = body_of(body);
            if (number >= 0) center.bodies.push_back(number);
        }
        center.target = read(c->pos_global_target).cast<double>();
        centers.push_back(std::move(center));
    }

    as::ik_solve(positions, orientations, masses, moments, parents, lists.joints_first, lists.effectors_first, centers,
                 equilibrate);
    as::ik_solve(positions, orientations, masses, moments, parents, lists.joints_second, lists.effectors_second,
                 centers, equilibrate);

    auto& frame_positions = model::values<Eigen::Vector3f>(frame);
    auto& frame_rotations = model::values<math::Rotation>(frame);
    for (std::size_t k = 0; k < n; ++k) {
        const auto& body = *rigids.bodies[k];
        // Only animated poses are written and flagged: a static or temporary one lives elsewhere.
        const model::Data& position = at(body.position, topology);
        if (position.mode == model::Data::Mode::Animation) {
            written.at(static_cast<std::size_t>(ic::sequence_position(position, topology))) = true;
            frame_positions.at(topology.data().rank<model::data_type_rank_tag>(position)) = positions[k].cast<float>();
        }
        const model::Data& rotation = at(body.rotation, topology);
        if (rotation.mode == model::Data::Mode::Animation) {
            written.at(static_cast<std::size_t>(ic::sequence_position(rotation, topology))) = true;
            frame_rotations.at(topology.data().rank<model::data_type_rank_tag>(rotation)) =
                math::Rotation(Eigen::Quaternionf(orientations[k].cast<float>()));
        }
    }
}

}  // namespace domain::scene::interpolation
