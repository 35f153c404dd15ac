#pragma once

#include <variant>
#include <vector>

#include <boost/container/static_vector.hpp>

#include "domain/scene/interpolation/ik_solve.h"
#include "domain/scene/interpolation/relax_hierarchy.h"
#include "domain/scene/model/data_value_storage.h"

namespace domain::scene::interpolation {

class Setting_container;
struct Setting_storage;
struct Layout;
struct Relax_settings;

// A connection of a child body to its parent: the point on the parent and the point on the
// child, each in its body's local space.
struct Relax_connection {
    Value_ref<Eigen::Vector3f> parent_point;
    Value_ref<Eigen::Vector3f> child_point;
};

// The legacy relaxation: a tree of rigid bodies, each child moved onto its parent's points.
struct Relax {
    // One per data of the topology: the animated position and rotation data of every body.
    std::vector<bool> data_flags;
    // Bodies that have a parent, parents first.
    std::vector<int> order;
    // Per body: its parent, -1 for a root.
    std::vector<int> parents;
    // Per body: its pose, read from the storage of its data's mode.
    std::vector<Value_ref<Eigen::Vector3f>> positions;
    std::vector<Value_ref<math::Rotation>> rotations;
    // Per body: at most three connections to its parent.
    std::vector<boost::container::static_vector<Relax_connection, 3>> connections;
};

using Relax_variant = std::variant<Relax_hierarchy, Relax>;

// The relaxation of the frame that storage describes: a Relax with the legacy flag, otherwise a
// Relax_hierarchy. relax_not_a_tree when the bodies' parents form a cycle.
Relax_variant load_relax(const Setting_storage& storage, const model::Topology& topology,
                         const Setting_container& settings, const Layout& layout, const Relax_settings& relax_settings);
// Relaxes frame in place. temporary holds the frame's temporary values: Temporary data are read
// from it and, like Static data, never written.
void apply_relax(const model::Data_value_storage& statics, model::Data_value_storage& frame, const Relax_variant& relax,
                 const Relax_settings& relax_settings, const model::Data_value_storage* temporary = nullptr);
// One flag per data in data sequence order: the data the relaxation writes.
const std::vector<bool>& get_affected(const Relax_variant& relax);
// The flags live in the description: one converted to a temporary variant would leave the
// reference dangling.
const std::vector<bool>& get_affected(const Relax& relax) = delete;
const std::vector<bool>& get_affected(const Relax_hierarchy& relax) = delete;
const std::vector<bool>& get_affected(const Relax_variant&& relax) = delete;

}  // namespace domain::scene::interpolation
