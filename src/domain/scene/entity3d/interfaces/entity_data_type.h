#pragma once

#include <variant>

#include "common/generic_id.h"

namespace domain::scene::model {
struct Data;
}

namespace domain::scene::session::entity_access {

// An entity value that a processor keeps for its entities.
enum class EntityDataType : int {
    Position = 0,
    Rotation = 1,
    LocalPosition = 2,
    LocalRotation = 3,
    LocalScale = 4,
    Locked = 5
};

// A data of the scene model or an entity value kind that the entity's processor resolves.
using DataRef = std::variant<common::GenericId<model::Data>, EntityDataType>;

// How the frames of one execution are run.
enum class ExecutionPolicy : int { Sequential = 0, Parallel = 1 };

// Handed to the processors' update wrappers: 0 frame physics, 1 interpolation physics,
// 2 interpolation physics with its flag set.
enum class RelaxationType : int {};

}  // namespace domain::scene::session::entity_access
