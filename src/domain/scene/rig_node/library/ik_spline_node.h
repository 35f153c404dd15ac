#pragma once

// What the two spline chain node types share: reading the ports into flat arrays, the
// length checks and a generator that warns about lengths the evaluation will refuse.

#include <span>
#include <string>
#include <vector>

#include <Eigen/Core>
#include <Eigen/Geometry>

#include "domain/scene/rig_node/generator.h"
#include "domain/scene/rig_node/library/ik_spline_impl.h"

namespace domain::scene::rig_node::library::detail {

// The bound array lengths of one spline chain node.
struct Spline_lengths {
    std::size_t points = 0;
    std::size_t orientations = 0;
    std::size_t lengths = 0;
    std::size_t out_positions = 0;
    std::size_t out_orientations = 0;

    // The evaluation can proceed: control arrays of one length, bone arrays of another, and
    // at least one oriented control point when there are bones.
    bool consistent() const {
        return points == orientations && lengths == out_positions && lengths == out_orientations &&
               (lengths == 0 || orientations >= 1);
    }
};

// Logs a warning naming the node type when lengths will make every evaluation write nothing.
void warn_inconsistent(const char* type_name, const Spline_lengths& lengths);

// Reads the control points (points, then extra when given), orientations and bone lengths,
// solves the chain and writes the bone starts and orientations.
void run_ik_spline(std::span<const input_t<Eigen::Vector3f>> points, const input_t<Eigen::Vector3f>* extra,
                   std::span<const input_t<Eigen::Quaternionf>> orientations, std::span<const input_t<float>> lengths,
                   std::span<const output_t<Eigen::Vector3f>> out_positions,
                   std::span<const output_t<Eigen::Quaternionf>> out_orientations, const at& values);

// The generator of node type T: binds like any other and warns, while the update is
// compiled, when the bound lengths are inconsistent (T::lengths_of gives them).
template <class T, fixed_string Name>
Rig_fn generate_spline_node(const model::Topology& topology, const tree<Leaf>& inputs, const tree<Leaf>& outputs,
                            Arena& arena) {
    const Rig_fn fn = generate_node<T, Name>(topology, inputs, outputs, arena);
    const auto& state = *static_cast<const Node_state<T>*>(fn.state);
    const Spline_lengths lengths = T::lengths_of(state.input, state.output);
    if (!lengths.consistent()) warn_inconsistent(Name.c_str(), lengths);
    return fn;
}

template <class T, fixed_string Name>
void register_spline_node(Factory::Map& map) {
    map.emplace(Name.c_str(),
                Factory::Entry{make_description_tree<typename T::Input>(), make_description_tree<typename T::Output>(),
                               &generate_spline_node<T, Name>});
}

}  // namespace domain::scene::rig_node::library::detail
