#pragma once

#include <string>
#include <variant>

#include "common/generic_id.h"

namespace domain::scene {

namespace model {
struct ModelObject;
}

// Kind of the ids of the objects a tool processor shows.
struct Tool_inner_object {};

// The id of an object that lives inside a tool's processor.
using Tool_object_id = common::GenericId<Tool_inner_object>;

// The id of anything in the 3D view: a model object (alternative 0) or a tool inner object.
// Default: a null model-object id.
using Entity3d_id = std::variant<common::GenericId<model::ModelObject>, Tool_object_id>;

// The Guid of the active alternative.
inline const Guid& to_guid(const Entity3d_id& id) {
    return std::visit([](const auto& typed) -> const Guid& { return typed.guid(); }, id);
}

// True when the Guid of the active alternative is null.
inline bool is_null(const Entity3d_id& id) {
    return to_guid(id).isNull();
}

// The 36-character text of the id's Guid.
inline std::string to_string(const Entity3d_id& id) {
    return ::to_string(to_guid(id));
}

}  // namespace domain::scene
