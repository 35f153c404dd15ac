#pragma once

#include <string>

#include "common/generic_id.h"

namespace domain::scene::model {

// One object of a scene.
struct ModelObject {
    // Identity of the object.
    common::GenericId<ModelObject> id;
    // Display name; several objects may share it.
    std::string name;
    // Readable type of the object, derived from its behaviours.
    std::string typeName;

    bool operator==(const ModelObject&) const = default;
};

}  // namespace domain::scene::model
