#pragma once

#include <stdexcept>
#include <utility>
#include <vector>

#include "domain/scene/model/data.h"
#include "domain/scene/model/typed_id.h"
#include "rig_engine/not_a_dag.h"

namespace domain::scene::model {
class Behaviour;
namespace behaviour {
class RigidBody;
}
}  // namespace domain::scene::model

// Failures of the rig update and the interpolation. They carry dense numbers (ranks of
// data, indices of functions); textOfException names them for the user.
namespace domain::scene::interpolation {

// Several functions write one Animation data at one frame.
class interpolation_multi_write : public std::runtime_error {
public:
    interpolation_multi_write(int rank, int frame, std::vector<int> writers)
        : std::runtime_error("interpolation_multi_write"), rank(rank), frame(frame), writers(std::move(writers)) {}
    // Rank among the Animation data.
    int rank;
    int frame;
    // Indices of the writing functions in the function list.
    std::vector<int> writers;
};

// The interpolation root of an Animation data changed at a frame.
class interpolation_root_is_changed : public std::runtime_error {
public:
    interpolation_root_is_changed(int rank, int frame)
        : std::runtime_error("interpolation_root_is_changed"), rank(rank), frame(frame) {}
    // Rank among the Animation data.
    int rank;
    int frame;
};

// Several functions of the rig write one data.
class rig_multi_write : public std::runtime_error {
public:
    rig_multi_write(int rank, std::vector<int> writers, model::Data::Mode mode)
        : std::runtime_error("rig_multi_write"), rank(rank), writers(std::move(writers)), mode(mode) {}
    // Rank among the data of mode.
    int rank;
    // Indices of the writing functions in the function list of mode.
    std::vector<int> writers;
    model::Data::Mode mode;
};

// The rigid-body dependencies of the relaxation are no tree.
class relax_not_a_tree : public std::runtime_error {
public:
    explicit relax_not_a_tree(model::TypedId<model::Behaviour, model::behaviour::RigidBody> rigidBody)
        : std::runtime_error("relax_not_a_tree"), rigidBody(rigidBody) {}
    // Where the dependencies stop forming a tree; null when they form a cycle.
    model::TypedId<model::Behaviour, model::behaviour::RigidBody> rigidBody;
};

// A cycle in the data graph of one mode.
class rig_not_a_dag : public rig_engine::not_a_dag {
public:
    rig_not_a_dag(Cycle cycle, model::Data::Mode mode) : not_a_dag(std::move(cycle)), mode(mode) {}
    model::Data::Mode mode;
};

// A cycle in the update graph of the Animation data.
class interpolation_not_a_dag : public rig_engine::not_a_dag {
public:
    using not_a_dag::not_a_dag;
};

}  // namespace domain::scene::interpolation
