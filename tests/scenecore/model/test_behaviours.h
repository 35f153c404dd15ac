#pragma once

#include <string>
#include <vector>

#include <rttr/rttr_enable.h>

#include "domain/scene/model/behaviour.h"

namespace scene_test {

using ObjectId = common::GenericId<domain::scene::model::ModelObject>;

// A behaviour of the tests' own, with a text, a single id and a range of object ids.
class Rig : public domain::scene::model::Behaviour {
public:
    std::string label;
    ObjectId target;
    std::vector<ObjectId> links;
    // Not reflected: does not survive a clone.
    int scratch = 0;

    RTTR_ENABLE(domain::scene::model::Behaviour)
};

// A second class, for the per-type indices.
class Marker : public domain::scene::model::Behaviour {
public:
    std::string note;

    RTTR_ENABLE(domain::scene::model::Behaviour)
};

}  // namespace scene_test
